/*
 * Models a fixed-size terminal as a row-major grid of cells with a 1-based cursor. Apply splits a
 * byte stream into CSI sequences, ESC M, CR, LF, other control bytes and UTF-8 glyphs, passing CSI
 * sequences to Sequence and glyphs to Put. Whatever it cannot interpret is appended to unknown. A
 * glyph in the last column defers its wrap until the next glyph. Line feed and reverse index
 * scroll only the rows from top_ to bottom_, and each scroll is counted in scrolls or
 * regionScrolls depending on whether a region was set.
 */
#include "vt_emulator.h"

#include <algorithm>

#include "textui/ansi/escapes.h"

namespace {
// ANSI colour number to PC colour number (the mapping is its own inverse).
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Splits parameters on ';', using -1 for an empty field and skipping non-digits such as a leading
// '?'. For example, "?25" gives {25}, ";5" gives {-1, 5} and "" gives {-1}.
std::vector<int> Numbers(const std::string& params) {
  std::vector<int> out;
  std::string current;
  for (char c : params + ";") {
    if (c == ';') {
      out.push_back(current.empty() ? -1 : std::stoi(current));
      current.clear();
    } else if (c >= '0' && c <= '9') {
      current += c;
    }
  }
  return out;
}
}  // namespace

VtEmulator::VtEmulator(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(columns * rows), bottom_(rows) {}

// Rotates the region by one row of cells and blanks the row that comes in, in the current colours
// without blink. For example, with 80 columns, top_ 3 and bottom_ 10, cells 160 to 799 rotate up
// by 80 and cells 720 to 799 become blank.
void VtEmulator::ScrollRegion(bool up) {
  if (regionSet_)
    ++regionScrolls;
  else
    ++scrolls;
  auto first = cells_.begin() + (top_ - 1) * columns_, end = cells_.begin() + bottom_ * columns_;
  if (up)
    std::rotate(first, first + columns_, end);
  else
    std::rotate(first, end - columns_, end);
  auto blank = up ? end - columns_ : first;
  std::fill(blank, blank + columns_, VtCell{" ", fg_ | (bg_ << 4)});
}

void VtEmulator::LineFeed() {
  // Only a cursor on the region's bottom row scrolls. On the last row below a region, the cursor
  // simply stays.
  if (row == bottom_)
    ScrollRegion(true);
  else if (row < rows_)
    ++row;
}

void VtEmulator::ReverseIndex() {
  if (row == top_)
    ScrollRegion(false);
  else if (row > 1)
    --row;
}

void VtEmulator::Put(const std::string& glyph) {
  // The wrap happens here, before the glyph is stored, so a glyph in the last column leaves the
  // cursor on that column until another glyph arrives.
  if (pendingWrap_) {
    pendingWrap_ = false;
    column = 1;
    LineFeed();
  }
  VtCell& cell = cells_[(row - 1) * columns_ + (column - 1)];
  cell.glyph = glyph;
  // PC attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
  cell.attr = fg_ | (bg_ << 4) | (blink_ ? 0x80 : 0);
  if (column == columns_) pendingWrap_ = true;
  else ++column;
}

void VtEmulator::Sequence(const std::string& params, char intermediate, char final) {
  std::vector<int> n = Numbers(params);
  // A missing, empty or zero parameter all fall back to the default, because only positive numbers
  // are taken.
  auto arg = [&](std::size_t i, int fallback) { return i < n.size() && n[i] > 0 ? n[i] : fallback; };
  bool privateMode = !params.empty() && params[0] == '?';
  // Every CSI sequence cancels a pending wrap before it is handled.
  pendingWrap_ = false;
  if (intermediate == ' ' && final == 'q') {
    lastShape = Ansi::Csi + params + " q";
  } else if (privateMode && final == 'c') {
    lastShape = Ansi::Csi + params + "c";
  } else if (privateMode && (final == 'h' || final == 'l') && params == "?25") {
    cursorVisible = final == 'h';
  } else if (privateMode && (final == 'h' || final == 'l') && params == "?1049") {
    // Acting only on a change keeps a repeated 1049h from overwriting the saved main screen with
    // the blank alternate one.
    if ((final == 'h') != alternate) {
      alternate = final == 'h';
      if (alternate) {
        mainCells_ = cells_;
        mainRow_ = row;
        mainColumn_ = column;
        std::fill(cells_.begin(), cells_.end(), VtCell{" ", fg_ | (bg_ << 4)});
      } else {
        cells_ = mainCells_;
        row = mainRow_;
        column = mainColumn_;
      }
    }
  } else if (final == 'J' && arg(0, 0) == 0) {
    // Erases from the cursor's own cell to the end of the screen.
    for (std::size_t i = static_cast<std::size_t>((row - 1) * columns_ + (column - 1)); i < cells_.size(); ++i)
      cells_[i] = VtCell{" ", fg_ | (bg_ << 4)};
  } else if (final == 'H') {
    row = std::min(arg(0, 1), rows_);
    column = std::min(arg(1, 1), columns_);
  } else if (final == 'A') {
    row = std::max(1, row - arg(0, 1));
  } else if (final == 'B') {
    row = std::min(rows_, row + arg(0, 1));
  } else if (final == 'C') {
    column = std::min(columns_, column + arg(0, 1));
  } else if (final == 'D') {
    column = std::max(1, column - arg(0, 1));
  } else if (final == 'r' && !privateMode) {
    // A region whose top is not above its bottom is ignored, but the cursor still goes home. CSI
    // 3;24r on 25 rows sets rows 3 to 24. CSI r gives 1 to rows_ and clears regionSet_, so later
    // scrolls count in scrolls.
    const int top = arg(0, 1), bottom = std::min(arg(1, rows_), rows_);
    if (top < bottom) {
      top_ = top;
      bottom_ = bottom;
      regionSet_ = !params.empty();
    }
    row = column = 1;
  } else if (final == 'J' && arg(0, 0) == 2) {
    for (VtCell& cell : cells_) cell = VtCell{" ", fg_ | (bg_ << 4)};
  } else if (final == 'm') {
    // An empty SGR means reset, as does any code of 0 or below. Codes 1, 7 and 8 are accepted
    // without changing the cell, and any other code is recorded.
    if (n.empty()) n.push_back(0);
    for (int code : n) {
      if (code <= 0) { fg_ = 7; bg_ = 0; blink_ = false; }
      else if (code >= 30 && code <= 37) fg_ = kPcOfAnsi[code - 30];
      else if (code >= 90 && code <= 97) fg_ = kPcOfAnsi[code - 90] + 8;
      else if (code >= 40 && code <= 47) bg_ = kPcOfAnsi[code - 40];
      else if (code == 5) blink_ = true;
      else if (code == 25) blink_ = false;
      else if (code != 1 && code != 7 && code != 8) unknown += "m" + std::to_string(code) + " ";
    }
  } else {
    // Everything not handled above is listed here, for example CSI 1J or private modes other than
    // 25 and 1049, so tests can require unknown to stay empty.
    unknown += "[" + params + final + " ";
  }
}

void VtEmulator::Apply(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      // Parameter bytes run from '0' to '?' and intermediates from 0x20 to 0x2F, so the first byte
      // past both is taken as the final byte.
      std::size_t j = i + 2;
      std::string params;
      char intermediate = 0;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '?'))) params += bytes[j++];
      while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) intermediate = bytes[j++];
      // A CSI that has no final byte before the input ends is recorded as cut and is not carried
      // over to the next Apply.
      if (j >= bytes.size()) {
        unknown += "cut ";
        return;
      }
      Sequence(params, intermediate, bytes[j]);
      i = j + 1;
    } else if (c == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
      pendingWrap_ = false;
      ReverseIndex();
      i += 2;
    } else if (c == '\r') {
      column = 1;
      pendingWrap_ = false;
      ++i;
    } else if (c == '\n') {
      pendingWrap_ = false;
      LineFeed();
      ++i;
    } else if (c < 0x20) {
      unknown += "ctl" + std::to_string(c) + " ";
      ++i;
    } else {
      // The glyph's length comes from its lead byte alone; for example, 0xE2 gives 3 bytes.
      std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      Put(bytes.substr(i, length));
      i += length;
    }
  }
}
