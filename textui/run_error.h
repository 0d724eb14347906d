// The one way a file error ends the run: a RunError with its DOS error number
// travels up to main, which reports it on the console and exits with the number.
#pragma once
#include <string>

namespace DosError {
inline constexpr int FileNotFound = 2, PathNotFound = 3, AccessDenied = 5, DiskRead = 100, DiskWrite = 101,
                     FileNotOpen = 103, InvalidNumeric = 106;
}

struct RunError {
  int code;
  std::string file;  // the file's name as the program gave it
  int line = 0;      // the line of a text file the error stands on; 0: none
};

[[noreturn]] void FailRun(int dosError, const std::string& file, int line = 0);
// Meaning of a DOS error number ("File not found").
std::string DosErrorMeaning(int dosError);
// The console line that reports a run-time error: "Runtime error 106: Invalid
// numeric format (KALOR.DAT, line 12)".
std::string RunErrorReport(const RunError& error);
