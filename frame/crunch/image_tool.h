// What the build-time image tools share: taking their arguments, reading their
// input file and writing the C++ source they generate.
#pragma once
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

// A tool's run: INPUT OUTPUT SYMBOL [HEADER] and the whole input file.
struct ImageToolJob {
  std::string inputName, outputName, symbol;
  std::string header;  // empty when not given
  std::string input;
};

// Takes the tool's arguments (usage names them; HEADER may be left out when
// headerOptional) and reads the input file into job. Returns the tool's exit
// status when it cannot go on (2 for wrong arguments, 1 for an unreadable
// input, each said on standard error), 0 when the job is ready.
inline int StartImageTool(int argc, char** argv, const char* usage, bool headerOptional, ImageToolJob& job) {
  if (argc != 5 && !(headerOptional && argc == 4)) {
    std::cerr << "usage: " << usage << "\n";
    return 2;
  }
  job.inputName = argv[1];
  job.outputName = argv[2];
  job.symbol = argv[3];
  job.header = argc == 5 ? argv[4] : "";
  std::ifstream in(job.inputName, std::ios::binary);
  if (!in) {
    std::cerr << job.inputName << ": cannot be read\n";
    return 1;
  }
  std::ostringstream content;
  content << in.rdbuf();
  job.input = content.str();
  return 0;
}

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
