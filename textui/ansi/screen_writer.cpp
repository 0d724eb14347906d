#include "textui/ansi/screen_writer.h"

#include <algorithm>
#include <cstring>

#include "textui/ansi/cp437.h"
#include "textui/ansi/escapes.h"

namespace {

using Ansi::ColourOrder;
using Ansi::CursorPosition;
using Ansi::CursorStep;

constexpr std::uint8_t kBlankAttr = 0x07;

std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>(CellOffset(column, row));
}

int ForegroundCode(std::uint8_t attr) {
  int fg = attr & 0x0F;
  return fg < 8 ? 30 + ColourOrder[fg] : 90 + ColourOrder[fg - 8];
}
int BackgroundCode(std::uint8_t attr) { return 40 + ColourOrder[(attr >> 4) & 0x07]; }
bool Blinks(std::uint8_t attr) { return attr & 0x80; }


bool IsBlankGlyph(std::uint8_t c) { return c == ' ' || c == 0x00; }

}  // namespace

void ScreenWriter::SetSize(int columns, int rows) {
  columns_ = columns > 0 ? columns : ScreenColumns;
  rows_ = rows > 0 ? rows : ScreenRows;
}

int ScreenWriter::ScreenRowOfTerminalRow(int terminalRow) const {
  return std::clamp(terminalRow + RowOffset(), 1, ScreenRows);
}

void ScreenWriter::SetColour(bool colour) {
  if (colour != colour_) attr_ = -1;
  colour_ = colour;
}

void ScreenWriter::SetConsoleColours(bool on) {
  if (on != consoleColours_ && attr_ == kBlankAttr) attr_ = -1;  // written the other way
  consoleColours_ = on;
}

void ScreenWriter::Forget() {
  fresh_ = true;
  keepAbove_ = 1;
  cursorRow_ = cursorColumn_ = 0;
  attr_ = shape_ = visible_ = -1;
}

void ScreenWriter::KeepRowsAbove(int terminalRow) { keepAbove_ = std::clamp(terminalRow, 1, std::max(rows_, 1)); }

std::string ScreenWriter::EnterAlternateScreen() {
  if (alternate_) return {};
  alternate_ = std::make_unique<MainScreen>(MainScreen{fresh_, keepAbove_, shown_});
  Forget();
  return Ansi::AlternateScreenOn;
}

std::string ScreenWriter::LeaveAlternateScreen() {
  if (!alternate_) return {};
  fresh_ = alternate_->fresh;
  keepAbove_ = alternate_->keepAbove;
  shown_ = alternate_->shown;
  alternate_.reset();
  // The terminal puts the main screen's cursor back; its place and colours are
  // not trusted.
  cursorRow_ = cursorColumn_ = 0;
  attr_ = -1;
  return Ansi::AlternateScreenOff;
}

void ScreenWriter::ScrollTerminal(std::string& out, int count) {
  const int bottom = std::min(rows_, ScreenRows);  // the terminal row of screen row 25
  count = std::min(count, bottom);
  if (count <= 0) return;
  SetAttr(out, kBlankAttr);  // the rows that come in are blank in the blank attribute
  // A terminal taller than the screen scrolls only the screen's rows.
  const bool region = rows_ > ScreenRows;
  if (region) out += Ansi::ScrollRegion(1, bottom);
  out += CursorPosition(bottom, 1);
  out.append(static_cast<std::size_t>(count), '\n');
  if (region) out += Ansi::ScrollRegionReset;
  cursorRow_ = region ? 0 : bottom;
  cursorColumn_ = region ? 0 : 1;
  const std::size_t moved = static_cast<std::size_t>(count) * ScreenRowBytes;
  std::copy(shown_.begin() + static_cast<std::ptrdiff_t>(moved), shown_.end(), shown_.begin());
  for (std::size_t i = shown_.size() - moved; i < shown_.size(); i += 2) {
    shown_[i] = ' ';
    shown_[i + 1] = kBlankAttr;
  }
}

