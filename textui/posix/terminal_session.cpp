#include "textui/posix/terminal_session.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "textui/keyboard.h"
#include "textui/posix/terminal_host.h"
#include "textui/posix/process_start.h"
#include "textui/posix/terminal_signals.h"
#include "textui/run_error.h"
#include "textui/screen.h"
#include "textui/text.h"

namespace {

// A failure the program did not handle itself ends the run with one console line.
int Report(const std::string& line, int status) {
  ConsoleAttr = 0x07;
  if (CursorColumn() != 1) ConsoleLineEnd();
  PutFailureLine(BlankControlBytes(line));
  ShowCursor();
  return status;
}

int RunGuarded(const std::function<int()>& program) {
  try {
    return program();
  } catch (const RunError& error) {
    return Report(RunErrorReport(error), error.code);
  } catch (const InputEndedError&) {
    return Report("Keyboard input ended.", 1);
  } catch (const std::bad_alloc&) {
    return Report("Screen kit error: Not enough memory to initialize screen", 1);
  } catch (const std::exception& error) {
    return Report(std::string("Screen kit error: Unknown Error (") + error.what() + ")", 1);
  } catch (...) {
    return Report("Screen kit error: Unknown Error", 1);
  }
}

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
  TerminalHost host(STDIN_FILENO, STDOUT_FILENO, term ? term : "", noColour && *noColour);
  host.Begin();
  SetHost(&host);
  MoveCursor(1, host.StartRow());
  int status = RunGuarded(program);
  host.End();
  SetHost(nullptr);
  if (host.OutputWriteFailed()) status = ReportLostOutput(status);
  if (int signalNumber = host.PendingEndSignal()) DieBySignal(signalNumber);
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
