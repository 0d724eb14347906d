#include "e2e/support/tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace {

constexpr const char* kSessionName = "e2e";
constexpr int kPollMs = 40;
constexpr int kEscapePauseMs = 80;

// The faketime wrapper keeps a semaphore and a shared-memory segment named
// after its process number (/dev/shm/sem.faketime_sem_N, faketime_shm_N), and
// refuses to start when they exist. A wrapper ended by tmux's kill-server
// never removes them, and process numbers come round again (often within one
// test run with its thousands of compiler processes), so a later session's
// wrapper would fail with "sem_open: File exists". Those of ended processes
// are removed before a session starts.
void RemoveStaleFakeTimeSegments() {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/dev/shm", error)) {
    const std::string name = entry.path().filename().string();
    std::string number;
    for (const char* prefix : {"sem.faketime_sem_", "faketime_shm_"})
      if (name.rfind(prefix, 0) == 0) number = name.substr(std::string(prefix).size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(number));
    if (kill(pid, 0) != 0 && errno == ESRCH) fs::remove(entry.path(), error);
  }
}

void SleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

std::int64_t NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a program (no shell) and returns what it wrote to standard output. A
// command that starts the tmux server gets no pipe: the server would inherit it
// and keep it open for as long as it lives.
std::string RunCapture(const std::vector<std::string>& argv, int* status, bool capture) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (capture)
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int wstatus = 0;
  if (spawned == 0) waitpid(pid, &wstatus, 0);
  if (status) *status = spawned == 0 && WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return text;
}

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool TmuxSession::Available() { return OnPath("tmux"); }
bool TmuxSession::FakeTimeAvailable() { return OnPath("faketime"); }

TmuxSession::TmuxSession(const std::string& command, TmuxOptions options) {
  char pattern[] = "/tmp/kalor-e2e-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
  folder_ = pattern;
  socket_ = folder_ + "/tmux.sock";
  rows_ = options.rows;

  for (const auto& [name, bytes] : options.files) WriteFile(name, bytes);

  std::string term = "tmux-256color";
  std::vector<std::string> environment;
  for (const auto& [name, value] : options.environment) {
    if (name == "TERM") term = value;
    else environment.push_back(name + "=" + value);
  }
  // No status line (the pane is the whole 80x25 window), the pane kept after its
  // command ends, a plain shell to run the command.
  std::ofstream(folder_ + "/tmux.conf") << "set -g status off\n"
                                        << "set -g remain-on-exit on\n"
                                        << "set -g default-shell /bin/sh\n"
                                        << "set -g default-terminal " << ShellQuoted(term) << "\n"
                                        << "set -g history-limit 100\n";

  // tmux sets PATH and TERM of a new pane itself, so the environment is given
  // on the command line: env, then faketime when asked, then sh -c command.
  std::string line = "exec env TERM=" + ShellQuoted(term);
  for (const std::string& variable : environment) line += " " + ShellQuoted(variable);
  if (!options.fakeTime.empty()) {
    RemoveStaleFakeTimeSegments();
    // faketime preloads its library; a sanitizer build must accept not coming first.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = std::string(asan && *asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0";
    line += " " + ShellQuoted("ASAN_OPTIONS=" + asanOptions);
    line += " FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f " + ShellQuoted("@" + options.fakeTime);
  }
  // tmux now and then loses a pane's exit status (the pane is dead, the status
  // stays empty); the shell also writes it to a file, which stands in then, and
  // ends with the command's status, not the echo's.
  line += " /bin/sh -c " +
          ShellQuoted(command + "\nstatus=$?; echo $status > " + ShellQuoted(StatusFile()) + "; exit $status");
  std::vector<std::string> arguments = {"-f", folder_ + "/tmux.conf", "new-session", "-d", "-s", kSessionName,
                                        "-x", std::to_string(options.columns), "-y", std::to_string(options.rows),
                                        "-c", options.workingDirectory.empty() ? folder_ : options.workingDirectory};
  arguments.push_back(line);
  int status = 0;
  Tmux(arguments, &status, false);
  started_ = status == 0;
  if (!started_) throw std::runtime_error("tmux could not start a session");
}

TmuxSession::~TmuxSession() {
  if (started_) Tmux({"kill-server"}, nullptr, false);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments, int* status, bool capture) const {
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunCapture(argv, status, capture);
}

std::string TmuxSession::Format(const std::string& format) {
  return Trimmed(Tmux({"display-message", "-p", "-t", kSessionName, format}));
}

