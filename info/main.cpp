// qrxinfo: the program. Builds the real terminal host and runs the two pages.
#include "info/qrxinfo_run.h"
#include "textui/posix/terminal_session.h"

int main() { return RunOnTerminal([] { return RunQrxInfo(); }); }
