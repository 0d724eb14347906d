// The real terminal behind the toolkit: keys from standard input through the key
// decoder, the screen mirrored on standard output through the screen writer, the
// clock, pauses, the bell and the Linux console's speaker and key repeat.
#pragma once
#include <termios.h>

#include <cstdint>
#include <string>

#include "textui/ansi/key_decoder.h"
#include "textui/ansi/screen_writer.h"
#include "textui/host.h"
#include "textui/posix/console_devices.h"

// Milliseconds on the monotonic clock.
std::int64_t MonotonicMs();

class TerminalHost final : public Host {
 public:
  // term: the value of TERM (empty when unset); noColour: NO_COLOR is set (not
  // empty), so the display is monochrome whatever TERM says.
  TerminalHost(int inFd, int outFd, std::string term, bool noColour = false);
  // Ends the session (End) if the run did not.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Raw mode for the whole session, the signal handlers, the terminal's size and,
  // when standard input and output are the same terminal, the cursor query.
  void Begin();
  // The screen row the terminal's cursor stood on when Begin asked (1..25).
  int StartRow() const { return startRow_; }
  // The display brought up to date for the last time and the terminal given back
  // (or, when standard output is not a terminal, the screen written as text);
  // everything Begin set up is undone.
  void End();
  // The signal the run must end by once the terminal is given back: SIGTERM or
  // SIGHUP received (acted on or not), or SIGHUP when the terminal has gone.
  int PendingEndSignal() const;

  // Standard output is a file or a pipe and a write to it failed for lack of
  // room or by a device error (ENOSPC, EIO, EFBIG, EDQUOT): what the run wrote is
  // lost. A reader that went away (EPIPE) is no such failure.
  bool OutputWriteFailed() const;

  void Update() override;
  int ReadKey(int timeoutMs) override;
  std::int64_t MonotonicMs() override { return ::MonotonicMs(); }
  void Pause(int ms) override;
  DateTime Now() override;
  void Sound(int hz) override;
  void NoSound() override;
  void Bell() override;
  void SetFastKeyRepeat() override;
  bool IsColourTerminal() override { return colour_; }
  bool FitsFullScreen(std::string& whyNot) override;
  void ReportFailure(const std::string& line) override;
  bool FullScreenMode(bool on) override;

 private:
  void EnterRawMode();
  void LeaveRawMode();
  void ReadSize();
  void QueryStartRow();
  void DrainLateReport();
  // Waits at most waitMs (a negative wait: as long as it takes) for input or a
  // signal and feeds what came to the decoder.
  void PollInput(int waitMs);
  // Acts on what the signal handlers recorded; throws EndedBySignal when the run
  // must end.
  void HandleSignals();
  // Why the terminal is given back: for a stop (the shell takes it, the run
  // resumes later) or at the end of the session.
  enum class GivingBack { ForAStop, ForGood };
  // The terminal as the shell expects it: the screen's last state shown, modes,
  // key repeat and speaker as they were found. Resume takes it again: raw mode,
  // the fast key repeat if wanted, the alternate screen if a stop left it, the
  // whole screen painted at the terminal's size.
  void Suspend(GivingBack why);
  void Resume(bool backToAlternateScreen);
  void Redraw();
  [[noreturn]] void EndBySignal(int signalNumber);
  void Write(const std::string& bytes);
  void Repaint();

  int inFd_, outFd_;
  std::string term_;
  bool inTty_ = false, outTty_ = false;
  int terminalFd_ = -1;  // the terminal whose modes are changed
  bool haveModes_ = false, raw_ = false;
  termios savedModes_{};
  bool colour_ = true;
  bool plain_ = false;            // TERM=dumb: plain lines only, at the end
  bool alternateScreen_ = false;  // the terminal family has an alternate screen
  bool lost_ = false;        // output to the terminal failed for good
  int lostErrno_ = 0;        // why it failed
  bool inputEnded_ = false;  // standard input is at its end
  bool soundOn_ = false;
  std::int64_t lastBellMs_ = -1000;  // a burst of refusals (a long paste) rings once
  bool fastRepeatWanted_ = false;
  bool ended_ = false;
  int endSignal_ = 0;  // the run is unwinding to end by this signal
  int startRow_ = 1;
  std::int64_t queryMs_ = 0;
  KeyDecoder decoder_;
  ScreenWriter writer_;
  ConsoleKeyRepeat keyRepeat_;
};
