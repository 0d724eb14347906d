/*
 * Runs a program on a pseudo-terminal for tests, with a leader process playing the shell. The
 * constructor calls forkpty for the leader, which forks the program as its own foreground process
 * group. Over a status pipe the leader then sends the program's pid, its wait status and how many
 * bytes it left unread on the terminal, in that order. Keys go in through the pty master or an
 * optional pipe. Pump gathers output into output (from the master) and piped (from an optional
 * stdout pipe), and also answers cursor-position queries; every waiting method calls it in short
 * slices. Wait caches the status it reads in exit_.
 */
#include "pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "textui/ansi/escapes.h"
#include "textui/posix/terminal_session.h"

namespace {

// Monotonic, so deadlines are not moved by changes to the wall clock.
std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Retries after EINTR and stops without reporting on any other error or a zero-length write.
void WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// One deadline covers the whole read. Returns false on timeout, end of file or error, possibly
// after part of the data arrived.
bool ReadAll(int fd, void* data, std::size_t size, int timeoutMs) {
  char* p = static_cast<char*>(data);
  std::int64_t end = NowMs() + timeoutMs;
  while (size > 0) {
    pollfd pfd{fd, POLLIN, 0};
    int left = static_cast<int>(end - NowMs());
    if (left <= 0 || poll(&pfd, 1, left) <= 0) return false;
    ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The shell's part in the child: the program runs as its own foreground job; its
// pid, its wait status and the bytes it left unread go back to the test.
[[noreturn]] void Lead(const std::function<int()>& program, const PtyOptions& options, int keysRead,
                       int outWrite, int statusWrite) {
  pid_t job = fork();
  if (job == 0) {
    // The child makes itself a group leader and takes the terminal's foreground. SIGTTOU is
    // ignored around tcsetpgrp because a background process changing the foreground group would
    // otherwise be stopped. The parent makes the same calls, so the result holds whichever runs
    // first.
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDERR_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    rlimit noCore{0, 0};
    // A zero core-file limit keeps crashing programs under test from writing core dumps.
    setrlimit(RLIMIT_CORE, &noCore);
    // Standard input and output are replaced only when pipes were asked for; otherwise they stay
    // on the pty. Standard error always stays there, which is why the terminal calls use
    // STDERR_FILENO.
    if (keysRead >= 0) dup2(keysRead, STDIN_FILENO);
    if (outWrite >= 0) dup2(outWrite, STDOUT_FILENO);
    setenv("TERM", options.term.c_str(), 1);
    // _exit keeps the child from running exit handlers or flushing stdio buffers it inherited from
    // the test.
    _exit(RunOnTerminal(program));
  }
  setpgid(job, job);
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(STDERR_FILENO, job);
  if (keysRead >= 0) close(keysRead);
  if (outWrite >= 0) close(outWrite);
  // The pid is written first, because the constructor blocks until it has read it.
  WriteAll(statusWrite, &job, sizeof job);
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  WriteAll(statusWrite, &status, sizeof status);
  // What is left on the terminal's input, read without waiting.
  timespec pause{options.leftOverAfterMs / 1000, (options.leftOverAfterMs % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
  termios modes{}, asLeft{};
  tcgetattr(STDERR_FILENO, &modes);
  asLeft = modes;
  // In non-canonical mode with VMIN and VTIME both 0, read returns at once with whatever is
  // queued, so no more than 256 bytes are counted. The original modes are put back afterwards.
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDERR_FILENO, TCSANOW, &modes);
  char buffer[256];
  ssize_t got = read(STDERR_FILENO, buffer, sizeof buffer);
  int leftOver = got > 0 ? static_cast<int>(got) : 0;
  tcsetattr(STDERR_FILENO, TCSANOW, &asLeft);
  WriteAll(statusWrite, &leftOver, sizeof leftOver);
  _exit(0);
}

}  // namespace

// Raw means no line editing, echo, signal keys, extended input or output processing, and no
// CR-to-NL translation or XON/XOFF flow control.
bool IsRaw(const termios& modes) {
  return !(modes.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(modes.c_oflag & OPOST) &&
         !(modes.c_iflag & (ICRNL | IXON));
}

PtyChild::PtyChild(const std::function<int()>& program, PtyOptions options) : options_(std::move(options)) {
  int keysPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, statusPipe[2] = {-1, -1};
  if (options_.keysFromPipe && pipe(keysPipe) != 0) std::abort();
  if (options_.outputToPipe && pipe(outPipe) != 0) std::abort();
  if (pipe(statusPipe) != 0) std::abort();
  winsize size{options_.rows, options_.columns, 0, 0};
  // winsize takes rows before columns.
  leader_ = forkpty(&master_, nullptr, nullptr, &size);
  if (leader_ < 0) std::abort();
  if (leader_ == 0) {
    close(statusPipe[0]);
    if (keysPipe[1] >= 0) close(keysPipe[1]);
    if (outPipe[0] >= 0) close(outPipe[0]);
    // Lead never returns, so the child never reaches the parent's code below.
    Lead(program, options_, keysPipe[0], outPipe[1], statusPipe[1]);
  }
  close(statusPipe[1]);
  status_ = statusPipe[0];
  if (keysPipe[0] >= 0) close(keysPipe[0]);
  if (outPipe[1] >= 0) close(outPipe[1]);
  keys_ = keysPipe[1];
  out_ = outPipe[0];
  // A non-blocking master keeps Pump's read from blocking after poll reports a hang-up.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (out_ >= 0) fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
  // program_ is -1 when the pid doesn't arrive within 5 seconds, and later calls that use it then
  // find no such process.
  if (!ReadAll(status_, &program_, sizeof program_, 5000)) program_ = -1;
}

PtyChild::~PtyChild() {
  // The program is killed only if no exit status has been read. The leader gets 2 seconds to
  // report, and is then killed and reaped.
  if (!exit_ && program_ > 0) kill(program_, SIGKILL);
  if (leader_ > 0) {
    if (!exit_) Wait(2000);
    kill(leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
  }
  for (int fd : {master_, keys_, out_, status_})
    if (fd >= 0) close(fd);
}

void PtyChild::Pump(int waitMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {out_, POLLIN, 0}};
  // When out_ is -1, poll is given only the master's entry.
  if (poll(fds, out_ >= 0 ? 2 : 1, waitMs) <= 0) return;
  char buffer[4096];
  if (master_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP))) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
  }
  if (out_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n > 0) piped.append(buffer, static_cast<std::size_t>(n));
  }
  // The terminal answers each cursor query (after its delay) unless told not to.
  std::size_t queries = 0;
  // All queries in the output so far are counted on every call, and queriesAnswered_ keeps how
  // many have had their turn, so each query is handled once: two requests in the output with one
  // answered give one more reply.
  for (std::size_t at = output.find(Ansi::CursorPositionRequest); at != std::string::npos;
       at = output.find(Ansi::CursorPositionRequest, at + 1))
    ++queries;
  while (queriesAnswered_ < queries) {
    ++queriesAnswered_;
    // With no answer row set, a query still counts as handled but gets no reply.
    if (options_.answerCursorRow <= 0) continue;
    if (options_.answerDelayMs > 0) {
      timespec delay{options_.answerDelayMs / 1000, (options_.answerDelayMs % 1000) * 1000000L};
      nanosleep(&delay, nullptr);
    }
    // The reply goes wherever Send writes; row 5 gives "\x1B[5;1R".
    Send("\x1B[" + std::to_string(options_.answerCursorRow) + ";1R");
  }
}

