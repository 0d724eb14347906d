/*
 * Feeds bytes one at a time through the state machine the header describes. In Text state Feed
 * writes glyphs or handles control bytes. After ESC [ it gathers numeric parameters until a final
 * byte hands them to RunSequence. Cursor, attribute, wrap flag, saved cursor and parameter buffers
 * are all members, so a sequence split across Draw calls picks up where it stopped. Each cell is
 * two bytes, glyph then attribute, found through CellOffset(column, row); LineFeed scrolls those
 * cells in place.
 */
#include "textui/ansi/ansi_interpreter.h"

#include <algorithm>
#include <cstring>

#include "textui/ansi/escapes.h"
#include "textui/screen.h"

namespace {

constexpr int kColumns = ScreenColumns;
constexpr int kRows = ScreenRows;
constexpr std::uint8_t kEsc = Ansi::Esc;
using Ansi::ColourOrder;

}  // namespace

AnsiInterpreter::AnsiInterpreter(std::uint8_t* cells) : cells_(cells) {}

void AnsiInterpreter::Draw(const std::string& bytes) {
  for (unsigned char b : bytes) Feed(b);
}

// Returns missing for an index past the parameters started, past kMaxParams, or with no digits: in
// ESC[;5H the row is missing and the column is 5.
int AnsiInterpreter::Param(int index, int missing) const {
  if (index >= std::min(paramCount_, kMaxParams) || !given_[index]) return missing;
  return params_[index];
}

void AnsiInterpreter::LineFeed() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  // Below row 25, rows 2 to 25 move up one row and row 25 is blanked in the current attribute; the
  // cursor stays on row 25.
  std::memmove(cells_, cells_ + ScreenRowBytes, (kRows - 1) * ScreenRowBytes);
  std::uint8_t* last = cells_ + CellOffset(1, kRows);
  for (int c = 0; c < kColumns; ++c) {
    last[c * 2] = ' ';
    last[c * 2 + 1] = attr_;
  }
}

void AnsiInterpreter::PutGlyph(std::uint8_t b) {
  std::uint8_t* cell = cells_ + CellOffset(column_, row_);
  cell[0] = b;
  cell[1] = attr_;
  // At column 80 with wrapping on, the cursor moves to the next row at once; with wrapping off it
  // stays, so later glyphs overwrite that cell.
  if (column_ < kColumns) {
    ++column_;
  } else if (wrap_) {
    column_ = 1;
    LineFeed();
  }
}

void AnsiInterpreter::Feed(std::uint8_t b) {
  switch (state_) {
    case State::Text:
      break;
    case State::Escape:
      if (b == '[') {
        state_ = State::Params;
        paramCount_ = 0;
        std::fill(std::begin(params_), std::end(params_), 0);
        std::fill(std::begin(given_), std::end(given_), false);
        return;
      }
      // Not a sequence: the escape shows as its glyph and the byte counts as text.
      state_ = State::Text;
      // Then falls out of the switch, so the byte after ESC is handled as text.
      PutGlyph(kEsc);
      break;
    case State::Quoted:
      // Every quoted byte is dropped until the same quote byte closes the string.
      if (b == quote_) state_ = State::Params;
      return;
    case State::Params:
      if (b >= '0' && b <= '9') {
        if (paramCount_ == 0) paramCount_ = 1;
        const int i = paramCount_ - 1;
        // Digits of parameters past kMaxParams are dropped, and each value stops at kLargestParam,
        // so it stays within four digits.
        if (i < kMaxParams) {
          params_[i] = std::min(params_[i] * 10 + (b - '0'), kLargestParam);
          given_[i] = true;
        }
      } else if (b == ';') {
        // A leading ";" counts an empty first parameter. The count may pass kMaxParams by one, and
        // Param and the loops clamp it back.
        if (paramCount_ == 0) paramCount_ = 1;
        if (paramCount_ <= kMaxParams) ++paramCount_;
      } else if (b == '?' || b == '=') {
        // private-mode marks ("ESC [?7h"): nothing to keep
      } else if (b == '"' || b == '\'') {
        quote_ = b;
        state_ = State::Quoted;
      } else {
        state_ = State::Text;
        RunSequence(b);
      }
      return;
  }
  // Text
  switch (b) {
    case kEsc:
      state_ = State::Escape;
      return;
    case '\r':
      column_ = 1;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (column_ > 1) --column_;
      return;
    case '\a':
      ++bells_;
      return;
    default:
      PutGlyph(b);
  }
}

void AnsiInterpreter::RunSequence(std::uint8_t final) {
  const int n = std::max(Param(0, 1), 1);
  switch (final) {
    case 'A':
      row_ = std::max(row_ - n, 1);
      break;
    case 'B':
      row_ = std::min(row_ + n, kRows);
      break;
    case 'C':
      column_ = std::min(column_ + n, kColumns);
      break;
    case 'D':
      column_ = std::max(column_ - n, 1);
      break;
    case 'H':
    case 'f': {
      const int row = std::max(Param(0, 1), 1);
      const int column = std::min(std::max(Param(1, 1), 1), kColumns);
      // A row past 25 drops the whole move, column included, while a column past 80 is clamped to
      // 80.
      if (row <= kRows) {
        row_ = row;
        column_ = column;
      }
      break;
    }
    case 'J':
      for (int i = 0; i < kColumns * kRows; ++i) {
        cells_[i * 2] = ' ';
        cells_[i * 2 + 1] = attr_;
      }
      row_ = column_ = 1;
      break;
    case 'K':
      for (int c = column_; c <= kColumns; ++c) {
        std::uint8_t* cell = cells_ + CellOffset(c, row_);
        cell[0] = ' ';
        cell[1] = attr_;
      }
      break;
    case 's':
      savedColumn_ = column_;
      savedRow_ = row_;
      break;
    case 'u':
      column_ = savedColumn_;
      row_ = savedRow_;
      break;
    case 'm':
      ApplySgr();
      break;
    case 'h':
    case 'l':
      // At least one parameter is read, so ESC[h checks mode 0 and changes nothing.
      for (int i = 0; i < std::max(std::min(paramCount_, kMaxParams), 1); ++i)
        if (Param(i, 0) == 7) wrap_ = final == 'h';
      break;
    case 'n':
    case 'R':
    case 'p':
    case 'q':
      break;  // reports and key settings: nothing to draw, nothing to answer
    default:
      PutGlyph(final);  // an unknown sequence is not swallowed: its final byte shows
  }
}

void AnsiInterpreter::ApplySgr() {
  // Parameters apply left to right: ESC[0;1m resets and then brightens, and a bare ESC[m reads 0
  // and resets.
  const int count = std::max(std::min(paramCount_, kMaxParams), 1);
  for (int i = 0; i < count; ++i) {
    const int p = Param(i, 0);
    if (p == 0) {
      attr_ = 0x07;
    } else if (p == 1) {
      attr_ |= 0x08;
    } else if (p == 4) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF8) | 0x01);
    } else if (p == 5) {
      attr_ |= 0x80;
    } else if (p == 7) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0x88) | 0x70);
    } else if (p == 8) {
      // The foreground takes the background's three bits and bright is cleared; background and
      // blink stay.
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF0) | ((attr_ >> 4) & 0x07));
    } else if (p >= 30 && p <= 37) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0xF8) | ColourOrder[p - 30]);
    } else if (p >= 40 && p <= 47) {
      attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | (ColourOrder[p - 40] << 4));
    }
  }
}
