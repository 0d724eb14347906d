/*
 * Builds the console report of a RunError: FailRun throws it, DosErrorMeaning names the number,
 * and RunErrorReport joins number, meaning, file and optional line into one line.
 */
#include "textui/run_error.h"

#include "textui/text.h"

void FailRun(int dosError, const std::string& file, int line) { throw RunError{dosError, file, line}; }

std::string DosErrorMeaning(int dosError) {
  switch (dosError) {
    case DosError::FileNotFound: return "File not found";
    case DosError::PathNotFound: return "Path not found";
    case DosError::AccessDenied: return "File access denied";
    case DosError::DiskRead: return "Disk read error";
    case DosError::DiskWrite: return "Disk write error";
    case DosError::FileNotOpen: return "File not open";
    case DosError::InvalidNumeric: return "Invalid numeric format";
    default: return "Run-time error";
  }
}

std::string RunErrorReport(const RunError& error) {
  std::string report = "Runtime error ";
  // The number is zero-padded to three digits, so error 2 reads "Runtime error 002: File not
  // found"; a number without a case reads "Run-time error".
  report.append(PadLeft(IntText(error.code), 3, '0')).append(": ").append(DosErrorMeaning(error.code));
  report.append(" (").append(error.file);
  if (error.line > 0) report.append(", line ").append(IntText(error.line));
  report.append(")");
  return report;
}