void ScreenWriter::SetAttr(std::string& out, std::uint8_t attr) {
  if (attr_ == attr) return;
  std::string codes;
  auto add = [&](int code) {
    if (!codes.empty()) codes += ';';
    codes += std::to_string(code);
  };
  if (!colour_) {
    // Intensity as bold, a light or a red background as reverse (black and blue,
    // the dark ones, as the terminal's own: so a yellow-on-red highlight stands
    // out of white-on-blue rows), equal colours concealed.
    const int background = (attr >> 4) & 0x07;
    add(0);
    if (attr & 0x08) add(1);
    if (Blinks(attr)) add(5);
    if (background > 1) add(7);
    if ((attr & 0x0F) == background) add(8);
  } else if (DefaultColours(attr)) {
    add(0);
  } else if (attr_ < 0 || DefaultColours(attr_)) {
    add(0);
    add(ForegroundCode(attr));
    add(BackgroundCode(attr));
    if (Blinks(attr)) add(5);
  } else {
    const auto old = static_cast<std::uint8_t>(attr_);
    if (ForegroundCode(old) != ForegroundCode(attr)) add(ForegroundCode(attr));
    if (BackgroundCode(old) != BackgroundCode(attr)) add(BackgroundCode(attr));
    if (Blinks(old) != Blinks(attr)) add(Blinks(attr) ? 5 : 25);
  }
  out += Ansi::Sgr(codes);
  attr_ = attr;
}

std::string ScreenWriter::GapGlyphs(int row, int fromColumn, int toColumn) const {
  // The cells between the cursor and the next change, written again as they are,
  // when they already show in the current attribute.
  std::string glyphs;
  for (int c = fromColumn; c < toColumn; ++c) {
    std::size_t i = CellIndex(row, c);
    if (shown_[i + 1] != attr_) return {};
    glyphs += Cp437GlyphUtf8(shown_[i]);
  }
  return glyphs;
}

void ScreenWriter::MoveTo(std::string& out, int terminalRow, int column) {
  if (cursorRow_ == terminalRow && cursorColumn_ == column) return;
  std::string best = CursorPosition(terminalRow, column);
  if (cursorRow_ > 0 && cursorColumn_ > 0) {
    auto consider = [&](const std::string& candidate) {
      if (candidate.size() < best.size()) best = candidate;
    };
    int up = cursorRow_ - terminalRow, right = column - cursorColumn_;
    std::string vertical = up > 0 ? CursorStep(up, 'A') : CursorStep(-up, 'B');
    consider(vertical + (right > 0 ? CursorStep(right, 'C') : CursorStep(-right, 'D')));
    consider("\r" + vertical + CursorStep(column - 1, 'C'));
    if (terminalRow == cursorRow_ + 1) consider("\r\n" + CursorStep(column - 1, 'C'));
    if (up == 0 && right > 0 && right <= 4) {
      std::string gap = GapGlyphs(terminalRow + RowOffset(), cursorColumn_, column);
      if (!gap.empty()) consider(gap);
    }
  }
  out += best;
  cursorRow_ = terminalRow;
  cursorColumn_ = column;
}

void ScreenWriter::SetShape(std::string& out, CursorShape shape) {
  if (shape_ == static_cast<int>(shape)) return;
  if (shapeStyle_ == CursorShapeStyle::LinuxConsole) {
    // Linux console cursor sizes: 2 underline, 4 lower half, 6 full block.
    out += Ansi::LinuxCursorSize(shape == CursorShape::Block ? 6 : shape == CursorShape::HalfBlock ? 4 : 2);
  } else {
    // DECSCUSR, blinking like the PC's cursor: 3 underline, 1 block, 5 bar for the half block.
    out += Ansi::CursorStyle(shape == CursorShape::Block ? 1 : shape == CursorShape::HalfBlock ? 5 : 3);
  }
  shape_ = static_cast<int>(shape);
}

void ScreenWriter::SetVisible(std::string& out, bool visible) {
  if (visible_ == static_cast<int>(visible)) return;
  out += visible ? Ansi::CursorShow : Ansi::CursorHide;
  visible_ = visible;
}

