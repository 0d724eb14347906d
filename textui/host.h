// The seam between the toolkit and the machine it runs on: the display that
// mirrors the in-memory screen, the key source, the clock, pauses and sound.
// The real terminal implements it in textui/posix; tests use a scripted one.
#pragma once
#include <cstdint>
#include <string>

struct DateTime {
  int year = 1993, month = 1, day = 1;
  int weekday = 5;  // 0 = Sunday
  int hour = 0, minute = 0, second = 0;
};

// Results of Host::ReadKey besides a key code (which is always >= 0).
inline constexpr int NoKeyYet = -1;
inline constexpr int KeyInputEnded = -2;

// Thrown by a host's operations when the run must end by a signal (SIGTERM,
// SIGHUP, or the terminal gone, which ends it as a hang-up would): the run
// unwinds, so what it holds is cleaned up (a replacement file removes its
// scratch file), and the terminal session then ends the process by the signal.
struct EndedBySignal {
  int signalNumber;
};

class Host {
 public:
  virtual ~Host() = default;
  // Bring the display up to date with the screen (cells, cursor place and shape).
  virtual void Update() = 0;
  // Wait at most timeoutMs for one key (a negative timeout: until a key or a
  // signal); a key code, NoKeyYet or KeyInputEnded.
  virtual int ReadKey(int timeoutMs) = 0;
  // Milliseconds on a clock that only moves forward (the deadlines of key waits).
  virtual std::int64_t MonotonicMs() = 0;
  // Sleep for ms milliseconds (the display is brought up to date first by the caller).
  virtual void Pause(int ms) = 0;
  // Local date and time of the system clock.
  virtual DateTime Now() = 0;
  // The speaker: a tone until NoSound; silent where the platform has none.
  virtual void Sound(int hz) = 0;
  virtual void NoSound() = 0;
  // The terminal bell (the refusal beep of input fields).
  virtual void Bell() = 0;
  // Fastest key repeat where the platform allows it.
  virtual void SetFastKeyRepeat() = 0;
  // Whether the display shows colour.
  virtual bool IsColourTerminal() = 0;
  // Full-screen modes need 80x25 (or 80x24). Asks the terminal to grow when it is
  // smaller; false with a one-line explanation when it still does not fit.
  virtual bool FitsFullScreen(std::string& whyNot) = 0;
  // A console line that reports a failure (code page 437 text, no line end). The
  // screen shows it already; a host whose screen nobody watches while it runs
  // (standard output is a file or a pipe) also tells standard error, so a batch
  // job's caller hears of it.
  virtual void ReportFailure(const std::string& line) { (void)line; }
  // A full-screen mode begins (on) or ends. A terminal with an alternate screen
  // shows the mode there; at its end the main screen shows again what it showed
  // before, and the answer is true. False where the mode draws over the console
  // (the Linux console has no alternate screen) or nothing is drawn.
  virtual bool FullScreenMode(bool on) {
    (void)on;
    return false;
  }
};

// No display, no keys (the input has ended), a fixed clock, no sound: the host
// until a real one is installed, and a base for hosts that change only a little.
class NullHost : public Host {
 public:
  void Update() override {}
  int ReadKey(int) override { return KeyInputEnded; }
  std::int64_t MonotonicMs() override { return 0; }
  void Pause(int) override {}
  DateTime Now() override { return DateTime{}; }
  void Sound(int) override {}
  void NoSound() override {}
  void Bell() override {}
  void SetFastKeyRepeat() override {}
  bool IsColourTerminal() override { return true; }
  bool FitsFullScreen(std::string&) override { return true; }
};

// The host every toolkit operation talks to. Tests install their own.
void SetHost(Host* host);
Host& CurrentHost();
