/*
 * Runs AnsiInterpreter over a Canvas, an 80 by 25 screen of character and attribute byte pairs
 * with guard bytes at each end. Each test builds a fresh Canvas and interpreter and feeds bytes
 * through Draw, sometimes over several calls. It then reads cells back with ch, attr and text, and
 * the cursor with CursorColumn and CursorRow. guardsIntact reports whether any write fell outside
 * the 4000 screen bytes, which the stress tests depend on.
 */
#include "textui/ansi/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "textui/screen.h"

namespace {

constexpr int kGuard = 32;
constexpr std::uint8_t kGuardByte = 0x5A;

// A blank 4000-byte screen (spaces in attribute 0) between guard bytes.
struct Canvas {
  // The whole vector starts as guard bytes and the constructor blanks only the middle 4000, so
  // each end keeps kGuardByte unless something writes outside the screen.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4000 + 2 * kGuard, kGuardByte);
  Canvas() {
    for (int i = 0; i < 4000; i += 2) {
      cells()[i] = ' ';
      cells()[i + 1] = 0x00;
    }
  }
  std::uint8_t* cells() { return bytes.data() + kGuard; }
  // Columns and rows are 1-based, as the loops over 1..80 and 1..25 use them; the attribute is the
  // byte after the character.
  std::uint8_t ch(int column, int row) { return cells()[CellOffset(column, row)]; }
  std::uint8_t attr(int column, int row) { return cells()[CellOffset(column, row) + 1]; }
  std::string text(int column, int row, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(ch(column + i, row));
    return out;
  }
  bool guardsIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (bytes[i] != kGuardByte || bytes[kGuard + 4000 + i] != kGuardByte) return false;
    return true;
  }
};

const std::string E = "\x1B[";

struct PlaceCase {
  std::string bytes;
  int column, row;        // where the mark "X" lands
  std::uint8_t attr;      // in this attribute
};

TEST(AnsiInterpreterTest, CursorMovesColoursAndWhereTheMarkLands) {
  // Parameters run row then column, so 5;10H lands at column 10 of row 5. An off-screen row leaves
  // the cursor in place, but an oversized column or count is clamped to the edge. Attributes are
  // PC bits: 1;31m is bright 0x08 plus red, which is 4 in PC order, giving 0x0C. 0;1;33;44;5m is
  // blink 0x80, blue background 0x10 and bright yellow 0x0E, giving 0x9E. Reverse swaps 07 to 70.
  const PlaceCase cases[] = {
      {"X", 1, 1, 0x07},
      {"ab" + E + "5;10HX", 10, 5, 0x07},
      {E + "5;10fX", 10, 5, 0x07},
      {E + "9;9H" + E + "HX", 1, 1, 0x07},
      {E + "9;9H" + E + "0;0HX", 1, 1, 0x07},
      {E + "9;9H" + E + ";5HX", 5, 1, 0x07},
      {E + "3;3H" + E + "30;5HX", 3, 3, 0x07},  // a row below the screen: no move
      {E + "5;200HX", 80, 5, 0x07},              // a column past 80 is 80
      {E + "10;10H" + E + "255DX", 1, 10, 0x07},
      {E + "10;10H" + E + "99AX", 10, 1, 0x07},
      {E + "10;10H" + E + "99BX", 10, 25, 0x07},
      {E + "10;10H" + E + "99CX", 80, 10, 0x07},
      {E + "10;10H" + E + "A" + E + "DX", 9, 9, 0x07},  // a missing count is 1
      {E + "10;10H" + E + "0CX", 11, 10, 0x07},          // and so is 0
      {E + "5;5H" + E + "s" + E + "1;1Hab" + E + "uX", 5, 5, 0x07},
      {E + "5;5H" + E + "uX", 1, 1, 0x07},  // restore without a save goes home
      {"ab\bX", 2, 1, 0x07},
      {"\bX", 1, 1, 0x07},
      {"abc\rX", 1, 1, 0x07},
      {"ab\nX", 3, 2, 0x07},
      // colours: ANSI order to PC colours, bright, blink, reverse, underline, concealed
      {E + "1;31mX", 1, 1, 0x0C},
      {E + "0;1;33;44;5mX", 1, 1, 0x9E},
      {E + "32;41m" + E + "0mX", 1, 1, 0x07},
      {E + "32;41m" + E + "mX", 1, 1, 0x07},
      {E + "7mX", 1, 1, 0x70},
      {E + "1;5;7mX", 1, 1, 0xF8},
      {E + "4mX", 1, 1, 0x01},
      {E + "37;44;8mX", 1, 1, 0x11},
      {E + "36m" + E + "2;22;25;39;49mX", 1, 1, 0x03},  // unknown ones change nothing
      // sequences that draw and answer nothing
      {E + "6nX", 1, 1, 0x07},
      {E + "0;59;\"dir\";13pX", 1, 1, 0x07},
      {E + "=7h" + E + "?25lX", 1, 1, 0x07},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.bytes);
    Canvas canvas;
    AnsiInterpreter ansi(canvas.cells());
    ansi.Draw(c.bytes);
    EXPECT_EQ(canvas.ch(c.column, c.row), 'X');
    EXPECT_EQ(canvas.attr(c.column, c.row), c.attr);
  }
}

