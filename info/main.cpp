// qrxinfo: the program. Builds the real terminal host and runs the two pages.
#include <string>

#include "info/qrxinfo_run.h"
#include "textui/posix/terminal_session.h"

int main(int argc, char** argv) {
  // The one parameter it knows; any other is ignored, as it takes none.
  if (argc > 1 && std::string(argv[1]) == "--version") return WriteLineOnly(QrxInfoVersionLine);
  return RunOnTerminal([] { return RunQrxInfo(); });
}
