// A host for in-process tests: keys come from a script, the clock is fixed, and
// pauses, bells and tones are only counted. A script that runs out of keys fails
// the test (ScriptExhausted) instead of hanging.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "textui/host.h"

struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out while the program waited for a key") {}
};

class ScriptedHost final : public Host {
 public:
  DateTime now{1993, 2, 26, 5, 9, 5, 33};
  // Each reading of the clock after the first moves it on to the next of these.
  std::deque<DateTime> laterTimes;
  bool colour = true;
  bool fits = true;
  bool endInputWhenEmpty = false;  // report the end of input instead of failing
  int updates = 0;
  int bells = 0;
  long pausedMs = 0;
  std::vector<int> pauses;
  std::vector<int> tones;  // hz, 0 for NoSound
  int idleCalls = 0;        // ReadKey calls that found no key
  std::int64_t clockMs = 0;  // the monotonic clock: moves only by IdleFor
  std::vector<std::string> failureLines;  // console lines reported as failures
  bool alternateScreen = false;            // full-screen modes shown apart from the console
  std::vector<bool> fullScreenModes;       // each FullScreenMode call: true begins, false ends

  // Queue keys (codes), typed text (one key per byte), idle calls (waits that
  // end without a key and take no time) or a time without keys: waits that end
  // at their deadline, each moving the clock on, until ms have passed.
  ScriptedHost& Keys(std::initializer_list<int> codes);
  ScriptedHost& Type(const std::string& text);
  ScriptedHost& Idle(int calls);
  ScriptedHost& IdleFor(std::int64_t ms);
  bool ScriptDone() const { return script_.empty(); }
  // The editor's page scrolled each way and left unsaved, an idle call before
  // each stage so it is drawn: the first page; ten Downs to the page's last
  // row; one more Down, which scrolls the page up; ten Ups to its first row;
  // one more Up, which scrolls it down; then Esc and "n".
  ScriptedHost& ScrollEditorPageDownAndUp();

  void Update() override { ++updates; }
  int ReadKey(int timeoutMs) override;
  std::int64_t MonotonicMs() override { return clockMs; }
  void Pause(int ms) override;
  DateTime Now() override;
  void Sound(int hz) override { tones.push_back(hz); }
  void NoSound() override { tones.push_back(0); }
  void Bell() override { ++bells; }
  void SetFastKeyRepeat() override {}
  bool IsColourTerminal() override { return colour; }
  bool FitsFullScreen(std::string& whyNot) override;
  void ReportFailure(const std::string& line) override { failureLines.push_back(line); }
  bool FullScreenMode(bool on) override {
    fullScreenModes.push_back(on);
    return alternateScreen;
  }

 private:
  struct Step {
    int key;               // >= 0 a key; -1 idle calls or time
    std::int64_t calls;    // idle calls left
    std::int64_t ms;       // time without keys left
  };
  std::deque<Step> script_;
};

// Installs a fresh ScriptedHost and resets every global of both programs.
class ScriptedTest {
 protected:
  ScriptedTest();
  ~ScriptedTest();
  ScriptedHost host;
};

// The screen as text: rows first..last, one line each, CP437 bytes as UTF-8
// glyphs, trailing blanks kept (80 characters a row).
std::string ScreenRowsText(int first, int last);
// One row's characters as raw CP437 bytes, columns from..to.
std::string RowBytes(int row, int from = 1, int to = 80);
// The attributes of a row, columns from..to, as two hex digits each, space separated.
std::string RowAttrs(int row, int from, int to);
// The whole screen as text for failure messages.
std::string ScreenDump();
