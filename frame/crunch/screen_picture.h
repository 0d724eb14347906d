// A full-screen picture as a person edits it: a text file of three grids of 25
// rows by 80 columns, each under its own heading line.
//
//   # Lines starting with "#" before the first heading are comments.
//   [glyphs]
//   25 lines of at most 80 characters, UTF-8, each the code page 437 glyph of a
//   cell (the PC glyphs of 0x01-0x1F and 0x7F included); a short line is blank
//   on the right.
//   [foreground]
//   25 lines: per cell a hex digit 0-F, the foreground colour.
//   [background]
//   25 lines: per cell a hex digit, 0-7 the background colour, 8-F the same
//   colours blinking (8 is black blinking, C red blinking, ...).
//
// A cell with "." or a blank (or nothing) in both colour maps is left untouched:
// it keeps what the screen had before the picture was drawn. Untouched cells may
// only end a row (the crunched format can skip the rest of a row, never a cell in
// the middle of one); rows or grids left out are untouched.
#pragma once
#include <cstdint>
#include <string>

#include "textui/screen.h"

struct ScreenPicture {
  static constexpr int Columns = ScreenColumns;
  static constexpr int Rows = ScreenRows;
  // Cells the picture writes: character then attribute, cell (column, row) at CellOffset(column, row).
  std::uint8_t cells[Columns * Rows * 2] = {};
  bool written[Columns * Rows] = {};
};

// Reads a picture; false with a message naming the line (1-based) on a mistake.
bool ParseScreenPicture(const std::string& source, ScreenPicture& picture, std::string& error);
