/*
 * Tests DecodeCrunchedScreen, a byte-code decoder that writes character and attribute cells into
 * the 80x25 screen, together with EncodeCrunchedScreen and ParseScreenPicture, which build such
 * bytes from a readable picture, and the stored editor help image. GuardedScreen surrounds the
 * screen with guard bytes and fills it with a marker cell, so a test can count the cells the
 * decoder wrote and detect any write outside the screen. The encoder tests go picture to bytes to
 * decoded screen and compare cell for cell.
 */
#include "frame/crunched_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "frame/editor_help_image.h"
#include "textui/screen.h"
#include "frame/crunch/crunch_encoder.h"

namespace {

// Size of each guard zone before and after the screen, and the byte that fills them.
constexpr int kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xA5;

// A 4000-byte screen between two guard zones, filled with a marker cell.
struct GuardedScreen {
  // The cells start kGuard bytes into the vector, with a guard zone of the same size after them.
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(ScreenBytes + 2 * kGuard, kGuardByte);
  GuardedScreen() {
    // The step is 2 because each cell is a character byte followed by an attribute byte.
    for (int i = 0; i < ScreenBytes; i += 2) {
      cells()[i] = '.';
      cells()[i + 1] = 0x77;
    }
  }
  std::uint8_t* cells() { return bytes.data() + kGuard; }
  std::uint8_t ch(int column, int row) { return cells()[CellOffset(column, row)]; }
  std::uint8_t attr(int column, int row) { return cells()[CellOffset(column, row) + 1]; }
  // A cell counts as written if either byte differs from the marker. A decoder that wrote '.' with
  // attribute 0x77 would go unnoticed.
  bool untouched(int column, int row) { return ch(column, row) == '.' && attr(column, row) == 0x77; }
  bool guardsIntact() const {
    for (int i = 0; i < kGuard; ++i)
      if (bytes[i] != kGuardByte || bytes[kGuard + ScreenBytes + i] != kGuardByte) return false;
    return true;
  }
  // Decodes exactly these bytes from a buffer of their own size.
  void Decode(const std::vector<std::uint8_t>& source) {
    // In this exact-size copy, any read past the given length falls outside the allocation.
    std::vector<std::uint8_t> exact(source);
    DecodeCrunchedScreen(exact.data(), cells(), static_cast<std::uint16_t>(exact.size()));
  }
};

int CountWritten(GuardedScreen& s) {
  int n = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) n += s.untouched(c, r) ? 0 : 1;
  return n;
}

TEST(CrunchedScreenTest, LengthZeroWritesNothing) {
  GuardedScreen s;
  const std::uint8_t bytes[] = {0x41};
  // With length 0 the single byte is never read.
  DecodeCrunchedScreen(bytes, s.cells(), 0);
  EXPECT_EQ(CountWritten(s), 0);
}