void TmuxSession::WriteFile(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
  std::ofstream(PathOf(name), std::ios::binary) << bytes;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> batch;
  auto flush = [&] {
    if (batch.empty()) return;
    std::vector<std::string> arguments = {"send-keys", "-t", kSessionName};
    arguments.insert(arguments.end(), batch.begin(), batch.end());
    Tmux(arguments);
    batch.clear();
  };
  for (const std::string& key : keys) {
    batch.push_back(key);
    if (key == "Escape") {
      flush();
      SleepMs(kEscapePauseMs);
    }
  }
  flush();
}

void TmuxSession::SendText(const std::string& text) { Tmux({"send-keys", "-t", kSessionName, "-l", text}); }

void TmuxSession::Signal(int signalNumber) {
  int pid = std::atoi(Format("#{pane_pid}").c_str());
  if (pid > 0 && kill(-pid, signalNumber) != 0) kill(pid, signalNumber);
}

std::string TmuxSession::StatusFile() const { return folder_ + "/.exit-status"; }

bool TmuxSession::Dead() {
  if (!dead_) {
    std::string state = Format("#{pane_dead}:#{pane_dead_status}#{pane_dead_signal}");
    dead_ = state.size() > 2 && state[0] == '1';
    if (!dead_ && state == "1:") dead_ = access(StatusFile().c_str(), F_OK) == 0;
  }
  return dead_;
}

std::string TmuxSession::Capture(bool colours) {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", kSessionName};
  if (colours) arguments.push_back("-e");
  std::string screen = Tmux(arguments);
  std::size_t lastLine = screen.rfind('\n', screen.size() >= 2 ? screen.size() - 2 : 0);
  lastLine = lastLine == std::string::npos ? 0 : lastLine + 1;
  if (screen.compare(lastLine, 12, "Pane is dead") == 0) {
    // tmux wrote its "Pane is dead" line below the last row and so scrolled the
    // screen up one row: take that row back from the history, leave the line out.
    arguments.insert(arguments.end(), {"-S", "-1", "-E", std::to_string(rows_ - 2)});
    screen = Tmux(arguments);
  }
  return screen;
}

std::string TmuxSession::Screen() { return Capture(false); }

std::string TmuxSession::ScreenWithColours() { return Capture(true); }

std::string TmuxSession::Row(int row) {
  std::string screen = Screen();
  std::size_t start = 0;
  for (int r = 1; r < row && start != std::string::npos; ++r) {
    start = screen.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= screen.size()) return "";
  return screen.substr(start, screen.find('\n', start) - start);
}

::testing::AssertionResult TmuxSession::WaitUntil(const std::string& what, const std::function<bool()>& done,
                                                  int timeoutMs) {
  const std::int64_t end = NowMs() + timeoutMs;
  for (;;) {
    if (done()) return ::testing::AssertionSuccess();
    if (NowMs() >= end) break;
    SleepMs(kPollMs);
  }
  std::string rows;
  std::size_t start = 0;
  const std::string screen = Screen();
  for (int row = 1; start < screen.size(); ++row) {
    std::size_t next = screen.find('\n', start);
    if (next == std::string::npos) next = screen.size();
    rows += (row < 10 ? " " : "") + std::to_string(row) + "|" + screen.substr(start, next - start) + "\n";
    start = next + 1;
  }
  return ::testing::AssertionFailure() << "waited " << timeoutMs << " ms for " << what
                                       << (Dead() ? " (the command has ended)" : "") << "; the screen:\n"
                                       << rows;
}

::testing::AssertionResult TmuxSession::WaitForText(const std::string& text, int timeoutMs) {
  return WaitUntil("\"" + text + "\"", [&] { return Screen().find(text) != std::string::npos; }, timeoutMs);
}

::testing::AssertionResult TmuxSession::WaitForTextGone(const std::string& text, int timeoutMs) {
  return WaitUntil("\"" + text + "\" to go", [&] { return Screen().find(text) == std::string::npos; }, timeoutMs);
}

::testing::AssertionResult TmuxSession::WaitForExit(int timeoutMs) {
  return WaitUntil("the command to end", [&] { return Dead(); }, timeoutMs);
}

std::optional<int> TmuxSession::ExitStatus() {
  if (!Dead()) return std::nullopt;
  std::string status = Format("#{pane_dead_status}");
  if (status.empty()) {
    if (!Format("#{pane_dead_signal}").empty()) return std::nullopt;
    std::ifstream file(StatusFile());
    int fromFile = -1;
    if (!(file >> fromFile)) return std::nullopt;
    return fromFile;
  }
  return std::atoi(status.c_str());
}

std::pair<int, int> TmuxSession::Cursor() {
  std::string place = Format("#{cursor_x} #{cursor_y}");
  std::size_t space = place.find(' ');
  if (space == std::string::npos) return {0, 0};
  return {std::atoi(place.substr(0, space).c_str()) + 1, std::atoi(place.substr(space + 1).c_str()) + 1};
}
