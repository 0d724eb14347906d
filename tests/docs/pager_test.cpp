/*
 * Tests the documentation pager. Each page from DocPage keeps its lines on rows 5 to 21, in rising
 * order and at most 76 characters long. WriteDocPage writes them with attribute zero.
 * ShowDocumentation holds each page until Enter, then restores the saved console screen and prints
 * its closing line. An idle hook records the screen while a page waits, so the held state can be
 * checked after the run.
 */
#include "docs/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docs/doc_pages.h"
#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "textui/keyboard.h"
#include "textui/screen.h"

namespace {

class PagerTest : public ScriptedTest, public ::testing::Test {};

// What the screen shows while a page is held (taken from inside the key wait).
struct HeldPage {
  std::string firstLine, topBar, bottomBar;
  std::uint8_t firstLineAttr;
  CursorShape cursor;
};
std::vector<HeldPage> gHeld;
// Called on each idle step. It records row 5, the bars on rows 2 and 24, the attribute at column 3
// of row 5 and the cursor shape.
void TakeHeldPage() {
  gHeld.push_back({RowBytes(5), RowBytes(2), RowBytes(24), AttrAt(3, 5), Screen().cursorShape});
}

TEST_F(PagerTest, PagesStayInsideTheFadeArea) {
  for (int p = 1; p <= DocPageCount; ++p) {
    auto page = DocPage(p);
    ASSERT_FALSE(page.empty()) << "page " << p;
    EXPECT_EQ(page.front().row, 5) << "page " << p;
    // Starting at 4 makes the rows strictly rising; the first row itself is checked to be 5.
    int previous = 4;
    for (const DocLine& line : page) {
      EXPECT_GT(line.row, previous) << "page " << p << ": " << line.text;
      EXPECT_LE(line.row, 21) << "page " << p << ": " << line.text;
      EXPECT_LE(line.text.size(), 76u) << "page " << p << ": " << line.text;
      previous = line.row;
    }
  }
}

TEST_F(PagerTest, PageIsWrittenInvisiblyOnItsRowsWithBlankRowsBetweenParagraphs) {
  for (int p = 1; p <= DocPageCount; ++p) {
    ClearScreen(0x07, ' ');
    // With ConsoleAttr at 0 the page text gets attribute 0x00. Rows without text keep the 0x07 set
    // by ClearScreen.
    ConsoleAttr = 0x00;
    WriteDocPage(p);
    // Indexed by row number 1 to 25; element 0 is never compared.
    std::vector<std::string> expected(26, std::string(80, ' '));
    for (const DocLine& line : DocPage(p)) expected[line.row].replace(0, line.text.size(), line.text);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowBytes(r), expected[r]) << "page " << p << ", row " << r;
    for (const DocLine& line : DocPage(p))
      EXPECT_EQ(AttrAt(1, line.row), 0x00) << "page " << p << ", row " << line.row;
    EXPECT_EQ(AttrAt(1, 4), 0x07) << "rows without text keep their colour";
  }
}

TEST_F(PagerTest, SevenEntersPageThroughAndTheConsoleComesBack) {
  PutScrolledLine("  KALOR; The Special Events Viewer, Version 1.02");
  PutScrolledLine("");
  PutScrolledLine("\xFE Firing Up");
  StartRow = CursorRow();
  SaveScreen(StartScreen);
  const std::string before = ScreenRowsText(1, StartRow - 1);

  gHeld.clear();
  SetIdleHook(TakeHeldPage);
  // Each page gets one idle step, so TakeHeldPage records it while it waits. The page then gets
  // four keys it must ignore, followed by Enter. Seven pages give seven records.
  for (int p = 1; p <= DocPageCount; ++p) host.Idle(1).Keys({Key::Esc, 'q', Key::F1, Key::Down, Key::Enter});
  ShowDocumentation();

  EXPECT_TRUE(host.ScriptDone());
  ASSERT_EQ(gHeld.size(), 7u);
  for (int p = 1; p <= DocPageCount; ++p) {
    const HeldPage& held = gHeld[p - 1];
    std::string first(DocPage(p).front().text);
    EXPECT_EQ(held.firstLine.substr(0, first.size()), first) << "page " << p;
    EXPECT_EQ(held.firstLineAttr, 0x0F) << "page " << p << " is faded in to white while held";
    EXPECT_NE(held.topBar.find("KALOR 1.02 - DOCUMENTATION/HISTORY"), std::string::npos);
    EXPECT_NE(held.bottomBar.find("PRESS [ENTER/RETURN] TO CONTINUE:"), std::string::npos);
    EXPECT_EQ(held.cursor, CursorShape::Hidden);
  }

  EXPECT_EQ(ScreenRowsText(1, StartRow - 1), before) << ScreenDump();
  EXPECT_EQ(RowBytes(StartRow, 1, 34), "\xFE Showing Documentation/History...");
  EXPECT_EQ(AttrAt(1, StartRow), 0x07);
  EXPECT_EQ(CursorRow(), StartRow + 1);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(ConsoleAttr, 0x07);
}

TEST_F(PagerTest, SixEntersLeaveTheLastPageWaiting) {
  SaveScreen(StartScreen);
  for (int p = 1; p < DocPageCount; ++p) host.Keys({Key::Enter});
  // Six Enters leave page seven waiting. The script runs out and ScriptExhausted ends the call
  // with that page still shown.
  EXPECT_THROW(ShowDocumentation(), ScriptExhausted);
  EXPECT_EQ(RowBytes(5, 1, 19), "  [END OF DOCUMENT]");
}

}  // namespace