TEST(CrunchedScreenTest, ColoursRowsAndRuns) {
  {
    GuardedScreen s;
    // 0x0F sets foreground 15 and 0x10 sets background 0, giving 0x0F. Each 0x18 goes to the start
    // of the next row, so 'A' lands on row 3.
    s.Decode({0x0F, 0x10, 0x18, 0x18, 0x41});
    EXPECT_EQ(s.ch(1, 3), 'A');
    EXPECT_EQ(s.attr(1, 3), 0x0F);
    EXPECT_EQ(CountWritten(s), 1);
  }
  {
    GuardedScreen s;
    // 0x19 n writes n + 1 spaces, and no colour code has been given yet.
    s.Decode({0x41, 0x19, 0x00});
    EXPECT_EQ(s.ch(2, 1), ' ');
    EXPECT_EQ(s.attr(1, 1), 0x00) << "the first attribute is black on black";
    EXPECT_EQ(CountWritten(s), 2) << "0x19 0x00 is exactly one space";
  }
  {
    GuardedScreen s;
    // 0x1A n c writes c n + 1 times. Here 256 cells are written: rows 1 to 3 hold 240, so the run
    // ends at column 16 of row 4.
    s.Decode({0x07, 0x1A, 0xFF, 0xC4});
    EXPECT_EQ(CountWritten(s), 256);
    EXPECT_EQ(s.ch(80, 3), 0xC4);
    EXPECT_EQ(s.ch(16, 4), 0xC4) << "256 cells run on into the fourth row";
    EXPECT_TRUE(s.untouched(17, 4));
  }
  {
    // foreground and background codes, the blink toggle, and the blink kept
    GuardedScreen s;
    // 0x0E then 0x14 make 0x4E. Each 0x1B flips the 0x80 blink bit, and the later foreground code
    // 0x02 keeps that bit, giving 0xC2.
    s.Decode({0x0E, 0x14, 'a', 0x1B, 'b', 0x1B, 'c', 0x1B, 0x02, 'd'});
    EXPECT_EQ(s.attr(1, 1), 0x4E);
    EXPECT_EQ(s.attr(2, 1), 0xCE);
    EXPECT_EQ(s.attr(3, 1), 0x4E);
    EXPECT_EQ(s.attr(4, 1), 0xC2);
  }
  {
    // 0x18 measures from the start of the line, not from where writing stopped
    GuardedScreen s;
    s.Decode({0x41, 0x42, 0x18, 0x43});
    EXPECT_EQ(s.ch(1, 1), 'A');
    EXPECT_EQ(s.ch(2, 1), 'B');
    EXPECT_EQ(s.ch(1, 2), 'C');
    EXPECT_TRUE(s.untouched(3, 1));
  }
  {
    GuardedScreen s;
    s.Decode({0x0A, 'x', 0x1C, 0x1D, 0x1E, 0x1F, 'y'});
    EXPECT_EQ(s.ch(2, 1), 'y');
    EXPECT_EQ(s.attr(2, 1), 0x0A) << "0x1C-0x1F change nothing";
    EXPECT_EQ(CountWritten(s), 2);
  }
  {
    // a row that overflows goes on at the next row, but 0x18 still counts from its start
    GuardedScreen s;
    // 85 'r's fill row 1 and columns 1 to 5 of row 2. Because the line began on row 1, 0x18 then
    // moves to column 1 of row 2, where 'n' overwrites an 'r'.
    std::vector<std::uint8_t> bytes = {0x1A, 84, 'r', 0x18, 'n'};
    s.Decode(bytes);
    EXPECT_EQ(s.ch(5, 2), 'r');
    EXPECT_EQ(s.ch(1, 2), 'n');
  }
}

TEST(CrunchedScreenTest, NeverReadsPastTheLengthNorWritesPastTheScreen) {
  {
    // run codes without their operands at the end: the bytes after the length are not read
    GuardedScreen s;
    // Length 2 covers only 'A' and 0x19, so the space count is missing and nothing more is
    // written. From offset 3, length 2 covers 0x1A and its count but not its character.
    const std::uint8_t bytes[] = {0x41, 0x19, 0x05, 0x1A, 0x05, 'z'};
    DecodeCrunchedScreen(bytes, s.cells(), 2);
    EXPECT_EQ(CountWritten(s), 1);
    GuardedScreen t;
    DecodeCrunchedScreen(bytes + 3, t.cells(), 2);
    EXPECT_EQ(CountWritten(t), 0);
  }
  {
    GuardedScreen s;
    std::vector<std::uint8_t> bytes;
    // Ten runs of 256 cells ask for 2560 cells, but only the screen's 2000 cells may be written.
    for (int i = 0; i < 10; ++i) bytes.insert(bytes.end(), {0x1A, 0xFF, 'x'});
    s.Decode(bytes);
    EXPECT_EQ(CountWritten(s), 2000);
    EXPECT_TRUE(s.guardsIntact());
  }
  {
    GuardedScreen s;
    // Thirty row moves go past row 25, so the 'A' has no cell to land on.
    std::vector<std::uint8_t> bytes(30, 0x18);
    bytes.push_back('A');
    s.Decode(bytes);
    EXPECT_EQ(CountWritten(s), 0) << "rows below the 25th are not on the screen";
    EXPECT_TRUE(s.guardsIntact());
  }
}