TEST(AnsiInterpreterTest, NothingButTheMarkIsDrawnBySilentSequences) {
  // Counts non-blank cells; exactly one means the status query, the key redefinition and the save,
  // restore and home run drew nothing themselves.
  for (const std::string& bytes : {E + "6nX", E + "0;59;\"dir\";13pX", E + "5;5H" + E + "s" + E + "u" + E + "HX"}) {
    Canvas canvas;
    AnsiInterpreter ansi(canvas.cells());
    ansi.Draw(bytes);
    int drawn = 0;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) drawn += canvas.ch(c, r) != ' ' ? 1 : 0;
    EXPECT_EQ(drawn, 1) << bytes;
  }
}

TEST(AnsiInterpreterTest, WrapIsImmediateAndCanBeSwitchedOff) {
  Canvas canvas;
  AnsiInterpreter ansi(canvas.cells());
  ansi.Draw(std::string(80, 'x'));
  EXPECT_EQ(ansi.CursorColumn(), 1);
  EXPECT_EQ(ansi.CursorRow(), 2) << "the cursor leaves column 80 at once";
  ansi.Draw("\r\ny");
  EXPECT_EQ(canvas.ch(1, 2), ' ') << "an 80-character line and CR LF leave an empty row";
  EXPECT_EQ(canvas.ch(1, 3), 'y');

  Canvas off;
  AnsiInterpreter noWrap(off.cells());
  // With wrap off, every character past column 80 overwrites column 80, so y is left there and row
  // 2 stays blank.
  noWrap.Draw(E + "?7l" + std::string(85, 'x') + "y");
  EXPECT_EQ(off.ch(80, 1), 'y');
  EXPECT_EQ(off.ch(1, 2), ' ');
  // 7h without the question mark turns wrap back on: z lands in column 80 and the cursor then
  // drops to row 2.
  noWrap.Draw(E + "7h" + "z");
  EXPECT_EQ(off.ch(80, 1), 'z');
  EXPECT_EQ(noWrap.CursorRow(), 2);
}

TEST(AnsiInterpreterTest, ScrollsBelowTheLastRowInTheCurrentAttribute) {
  Canvas canvas;
  AnsiInterpreter ansi(canvas.cells());
  ansi.Draw("top" + E + "2;1Hsecond" + E + "25;1Hlast" + E + "44m\n");
  EXPECT_EQ(canvas.text(1, 1, 6), "second");
  EXPECT_EQ(canvas.text(1, 24, 4), "last");
  EXPECT_EQ(canvas.ch(1, 25), ' ');
  // The row scrolled in takes the attribute current at the LF: blue background 0x10 over the
  // default foreground 7 gives 0x17.
  EXPECT_EQ(canvas.attr(80, 25), 0x17);
  EXPECT_EQ(ansi.CursorRow(), 25);
  EXPECT_EQ(ansi.CursorColumn(), 5) << "LF keeps the column";

  Canvas bottom;
  AnsiInterpreter corner(bottom.cells());
  // The write to the bottom-right cell wraps at once, so the cursor moves below the screen and
  // forces a scroll, which leaves Q on row 24.
  corner.Draw(E + "25;80HQ");
  EXPECT_EQ(bottom.ch(80, 24), 'Q') << "writing the last cell scrolls at once";
}

