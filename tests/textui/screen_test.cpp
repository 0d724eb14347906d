/*
 * Checks the text-screen calls against the scripted host's 80 by 25 cells, which the fixture reads
 * back by column and row, both counted from 1. Text runs on across rows and is clipped at the last
 * cell, boxes and lines get their frame pieces and attributes per part, console lines wrap and
 * scroll, and a saved screen brings back its cells, cursor position and cursor shape.
 */
#include "textui/screen.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace {

class ScreenTest : public ScriptedTest, public ::testing::Test {};

TEST_F(ScreenTest, PutTextContinuesOnTheNextRowAndStopsAtTheLastCell) {
  // From column 79, ab fills columns 79 and 80, and cd continues at column 1 of row 2 with the
  // same attribute.
  PutText(79, 1, 0x1F, "abcd");
  EXPECT_EQ(RowBytes(1, 79, 80), "ab");
  EXPECT_EQ(RowBytes(2, 1, 2), "cd");
  EXPECT_EQ(AttrAt(2, 2), 0x1F);
  PutText(79, 25, 0x1F, "xyz-and-more");  // must not write past cell 2000
  EXPECT_EQ(RowBytes(25, 79, 80), "xy");
  PutText(5, 3, 0x4E, "keep");
  PutText(5, 3, std::nullopt, "KEEP");
  EXPECT_EQ(RowBytes(3, 5, 8), "KEEP");
  EXPECT_EQ(AttrAt(5, 3), 0x4E) << "no attribute keeps the screen's attributes";
  PutText(5, 3, 0x00, "hide");
  EXPECT_EQ(RowAttrs(3, 5, 8), "00 00 00 00") << "attribute 0 is black on black";
}

TEST_F(ScreenTest, PutHighlightedSwitchesAtEachTilde) {
  // Each tilde swaps between the two attributes and takes no cell. The text starts in the last
  // attribute given, 0x19, so ten bytes holding two tildes fill the eight columns 3 to 10.
  PutHighlighted(3, 7, 0x4E, 0x19, "\xB4~ Date ~\xC3");
  EXPECT_EQ(RowBytes(7, 3, 10), "\xB4 Date \xC3");
  EXPECT_EQ(RowAttrs(7, 3, 10), "19 4E 4E 4E 4E 4E 4E 19");
}

TEST_F(ScreenTest, BoxWithAHeadingGetsACentredTitleAndASeparator) {
  ClearScreen(0, 0);
  // The inside runs from column 17 to 64, which is 48 cells. The 23-character title gets (48 - 23)
  // / 2 = 12 cells before it, so it starts at column 29 on the row under the top edge, with the
  // separator on the row after.
  DrawBox(16, 8, 65, 17, 0x78, 0x7E, 0x78, FrameStyle::Single, TitlePlace::Heading, "SELECT OPTION TO CHANGE");
  EXPECT_EQ(RowBytes(8, 16, 18), "\xDA\xC4\xC4");
  EXPECT_EQ(CharAt(65, 8), 0xBF);
  EXPECT_EQ(RowBytes(9, 29, 51), "SELECT OPTION TO CHANGE");
  EXPECT_EQ(AttrAt(29, 9), 0x7E);
  EXPECT_EQ(CharAt(16, 10), 0xC3);
  EXPECT_EQ(CharAt(40, 10), 0xC4);
  EXPECT_EQ(CharAt(65, 10), 0xB4);
  EXPECT_EQ(RowBytes(17, 64, 65), "\xC4\xD9");
  EXPECT_EQ(AttrAt(40, 12), 0x78);
  EXPECT_EQ(CharAt(40, 12), ' ');
  EXPECT_EQ(CharAt(66, 12), 0) << "nothing outside the box";
}

TEST_F(ScreenTest, BoxTitleOnTheTopEdgeDrawsNoSeparator) {
  // The 8 inside columns 2 to 9 leave 3 frame cells before the 2-character title, so it starts at
  // column 5, drawn in the title attribute.
  DrawBox(1, 1, 10, 5, 0x19, 0x1E, 0x1F, FrameStyle::Double, TitlePlace::TopEdge, "AB");
  EXPECT_EQ(RowBytes(1, 1, 10), "\xC9\xCD\xCD\xCD" "AB" "\xCD\xCD\xCD\xBB");
  EXPECT_EQ(AttrAt(5, 1), 0x1E);
  EXPECT_EQ(RowBytes(3, 1, 10), "\xBA        \xBA");
}