TEST(CrunchedScreenTest, RandomBytesStayInsideTheScreen) {
  // The fixed seed makes any failing round reproducible.
  std::mt19937 random(20260226);
  for (int round = 0; round < 3000; ++round) {
    const int length = static_cast<int>(random() % 2048);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    // Lean on the codes: half the bytes are below 0x20.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 2 ? random() % 0x20 : random() % 256);
    GuardedScreen s;
    s.Decode(bytes);
    ASSERT_TRUE(s.guardsIntact()) << "round " << round;
  }
}

// ---- the encoder and the readable pictures ----

std::string ReadSource(const std::string& relative) {
  // Reads the file in binary mode from the folder named by KALOR_SOURCE_DIR. A file that cannot be
  // opened yields an empty string.
  std::ifstream in(std::string(KALOR_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Decoding the encoded picture over a marked screen gives the written cells
// exactly and leaves the others alone.
void ExpectDecodesToPicture(const ScreenPicture& picture, const std::uint8_t* bytes, std::size_t length) {
  GuardedScreen s;
  // The decoder takes a 16-bit length, so anything longer could not be passed unchanged.
  ASSERT_LE(length, 65535u);
  DecodeCrunchedScreen(bytes, s.cells(), static_cast<std::uint16_t>(length));
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // Picture cells are indexed from 0 in row-major order, and cells holds a character and
      // attribute pair for each of them.
      const int cell = (r - 1) * 80 + c - 1;
      if (picture.written[cell]) {
        ASSERT_EQ(s.ch(c, r), picture.cells[cell * 2]) << "column " << c << ", row " << r;
        ASSERT_EQ(s.attr(c, r), picture.cells[cell * 2 + 1]) << "column " << c << ", row " << r;
      } else {
        ASSERT_TRUE(s.untouched(c, r)) << "column " << c << ", row " << r;
      }
    }
  ASSERT_TRUE(s.guardsIntact());
}

TEST(CrunchEncoderTest, RandomPicturesComeBackCellForCell) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    ScreenPicture picture;
    for (int r = 0; r < 25; ++r) {
      // About a third of the rows have no written cells; the others have their first 0 to 80 cells
      // written.
      const int written = random() % 3 == 0 ? 0 : static_cast<int>(random() % 81);
      // Few distinct cells, so runs of every length (up to whole rows) occur.
      const std::uint8_t chars[] = {' ', 0xC4, 'A', 0x00, 0x19, 0x1A, 0x18, 0xFF};
      const std::uint8_t attrs[] = {0x00, 0x1F, 0x9E, 0x4E, 0xF0, 0x07};
      for (int c = 0; c < written; ++c) {
        const int cell = r * 80 + c;
        picture.written[cell] = true;
        // The first cell of a row, and about one cell in four after it, gets a new pair. The rest
        // copy the cell before, which produces runs.
        if (c == 0 || random() % 4 == 0) {
          picture.cells[cell * 2] = chars[random() % std::size(chars)];
          picture.cells[cell * 2 + 1] = attrs[random() % std::size(attrs)];
        } else {
          picture.cells[cell * 2] = picture.cells[cell * 2 - 2];
          picture.cells[cell * 2 + 1] = picture.cells[cell * 2 - 1];
        }
      }
    }
    const std::vector<std::uint8_t> bytes = EncodeCrunchedScreen(picture);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectDecodesToPicture(picture, bytes.data(), bytes.size());
  }
}