void ScreenWriter::ScrollMovedRows(std::string& out, const TextScreen& screen) {
  const int firstRow = RowOffset() + 1;
  const int width = std::min(columns_, ScreenColumns);
  // Cells of a screen row that differ from a row the terminal shows (or, with
  // shownRow 0, from a blank row in the blank attribute).
  auto differing = [&](int row, int shownRow) {
    int count = 0;
    for (int column = 1; column <= width; ++column) {
      const std::size_t i = CellIndex(row, column);
      const std::uint8_t ch = shownRow ? shown_[CellIndex(shownRow, column)] : ' ';
      const std::uint8_t attr = shownRow ? shown_[CellIndex(shownRow, column) + 1] : kBlankAttr;
      if (screen.cells[i] != ch || screen.cells[i + 1] != attr) ++count;
    }
    return count;
  };
  auto sameRow = [&](int row, int shownRow) {
    return std::memcmp(&screen.cells[CellIndex(row, 1)], &shown_[CellIndex(shownRow, 1)],
                       static_cast<std::size_t>(width) * 2) == 0;
  };
  // The region setting, the cursor's move to its edge, the scroll and the reset.
  constexpr int kScrollCost = 24;
  int changed[ScreenRows + 1] = {};
  int anyChanged = 0;
  for (int row = firstRow; row <= ScreenRows; ++row) anyChanged += changed[row] = differing(row, row);
  if (anyChanged < kScrollCost) return;

  int bestSaving = 0, bestTop = 0, bestBottom = 0, bestShift = 0;
  for (int shift : {1, -1}) {
    // Runs of rows that show what the terminal shows shift rows further down
    // (the content moved up) or up (it moved down).
    int row = firstRow;
    while (row <= ScreenRows) {
      const int from = row + shift;
      if (from < firstRow || from > ScreenRows || !sameRow(row, from)) {
        ++row;
        continue;
      }
      int runEnd = row, saved = 0;
      while (runEnd <= ScreenRows && runEnd + shift >= firstRow && runEnd + shift <= ScreenRows &&
             sameRow(runEnd, runEnd + shift))
        saved += changed[runEnd++];
      --runEnd;
      // The row the scroll leaves blank: the one below the run (up) or above it (down).
      const int vacated = shift > 0 ? runEnd + 1 : row - 1;
      const int saving = saved + changed[vacated] - differing(vacated, 0) - kScrollCost;
      if (saving > bestSaving) {
        bestSaving = saving;
        bestTop = shift > 0 ? row : row - 1;
        bestBottom = shift > 0 ? runEnd + 1 : runEnd;
        bestShift = shift;
      }
      row = runEnd + 1;
    }
  }
  if (bestShift == 0) return;

  // Terminals erase the new row in the current background: the blank attribute.
  SetAttr(out, kBlankAttr);
  const int offset = RowOffset();
  out += Ansi::ScrollRegion(bestTop - offset, bestBottom - offset);
  // Setting the region homes the cursor on most terminals; do not count on it.
  cursorRow_ = cursorColumn_ = 0;
  const std::size_t rowBytes = ScreenRowBytes;
  if (bestShift > 0) {
    MoveTo(out, bestBottom - offset, 1);
    out += "\n";
    std::memmove(&shown_[CellIndex(bestTop, 1)], &shown_[CellIndex(bestTop + 1, 1)],
                 rowBytes * static_cast<std::size_t>(bestBottom - bestTop));
  } else {
    MoveTo(out, bestTop - offset, 1);
    out += Ansi::ReverseIndex;
    std::memmove(&shown_[CellIndex(bestTop + 1, 1)], &shown_[CellIndex(bestTop, 1)],
                 rowBytes * static_cast<std::size_t>(bestBottom - bestTop));
  }
  const int vacated = bestShift > 0 ? bestBottom : bestTop;
  for (int column = 1; column <= ScreenColumns; ++column) {
    shown_[CellIndex(vacated, column)] = ' ';
    shown_[CellIndex(vacated, column) + 1] = kBlankAttr;
  }
  out += Ansi::ScrollRegionReset;
  cursorRow_ = cursorColumn_ = 0;
}

