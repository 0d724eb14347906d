// The build-time image tools write their generated C++ source through here.
#pragma once
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

// Writes code into outputName: beside it first, then renamed, so a failed run
// never leaves a cut source behind. Returns the tool's exit status.
inline int WriteGeneratedSource(const std::string& outputName, const std::string& code) {
  const std::string scratch = outputName + ".new";
  {
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    out << code;
    if (!out.flush()) {
      std::cerr << scratch << ": cannot be written\n";
      return 1;
    }
  }
  if (std::rename(scratch.c_str(), outputName.c_str()) != 0) {
    std::cerr << outputName << ": cannot be written\n";
    std::remove(scratch.c_str());
    return 1;
  }
  return 0;
}
