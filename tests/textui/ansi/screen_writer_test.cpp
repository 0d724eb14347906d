/*
 * Tests ScreenWriter by rendering a TextScreen, an 80 by 25 grid of glyph and attribute byte pairs
 * plus a cursor. Some tests match the exact escape bytes it sends; others feed those bytes to
 * VtEmulator and compare every visible cell with the screen. The byte-level tests pin the cheapest
 * encodings: relative moves, CR LF, SGR limited to what differs, and scroll regions for rows that
 * moved by one. The emulator tests cover other terminal sizes, the console and alternate screens,
 * Forget, GiveBack, and random frames that must be mirrored exactly and send nothing when
 * unchanged.
 */
#include "textui/ansi/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "textui/ansi/cp437.h"
#include "textui/ansi/escapes.h"
#include "support/vt_emulator.h"

namespace {

// Every cell is a space in 0x07 and the cursor is hidden at 1,1, so a first render of this screen
// needs only its setup sequences.
TextScreen BlankScreen() {
  TextScreen s{};
  for (int i = 0; i < ScreenBytes; i += 2) {
    s.cells[i] = ' ';
    s.cells[i + 1] = 0x07;
  }
  s.cursorColumn = 1;
  s.cursorRow = 1;
  s.cursorShape = CursorShape::Hidden;
  return s;
}

// Writes text bytes left to right in one attribute with no wrapping, so the text must fit in the
// row.
void Put(TextScreen& s, int column, int row, std::uint8_t attr, const std::string& text) {
  for (unsigned char c : text) {
    std::size_t i = static_cast<std::size_t>(CellOffset(column, row));
    s.cells[i] = c;
    s.cells[i + 1] = attr;
    ++column;
  }
}

// Spells out ESC, CR and LF so expected byte strings stay readable in the test and in failure
// messages.
std::string Visible(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += c == '\x1B' ? std::string("ESC") : c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

// Every cell the terminal shows must be the screen's glyph in the screen's attribute.
void ExpectTerminalShows(const VtEmulator& vt, const TextScreen& s, int columns, int rows, int offset) {
  // Terminal row r - offset shows screen row r; with offset 1 on 24 rows, terminal row 1 holds
  // screen row 2. Only columns present in both are compared.
  for (int r = offset + 1; r <= ScreenRows && r - offset <= rows; ++r)
    for (int c = 1; c <= std::min(columns, ScreenColumns); ++c) {
      std::size_t i = static_cast<std::size_t>(((r - 1) * ScreenColumns + (c - 1)) * 2);
      const VtCell& cell = vt.At(c, r - offset);
      // The emulator stores a PC attribute, so foreground, background and blink must all match the
      // screen's byte exactly.
      ASSERT_EQ(cell.glyph, Cp437GlyphUtf8(s.cells[i])) << "column " << c << " row " << r;
      ASSERT_EQ(cell.attr, s.cells[i + 1]) << "column " << c << " row " << r;
    }
}

TEST(ScreenWriter, FirstUpdateClearsThenOnlyChangesAreSent) {
  ScreenWriter writer;
  TextScreen s = BlankScreen();
  // The first render sets the colours, homes the cursor, clears the screen and hides the cursor.
  // The blank screen needs nothing more.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[0;37;40mESC[HESC[2JESC[?25l");
  const auto afterFirst = writer.BytesWritten();
  EXPECT_EQ(writer.Render(s), "");
  EXPECT_EQ(writer.BytesWritten(), afterFirst);

  Put(s, 10, 5, 0x07, "X");
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[5;10HX");
  // One unchanged cell in the current attribute is cheaper to write again than to skip.
  Put(s, 12, 5, 0x07, "Y");
  // After X the cursor is at column 11, so rewriting the blank there costs 1 byte where ESC[C
  // would cost 3.
  EXPECT_EQ(Visible(writer.Render(s)), " Y");
  // The start of the next row: CR LF.
  Put(s, 1, 6, 0x07, "Z");
  // The cursor is at row 5, column 13 after Y, and CR LF reaches row 6, column 1 in two bytes.
  EXPECT_EQ(Visible(writer.Render(s)), "\\r\\nZ");
  // Further along the same row: a relative move.
  Put(s, 40, 6, 0x07, "W");
  // After Z the cursor is at column 2, and 38 columns to the right reaches column 40.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[38CW");
  EXPECT_EQ(writer.Render(s), "");
}

TEST(ScreenWriter, ColoursGoThroughTheAnsiOrderAndChangeOnlyWhatDiffers) {
  struct Case {
    std::uint8_t attr;
    const char* fromScratch;  // after the blank attribute 0x07
  };
  // Expected bytes derived from the attribute: the low nibble is the foreground, bits 4-6 the
  // background and bit 7 blink. For 0x1E, foreground 14 is bright PC 6, which is ANSI 3 and so 93,
  // and background 1 is ANSI 4, giving 44.
  const Case cases[] = {
      {0x1E, "ESC[93;44m"},    // yellow on blue
      {0x4F, "ESC[97;41m"},    // white on red
      {0x06, "ESC[33m"},       // brown
      {0x0C, "ESC[91m"},       // light red
      {0x30, "ESC[30;46m"},    // black on cyan
      {0x8E, "ESC[93;5m"},     // blinking yellow
      {0x17, "ESC[44m"},       // only the background
  };
  for (const Case& c : cases) {
    ScreenWriter writer;
    TextScreen s = BlankScreen();
    writer.Render(s);
    Put(s, 1, 1, c.attr, "A");
    EXPECT_EQ(Visible(writer.Render(s)), std::string(c.fromScratch) + "A") << std::hex << int(c.attr);
  }
  ScreenWriter writer;
  TextScreen s = BlankScreen();
  writer.Render(s);
  Put(s, 1, 1, 0x9E, "A");
  Put(s, 2, 1, 0x1E, "B");
  Put(s, 3, 1, 0x1E, "C");
  // 0x9E differs from 0x07 in all three fields, so a single SGR carries 93;44;5. B only drops the
  // blink with 25, and C needs no SGR.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[93;44;5mAESC[25mBC");
}

TEST(ScreenWriter, MonochromeShowsIntensityReverseBlinkAndHiddenText) {
  ScreenWriter writer;
  writer.SetColour(false);
  TextScreen s = BlankScreen();
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[0mESC[HESC[2JESC[?25l");
  Put(s, 1, 1, 0x0F, "A");
  Put(s, 2, 1, 0x70, "B");
  Put(s, 3, 1, 0x00, "C");
  Put(s, 4, 1, 0x8F, "D");
  // Each monochrome rendition restates from 0: bright 0x0F gives 1, grey background 0x70 gives
  // reverse 7, black on black 0x00 gives hidden 8, and 0x8F adds blink 5.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[0;1mAESC[0;7mBESC[0;8mCESC[0;1;5mD");
}

// The editor's rows (white on blue) and its highlight (yellow on red), the setup
// form's rows (black on grey) and its highlight (white on black): on a terminal
// without colour each highlight carries a rendition its rows do not.
TEST(ScreenWriter, MonochromeHighlightsDifferFromTheRowsAroundThem) {
  struct Case {
    std::uint8_t row, highlight;
  };
  // Row and highlight are rendered by separate writers from the same blank start, so their outputs
  // differ only if their renditions do.
  for (Case c : {Case{0x1F, 0x4E}, Case{0x70, 0x0F}}) {
    ScreenWriter writer;
    writer.SetColour(false);
    TextScreen s = BlankScreen();
    writer.Render(s);
    Put(s, 1, 1, c.row, "A");
    std::string row = writer.Render(s);
    ScreenWriter other;
    other.SetColour(false);
    other.Render(BlankScreen());
    TextScreen h = BlankScreen();
    Put(h, 1, 1, c.highlight, "A");
    std::string highlight = other.Render(h);
    EXPECT_NE(row, highlight) << Visible(row) << " / " << Visible(highlight);
  }
  ScreenWriter writer;
  writer.SetColour(false);
  TextScreen s = BlankScreen();
  writer.Render(s);
  Put(s, 1, 1, 0x1F, "A");
  Put(s, 1, 2, 0x4E, "B");
  // On adjacent rows the white-on-blue row becomes bold and the yellow-on-red highlight becomes
  // bold plus reverse.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[0;1mA\\r\\nESC[0;1;7mB");
}

// On the main screen the console colour 0x07 is the terminal's own: SGR 0, also
// after a coloured cell; the full-screen modes keep 37;40.
TEST(ScreenWriter, ConsoleColoursWriteLightGreyOnBlackAsTheTerminalDefault) {
  ScreenWriter writer;
  writer.SetConsoleColours(true);
  TextScreen s = BlankScreen();
  // With console colours the blank attribute 0x07 is plain SGR 0 rather than 37;40.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[0mESC[HESC[2JESC[?25l");
  Put(s, 1, 1, 0x07, "A");
  Put(s, 2, 1, 0x1E, "B");
  Put(s, 3, 1, 0x07, "C");
  Put(s, 4, 1, 0x1F, "D");
  // A is already in the default and needs no SGR. Each coloured cell restates from 0, so the next
  // 0x07 can be a bare ESC[0m.
  EXPECT_EQ(Visible(writer.Render(s)), "AESC[0;93;44mBESC[0mCESC[0;97;44mD");
  VtEmulator vt(80, 25);
  // Forget makes the next render a full repaint, which is checked on a fresh emulator.
  writer.Forget();
  vt.Apply(writer.Render(s));
  ExpectTerminalShows(vt, s, 80, 25, 0);
  writer.SetConsoleColours(false);
  Put(s, 5, 1, 0x07, "E");
  // With console colours off, 0x07 is written as an explicit 37;40 again.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[37;40mE");
}

// A console run that starts on row 3 leaves rows 1-2 as the user had them; its
// output past the last row scrolls the terminal, and the earlier lines move up.
TEST(ScreenWriter, RowsAboveTheStartStayAndMoveUpWhenTheConsoleScrolls) {
  // Start row 25 puts the run on the terminal's last row, so the very first line already scrolls
  // the terminal.
  for (int startRow : {3, 25}) {
    ScreenWriter writer;
    writer.SetConsoleColours(true);
    VtEmulator vt(80, 25);
    vt.Apply("one\r\ntwo\r\n");
    if (startRow == 25) vt.Apply(Ansi::CursorPosition(23, 1) + "three\r\nfour\r\n");
    writer.KeepRowsAbove(startRow);
    TextScreen s = BlankScreen();
    int row = startRow;
    // Writes text on the current row. At row 25 the screen shifts up by one row of 160 bytes,
    // blanks its last row and counts the scroll in s.scrolls, as console output would.
    auto line = [&](const std::string& text) {
      Put(s, 1, row, 0x07, text);
      if (row == 25) {
        std::copy(s.cells + 160, s.cells + ScreenBytes, s.cells);
        for (int c = 1; c <= 80; ++c) Put(s, c, 25, 0x07, " ");
        ++s.scrolls;
      } else {
        ++row;
      }
    };
    line("banner");
    vt.Apply(writer.Render(s));
    if (startRow == 3) {
      // Rows above the start row are not part of the screen, yet they stay on the terminal
      // untouched.
      EXPECT_EQ(vt.At(1, 1).glyph + vt.At(2, 1).glyph + vt.At(3, 1).glyph, "one");
      EXPECT_EQ(vt.At(1, 2).glyph + vt.At(2, 2).glyph + vt.At(3, 2).glyph, "two");
      EXPECT_EQ(vt.At(1, 3).glyph, "b");
    } else {
      // The screen scrolled once, so the terminal did too and the earlier lines moved up a row.
      EXPECT_EQ(vt.At(1, 22).glyph + vt.At(2, 22).glyph, "th") << "moved up one row";
      EXPECT_EQ(vt.At(1, 23).glyph + vt.At(2, 23).glyph, "fo");
      EXPECT_EQ(vt.At(1, 24).glyph, "b");
    }
    for (int i = 0; i < 30; ++i) line("line " + std::to_string(i));
    vt.Apply(writer.Render(s));
    ExpectTerminalShows(vt, s, 80, 25, 0);
    // Thirty more lines scroll many times; the terminal must still match, know every sequence, and
    // a repeated render must be empty.
    ASSERT_EQ(vt.unknown, "");
    EXPECT_EQ(writer.Render(s), "");
  }
}

// The alternate screen: the main screen's cells are kept while a full-screen
// mode draws, and are known again when it ends.
TEST(ScreenWriter, TheAlternateScreenKeepsTheMainScreen) {
  ScreenWriter writer;
  writer.SetConsoleColours(true);
  VtEmulator vt(80, 25);
  vt.Apply("before\r\n");
  writer.KeepRowsAbove(2);
  TextScreen console = BlankScreen();
  Put(console, 1, 2, 0x07, "banner");
  vt.Apply(writer.Render(console));
  // EnterAlternateScreen returns only the 1049h switch; the mode is then drawn by an ordinary
  // render.
  const std::string enter = writer.EnterAlternateScreen();
  EXPECT_EQ(Visible(enter), "ESC[?1049h");
  vt.Apply(enter);
  writer.SetConsoleColours(false);
  TextScreen mode = BlankScreen();
  Put(mode, 1, 1, 0x1F, "editor");
  vt.Apply(writer.Render(mode));
  ExpectTerminalShows(vt, mode, 80, 25, 0);
  const std::string leave = writer.LeaveAlternateScreen();
  EXPECT_EQ(Visible(leave), "ESC[?1049l");
  vt.Apply(leave);
  writer.SetConsoleColours(true);
  Put(console, 1, 3, 0x07, "closing");
  std::string bytes = writer.Render(console);
  // After leaving, the writer knows the main screen again, so drawing one new line must not clear
  // it.
  EXPECT_EQ(Visible(bytes).find("ESC[2J"), std::string::npos) << Visible(bytes);
  vt.Apply(bytes);
  // Row 1 lay above the kept rows and still shows what was typed before.
  EXPECT_EQ(vt.At(1, 1).glyph + vt.At(2, 1).glyph, "be");
  EXPECT_EQ(vt.At(1, 2).glyph + vt.At(2, 2).glyph, "ba");
  EXPECT_EQ(vt.At(1, 3).glyph + vt.At(2, 3).glyph, "cl");
}

TEST(ScreenWriter, GlyphsAreTheCodePageSymbolsInUtf8) {
  ScreenWriter writer;
  TextScreen s = BlankScreen();
  writer.Render(s);
  Put(s, 1, 1, 0x07, std::string("\x01\x7F\xB0\xFE\xC9", 5));
  // The five CP437 bytes come out as their code page glyphs in UTF-8, written back to back with no
  // escapes between them.
  EXPECT_EQ(writer.Render(s), "\xE2\x98\xBA\xE2\x8C\x82\xE2\x96\x91\xE2\x96\xA0\xE2\x95\x94");
}

TEST(ScreenWriter, CursorPlaceShapeAndVisibilityAreSentOnChange) {
  ScreenWriter writer;
  TextScreen s = BlankScreen();
  writer.Render(s);
  s.cursorShape = CursorShape::Normal;
  s.cursorColumn = 5;
  s.cursorRow = 3;
  // Place, shape and visibility are each sent once when they change: row 3 column 5, Normal as
  // style 3, then show.
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[3;5HESC[3 qESC[?25h");
  EXPECT_EQ(writer.Render(s), "");
  s.cursorShape = CursorShape::Block;
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[1 q");
  s.cursorShape = CursorShape::HalfBlock;
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[5 q");
  s.cursorShape = CursorShape::Hidden;
  EXPECT_EQ(Visible(writer.Render(s)), "ESC[?25l");

  ScreenWriter console;
  // The Linux console style sets the cursor size with ESC[?Nc instead of ESC[N q; Block is 6 and
  // Normal is 2.
  console.SetCursorShapeStyle(CursorShapeStyle::LinuxConsole);
  s.cursorShape = CursorShape::Block;
  EXPECT_NE(Visible(console.Render(s)).find("ESC[?6c"), std::string::npos);
  s.cursorShape = CursorShape::Normal;
  EXPECT_EQ(Visible(console.Render(s)), "ESC[?2c");
}

TEST(ScreenWriter, TwentyFourRowsShowScreenRowsTwoToTwentyFive) {
  ScreenWriter writer;
  // On 24 rows the screen's first row is not shown, so terminal row r holds screen row r + 1.
  writer.SetSize(80, 24);
  EXPECT_EQ(writer.ScreenRowOfTerminalRow(1), 2);
  EXPECT_EQ(writer.ScreenRowOfTerminalRow(24), 25);
  TextScreen s = BlankScreen();
  Put(s, 1, 1, 0x70, "TOP EDGE");
  Put(s, 1, 2, 0x07, "second");
  Put(s, 1, 25, 0x07, "last");
  s.cursorShape = CursorShape::Normal;
  s.cursorRow = 25;
  s.cursorColumn = 5;
  VtEmulator vt(80, 24);
  vt.Apply(writer.Render(s));
  ExpectTerminalShows(vt, s, 80, 24, 1);
  EXPECT_EQ(vt.At(1, 1).glyph, "s");
  // The cursor on screen row 25 lands on terminal row 24 without scrolling the terminal.
  EXPECT_EQ(vt.row, 24);
  EXPECT_EQ(vt.column, 5);
  EXPECT_EQ(vt.scrolls, 0);
}

TEST(ScreenWriter, OtherSizesShowTheTopLeftOrTheLowestRowsThatFit) {
  struct Case {
    int columns, rows;
  };
  // Larger terminals show the screen at the top left. 40 by 10 shows only screen rows 16 to 25 and
  // the first 40 columns.
  for (Case size : {Case{132, 50}, Case{40, 10}, Case{81, 26}, Case{80, 25}}) {
    ScreenWriter writer;
    writer.SetSize(size.columns, size.rows);
    TextScreen s = BlankScreen();
    // Row r gets glyph 'A' + r in attribute r, so a misplaced row or colour shows at once.
    for (int r = 1; r <= 25; ++r) Put(s, 1, r, static_cast<std::uint8_t>(r), std::string(80, static_cast<char>('A' + r)));
    s.cursorShape = CursorShape::Normal;
    s.cursorColumn = 60;
    s.cursorRow = 25;
    VtEmulator vt(size.columns, size.rows);
    vt.Apply(writer.Render(s));
    int offset = size.rows < 25 ? 25 - size.rows : 0;
    ExpectTerminalShows(vt, s, size.columns, size.rows, offset);
    EXPECT_EQ(vt.scrolls, 0) << size.columns << "x" << size.rows;
    if (size.columns > 80) {
      // A column beyond the screen's 80 stays blank.
      EXPECT_EQ(vt.At(81, 1).glyph, " ");
    }
    // A cursor beyond a narrow terminal's edge is hidden rather than put elsewhere.
    EXPECT_EQ(vt.cursorVisible, size.columns >= 60) << size.columns << "x" << size.rows;
  }
  ScreenWriter tall;
  tall.SetSize(100, 40);
  // On 40 rows terminal row 7 is screen row 7, and terminal row 33, below the screen, gives 25.
  EXPECT_EQ(tall.ScreenRowOfTerminalRow(7), 7);
  EXPECT_EQ(tall.ScreenRowOfTerminalRow(33), 25);
}

TEST(ScreenWriter, ForgetRepaintsWhole) {
  ScreenWriter writer;
  TextScreen s = BlankScreen();
  Put(s, 3, 3, 0x1F, "hello");
  writer.Render(s);
  EXPECT_EQ(writer.Render(s), "");
  writer.SetSize(80, 25);
  writer.Forget();
  VtEmulator vt(80, 25);
  // Red garbage stands for whatever another program left on the terminal.
  vt.Apply(Ansi::Sgr("31") + "garbage everywhere");
  std::string bytes = writer.Render(s);
  // After Forget the writer clears the whole screen before repainting.
  EXPECT_NE(Visible(bytes).find("ESC[2J"), std::string::npos);
  vt.Apply(bytes);
  ExpectTerminalShows(vt, s, 80, 25, 0);
}

TEST(ScreenWriter, GiveBackResetsColoursAndLeavesTheCursorAfterTheLastConsoleLine) {
  struct Case {
    int columns, rows, cursorColumn, cursorRow;
    const char* bytes;
  };
  // A cursor at column 1 is left on its row, while one anywhere else is followed by CR LF so later
  // output starts on a fresh line. On 24 rows, screen row 10 is terminal row 9.
  const Case cases[] = {
      {80, 25, 1, 18, "ESC[0mESC[18HESC[0 qESC[?25h"},
      {80, 25, 1, 25, "ESC[0mESC[25HESC[0 qESC[?25h"},
      {80, 25, 30, 2, "ESC[0mESC[2;30H\\r\\nESC[0 qESC[?25h"},  // mid-line: the next line
      {80, 24, 1, 10, "ESC[0mESC[9HESC[0 qESC[?25h"},
      {120, 40, 1, 25, "ESC[0mESC[25HESC[0 qESC[?25h"},
  };
  for (const Case& c : cases) {
    ScreenWriter writer;
    writer.SetSize(c.columns, c.rows);
    TextScreen s = BlankScreen();
    s.cursorColumn = c.cursorColumn;
    s.cursorRow = c.cursorRow;
    writer.Render(s);
    EXPECT_EQ(Visible(writer.GiveBack(s)), c.bytes) << c.columns << "x" << c.rows << " at " << c.cursorRow;
  }
  ScreenWriter console;
  console.SetCursorShapeStyle(CursorShapeStyle::LinuxConsole);
  // The console style gives back the default cursor size with ESC[?0c.
  EXPECT_NE(Visible(console.GiveBack(BlankScreen())).find("ESC[?0c"), std::string::npos);
}

// Random screens, changed a little or a lot between updates, at random sizes:
// after each update the terminal shows exactly the screen, and an update with
// no change sends nothing.
TEST(ScreenWriter, TheTerminalAlwaysMirrorsTheScreen) {
  // A fixed seed makes every run draw the same frames.
  std::mt19937 random(1993);
  const int sizes[][2] = {{80, 25}, {80, 24}, {100, 30}, {60, 20}};
  for (auto size : sizes) {
    ScreenWriter writer;
    writer.SetSize(size[0], size[1]);
    VtEmulator vt(size[0], size[1]);
    TextScreen s = BlankScreen();
    int offset = size[1] < 25 ? 25 - size[1] : 0;
    for (int frame = 0; frame < 150; ++frame) {
      // Every third frame shifts rows top to bottom by one row in either direction; the writer is
      // expected to send such shifts as region scrolls.
      if (frame % 3 == 1) {
        // Rows top..bottom move up or down by one, as a list that scrolls does.
        int top = 1 + static_cast<int>(random() % 24), bottom = top + 1 + static_cast<int>(random() % (25 - top));
        const std::size_t rowBytes = ScreenRowBytes;
        if (random() % 2)
          std::memmove(&s.cells[(top - 1) * rowBytes], &s.cells[top * rowBytes], (bottom - top) * rowBytes);
        else
          std::memmove(&s.cells[top * rowBytes], &s.cells[(top - 1) * rowBytes], (bottom - top) * rowBytes);
      }
      // Every tenth frame changes 2000 random cells, about as many as the screen has, so
      // near-complete repaints are exercised too.
      int changes = frame % 10 == 0 ? 2000 : static_cast<int>(random() % 40);
      for (int k = 0; k < changes; ++k) {
        int cell = static_cast<int>(random() % 2000);
        // Few attributes and glyphs, so runs of equal cells (and gaps) occur.
        s.cells[cell * 2] = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : ' ' + random() % 3);
        s.cells[cell * 2 + 1] = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 256 : 0x07);
      }
      s.cursorColumn = 1 + static_cast<int>(random() % 80);
      s.cursorRow = 1 + static_cast<int>(random() % 25);
      s.cursorShape = static_cast<CursorShape>(random() % 4);
      vt.Apply(writer.Render(s));
      ExpectTerminalShows(vt, s, size[0], size[1], offset);
      ASSERT_EQ(vt.scrolls, 0);
      ASSERT_EQ(vt.unknown, "");
      // The terminal cursor must be visible exactly when the screen's is shown and its cell exists
      // on the terminal. A cursor beyond the right edge or in a row that is not shown stays
      // hidden.
      bool cursorOnTerminal = s.cursorShape != CursorShape::Hidden && s.cursorRow - offset >= 1 &&
                              s.cursorRow - offset <= size[1] && s.cursorColumn <= size[0];
      ASSERT_EQ(vt.cursorVisible, cursorOnTerminal);
      if (cursorOnTerminal) {
        ASSERT_EQ(vt.row, s.cursorRow - offset);
        ASSERT_EQ(vt.column, s.cursorColumn);
      }
      // An immediate repeat render must be empty, which shows the writer's record of the terminal
      // matches what it sent.
      ASSERT_EQ(writer.Render(s), "");
    }
    // Over 150 frames at least one shifted block must have been scrolled inside a region.
    EXPECT_GT(vt.regionScrolls, 0) << "rows that moved were scrolled";
  }
}

// A list in a box, rows 8-18, one record a row, with the line at `top` first.
void DrawList(TextScreen& s, int top, int highlighted) {
  // Rows 5 to 20 are a shaded background in 0x17 with a box in 0x19 from column 5 to 75. Rows 8 to
  // 18 hold records top through top + 10.
  for (int r = 5; r <= 20; ++r) {
    Put(s, 1, r, 0x17, std::string(80, '\xB1'));
    Put(s, 5, r, 0x19, "\xB3" + std::string(69, ' ') + "\xB3");
  }
  for (int r = 8; r <= 18; ++r) {
    const int record = top + r - 8;
    const std::string n = std::to_string(record);
    // Each record's letters and trailing number come from its record number, so neighbouring rows
    // differ.
    Put(s, 8, r, 0x1F, "93/02/14    " + std::string(24, static_cast<char>('A' + record % 26)) + std::string(20, ' ') +
                           "2   SCR" + n);
    // The highlight recolours columns 7 to 73 of one fixed row, so it stays put while the records
    // move under it.
    if (r == highlighted)
      for (int c = 7; c <= 73; ++c) s.Cell(c, r)[1] = 0x4E;
  }
}

TEST(ScreenWriter, RowsThatMoveByOneAreScrolledInsideARegion) {
  struct Case {
    const char* what;
    int columns, rows;
    int fromTop, toTop, fromHighlight, toHighlight;
  };
  // Changing top by one shifts the eleven records by one row while the highlight row stays the
  // same.
  const Case cases[] = {
      {"down at the last row", 80, 25, 1, 2, 18, 18},
      {"up at the first row", 80, 25, 2, 1, 8, 8},
      {"down on 24 rows", 80, 24, 1, 2, 18, 18},
      {"down on a large terminal", 132, 43, 40, 41, 18, 18},
      {"down on a narrow one", 60, 25, 1, 2, 18, 18},
  };
  for (const Case& c : cases) {
    ScreenWriter writer;
    writer.SetSize(c.columns, c.rows);
    VtEmulator vt(c.columns, c.rows);
    const int offset = c.rows < 25 ? 25 - c.rows : 0;
    TextScreen s = BlankScreen();
    DrawList(s, c.fromTop, c.fromHighlight);
    vt.Apply(writer.Render(s));
    DrawList(s, c.toTop, c.toHighlight);
    const std::string bytes = writer.Render(s);
    vt.Apply(bytes);
    ExpectTerminalShows(vt, s, c.columns, c.rows, offset);
    // Exactly one scroll inside a region and none of the whole screen.
    EXPECT_EQ(vt.regionScrolls, 1) << c.what;
    EXPECT_EQ(vt.scrolls, 0) << c.what;
    EXPECT_EQ(vt.unknown, "") << c.what;
    // 300 bytes is well under the cost of rewriting eleven rows of about 70 cells each.
    EXPECT_LT(bytes.size(), 300u) << c.what << ": " << Visible(bytes);
    EXPECT_NE(Visible(bytes).find("ESC[r"), std::string::npos) << c.what << ": the region is reset";
    // The whole screen scrolls again afterwards: the region was given back.
    vt.Apply(Ansi::CursorPosition(c.rows, 1) + "\n");
    EXPECT_EQ(vt.scrolls, 1) << c.what;
  }
}

TEST(ScreenWriter, ASmallChangeIsNotScrolled) {
  ScreenWriter writer;
  TextScreen s = BlankScreen();
  Put(s, 1, 3, 0x07, "same");
  Put(s, 1, 4, 0x07, "same");
  writer.Render(s);
  Put(s, 1, 5, 0x07, "same");
  // Rows 3 to 5 now look like rows 3 and 4 moved down one, yet the expected output simply writes
  // row 5 after CR LF.
  EXPECT_EQ(Visible(writer.Render(s)), "\\r\\nsame");
}

// ScreenAsText turns cells into UTF-8 lines, cutting trailing blanks and NUL bytes, ignoring
// attributes and dropping rows after the last non-blank one.
TEST(ScreenAsText, RowsUpToTheLastNonBlankOneWithTrailingBlanksCut) {
  TextScreen s = BlankScreen();
  EXPECT_EQ(ScreenAsText(s), "");
  Put(s, 1, 1, 0x07, "  KALOR   ");
  Put(s, 1, 3, 0x1F, std::string("\xFE Firing Up", 11));
  Put(s, 75, 4, 0x07, std::string("end\0\0", 5));
  Put(s, 80, 25, 0x00, " ");
  // Row 2 is empty but kept because a later row has text, and the space at 80,25 in attribute 0
  // still counts as blank.
  EXPECT_EQ(ScreenAsText(s), "  KALOR\n\n\xE2\x96\xA0 Firing Up\n" + std::string(74, ' ') + "end\n");
  Put(s, 1, 25, 0x07, "\x01");
  std::string text = ScreenAsText(s);
  EXPECT_EQ(text.substr(text.size() - 4), "\xE2\x98\xBA\n");
  // Text on row 25 makes all 25 rows appear, each ending in a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
}

}  // namespace