TEST(AnsiInterpreterTest, ClearScreenAndClearToEndOfRow) {
  Canvas canvas;
  AnsiInterpreter ansi(canvas.cells());
  // 1J clears the entire screen in the current attribute and homes the cursor. Red background 4
  // over foreground 7 gives 0x47.
  ansi.Draw("abc" + E + "41m" + E + "1J");
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_TRUE(canvas.ch(c, r) == ' ' && canvas.attr(c, r) == 0x47);
  EXPECT_EQ(ansi.CursorColumn(), 1);
  EXPECT_EQ(ansi.CursorRow(), 1);

  Canvas line;
  AnsiInterpreter k(line.cells());
  // abcdef fills columns 5 to 10 of row 3. K from column 7 blanks columns 7 to 80 in 0x27 and
  // leaves columns 5 and 6 and row 4 alone.
  k.Draw(E + "3;5Habcdef" + E + "3;7H" + E + "42m" + E + "K");
  EXPECT_EQ(line.text(5, 3, 3), "ab ");
  EXPECT_EQ(line.attr(5, 3), 0x07);
  EXPECT_EQ(line.attr(7, 3), 0x27) << "the cursor cell is cleared too";
  EXPECT_EQ(line.attr(80, 3), 0x27);
  EXPECT_EQ(line.attr(1, 4), 0x00);
  EXPECT_EQ(k.CursorColumn(), 7);
}

TEST(AnsiInterpreterTest, ControlBytesAndStrayEscapesShowAsGlyphs) {
  Canvas canvas;
  AnsiInterpreter ansi(canvas.cells());
  // An ESC not followed by '[' shows as a glyph along with the next byte. In ESC[5z the parameter
  // is consumed and only the final byte z shows.
  ansi.Draw(std::string("\x01\x1A\t\x7F", 4) + "\a" + "\x1BQ" + E + "5z");
  EXPECT_EQ(canvas.text(1, 1, 8), std::string("\x01\x1A\t\x7F\x1BQz ", 8));
  EXPECT_EQ(ansi.Bells(), 1) << "BEL rings and draws nothing";
}

TEST(AnsiInterpreterTest, SequencesSplitAcrossDrawsAndEndlessOnes) {
  Canvas canvas;
  AnsiInterpreter ansi(canvas.cells());
  // Parser state survives between Draw calls, so this sequence, split twice, still reaches row 10,
  // column 12.
  ansi.Draw("\x1B");
  ansi.Draw("[1");
  ansi.Draw("0;12HX");
  EXPECT_EQ(canvas.ch(12, 10), 'X');

  // A sequence of a million parameter bytes ends like any other.
  std::string endless = E;
  for (int i = 0; i < 200000; ++i) endless += "99999;";
  Canvas big;
  AnsiInterpreter huge(big.cells());
  // A twenty-digit count overflows any int, yet C still stops at column 80.
  huge.Draw(endless + "HX" + E + "99999999999999999999CY");
  EXPECT_EQ(big.ch(1, 1), 'X') << "a huge row is off the screen: no move";
  EXPECT_EQ(big.ch(80, 1), 'Y');
  EXPECT_TRUE(big.guardsIntact());

  // A file that ends inside a sequence draws nothing more.
  Canvas cut;
  AnsiInterpreter unfinished(cut.cells());
  unfinished.Draw("a" + E + "12;4");
  EXPECT_EQ(cut.text(1, 1, 3), "a  ");
}

TEST(AnsiInterpreterTest, RandomBytesStayOnTheScreen) {
  // The fixed seed makes every round repeatable. About two bytes in three come from likely, which
  // is weighted toward sequence syntax, and eight chunks per round split sequences at random
  // points.
  std::mt19937 random(1993);
  const std::string likely = "\x1B[;0123456789?\"ABCDHfJKsumhlnRpqz\r\n\b\a x";
  for (int round = 0; round < 400; ++round) {
    Canvas canvas;
    AnsiInterpreter ansi(canvas.cells());
    for (int chunk = 0; chunk < 8; ++chunk) {
      std::string bytes(static_cast<std::size_t>(random() % 600), '\0');
      for (char& b : bytes)
        b = random() % 3 ? likely[random() % likely.size()] : static_cast<char>(random() % 256);
      ansi.Draw(bytes);
      ASSERT_GE(ansi.CursorColumn(), 1);
      ASSERT_LE(ansi.CursorColumn(), 80);
      ASSERT_GE(ansi.CursorRow(), 1);
      ASSERT_LE(ansi.CursorRow(), 25);
    }
    ASSERT_TRUE(canvas.guardsIntact()) << "round " << round;
  }
}

}  // namespace
