// Runs a small program through RunOnTerminal in a child process on a
// pseudo-terminal, as a shell would run a foreground job: the test plays the
// terminal (reads what is drawn, answers the cursor query, types keys, resizes)
// and the shell (sends signals, reads the exit status and the terminal's modes).
#pragma once
#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>

struct PtyOptions {
  std::string term = "xterm-256color";
  unsigned short columns = 80, rows = 25;
  int answerCursorRow = 1;  // the row the cursor query is answered with; 0: never answered
  int answerDelayMs = 0;    // how long the terminal takes to answer
  bool keysFromPipe = false;   // standard input a pipe the test writes to
  bool outputToPipe = false;   // standard output a pipe the test reads
  int leftOverAfterMs = 0;     // how long after the end the left-over input is looked at
};

class PtyChild {
 public:
  explicit PtyChild(const std::function<int()>& program, PtyOptions options = {});
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Reads what arrives until text has been drawn (or written to the pipe) after
  // position from, or timeoutMs passes.
  bool WaitFor(const std::string& text, int timeoutMs = 3000, std::size_t from = 0);
  // Keys, as the terminal (or the key pipe) delivers them.
  void Send(const std::string& bytes);
  void CloseKeys();
  void Resize(unsigned short columns, unsigned short rows);
  // The program's wait status once it has ended; nothing after timeoutMs.
  std::optional<int> Wait(int timeoutMs = 5000);
  // Bytes left unread on the terminal's input after the program ended.
  int LeftOverInput() const { return leftOver_; }
  // The terminal's modes as the program left them (or set them).
  termios Modes() const;
  // Polls the modes until raw (or cooked) mode shows, at most timeoutMs, then
  // reads what the program drew before it changed them.
  bool WaitForRaw(bool raw, int timeoutMs = 3000);
  // Polls until the program is stopped (by SIGTSTP), at most timeoutMs.
  bool WaitUntilStopped(int timeoutMs = 3000);
  pid_t Pid() const { return program_; }

  std::string output;  // everything written to the terminal
  std::string piped;   // everything written to the output pipe

 private:
  void Pump(int waitMs);
  PtyOptions options_;
  int master_ = -1, keys_ = -1, out_ = -1, status_ = -1;
  pid_t leader_ = -1, program_ = -1;
  std::size_t queriesAnswered_ = 0;
  std::optional<int> exit_;
  int leftOver_ = -1;
};

// True when the modes are the program's raw mode: no echo, no line editing, no
// signals from keys, no output processing.
bool IsRaw(const termios& modes);
