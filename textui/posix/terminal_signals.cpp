/*
 * Records session signals in flags and writes to a wake pipe so a poll on SignalWakeFd sees them.
 * Crash signals, and a second end signal, restore the terminal from a copy armed beforehand and
 * then re-raise. Install keeps each earlier disposition so RemoveSessionSignals can put it back.
 * StopProcess and DieBySignal stop or end the process with the default action.
 */
#include "textui/posix/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRecordedSignals[] = {SIGWINCH, SIGCONT, SIGTSTP, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};
constexpr int kIgnoredSignals[] = {SIGINT, SIGPIPE};

// TakeRecordedSignals clears the first three; gEndSignal stays set until InstallSessionSignals
// resets it.
volatile sig_atomic_t gResized = 0, gResumed = 0, gStopRequested = 0, gEndSignal = 0;
// A handler writes one byte to the write end so a poll on the read end wakes.
int gWakePipe[2] = {-1, -1};

struct sigaction gEarlier[NSIG];
bool gInstalled[NSIG] = {};

// The emergency restore, set up before it can be needed and read by handlers only.
std::atomic<bool> gArmed{false};
int gRestoreTerminalFd = -1, gRestoreOutFd = -1;
termios gRestoreModes{};
char gRestoreBytes[64] = {};
std::size_t gRestoreLength = 0;

void Wake() {
  if (gWakePipe[1] >= 0) {
    char byte = 1;
    ssize_t ignored = write(gWakePipe[1], &byte, 1);
    (void)ignored;
  }
}

void EmergencyRestore() {
  // exchange lets the restore run once per arming, even when a second signal arrives during it.
  if (!gArmed.exchange(false)) return;
  if (gRestoreOutFd >= 0) {
    ssize_t ignored = write(gRestoreOutFd, gRestoreBytes, gRestoreLength);
    (void)ignored;
  }
  if (gRestoreTerminalFd >= 0) tcsetattr(gRestoreTerminalFd, TCSANOW, &gRestoreModes);
}

void OnRecordedSignal(int sig) {
  int savedErrno = errno;
  switch (sig) {
    case SIGWINCH: gResized = 1; break;
    case SIGCONT: gResumed = 1; break;
    case SIGTSTP: gStopRequested = 1; break;
    default:
      // A second SIGTERM or SIGHUP came before the first was taken.
      if (gEndSignal != 0) {
        // Asked twice and the wait loop has not come round: leave now.
        EmergencyRestore();
        signal(sig, SIG_DFL);
        raise(sig);  // delivered as the handler returns
      }
      gEndSignal = sig;
      break;
  }
  Wake();
  errno = savedErrno;
}

void OnCrashSignal(int sig) {
  EmergencyRestore();
  // The earlier disposition (the default, or a sanitizer's report) takes over:
  // a fault repeats as the handler returns, a raised signal is delivered then.
  sigaction(sig, &gEarlier[sig], nullptr);
  raise(sig);
}

void Install(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART lets system calls interrupted by the recorded signals resume.
  action.sa_flags = handler == SIG_IGN ? 0 : SA_RESTART;
  // Only dispositions that were really changed are marked, so only those are put back.
  if (sigaction(sig, &action, &gEarlier[sig]) == 0) gInstalled[sig] = true;
}

}  // namespace

void InstallSessionSignals() {
  // The pipe is made once. Non-blocking keeps a full pipe from stalling a handler and lets the
  // drain loop stop when it is empty.
  if (gWakePipe[0] < 0 && pipe(gWakePipe) == 0) {
    for (int fd : gWakePipe) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  gResized = 0;
  gResumed = 0;
  gStopRequested = 0;
  gEndSignal = 0;
  for (int sig : kRecordedSignals) Install(sig, OnRecordedSignal);
  for (int sig : kCrashSignals) Install(sig, OnCrashSignal);
  for (int sig : kIgnoredSignals) Install(sig, SIG_IGN);
}

void RemoveSessionSignals() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!gInstalled[sig]) continue;
    sigaction(sig, &gEarlier[sig], nullptr);
    gInstalled[sig] = false;
  }
  for (int& fd : gWakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int SignalWakeFd() { return gWakePipe[0]; }

RecordedSignals TakeRecordedSignals() {
  // Draining before the flags are read means a signal in between is taken now and at worst leaves
  // one extra wakeup.
  if (gWakePipe[0] >= 0) {
    char drain[64];
    while (read(gWakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  RecordedSignals recorded;
  recorded.resized = gResized;
  recorded.resumed = gResumed;
  recorded.stopRequested = gStopRequested;
  recorded.endSignal = gEndSignal;
  gResized = 0;
  gResumed = 0;
  gStopRequested = 0;
  return recorded;
}

int PendingEndSignal() { return gEndSignal; }

void ArmEmergencyRestore(int terminalFd, const termios& saved, int outFd, const char* bytes) {
  gRestoreTerminalFd = terminalFd;
  gRestoreModes = saved;
  gRestoreOutFd = outFd;
  // Longer sequences are cut to the 64-byte buffer.
  gRestoreLength = std::min(std::strlen(bytes), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, bytes, gRestoreLength);
  gArmed = true;
}

void DisarmEmergencyRestore() { gArmed = false; }

void DieBySignal(int signalNumber) {
  // The default action and an unblocked mask let the process end with this signal as its status.
  signal(signalNumber, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signalNumber);
  // Only when the signal could not end the process (it cannot be ignored here).
  std::_Exit(128 + signalNumber);
}

void StopProcess() {
  struct sigaction ours {}, dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  // The handler is swapped for the default so the raise below stops the process. Execution
  // continues after SIGCONT, and then the handler is put back.
  sigaction(SIGTSTP, &dflt, &ours);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
}
