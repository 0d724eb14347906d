#include "textui/posix/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "textui/ansi/cp437.h"
#include "textui/ansi/escapes.h"
#include "textui/posix/terminal_signals.h"
#include "textui/posix/terminal_type.h"
#include "textui/screen.h"

namespace {

// How long the start-up waits for the terminal to say where its cursor is.
constexpr int kCursorQueryMs = 200;
// How long after the question a late answer is still waited for at the end.
constexpr int kLateAnswerMs = 500;
// How long a terminal asked to grow gets to do it.
constexpr int kGrowWaitMs = 300;
// Full-screen modes need this much; 24 rows do, row 1 then stays off screen.
constexpr int kFullColumns = 80, kFullRows = 24;

bool SameTerminal(int a, int b) {
  struct stat sa {}, sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && sa.st_rdev == sb.st_rdev;
}

// What a crash or a second SIGTERM writes before the process dies.
const char* EmergencyBytes(CursorShapeStyle style) {
  return style == CursorShapeStyle::LinuxConsole ? Ansi::EmergencyGiveBackLinuxConsole : Ansi::EmergencyGiveBack;
}

}  // namespace

std::int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

TerminalHost::TerminalHost(int inFd, int outFd, std::string term, bool noColour)
    : inFd_(inFd), outFd_(outFd), term_(std::move(term)), decoder_(FamilyOfTerm(term_)) {
  colour_ = TermHasColour(term_) && !noColour;
  plain_ = TermIsDumb(term_);
  alternateScreen_ = TermHasAlternateScreen(term_);
  writer_.SetColour(colour_);
  writer_.SetConsoleColours(true);
  writer_.SetCursorShapeStyle(CursorShapeStyleOfTerm(term_));
}

void TerminalHost::Begin() {
  inTty_ = isatty(inFd_);
  outTty_ = isatty(outFd_);
  terminalFd_ = inTty_ ? inFd_ : outTty_ ? outFd_ : -1;
  haveModes_ = terminalFd_ >= 0 && tcgetattr(terminalFd_, &savedModes_) == 0;
  InstallSessionSignals();
  if (haveModes_) EnterRawMode();
  ReadSize();
  startRow_ = writer_.ScreenRowOfTerminalRow(1);
  if (inTty_ && outTty_ && !plain_ && SameTerminal(inFd_, outFd_)) QueryStartRow();
}

void TerminalHost::EnterRawMode() {
  termios raw = savedModes_;
  // No echo, no line editing, no signals from Ctrl-C, Ctrl-Z or Ctrl-\, no flow
  // control, no translation of CR and NL either way.
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ArmEmergencyRestore(terminalFd_, savedModes_, outTty_ ? outFd_ : -1,
                      EmergencyBytes(CursorShapeStyleOfTerm(term_)));
  // TCSADRAIN, not TCSAFLUSH: keys typed ahead stay to be read.
  raw_ = tcsetattr(terminalFd_, TCSADRAIN, &raw) == 0;
  if (!raw_) DisarmEmergencyRestore();
}

void TerminalHost::LeaveRawMode() {
  if (!raw_) return;
  DisarmEmergencyRestore();
  tcsetattr(terminalFd_, TCSADRAIN, &savedModes_);
  raw_ = false;
}

void TerminalHost::ReadSize() {
  winsize size{};
  int fd = outTty_ ? outFd_ : terminalFd_;
  if (fd >= 0 && ioctl(fd, TIOCGWINSZ, &size) == 0)
    writer_.SetSize(size.ws_col, size.ws_row);
  else
    writer_.SetSize(ScreenColumns, ScreenRows);
}

void TerminalHost::QueryStartRow() {
  decoder_.ExpectCursorReport();
  Write(Ansi::CursorPositionRequest);
  queryMs_ = MonotonicMs();
  for (;;) {
    if (auto report = decoder_.TakeCursorReport()) {
      int row = report->row;
      if (row > ScreenRows && writer_.Rows() > ScreenRows) {
        // Below the screen's last row of a taller terminal: the terminal scrolls
        // up until the cursor's row is the screen's last, so what stood above it
        // stays above the banner.
        Write(Ansi::CursorPosition(writer_.Rows(), 1) + std::string(static_cast<std::size_t>(row - ScreenRows), '\n'));
        row = ScreenRows;
      }
      startRow_ = writer_.ScreenRowOfTerminalRow(row);
      // What the terminal showed above the cursor stays as it was.
      writer_.KeepRowsAbove(std::min(row, writer_.Rows()));
      return;
    }
    int left = static_cast<int>(queryMs_ + kCursorQueryMs - MonotonicMs());
    if (left <= 0 || inputEnded_ || lost_) return;  // no answer: the first row
    PollInput(left);
  }
}

