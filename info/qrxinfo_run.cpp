#include "info/qrxinfo_run.h"

#include <cstdint>

#include "frame/crunched_screen.h"
#include "info/info_pages.h"
#include "info/info_screen_image.h"
#include "textui/host.h"
#include "textui/keyboard.h"
#include "textui/pause.h"
#include "textui/run_guard.h"
#include "textui/screen.h"

namespace {

constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kGrey = 7;
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr int kToneHz = 400;
constexpr int kBeforeToneMs = 2;
constexpr int kToneMs = 1;

const char* const kFarewell = "\xFE QRX 1993 [ZV Division] - Thanks for your time!";

}  // namespace

void TypeCentredLine(int row, std::uint8_t colour, const std::string& text) {
  const int start = 1 + (ScreenColumns - static_cast<int>(text.size())) / 2;
  MoveCursor(start, row);
  ConsoleAttr = colour;
  BlockCursor();
  for (char c : text) {
    ConsoleWrite(std::string(1, c));
    Delay(kBeforeToneMs);
    Sound(kToneHz);
    Delay(kToneMs);
    NoSound();
  }
  HideCursor();
}

void ShowAssociationScreen() {
  ClearScreen(kWhite, ' ');
  HideCursor();
  if (IsColourDisplay()) {
    DecodeCrunchedScreen(InfoScreenImage, Screen().cells, InfoScreenImageLength);
  } else {
    // Written where the cursor stands, scrolling up when the page runs past row 25.
    ForceMonochrome(true);
    for (int line = 1; line <= PlainInfoLineCount; ++line) PutScrolledLine(PlainInfoLine(line));
  }
  WaitEnter();
}

void ShowSitesScreen() {
  ClearScreen(kWhite, ' ');
  DrawPlainBox(2, 2, 78, 4, kWhiteOnRed, FrameStyle::Single);
  DrawPlainBox(2, 21, 78, 23, kWhiteOnRed, FrameStyle::Single);
  for (const TypedLine& line : SitesPageLines()) TypeCentredLine(line.row, line.colour, std::string(line.text));
  WaitEnter();
}

namespace {

// The console as it was when the run started, for a terminal that shows the
// pages apart from it.
SavedScreen console;

// Ends the pages' full-screen mode; true when the console came back as it was.
bool LeavePages() {
  if (!EndFullScreen()) return false;
  RestoreScreen(console);  // the cursor too: where the run started
  return true;
}

}  // namespace

int RunQrxInfo() {
  RunEnding ending;
  ending.leaveModes = [] {
    LeavePages();
    ReleaseSavedScreen(console);
  };
  ending.inputEndedLine = "\xFE Keyboard input ended; QRXINFO stops here.";
  return RunGuarded(
      [] {
        std::string whyNot;
        if (!CurrentHost().FitsFullScreen(whyNot)) {
          PutFailureLine("\xFE " + whyNot);
          return 1;
        }
        // The console attribute is the one found under the cursor at start, without blink.
        ConsoleAttr = AttrAt(CursorColumn(), CursorRow()) & 0x7F;
        SaveScreen(console);
        BeginFullScreen();
        ShowAssociationScreen();
        ShowSitesScreen();
        if (LeavePages()) {
          // The terminal showed the pages apart: its console is back as it was, and
          // the farewell follows on the row where the run started.
          ConsoleAttr = kGrey;
          ShowCursor();
        } else {
          ClearScreen(kGrey, ' ');
          ShowCursor();
          MoveCursor(1, 1);
        }
        PutScrolledLine(kFarewell);
        ReleaseSavedScreen(console);
        return 0;
      },
      ending);
}

void ResetQrxInfo() {
  ReleaseSavedScreen(console);
  ResetScreen();
  ResetKeyboard();
}
