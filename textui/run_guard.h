// The one way a failure that ends a run is reported: every program's run goes
// through RunGuarded, which turns what escaped it into one console line and an
// exit status, in the program's own words where it has them.
#pragma once
#include <functional>
#include <string>

// How a program's run ends when a failure escapes it.
struct RunEnding {
  // Called first: leaves a full-screen mode, so the line goes to the console.
  std::function<void()> leaveModes;
  // The console line (code page 437) when the keyboard input has ended.
  std::string inputEndedLine = "Keyboard input ended.";
};

// Runs program and returns its status. A RunError ends with its report and its
// DOS error number; the end of keyboard input, a lack of memory or anything else
// with one line and status 1. A run ended by a signal (EndedBySignal) says
// nothing: the terminal session ends the process by that signal.
int RunGuarded(const std::function<int()>& program, const RunEnding& ending = {});
