#include "textui/posix/terminal_session.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <string>

#include "textui/posix/terminal_host.h"
#include "textui/posix/process_start.h"
#include "textui/posix/terminal_signals.h"
#include "textui/run_error.h"
#include "textui/run_guard.h"
#include "textui/screen.h"

namespace {

// Standard output is a file or a pipe that could not take the screen's text: the
// run's output is lost, which a batch job must hear of. Only standard error is
// left to say so.
int ReportLostOutput(int status) {
  const std::string line = RunErrorReport(RunError{DosError::DiskWrite, "standard output"}) + "\n";
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
  return status == 0 ? DosError::DiskWrite : status;
}

}  // namespace

int RunOnTerminal(const std::function<int()>& program) {
  PrepareProcess();
  const char* term = std::getenv("TERM");
  const char* noColour = std::getenv("NO_COLOR");  // set and not empty: no colour
  int status = 0, endSignal = 0;
  {
    TerminalHost host(STDIN_FILENO, STDOUT_FILENO, term ? term : "", noColour && *noColour);
    host.Begin();
    SetHost(&host);
    MoveCursor(1, host.StartRow());
    // A program that does not guard its run itself gets the toolkit's words.
    status = RunGuarded(program);
    host.End();
    SetHost(nullptr);
    if (host.OutputWriteFailed()) status = ReportLostOutput(status);
    endSignal = host.PendingEndSignal();
  }
  if (endSignal != 0) DieBySignal(endSignal);
  return status;
}

int WriteLineOnly(const std::string& line) {
  PrepareProcess();
  signal(SIGPIPE, SIG_IGN);  // a reader that went away is told by EPIPE: quiet, as elsewhere
  const std::string text = line + "\n";
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      return wrote < 0 && errno == EPIPE ? 0 : ReportLostOutput(0);
    }
  }
  return 0;
}