TEST(CrunchEncoderTest, PictureGrammar) {
  ScreenPicture picture;
  std::string error;
  // Glyphs in UTF-8 become code page 437 bytes; background 8-F blink.
  ASSERT_TRUE(ParseScreenPicture("# a comment\n[glyphs]\n☺░\n[foreground]\nE0\n[background]\n1C\n", picture,
                                 error))
      << error;
  EXPECT_EQ(picture.cells[0], 0x01);
  EXPECT_EQ(picture.cells[1], 0x1E);
  EXPECT_EQ(picture.cells[2], 0xB0);
  EXPECT_EQ(picture.cells[3], 0xC0);
  EXPECT_FALSE(picture.written[2]) << "a cell without colours is untouched";
  EXPECT_TRUE(error.empty());

  struct Bad {
    const char* source;
    const char* says;
  };
  // Each bad source is paired with a fragment its error message must contain.
  const Bad cases[] = {
      {"[glyphs]\n B\n[foreground]\n.F\n[background]\n.0\n", "follows an untouched"},
      {"[glyphs]\nAB\n[foreground]\nF\n[background]\n0\n", "has no colour"},
      {"[glyphs]\n€\n[foreground]\nF\n[background]\n0\n", "not in code page 437"},
      {"[glyphs]\nA\n[foreground]\nG\n[background]\n0\n", "hex digit"},
      {"[glyphs]\n\xC3\n", "UTF-8"},
      {"stray\n[glyphs]\n", "before the [glyphs]"},
      {"[foreground]\n[glyphs]\n", "out of order"},
  };
  for (const Bad& b : cases) {
    error.clear();
    EXPECT_FALSE(ParseScreenPicture(b.source, picture, error)) << b.source;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
    // rfind with position 0 returning 0 means the message starts with "line ".
    EXPECT_EQ(error.rfind("line ", 0), 0u) << "errors name the line: " << error;
  }
  // A row of 81 glyphs is one column too wide, and 26 glyph rows are one row too tall.
  EXPECT_FALSE(ParseScreenPicture("[glyphs]\n" + std::string(81, 'x') + "\n", picture, error));
  EXPECT_NE(error.find("more than 80"), std::string::npos) << error;
  std::string tall = "[glyphs]\n";
  for (int r = 0; r < 26; ++r) tall += "x\n";
  EXPECT_FALSE(ParseScreenPicture(tall, picture, error));
  EXPECT_NE(error.find("more than 25 rows"), std::string::npos) << error;
}

// ---- the editor's help image ----

class EditorHelpImageTest : public ::testing::Test {
 protected:
  // Parses the readable picture and decodes the stored bytes into s. A failed ASSERT here ends the
  // test before its body runs.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ParseScreenPicture(ReadSource("frame/images/editor_help.screen"), picture, error)) << error;
    DecodeCrunchedScreen(EditorHelpImage, s.cells(), EditorHelpImageLength);
  }
  // Collects count characters starting at the given column of one row.
  std::string Text(int column, int row, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += static_cast<char>(s.ch(column + i, row));
    return out;
  }
  ScreenPicture picture;
  GuardedScreen s;
};

TEST_F(EditorHelpImageTest, StoredBytesDecodeToThePicture) {
  ExpectDecodesToPicture(picture, EditorHelpImage, EditorHelpImageLength);
}

