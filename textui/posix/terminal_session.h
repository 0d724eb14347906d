// The real terminal around one run of a program: sets the terminal up (raw mode,
// signal handlers, the start-row query), installs the terminal host, runs the
// program, brings the display up to date (or writes the screen as text when
// standard output is not a terminal) and gives the terminal back on every way out.
#pragma once
#include <functional>
#include <string>

// Returns the program's exit status. The cursor stands at column 1 of the row
// where the terminal's cursor stood when program() starts.
int RunOnTerminal(const std::function<int()>& program);

// Writes one line (and its line end) to standard output and nothing else: no
// terminal set-up, no screen (what --version prints). Returns the exit status:
// 0, or 101 when standard output could not take it (then standard error says so).
int WriteLineOnly(const std::string& line);
