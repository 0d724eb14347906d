/*
 * Tests the info run: the crunched picture and its plain twin, the distribution-site table, the
 * colour and monochrome runs, the farewell line and the two ways a run ends early. A scripted host
 * supplies keys, colour or monochrome mode and terminal traits. An idle hook (TakePage) copies the
 * characters, attributes and cursor shape whenever the run waits for a key, so tests can inspect
 * pages that are cleared before RunQrxInfo returns. Each test starts from ResetQrxInfo, and tests
 * that run more than once reset again between runs.
 */
#include "info/qrxinfo_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "frame/crunched_screen.h"
#include "info/info_pages.h"
#include "info/info_screen_image.h"
#include "support/scripted_host.h"
#include "textui/keyboard.h"
#include "textui/screen.h"

namespace {

class QrxInfoTest : public ScriptedTest, public ::testing::Test {
 protected:
  // Resets the run's state before each test, so no page or mode carries over from an earlier test.
  QrxInfoTest() { ResetQrxInfo(); }
};

// Removes trailing spaces only. On "ab  " it keeps "ab"; on a line of spaces find_last_not_of
// gives npos, and npos + 1 wraps to 0, which erases everything.
std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// The screen as each page showed it while waiting for Enter (taken inside the key wait).
std::vector<std::vector<std::string>> gPages;
// These vectors are filled in step, one entry per captured wait, with rows and attributes indexed
// 1 to 25 (index 0 unused).
std::vector<std::vector<std::string>> gPageAttrs;
std::vector<CursorShape> gCursors;
void TakePage() {
  std::vector<std::string> rows(26), attrs(26);
  for (int r = 1; r <= 25; ++r) {
    rows[r] = RowBytes(r);
    // Each attribute is two hex digits, three characters apart, as the substr(3 * column, 2)
    // lookups below assume.
    attrs[r] = RowAttrs(r, 1, 80);
  }
  gPages.push_back(rows);
  gPageAttrs.push_back(attrs);
  gCursors.push_back(Screen().cursorShape);
}
// Must run before RunQrxInfo. It clears captures from any earlier case and points the idle hook at
// TakePage.
void WatchPages() {
  gPages.clear();
  gPageAttrs.clear();
  gCursors.clear();
  SetIdleHook(TakePage);
}

TEST_F(QrxInfoTest, PictureAndPlainPageShowTheSameCharactersInTheirPlaces) {
  // The screen is first filled with 'x' at 0x4F, so cells the picture doesn't write stay visible:
  // rows with an empty plain line, and rows 24 and 25, must still hold them.
  FillArea(1, 1, 80, 25, 0x4F, 'x');
  DecodeCrunchedScreen(InfoScreenImage, Screen().cells, InfoScreenImageLength);
  for (int line = 1; line <= PlainInfoLineCount; ++line) {
    const std::string plain = PlainInfoLine(line);
    if (plain.empty()) {
      EXPECT_EQ(RowBytes(line), std::string(80, 'x')) << "row " << line << " is left untouched";
      continue;
    }
    // Only the plain line's own length is compared; columns past its end are not checked.
    EXPECT_EQ(RowBytes(line, 1, static_cast<int>(plain.size())), plain) << "row " << line << ScreenDump();
  }
  EXPECT_EQ(RowBytes(24) + RowBytes(25), std::string(160, 'x'));

  const std::string rule = "  " + std::string(75, '\xCD');
  for (int line : {1, 13, 22}) EXPECT_EQ(PlainInfoLine(line), rule);
  const std::string leftBorder = "\xB0\xB0\xB1\xB1\xB2\xB2", rightBorder = "\xB2\xB2\xB1\xB1\xB0\xB0";
  for (int line = 2; line <= 9; ++line) {
    const int left = line <= 7 ? 15 : 14, right = line <= 7 ? 59 : 60;
    EXPECT_EQ(PlainInfoLine(line).substr(0, left - 1), std::string(left - 1, ' ')) << "line " << line;
    EXPECT_EQ(PlainInfoLine(line).substr(left - 1, 6), leftBorder) << "line " << line;
    EXPECT_EQ(PlainInfoLine(line).substr(right - 1), rightBorder) << "line " << line;
  }
  for (int line : {10, 12, 23}) {
    const std::string text = PlainInfoLine(line);
    const std::size_t start = text.find_first_not_of(' ');
    // The centring rule is an integer division. "Since 1992" has 10 characters, so it starts at
    // (80 - 10) / 2 = 35, which matches the 35 spaces checked below.
    EXPECT_EQ(start, (80 - (text.size() - start)) / 2) << "line " << line << " is centred";
  }
  EXPECT_EQ(PlainInfoLine(11), std::string(35, ' ') + "Since 1992");
  EXPECT_EQ(PlainInfoLine(23), std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:");
  EXPECT_EQ(PlainInfoLine(18), "       and distribution sites around the world.  To get more information");
  EXPECT_EQ(PlainInfoLine(19), "       about QRX, you can contact any support sites in your district, or");
  for (int line = 15; line <= 20; ++line) EXPECT_EQ(PlainInfoLine(line).find_first_not_of(' '), 7u);

  // Colours of the picture.
  const struct {
    int column, row;
    std::uint8_t attr;
  } colours[] = {
      {3, 1, 0x06},   {77, 22, 0x06}, {15, 2, 0x09},  {60, 5, 0x09},  {22, 2, 0x1B}, {21, 5, 0x1B},
      {15, 6, 0x01},  {14, 9, 0x01},  {65, 8, 0x01},  {22, 7, 0x19},  {20, 9, 0x19}, {59, 8, 0x19},
      {22, 10, 0x0E}, {36, 11, 0x0A}, {18, 12, 0x0C}, {8, 15, 0x0F},  {72, 20, 0x0F}, {24, 23, 0x07},
  };
  for (const auto& c : colours) EXPECT_EQ(AttrAt(c.column, c.row), c.attr) << "column " << c.column << ", row " << c.row;
}

TEST_F(QrxInfoTest, SiteTableHoldsFifteenEntriesInItsColumns) {
  // An entry is 18 characters starting with a non-space, then " - ", then an address of the form
  // digits:digits/digits with an optional .digits, then padding spaces.
  const std::regex entry(R"(([^ ].{17}) - (\d+:\d+/\d+(\.\d+)?) *)");
  int entries = 0;
  for (std::size_t i = 0; i < DistributionSiteTable.size(); ++i) {
    const std::string line(DistributionSiteTable[i]);
    // Each line holds two entries, in 38 and 31 columns. Fifteen entries make seven full lines
    // plus a last line whose second half is blank.
    ASSERT_EQ(line.size(), 69u) << line;
    EXPECT_TRUE(std::regex_match(line.substr(0, 38), entry)) << line;
    entries += 1;
    if (i + 1 < DistributionSiteTable.size()) {
      EXPECT_TRUE(std::regex_match(line.substr(38), entry)) << line;
      entries += 1;
    } else {
      EXPECT_EQ(line.substr(38), std::string(31, ' ')) << "the last line holds one entry";
    }
  }
  EXPECT_EQ(entries, 15);
}

TEST_F(QrxInfoTest, ColourRunShowsBothPagesIgnoresOtherKeysAndSaysFarewell) {
  WatchPages();
  // Every key before Enter is ignored: the first Enter ends page 1, and the second, after a space
  // and PgDn, ends page 2. ScriptDone then proves no key was left unread.
  host.Idle(1).Keys({'a', Key::F1, Key::Esc, Key::Up, Key::AltD, Key::Enter});
  host.Idle(1).Keys({' ', Key::PgDn, Key::Enter});
  EXPECT_EQ(RunQrxInfo(), 0);
  EXPECT_TRUE(host.ScriptDone());
  ASSERT_EQ(gPages.size(), 2u);

  // Page 1: the picture, cursor hidden.
  EXPECT_EQ(gPages[0][11], std::string(35, ' ') + "Since 1992" + std::string(35, ' '));
  EXPECT_EQ(gCursors[0], CursorShape::Hidden);

  // Page 2: the red boxes and the typed lines, centred in their colours.
  const auto& page = gPages[1];
  const auto& attrs = gPageAttrs[1];
  // substr(1, 77) covers screen columns 2 to 78, the box's corners and its top and bottom edges.
  EXPECT_EQ(page[2].substr(1, 77), "\xDA" + std::string(75, '\xC4') + "\xBF");
  EXPECT_EQ(page[23].substr(1, 77), "\xC0" + std::string(75, '\xC4') + "\xD9");
  EXPECT_EQ(attrs[21].substr(3 * 1, 2), "4F");
  EXPECT_EQ(attrs[4].substr(3 * 77, 2), "4F");
  for (const TypedLine& line : SitesPageLines()) {
    // Each typed line is centred with (80 - length) / 2, and its colour is checked on its first
    // character.
    const std::size_t start = (80 - line.text.size()) / 2;
    EXPECT_EQ(page[line.row].substr(start, line.text.size()), line.text) << "row " << line.row;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", line.colour);
    EXPECT_EQ(attrs[line.row].substr(3 * start, 2), hex) << "row " << line.row;
  }
  // substr(5, 69) covers columns 6 to 74, the full width of one site-table line.
  EXPECT_EQ(page[8].substr(5, 69), DistributionSiteTable[0]) << "a 69-character site line starts at column 6";
  EXPECT_EQ(page[25], std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:" + std::string(24, ' '))
      << "typed on row 25 without scrolling";
  EXPECT_EQ(gCursors[1], CursorShape::Hidden);

  // Each typed character: 2 ms, the 400 Hz tone for 1 ms, silence.
  std::size_t typed = 0;
  for (const TypedLine& line : SitesPageLines()) typed += line.text.size();
  // Two tones per character, 400 and then 0, and 3 ms of pauses per character: a 10-character line
  // gives 20 tones and 30 ms.
  ASSERT_EQ(host.tones.size(), 2 * typed);
  EXPECT_EQ(host.tones[0], 400);
  EXPECT_EQ(host.tones[1], 0);
  EXPECT_EQ(host.pausedMs, static_cast<long>(3 * typed));

  // The farewell on a cleared grey screen, the normal cursor below it.
  EXPECT_EQ(Trimmed(RowBytes(1)), "\xFE QRX 1993 [ZV Division] - Thanks for your time!");
  EXPECT_EQ(AttrAt(1, 1), 0x07);
  for (int r = 2; r <= 25; ++r) {
    EXPECT_EQ(RowBytes(r), std::string(80, ' ')) << "row " << r;
    EXPECT_EQ(AttrAt(40, r), 0x07) << "row " << r;
  }
  // The farewell takes row 1, so the cursor rests at the start of row 2.
  EXPECT_EQ(CursorRow(), 2);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(Screen().cursorShape, CursorShape::Normal);
}

// A terminal that shows the pages on a screen of their own gives its console
// back as it was: the farewell follows on the row where the run started.
TEST_F(QrxInfoTest, PagesShownApartLeaveTheFarewellWhereTheRunStarted) {
  // With alternateScreen the host restores the console it had before, so the "earlier" text and
  // the cursor's row 4 survive the pages.
  host.alternateScreen = true;
  PutText(1, 1, 0x07, "earlier");
  MoveCursor(1, 4);
  host.Keys({Key::Enter, Key::Enter});
  EXPECT_EQ(RunQrxInfo(), 0);
  // The run enters the full-screen mode once and leaves it once.
  EXPECT_EQ(host.fullScreenModes, (std::vector<bool>{true, false}));
  EXPECT_EQ(Trimmed(RowBytes(1)), "earlier");
  EXPECT_EQ(Trimmed(RowBytes(4)), "\xFE QRX 1993 [ZV Division] - Thanks for your time!") << ScreenDump();
  EXPECT_EQ(AttrAt(1, 4), 0x07);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(Screen().cursorShape, CursorShape::Normal);

  // Without it (the Linux console): the Part's cleared screen, farewell on row 1.
  ResetQrxInfo();
  host.alternateScreen = false;
  host.fullScreenModes.clear();
  host.Keys({Key::Enter, Key::Enter});
  EXPECT_EQ(RunQrxInfo(), 0);
  EXPECT_EQ(host.fullScreenModes, (std::vector<bool>{true, false}));
  EXPECT_EQ(Trimmed(RowBytes(1)), "\xFE QRX 1993 [ZV Division] - Thanks for your time!");
}

TEST_F(QrxInfoTest, MonochromeFirstPageIsWrittenFromTheCursorAndScrolls) {
  const struct {
    int startRow;
    std::uint8_t attrUnderCursor;
    int firstLineRow;
    std::uint8_t lineAttr;
  } cases[] = {
      {1, 0x07, 1, 0x07},   // fits below the cursor
      {10, 0x07, 2, 0x07},  // runs past row 25: the page scrolls up, its last line on row 24
      {3, 0x9E, 2, 0x1E},   // the attribute under the cursor, without its blink bit
  };
  // Each case sets its own start row and the attribute under the cursor. From row 10 the plain
  // lines would run past row 25, so they scroll up until the last one sits on row 24. From row 3,
  // the 23 lines would end on row 25, so they scroll one row and begin on row 2.
  for (const auto& c : cases) {
    ResetQrxInfo();
    host.colour = false;
    MoveCursor(1, c.startRow);
    FillArea(1, c.startRow, 1, c.startRow, c.attrUnderCursor, ' ');
    WatchPages();
    host.Idle(1).Keys({Key::Enter, Key::Enter});
    EXPECT_EQ(RunQrxInfo(), 0);
    ASSERT_FALSE(gPages.empty());
    for (int line = 1; line <= PlainInfoLineCount; ++line) {
      const int row = c.firstLineRow + line - 1;
      EXPECT_EQ(Trimmed(gPages[0][row]), PlainInfoLine(line)) << "start row " << c.startRow << ", line " << line;
    }
    // Only column 1 of the first line is checked, and lineAttr is always either 0x07 or 0x1E.
    EXPECT_EQ(gPageAttrs[0][c.firstLineRow].substr(0, 2), c.lineAttr == 0x07 ? "07" : "1E");
    EXPECT_FALSE(IsColourDisplay()) << "the display stays monochrome";
    EXPECT_EQ(Trimmed(RowBytes(1)), "\xFE QRX 1993 [ZV Division] - Thanks for your time!");
  }
}

// Started as the program starts, on a screen nothing has been drawn on or
// reset: the plain page is ordinary grey text, never black on black (which a
// monochrome terminal shows concealed).
TEST_F(QrxInfoTest, MonochromeFirstPageFromTheStartStateIsGreyText) {
  // The screen is replaced with a default-constructed TextScreen, the state the program starts
  // from.
  Screen() = TextScreen();
  host.colour = false;
  WatchPages();
  host.Idle(1).Keys({Key::Enter, Key::Enter});
  EXPECT_EQ(RunQrxInfo(), 0);
  ASSERT_FALSE(gPages.empty());
  for (int line = 1; line <= PlainInfoLineCount; ++line) {
    EXPECT_EQ(Trimmed(gPages[0][line]), PlainInfoLine(line)) << "line " << line;
    // Every character of the line in grey (an empty line writes none).
    for (std::size_t c = 0; c < PlainInfoLine(line).size(); ++c)
      EXPECT_EQ(gPageAttrs[0][line].substr(3 * c, 2), "07") << "line " << line << ", column " << c + 1;
  }
}

TEST_F(QrxInfoTest, EndOfInputAndSmallTerminalEndTheRunWithALine) {
  // After the single Enter, the keyboard ends during the second page. The run returns 1, and the
  // line appears both on the screen and in the host's failure lines.
  host.endInputWhenEmpty = true;
  host.Keys({Key::Enter});
  EXPECT_EQ(RunQrxInfo(), 1);
  EXPECT_NE(ScreenDump().find("Keyboard input ended"), std::string::npos) << ScreenDump();
  EXPECT_EQ(host.failureLines, std::vector<std::string>{"\xFE Keyboard input ended; QRXINFO stops here."});

  ResetQrxInfo();
  host.failureLines.clear();
  // The host reports that the terminal doesn't fit; the run returns 1, and its message quotes the
  // 40x12 size the host gives.
  host.fits = false;
  EXPECT_EQ(RunQrxInfo(), 1);
  EXPECT_EQ(Trimmed(RowBytes(1)), "\xFE KALOR needs a terminal of 80x25; this one is 40x12.");
  EXPECT_EQ(host.failureLines, std::vector<std::string>{"\xFE KALOR needs a terminal of 80x25; this one is 40x12."});
}

}  // namespace