TEST_F(EditorHelpImageTest, FollowsTheHelpScreenLayout) {
  for (int r : {1, 2, 3, 4, 22, 23, 24, 25})
    for (int c = 1; c <= 80; ++c) ASSERT_TRUE(s.untouched(c, r)) << "the bars' rows stay untouched, row " << r;
  for (int r = 5; r <= 21; ++r) {
    // The pillar occupies columns 3 to 6. Its outer half-blocks use 0x19 and its inner ones 0x3B.
    EXPECT_EQ(Text(3, r, 4), "\xDE\xDE\xDD\xDD") << "pillar, row " << r;
    EXPECT_EQ(s.attr(3, r), 0x19);
    EXPECT_EQ(s.attr(4, r), 0x3B);
    EXPECT_EQ(s.attr(5, r), 0x3B);
    EXPECT_EQ(s.attr(6, r), 0x19);
  }
  // Each of logo rows 5 to 8 has one colour for every non-space block character.
  const std::uint8_t logoColours[] = {0x0E, 0x0C, 0x06, 0x04};
  for (int i = 0; i < 4; ++i) {
    for (int c = 11; c <= 60; ++c) {
      if (s.untouched(c, 5 + i)) continue;
      const std::uint8_t ch = s.ch(c, 5 + i);
      ASSERT_TRUE(ch == ' ' || ch == 0xDC || ch == 0xDB || ch == 0xDF) << "logo, column " << c;
      if (ch != ' ') {
        ASSERT_EQ(s.attr(c, 5 + i), logoColours[i]);
      }
    }
  }
  EXPECT_EQ(Text(27, 10, 30), "The Holidays/Birthdays Program");
  EXPECT_EQ(s.attr(27, 10), 0x0F);

  struct KeyRow {
    int row;
    const char* key;
    int descColumn;
    const char* description;
    std::uint8_t colour;
  };
  const KeyRow keys[] = {
      {12, "[F1]", 15, "Help Menu  - Calls up this Help Screen", 0x0E},
      {13, "[F2]", 15, "Save/Exit  - Save Information/Exit Program", 0x0B},
      {14, "[F3]", 15, "Initialize - Initialize Holidays/Birthdays DataBase", 0x0C},
      {15, "[F4]", 15, "BBS Import - Import Users Birthdays from BBS UserBase", 0x0D},
      {16, "[F5]", 15, "View ANSI  - View Holidays ANSI Screens", 0x06},
      {18, "[DEL]", 16, "Delete Current Entry", 0x02},
      {19, "[INS]", 16, "Insert New Entry", 0x03},
      {20, "[RET]", 16, "Edit Current Entry", 0x09},
  };
  for (const KeyRow& k : keys) {
    SCOPED_TRACE(k.key);
    const int keyLength = static_cast<int>(std::strlen(k.key));
    EXPECT_EQ(Text(10, k.row, keyLength), k.key);
    EXPECT_EQ(s.attr(10, k.row), 0x0F);
    EXPECT_EQ(s.attr(11, k.row), 0x0E);
    EXPECT_EQ(s.attr(12, k.row), 0x07);
    // The closing bracket sits at column 9 + keyLength, for example column 13 for "[F1]".
    EXPECT_EQ(s.attr(9 + keyLength, k.row), 0x08);
    const int length = static_cast<int>(std::strlen(k.description));
    EXPECT_EQ(Text(k.descColumn, k.row, length), k.description);
    // Spaces in a description may carry any colour; every other character must have the row's
    // colour.
    for (int c = k.descColumn; c < k.descColumn + length; ++c)
      if (s.ch(c, k.row) != ' ') {
        ASSERT_EQ(s.attr(c, k.row), k.colour);
      }
  }

  // The notice box spans columns 39 to 62 on rows 18 to 21, with double lines on the top and left
  // edges and single lines on the others.
  EXPECT_EQ(Text(39, 18, 24), "\xC9" + std::string(22, '\xCD') + "\xBF");
  EXPECT_EQ(Text(39, 21, 24), "\xC8" + std::string(22, '\xC4') + "\xD9");
  for (int r : {19, 20}) {
    EXPECT_EQ(s.ch(39, r), 0xBA);
    EXPECT_EQ(s.ch(62, r), 0xB3);
    EXPECT_NE(s.ch(42, r), ' ') << "the notice starts at column 42";
    EXPECT_EQ(s.attr(42, r), 0x5E);
  }
  for (int c = 39; c <= 62; ++c) EXPECT_EQ(s.attr(c, 18), 0x5D);

  const std::string band = "\xB0\xB1\xB2\xDB\xB2\xB1\xB0";
  for (int r = 7; r <= 21; ++r) {
    // The band starts one column further left on each row: row 7 starts at column 80 with 1 cell
    // visible, and row 21 starts at column 66 with all 7 visible.
    const int start = 87 - r;
    const int visible = std::min(7, 81 - start);
    EXPECT_EQ(Text(start, r, visible), band.substr(0, visible)) << "band, row " << r;
    for (int c = start; c < start + visible; ++c) ASSERT_EQ(s.attr(c, r), 0x0A);
    // Where the band ends before column 81, the cell after it must still be the marker.
    if (start + visible <= 80) {
      EXPECT_EQ(s.ch(start + visible, r), '.') << "nothing after the band, row " << r;
    }
  }
  EXPECT_EQ(Text(66, 21, 7), band);
}

}  // namespace
