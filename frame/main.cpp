// kalor: the program. Builds the real terminal host and runs one pass.
#include <string>
#include <vector>

#include "frame/kalor_run.h"
#include "textui/posix/terminal_session.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  if (!parameters.empty() && parameters[0] == "--version") return WriteLineOnly(KalorVersionLine);
  return RunOnTerminal([&] { return RunKalor(parameters); });
}
