/*
 * Compares each Ansi builder and constant with its exact bytes, including the defaults the
 * builders leave out. A zero step writes nothing, a count or row of 1 is omitted, and a column of
 * 1 drops the second parameter. CursorPositionFull still writes 1;1 in full.
 */
#include "textui/ansi/escapes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The vocabulary spelled out byte for byte, once: the other tests name the
// sequences they look for, so a wrong byte here would go unseen everywhere else.
TEST(Escapes, EachBuilderWritesItsSequence) {
  // Both fields are std::string so that built sequences and literals compare by value, and a
  // failing EXPECT_EQ prints both.
  const struct {
    std::string built, bytes;
  } cases[] = {
      {Ansi::CsiSequence(12, 'C'), "\x1B[12C"},
      {Ansi::CursorStep(0, 'A'), ""},
      {Ansi::CursorStep(1, 'B'), "\x1B[B"},
      {Ansi::CursorStep(3, 'D'), "\x1B[3D"},
      {Ansi::CursorPosition(1, 1), "\x1B[H"},
      {Ansi::CursorPosition(7, 1), "\x1B[7H"},
      {Ansi::CursorPosition(1, 9), "\x1B[1;9H"},
      {Ansi::CursorPosition(25, 80), "\x1B[25;80H"},
      {Ansi::CursorPositionFull(1, 1), "\x1B[1;1H"},
      {Ansi::ClearScreen, "\x1B[2J"},
      {Ansi::Sgr("0;1;33;42"), "\x1B[0;1;33;42m"},
      {Ansi::SgrReset, "\x1B[0m"},
      {Ansi::EraseBelow, "\x1B[J"},
      {Ansi::ScrollRegion(3, 24), "\x1B[3;24r"},
      {Ansi::ScrollRegionReset, "\x1B[r"},
      {Ansi::ReverseIndex, "\x1BM"},
      {Ansi::AlternateScreenOn, "\x1B[?1049h"},
      {Ansi::AlternateScreenOff, "\x1B[?1049l"},
      {Ansi::CursorShow, "\x1B[?25h"},
      {Ansi::CursorHide, "\x1B[?25l"},
      {Ansi::LinuxCursorSize(6), "\x1B[?6c"},
      {Ansi::CursorStyle(3), "\x1B[3 q"},
      {Ansi::CursorPositionRequest, "\x1B[6n"},
      {Ansi::ResizeWindow(25, 80), "\x1B[8;25;80t"},
      {Ansi::EmergencyGiveBackLinuxConsole, "\x1B[0m\x1B[?0c\x1B[?25h\r\n"},
      {Ansi::EmergencyGiveBack, "\x1B[0m\x1B[0 q\x1B[?25h\r\n"},
  };
  // One loop over the table keeps each sequence on a single readable line of bytes.
  for (const auto& c : cases) EXPECT_EQ(c.built, c.bytes);
}

}  // namespace
