/*
 * Runs a program inside one catch chain and turns whatever escapes into an exit status, printing
 * one console line through Report for every kind but EndedBySignal.
 */
#include "textui/run_guard.h"

#include <exception>
#include <new>

#include "textui/host.h"
#include "textui/keyboard.h"
#include "textui/run_error.h"
#include "textui/screen.h"
#include "textui/text.h"

namespace {

// Leaves full-screen modes first, resets ConsoleAttr to 0x07 for good, and starts a fresh row when
// the cursor is mid-row.
int Report(const RunEnding& ending, const std::string& line, int status) {
  if (ending.leaveModes) ending.leaveModes();
  ConsoleAttr = 0x07;
  if (CursorColumn() != 1) ConsoleLineEnd();
  PutFailureLine(BlankControlBytes(line));  // a file's name never steers the terminal
  ShowCursor();
  return status;
}

}  // namespace

int RunGuarded(const std::function<int()>& program, const RunEnding& ending) {
  try {
    return program();
  } catch (const RunError& error) {
    return Report(ending, RunErrorReport(error), error.code);
  } catch (const InputEndedError&) {
    return Report(ending, ending.inputEndedLine, 1);
  } catch (const EndedBySignal& ended) {
    // No line and no leaveModes call here: the status is 128 plus the number, so SIGTERM (15)
    // gives 143.
    return 128 + ended.signalNumber;
  } catch (const std::bad_alloc&) {
    return Report(ending, "Screen kit error: Not enough memory to initialize screen", 1);
  } catch (const std::exception& error) {
    return Report(ending, std::string("Screen kit error: Unknown Error (") + error.what() + ")", 1);
  } catch (...) {
    return Report(ending, "Screen kit error: Unknown Error", 1);
  }
}