void TerminalHost::DrainLateReport() {
  // A terminal that answered the cursor query too late must not leave its answer
  // for the shell: wait for it a little longer, then take what has come.
  if (!decoder_.CursorReportExpected() || !inTty_) return;
  while (decoder_.CursorReportExpected() && !inputEnded_) {
    int left = static_cast<int>(queryMs_ + kLateAnswerMs - MonotonicMs());
    if (left <= 0) break;
    PollInput(left);
  }
  PollInput(0);
}

void TerminalHost::PollInput(int waitMs) {
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  int count = fds[1].fd >= 0 ? 2 : 1;
  if (inputEnded_) count = 0;
  if (count == 0) {
    if (waitMs > 0) poll(fds + 1, fds[1].fd >= 0 ? 1 : 0, waitMs);
    return;
  }
  if (poll(fds, count, waitMs < 0 ? -1 : waitMs) <= 0) return;
  if (fds[0].revents & POLLNVAL) {
    inputEnded_ = true;
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[1024];
    ssize_t got = read(inFd_, buffer, sizeof buffer);
    if (got > 0) {
      decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(got)), MonotonicMs());
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputEnded_ = true;
    }
  }
  if (inputEnded_) decoder_.Finish();
}

void TerminalHost::HandleSignals() {
  if (endSignal_ != 0) return;  // unwinding already
  RecordedSignals recorded = TakeRecordedSignals();
  if (recorded.endSignal != 0) EndBySignal(recorded.endSignal);
  if (lost_) EndBySignal(SIGHUP);  // the terminal has gone: end quietly, as on a hang-up
  if (recorded.stopRequested) {
    const bool alternate = writer_.OnAlternateScreen();
    Suspend(GivingBack::ForAStop);
    StopProcess();
    Resume(alternate);
    TakeRecordedSignals();  // the SIGCONT of this resume is acted on already
  } else if (recorded.resumed) {
    Resume(false);  // continued after a stop we did not see coming
  } else if (recorded.resized) {
    Redraw();
  }
}

void TerminalHost::Suspend(GivingBack why) {
  const bool drawing = outTty_ && !plain_ && !lost_;
  try {
    if (why == GivingBack::ForAStop) {
      if (drawing) {
        Repaint();
        // The shell gets its own screen.
        if (writer_.OnAlternateScreen()) Write(writer_.LeaveAlternateScreen());
        Write(writer_.GiveBack(Screen()));
      }
    } else if (drawing) {
      // Still in a full-screen mode (a run ended by a signal): the main screen
      // gets the last screen, so its last line is seen.
      if (writer_.OnAlternateScreen()) Write(writer_.LeaveAlternateScreen());
      writer_.SetConsoleColours(true);
      Repaint();
      Write(writer_.GiveBack(Screen()));
    } else if (outTty_ && plain_) {
      // A dumb terminal gets the screen as plain lines; raw mode is still on.
      std::string text;
      for (char c : ScreenAsText(Screen())) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
      Write(text);
    } else if (!outTty_) {
      Write(ScreenAsText(Screen()));
    }
    if (why == GivingBack::ForGood) DrainLateReport();
  } catch (...) {
    // Out of memory for the last bytes: the fixed restore sequence still goes out.
    if (outTty_ && !lost_) {
      const char* bytes = EmergencyBytes(CursorShapeStyleOfTerm(term_));
      ssize_t ignored = write(outFd_, bytes, std::char_traits<char>::length(bytes));
      (void)ignored;
    }
  }
  NoSound();
  keyRepeat_.PutBack();
  LeaveRawMode();
}

void TerminalHost::Resume(bool backToAlternateScreen) {
  if (haveModes_) EnterRawMode();
  if (fastRepeatWanted_) keyRepeat_.SetFast(terminalFd_);
  if (backToAlternateScreen && outTty_ && !lost_ && !plain_) Write(writer_.EnterAlternateScreen());
  Redraw();
}

void TerminalHost::Redraw() {
  ReadSize();
  writer_.Forget();
  Repaint();
}

void TerminalHost::EndBySignal(int signalNumber) {
  endSignal_ = signalNumber;
  throw EndedBySignal{signalNumber};
}

TerminalHost::~TerminalHost() { End(); }

void TerminalHost::End() {
  if (ended_) return;
  ended_ = true;
  Suspend(GivingBack::ForGood);
  RemoveSessionSignals();
}

bool TerminalHost::OutputWriteFailed() const {
  if (outTty_ || !lost_) return false;
  return lostErrno_ == ENOSPC || lostErrno_ == EIO || lostErrno_ == EFBIG || lostErrno_ == EDQUOT;
}

int TerminalHost::PendingEndSignal() const { return endSignal_ != 0 ? endSignal_ : ::PendingEndSignal(); }

void TerminalHost::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && !lost_) {
    ssize_t wrote = write(outFd_, bytes.data() + done, bytes.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN) {
      pollfd out{outFd_, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      lost_ = true;  // EIO, EPIPE and the like: nobody reads any more
      lostErrno_ = wrote < 0 ? errno : EIO;
    }
  }
}

void TerminalHost::Repaint() {
  if (outTty_ && !lost_ && !plain_) Write(writer_.Render(Screen()));
}

