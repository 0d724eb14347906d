#include "docs/pager.h"

#include <string>

#include "docs/doc_pages.h"
#include "frame/kalor_run.h"
#include "frame/screen_frame.h"
#include "textui/screen.h"

namespace {
constexpr int kFirstPageRow = 5;
}  // namespace

void WriteDocPage(int page) {
  MoveCursor(1, kFirstPageRow);
  for (const DocLine& line : DocPage(page)) {
    // A blank row between paragraphs: the next line starts further down.
    if (line.row != CursorRow()) MoveCursor(1, line.row);
    PutScrolledLine(std::string(line.text));
  }
}

void ShowDocumentation() {
  ClearScreen(0x07, ' ');
  // Console lines in black on black: each page stays invisible until it fades in.
  ConsoleAttr = 0x00;
  ShowBar(true, "KALOR 1.02 - DOCUMENTATION/HISTORY");
  ShowBar(false, "PRESS [ENTER/RETURN] TO CONTINUE:");
  HideCursor();
  for (int page = 1; page <= DocPageCount; ++page) {
    WriteDocPage(page);
    FadePause();
  }
  RestoreScreen(StartScreen);
  EndFullScreen();
  MoveCursor(1, StartRow);
  ConsoleAttr = 0x07;
  PutScrolledLine(SquareLine(" Showing Documentation/History..."));
}
