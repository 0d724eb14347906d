/*
 * Checks the string helpers: sixteen-bit number parsing, padding and cutting to a width, pieces of
 * text taken at fixed positions, blanking of control bytes, and the time of day on a twelve-hour
 * clock.
 */
#include "textui/text.h"

#include <gtest/gtest.h>

#include "textui/pause.h"

namespace {

TEST(TextTest, TextIntTakesAnOptionalSignAndDigitsWithinSixteenBits) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"5", 5},      {"+5", 5},       {"-12", -12}, {"07", 7},       {" 5", 0},   {"5 ", 0},
               {"5x", 0},     {"", 0},         {"-", 0},     {"32767", 32767}, {"32768", 0}, {"-32768", -32768},
               {"-32769", 0}, {"99999999", 0}, {"1.5", 0}};
  // Only an optional sign and digits, with no blanks, within -32768 to 32767 is read; anything
  // else, the empty text included, gives 0.
  for (const auto& c : cases) EXPECT_EQ(TextInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextTest, PaddingCutsOrFillsToTheWidth) {
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadLeft("1", 8) + " Days", "       1 Days");
  EXPECT_EQ(PadLeft("1095 Days", 8), "1095 Day") << "a longer text keeps its first characters";
  // Five blanks fill the width around abc: 2 before it and 3 after.
  EXPECT_EQ(PadCentre("abc", 8), "  abc   ");
  EXPECT_EQ(PadCentre("toolong", 3), "toolong") << "a longer text stays whole";
  EXPECT_EQ(PadLeft("7", 2, '0'), "07");
}

TEST(TextTest, PiecesOfText) {
  EXPECT_EQ(LeftChars(2, "760107"), "76");
  EXPECT_EQ(LeftChars(9, "76"), "76");
  EXPECT_EQ(RightChars(2, "760107"), "07");
  EXPECT_EQ(RightChars(9, "07"), "07");
  // MidChars counts from 1 and fills with blanks past the end, so 7601 taken from 3 for 4 gives 01
  // and two blanks.
  EXPECT_EQ(MidChars("760107", 3, 2), "01");
  EXPECT_EQ(MidChars("7601", 3, 4), "01  ");
  EXPECT_EQ(MidChars("76", 5, 2), "  ");
  EXPECT_TRUE(IsDigitsText(""));
  EXPECT_TRUE(IsDigitsText("05"));
  EXPECT_FALSE(IsDigitsText("5a"));
  EXPECT_FALSE(IsDigitsText("-5"));
  // Bytes below 0x20, and 0x7F, each become one blank, so an escape can no longer start a
  // sequence; 0xE9, above 0x7F, is kept.
  EXPECT_EQ(BlankControlBytes(std::string("a\x0B" "X\x01\x7F\x1B[2J\xE9", 10)), "a X   [2J\xE9");
}

TEST(TextTest, TimeOfDayOnTheTwelveHourClock) {
  const struct {
    int h, m, s;
    const char* text;
  } cases[] = {{15, 30, 0, " 3:30:00 p.m."}, {0, 5, 7, "12:05:07 a.m."}, {12, 0, 0, "12:00:00 p.m."},
               {9, 5, 33, "9:05:33 a.m."},   {23, 59, 59, "11:59:59 p.m."}, {11, 0, 9, "11:00:09 a.m."},
               {13, 1, 2, " 1:01:02 p.m."}};
  // Hour 0 shows as 12 a.m. and hour 12 as 12 p.m.; later hours drop 12, so 15 is 3 p.m.
  for (const auto& c : cases) {
    DateTime t;
    t.hour = c.h;
    t.minute = c.m;
    t.second = c.s;
    EXPECT_EQ(TimeOfDayText(t), c.text) << c.h << ":" << c.m << ":" << c.s;
  }
}

}  // namespace
