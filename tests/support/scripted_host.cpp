/*
 * Implements the scripted host for in-process tests: builder calls queue steps in a deque, and
 * ReadKey uses them up one call at a time, returning keys, or returning no key while a simulated
 * clock moves on, and failing once the script is empty. ScriptedTest resets the program's globals
 * and installs the host for the test's lifetime. The free helpers read the screen back as text,
 * raw bytes or attributes for comparisons and failure dumps.
 */
#include "support/scripted_host.h"

#include <algorithm>
#include <cstdio>

#include "frame/kalor_run.h"
#include "textui/ansi/cp437.h"
#include "textui/keyboard.h"
#include "textui/screen.h"

ScriptedHost& ScriptedHost::Keys(std::initializer_list<int> codes) {
  for (int c : codes) script_.push_back({c, 0, 0});
  return *this;
}

ScriptedHost& ScriptedHost::Type(const std::string& text) {
  for (unsigned char c : text) script_.push_back({c, 0, 0});
  return *this;
}

ScriptedHost& ScriptedHost::ScrollEditorPageDownAndUp() {
  Idle(1);
  for (int i = 0; i < 10; ++i) Keys({Key::Down});
  Idle(1).Keys({Key::Down}).Idle(1);
  for (int i = 0; i < 10; ++i) Keys({Key::Up});
  return Idle(1).Keys({Key::Up}).Idle(1).Keys({Key::Esc, 'n'});
}

ScriptedHost& ScriptedHost::Idle(int calls) {
  if (calls > 0) script_.push_back({-1, calls, 0});
  return *this;
}

ScriptedHost& ScriptedHost::IdleFor(std::int64_t ms) {
  if (ms > 0) script_.push_back({-1, 0, ms});
  return *this;
}

int ScriptedHost::ReadKey(int timeoutMs) {
  if (script_.empty()) {
    // When the script is empty the host reports end of input if that is allowed; otherwise it
    // throws, so the test fails instead of waiting forever.
    if (endInputWhenEmpty) return KeyInputEnded;
    throw ScriptExhausted();
  }
  Step& front = script_.front();
  if (front.key >= 0) {
    int key = front.key;
    script_.pop_front();
    return key;
  }
  ++idleCalls;
  if (front.calls > 0) {
    --front.calls;
  } else {
    // The wait lasts until its deadline, or until the quiet time is over.
    const std::int64_t passed = timeoutMs < 0 ? front.ms : std::min<std::int64_t>(timeoutMs, front.ms);
    clockMs += passed;
    front.ms -= passed;
  }
  // An idle step stays at the front until both its calls and its time are used up; each partial
  // use still returns NoKeyYet.
  if (front.calls == 0 && front.ms == 0) script_.pop_front();
  return NoKeyYet;
}

DateTime ScriptedHost::Now() {
  // The reading is taken before the clock advances, so the first call returns now and each later
  // call returns the next queued time.
  DateTime reading = now;
  if (!laterTimes.empty()) {
    now = laterTimes.front();
    laterTimes.pop_front();
  }
  return reading;
}

void ScriptedHost::Pause(int ms) {
  pauses.push_back(ms);
  pausedMs += ms;
}

bool ScriptedHost::FitsFullScreen(std::string& whyNot) {
  if (!fits) whyNot = "KALOR needs a terminal of 80x25; this one is 40x12.";
  return fits;
}

ScriptedTest::ScriptedTest() {
  ResetKalorState();
  SetHost(&host);
}

// Clears the host pointer so the program never keeps using this member after the test object is
// destroyed.
ScriptedTest::~ScriptedTest() { SetHost(nullptr); }

// The span is to-from+1 columns, so the defaults 1..80 give 80 characters.
std::string RowBytes(int row, int from, int to) { return ScreenText(from, row, to - from + 1); }

std::string ScreenRowsText(int first, int last) {
  std::string out;
  for (int r = first; r <= last; ++r) out += Cp437ToUtf8(RowBytes(r)) + "\n";
  return out;
}

std::string RowAttrs(int row, int from, int to) {
  std::string out;
  char buf[4];
  for (int c = from; c <= to; ++c) {
    // Each attribute becomes two uppercase hex digits, 0x07 as "07", with single spaces between
    // them.
    std::snprintf(buf, sizeof buf, "%02X", AttrAt(c, row));
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

std::string ScreenDump() {
  std::string out = "\n+--------------------------------------------------------------------------------+\n";
  for (int r = 1; r <= ScreenRows; ++r) {
    out += '|';
    out += Cp437ToUtf8(RowBytes(r));
    out += "|\n";
  }
  return out + "+--------------------------------------------------------------------------------+\n";
}