bool PtyChild::WaitFor(const std::string& text, int timeoutMs, std::size_t from) {
  std::int64_t end = NowMs() + timeoutMs;
  for (;;) {
    // Both streams are searched from the same offset `from`, and Pump runs in slices of at most 20
    // ms.
    if (output.find(text, from) != std::string::npos || piped.find(text, from) != std::string::npos) return true;
    int left = static_cast<int>(end - NowMs());
    if (left <= 0) return false;
    Pump(std::min(left, 20));
  }
}

void PtyChild::Send(const std::string& bytes) { WriteAll(keys_ >= 0 ? keys_ : master_, bytes.data(), bytes.size()); }

void PtyChild::CloseKeys() {
  if (keys_ >= 0) close(keys_);
  // After this, Send writes to the pty master instead.
  keys_ = -1;
}

void PtyChild::Resize(unsigned short columns, unsigned short rows) {
  winsize size{rows, columns, 0, 0};
  // Setting the size on the master makes the kernel signal the terminal's foreground group with
  // SIGWINCH.
  ioctl(master_, TIOCSWINSZ, &size);
}

std::optional<int> PtyChild::Wait(int timeoutMs) {
  if (exit_) return exit_;
  std::int64_t end = NowMs() + timeoutMs;
  for (;;) {
    pollfd pfd{status_, POLLIN, 0};
    // A zero-timeout poll only checks readiness. Pumping between checks keeps reading the
    // program's output while it runs.
    if (poll(&pfd, 1, 0) > 0) break;
    int left = static_cast<int>(end - NowMs());
    if (left <= 0) return std::nullopt;
    Pump(std::min(left, 10));
  }
  int status = 0;
  if (!ReadAll(status_, &status, sizeof status, 1000)) return std::nullopt;
  exit_ = status;
  // The left-over count follows the status on the pipe, and a few short pumps then collect the
  // output that came last.
  ReadAll(status_, &leftOver_, sizeof leftOver_, 1000);
  for (int i = 0; i < 5; ++i) Pump(5);
  return exit_;
}

termios PtyChild::Modes() const {
  termios modes{};
  // The terminal modes read through the master are the ones the program set on its side.
  tcgetattr(master_, &modes);
  return modes;
}

bool PtyChild::WaitUntilStopped(int timeoutMs) {
  std::int64_t end = NowMs() + timeoutMs;
  for (;;) {
    // The state is the field after the command's name in parentheses.
    std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name may itself contain ')', so the last one is taken; the state is two
    // characters after it. In "42 (prog) T 1", the ')' is at index 8 and index 10 holds 'T'.
    std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') return true;
    if (NowMs() >= end) return false;
    Pump(5);
  }
}

bool PtyChild::WaitForRaw(bool raw, int timeoutMs) {
  std::int64_t end = NowMs() + timeoutMs;
  while (IsRaw(Modes()) != raw) {
    if (NowMs() >= end) return false;
    Pump(5);
  }
  // What the program wrote before it changed the modes is read too.
  for (std::size_t before = std::string::npos; before != output.size();) {
    before = output.size();
    Pump(0);
  }
  return true;
}
