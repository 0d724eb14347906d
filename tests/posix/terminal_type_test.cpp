/*
 * Checks how a TERM name decides colour support and the cursor-shape style: a table of names
 * against their expected colour, and three names for the shape style, where only "linux" gets the
 * console's own.
 */
#include "textui/posix/terminal_type.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalType, ColourComesFromTheTerminalName) {
  struct Case {
    const char* term;
    bool colour;
  };
  const Case cases[] = {
      {"", false},          {"dumb", false},          {"vt100", false},
      {"vt220", false},     {"xterm-mono", false},    {"linux-m", false},
      {"unknown", false},   {"xterm", true},          {"xterm-256color", true},
      {"screen", true},     {"tmux-256color", true},  {"rxvt-unicode", true},
      {"linux", true},      {"alacritty", true},      {"vt100-color", true},
      {"putty", true},
  };
  // The name is printed in quotes, so a failure in the empty-name case is readable.
  for (const Case& c : cases) EXPECT_EQ(TermHasColour(c.term), c.colour) << '"' << c.term << '"';
}

TEST(TerminalType, OnlyTheLinuxConsoleGetsItsOwnCursorShapes) {
  EXPECT_EQ(CursorShapeStyleOfTerm("linux"), CursorShapeStyle::LinuxConsole);
  EXPECT_EQ(CursorShapeStyleOfTerm("xterm-256color"), CursorShapeStyle::Decscusr);
  EXPECT_EQ(CursorShapeStyleOfTerm("screen"), CursorShapeStyle::Decscusr);
}

}  // namespace