TEST_F(ScreenTest, VerticalLinesJoinTheHorizontalLinesBesideThem) {
  DrawPlainBox(2, 7, 77, 11, 0x19, FrameStyle::Single);
  PutText(10, 7, 0x19, "\xC3\xC4\xC4");
  // The line's end cells become joining pieces where a horizontal line lies beside them, here the
  // box's edges and the text put on row 7.
  DrawVerticalLine(11, 7, 11, 0x19, FrameStyle::Single);
  EXPECT_EQ(CharAt(11, 7), 0xC2);
  EXPECT_EQ(CharAt(11, 8), 0xB3);
  EXPECT_EQ(CharAt(11, 11), 0xC1);
  DrawVerticalLine(40, 2, 4, 0x07, FrameStyle::Single);  // nothing beside it
  EXPECT_EQ(RowBytes(2, 40, 40) + RowBytes(3, 40, 40) + RowBytes(4, 40, 40), "\xB3\xB3\xB3");
  DrawVerticalLine(77, 7, 11, 0x19, FrameStyle::Single);  // over the right edge: lines only to its left
  EXPECT_EQ(CharAt(77, 7), 0xBF);
  EXPECT_EQ(CharAt(77, 11), 0xD9);
  DrawPlainBox(2, 13, 20, 16, 0x19, FrameStyle::Double);
  DrawVerticalLine(2, 13, 16, 0x19, FrameStyle::Double);  // over the left edge
  DrawVerticalLine(9, 13, 16, 0x19, FrameStyle::Double);
  EXPECT_EQ(RowBytes(13, 2, 2) + RowBytes(13, 9, 9), "\xC9\xCB");
  EXPECT_EQ(RowBytes(16, 2, 2) + RowBytes(16, 9, 9) + RowBytes(14, 9, 9), "\xC8\xCA\xBA");
}

TEST_F(ScreenTest, ConsoleLinesWrapAtColumn80AndScrollAtRow25) {
  // The 80 x's fill row 24, so the cursor wraps to row 25. The line end then scrolls once, moving
  // the x's to row 23 and leaving row 24 blank.
  MoveCursor(1, 24);
  ConsoleAttr = 0x0E;
  PutText(1, 1, 0x07, "top row");
  PutScrolledLine(std::string(80, 'x'));  // wraps at once: the line end then leaves an empty row
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(RowBytes(23), std::string(80, 'x')) << ScreenDump();
  EXPECT_EQ(RowBytes(24), std::string(80, ' '));
  EXPECT_EQ(AttrAt(1, 25), 0x0E) << "the new row takes the console attribute";
  EXPECT_NE(RowBytes(1, 1, 7), "top row") << "the screen scrolled up";
}

TEST_F(ScreenTest, SavedScreenKeepsCellsCursorAndShape) {
  PutText(1, 1, 0x1F, "before");
  MoveCursor(10, 12);
  BlockCursor();
  SavedScreen saved;
  // Init comes before the save and release after the restore. Clearing the screen, moving the
  // cursor and hiding it in between show that the restore brings each of them back.
  InitSavedScreen(saved);
  SaveScreen(saved);
  ClearScreen(0, ' ');
  MoveCursor(1, 1);
  HideCursor();
  RestoreScreen(saved);
  ReleaseSavedScreen(saved);
  EXPECT_EQ(RowBytes(1, 1, 6), "before");
  EXPECT_EQ(CursorColumn(), 10);
  EXPECT_EQ(CursorRow(), 12);
  EXPECT_EQ(Screen().cursorShape, CursorShape::Block);
}

TEST_F(ScreenTest, ColourDisplayFollowsTheTerminalAndForceMonochrome) {
  // Colour is reported only while the host has colour and monochrome is not forced; either one
  // turns it off.
  EXPECT_TRUE(IsColourDisplay());
  ForceMonochrome(true);
  EXPECT_FALSE(IsColourDisplay());
  ForceMonochrome(false);
  host.colour = false;
  EXPECT_FALSE(IsColourDisplay());
}

}  // namespace