void TerminalHost::Update() {
  HandleSignals();
  Repaint();
  if (lost_ && endSignal_ == 0) EndBySignal(SIGHUP);
}

int TerminalHost::ReadKey(int timeoutMs) {
  HandleSignals();
  if (auto key = decoder_.NextKey(MonotonicMs())) return *key;
  if (!inputEnded_) {
    int wait = timeoutMs;
    if (auto untilDecided = decoder_.MsUntilDecided(MonotonicMs()))
      wait = wait < 0 ? *untilDecided : std::min(wait, *untilDecided);
    PollInput(wait);
    HandleSignals();
    if (auto key = decoder_.NextKey(MonotonicMs())) return *key;
  }
  return inputEnded_ ? KeyInputEnded : NoKeyYet;
}

void TerminalHost::Pause(int ms) {
  // A relative wait, cut short only to act on signals (a resize repaints at once).
  const std::int64_t end = MonotonicMs() + ms;
  for (;;) {
    HandleSignals();
    std::int64_t left = end - MonotonicMs();
    if (left <= 0) return;
    pollfd wake{SignalWakeFd(), POLLIN, 0};
    poll(&wake, wake.fd >= 0 ? 1 : 0, static_cast<int>(left));
  }
}

DateTime TerminalHost::Now() {
  time_t seconds = time(nullptr);
  tm local{};
  localtime_r(&seconds, &local);
  DateTime now;
  now.year = local.tm_year + 1900;
  now.month = local.tm_mon + 1;
  now.day = local.tm_mday;
  now.weekday = local.tm_wday;
  now.hour = local.tm_hour;
  now.minute = local.tm_min;
  now.second = local.tm_sec;
  return now;
}

void TerminalHost::Sound(int hz) {
  if (hz <= 0) {
    NoSound();
    return;
  }
  if (inTty_ && ConsoleTone(terminalFd_, hz)) soundOn_ = true;
}

void TerminalHost::NoSound() {
  if (soundOn_) ConsoleTone(terminalFd_, 0);
  soundOn_ = false;
}

void TerminalHost::Bell() {
  // Bells closer together than this ring once: a paste into a full field refuses
  // every character, and hundreds of bells help nobody.
  constexpr std::int64_t kBellGapMs = 150;
  const std::int64_t now = MonotonicMs();
  if (now - lastBellMs_ < kBellGapMs) return;
  lastBellMs_ = now;
  if (outTty_) Write("\a");
}

void TerminalHost::SetFastKeyRepeat() {
  fastRepeatWanted_ = true;
  if (inTty_) keyRepeat_.SetFast(terminalFd_);
}

bool TerminalHost::FitsFullScreen(std::string& whyNot) {
  if (plain_) {
    whyNot = "Terminal cannot show full screens (TERM=dumb)";
    return false;
  }
  if (!outTty_) return true;  // nothing is drawn; the screen is written as text at the end
  ReadSize();
  auto fits = [&] { return writer_.Columns() >= kFullColumns && writer_.Rows() >= kFullRows; };
  if (fits()) return true;
  // Ask the terminal to grow (xterm does, many ignore it) and give it a moment.
  Write(Ansi::ResizeWindow(std::max(writer_.Rows(), ScreenRows), std::max(writer_.Columns(), ScreenColumns)));
  const std::int64_t end = MonotonicMs() + kGrowWaitMs;
  while (!fits()) {
    std::int64_t left = end - MonotonicMs();
    if (left <= 0) break;
    Pause(static_cast<int>(std::min<std::int64_t>(left, 20)));
    ReadSize();
  }
  if (fits()) {
    writer_.Forget();
    return true;
  }
  whyNot = "Terminal too small: needs 80x25 (or 80x24), found " + std::to_string(writer_.Columns()) + "x" +
           std::to_string(writer_.Rows()) + ".";
  return false;
}

void TerminalHost::ReportFailure(const std::string& line) {
  // On a terminal the user reads it on the screen; a file or a pipe gets the
  // screen only at the end, and a batch job's caller (cron mails standard error)
  // must hear of the failure.
  if (outTty_) return;
  const std::string text = Cp437ToUtf8(line) + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (wrote > 0)
      done += static_cast<std::size_t>(wrote);
    else if (!(wrote < 0 && errno == EINTR))
      return;  // nowhere left to tell
  }
}

bool TerminalHost::FullScreenMode(bool on) {
  if (!outTty_ || plain_ || lost_) return false;
  if (on) {
    Repaint();  // the console as it stands stays on the main screen
    writer_.SetConsoleColours(false);  // the modes keep their exact colours
    if (alternateScreen_) {
      Write(writer_.EnterAlternateScreen());
    } else {
      writer_.Forget();  // drawn over the console, whole
    }
    return alternateScreen_;
  }
  writer_.SetConsoleColours(true);
  if (!writer_.OnAlternateScreen()) return false;  // the caller draws the console back
  Write(writer_.LeaveAlternateScreen());
  return true;
}
