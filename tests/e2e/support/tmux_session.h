// End-to-end tests in a real terminal emulator: one tmux server per session (its
// own socket in a fresh temporary folder), one pane of exactly 80x25 running a
// command, keys sent as tmux key names or literal text, the screen read back as
// text (or with colours), and polling for what is expected instead of sleeping.
// Every wait is WaitUntil: a test that times out shows what it waited for and
// the last screen.
//
//   TMUX_E2E_REQUIRE();                        // skips the test without tmux
//   TmuxSession tmux(KALOR_BINARY " /x", {.fakeTime = "1993-02-26 09:05:33"});
//   ASSERT_TRUE(tmux.WaitForExit());
//   EXPECT_EQ(tmux.ExitStatus(), 0);
//   EXPECT_NE(tmux.Screen().find("Thanks for Using KALOR!"), std::string::npos);
//
// The pane stays after its command ends (remain-on-exit), so the last screen and
// the exit status can be read. The server is killed and the folder removed when
// the session object goes.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#define TMUX_E2E_REQUIRE()                                                     \
  do {                                                                         \
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";    \
  } while (0)
#define FAKETIME_E2E_REQUIRE()                                                        \
  do {                                                                                \
    if (!TmuxSession::FakeTimeAvailable()) GTEST_SKIP() << "faketime is not installed"; \
  } while (0)

// How long an interactive shell may take to show its first prompt: a loaded
// machine (a parallel build, the other end-to-end tests) has been seen to need
// more than the usual five seconds.
inline constexpr int kShellStartMs = 30000;
// How long a wait lasts before it fails: long, since a wait ends as soon as
// the state shows, and a loaded machine is slow.
inline constexpr int kWaitMs = 20000;

struct TmuxOptions {
  // The pane's working folder; empty: the session's own fresh temporary folder.
  std::string workingDirectory{};
  // Environment of the command, e.g. {"TERM", "xterm-256color"}. TERM is
  // tmux-256color (what tmux itself is) unless given here.
  std::vector<std::pair<std::string, std::string>> environment{};
  // "1993-02-26 09:05:33": the command runs under faketime, its clock starting
  // at that moment and running on (the monotonic clock is left alone).
  std::string fakeTime{};
  // Files (name, bytes) written into the session's folder before the command
  // starts; a name may hold folders ("data/user/user.tab").
  std::vector<std::pair<std::string, std::string>> files{};
  int columns = 80, rows = 25;
};

class TmuxSession {
 public:
  // command: a shell command line. The pane runs env (TERM and the given
  // variables: tmux would overwrite TERM and PATH given to it directly), then
  // faketime when asked, then /bin/sh -c command; the shell also notes the
  // command's status for when tmux loses it.
  explicit TmuxSession(const std::string& command, TmuxOptions options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool Available();
  static bool FakeTimeAvailable();

  // The session's temporary folder (removed at the end) and a file path in it.
  const std::string& Folder() const { return folder_; }
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  // Writes a file (bytes as given) into the folder, creating folders on the way.
  void WriteFile(const std::string& name, const std::string& bytes) const;

  // tmux key names ("Enter", "F1", "S-F6", "Up", "C-c", "M-d", "Escape"); after a
  // lone Escape the session waits 80 ms, so it is not read as the start of a sequence.
  void SendKeys(const std::vector<std::string>& keys);
  // Literal text, typed as it is.
  void SendText(const std::string& text);
  // Sends a signal to the pane's process.
  void Signal(int signalNumber);

  // The pane's rows as UTF-8 text, one line each (trailing blanks cut by tmux);
  // after the command has ended, still the rows it left.
  std::string Screen();
  // The same with SGR sequences for colours and attributes.
  std::string ScreenWithColours();
  // One row, 1..rows; empty when it is blank.
  std::string Row(int row);
  // Polls until done() holds (it reads the screen, a row, the colours...), or
  // fails when timeoutMs has passed: the failure names what was awaited and
  // shows the last screen, rows numbered.
  //   ASSERT_TRUE(tmux.WaitUntil("the prompt on row 25", [&] { return tmux.Row(25) == prompt; }));
  ::testing::AssertionResult WaitUntil(const std::string& what, const std::function<bool()>& done,
                                       int timeoutMs = kWaitMs);
  // Until text shows on the screen.
  ::testing::AssertionResult WaitForText(const std::string& text, int timeoutMs = kWaitMs);
  // Until the text is gone from the screen.
  ::testing::AssertionResult WaitForTextGone(const std::string& text, int timeoutMs = kWaitMs);
  // Until the pane's command has ended.
  ::testing::AssertionResult WaitForExit(int timeoutMs = kWaitMs);
  // Whether the pane's command has ended.
  bool Ended() { return Dead(); }
  // The command's exit status once it has ended (nothing while it runs or when
  // it ended by a signal).
  std::optional<int> ExitStatus();
  // The cursor's place in the pane, 1-based column and row (while the command runs).
  std::pair<int, int> Cursor();

 private:
  std::string Tmux(const std::vector<std::string>& arguments, int* status = nullptr, bool capture = true) const;
  std::string Format(const std::string& format);
  bool Dead();
  std::string StatusFile() const;
  std::string Capture(bool colours);

  std::string folder_;
  std::string socket_;
  int rows_ = 25;
  bool started_ = false;
  bool dead_ = false;
};