std::string ScreenWriter::Render(const TextScreen& screen) {
  std::string out;
  const int offset = RowOffset();
  const int width = std::min(columns_, ScreenColumns);
  // Rows the console has scrolled off since the last update: the terminal
  // scrolls as often, so what stood above moves up with them.
  const auto scrolled = static_cast<std::int64_t>(screen.scrolls) - static_cast<std::int64_t>(scrollsSeen_);
  scrollsSeen_ = screen.scrolls;
  const int scrolls = static_cast<int>(std::clamp<std::int64_t>(scrolled, 0, ScreenRows));
  if (fresh_) {
    // The first update clears the terminal (or its rows from the one kept) in
    // the blank attribute; from then on every shown cell is known.
    attr_ = -1;
    SetAttr(out, kBlankAttr);
    if (keepAbove_ > 1 && scrolls > 0) {
      ScrollTerminal(out, scrolls);
      keepAbove_ = std::max(1, keepAbove_ - scrolls);
    }
    if (keepAbove_ > 1) {
      out += CursorPosition(keepAbove_, 1) + Ansi::EraseBelow;
      cursorRow_ = keepAbove_;
    } else {
      out += CursorPosition(1, 1) + Ansi::ClearScreen;
      cursorRow_ = 1;
    }
    cursorColumn_ = 1;
    for (std::size_t i = 0; i < shown_.size(); i += 2) {
      shown_[i] = ' ';
      shown_[i + 1] = kBlankAttr;
    }
    fresh_ = false;
  } else {
    if (scrolls > 0) ScrollTerminal(out, scrolls);
    if (std::memcmp(screen.cells, shown_.data(), shown_.size()) != 0) ScrollMovedRows(out, screen);
  }
  for (int row = offset + 1; row <= ScreenRows; ++row) {
    const int terminalRow = row - offset;
    for (int column = 1; column <= width; ++column) {
      const std::size_t i = CellIndex(row, column);
      const std::uint8_t ch = screen.cells[i], attr = screen.cells[i + 1];
      if (shown_[i] == ch && shown_[i + 1] == attr) continue;
      MoveTo(out, terminalRow, column);
      SetAttr(out, attr);
      out += Cp437GlyphUtf8(ch);
      shown_[i] = ch;
      shown_[i + 1] = attr;
      // After the last column the terminal waits to wrap; its place is not trusted.
      cursorColumn_ = column < columns_ ? column + 1 : 0;
      if (cursorColumn_ == 0) cursorRow_ = 0;
    }
  }
  const int cursorTerminalRow = screen.cursorRow - offset;
  const bool cursorShown = screen.cursorShape != CursorShape::Hidden && cursorTerminalRow >= 1 &&
                           cursorTerminalRow <= rows_ && screen.cursorColumn >= 1 && screen.cursorColumn <= width;
  if (cursorShown) {
    MoveTo(out, cursorTerminalRow, screen.cursorColumn);
    SetShape(out, screen.cursorShape);
  }
  SetVisible(out, cursorShown);
  bytesWritten_ += static_cast<std::int64_t>(out.size());
  return out;
}

std::string ScreenWriter::GiveBack(const TextScreen& screen) {
  std::string out = Ansi::SgrReset;
  const int width = std::min(columns_, ScreenColumns);
  const int row = std::clamp(screen.cursorRow - RowOffset(), 1, rows_);
  out += CursorPosition(row, std::clamp(screen.cursorColumn, 1, width));
  // The console cursor stands at column 1 after a console line; anywhere else
  // the shell starts on the next line.
  if (screen.cursorColumn != 1) out += "\r\n";
  out += shapeStyle_ == CursorShapeStyle::LinuxConsole ? Ansi::LinuxCursorSize(0) : Ansi::CursorStyle(0);
  out += Ansi::CursorShow;
  Forget();
  bytesWritten_ += static_cast<std::int64_t>(out.size());
  return out;
}

std::string ScreenAsText(const TextScreen& screen) {
  int lastRow = 0;
  std::string rows[ScreenRows];
  for (int row = 1; row <= ScreenRows; ++row) {
    int lastColumn = 0;
    for (int column = ScreenColumns; column >= 1 && lastColumn == 0; --column)
      if (!IsBlankGlyph(screen.cells[CellIndex(row, column)])) lastColumn = column;
    for (int column = 1; column <= lastColumn; ++column) rows[row - 1] += Cp437GlyphUtf8(screen.cells[CellIndex(row, column)]);
    if (lastColumn > 0) lastRow = row;
  }
  std::string text;
  for (int row = 1; row <= lastRow; ++row) text += rows[row - 1] + "\n";
  return text;
}
