/*
 * Holds the single in-memory text screen and every operation on it: drawing calls clip or wrap to
 * the 80x25 cell array, console output moves a cursor and scrolls rows up, and saved copies are
 * whole TextScreen values. Nothing here writes to a terminal; only the full-screen switch, failure
 * lines and the colour question go to CurrentHost().
 */
#include "textui/screen.h"

#include <algorithm>
#include <cstring>

#include "textui/host.h"

std::uint8_t ConsoleAttr = 0x07;

namespace {
// Blank from the start (a TextScreen is spaces in 0x07, as ResetScreen leaves
// it), so a program that draws nothing before its first update shows no black cells.
TextScreen gScreen;
// Lets BeginFullScreen and EndFullScreen call the host only on a real change of mode.
bool gInFullScreen = false;

std::uint8_t* Cell(int column, int row) { return gScreen.Cell(column, row); }
bool OnScreen(int column, int row) { return column >= 1 && column <= ScreenColumns && row >= 1 && row <= ScreenRows; }

struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical, leftTee, rightTee, topTee, bottomTee;
};
constexpr FrameChars kFrames[] = {
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4, 0xC2, 0xC1},  // single line
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCB, 0xCA},  // double line
};
const FrameChars& Frame(FrameStyle style) { return kFrames[style == FrameStyle::Double ? 1 : 0]; }

// The box characters with a horizontal line, and the sides it reaches out to
// (single line, then double line); a vertical line drawn beside one joins it.
struct SideReach {
  std::uint8_t ch;
  bool left, right;
};
constexpr SideReach kSideReaches[] = {
    {0xC4, true, true},  {0xC2, true, true},  {0xC1, true, true},  {0xC5, true, true},  {0xC3, false, true},
    {0xDA, false, true}, {0xC0, false, true}, {0xB4, true, false}, {0xBF, true, false}, {0xD9, true, false},
    {0xCD, true, true},  {0xCB, true, true},  {0xCA, true, true},  {0xCE, true, true},  {0xCC, false, true},
    {0xC9, false, true}, {0xC8, false, true}, {0xB9, true, false}, {0xBB, true, false}, {0xBC, true, false},
};
enum class Side { Left, Right };
// Linear search of the table. Characters absent from it, such as the plain vertical lines or the 0
// read off-screen, reach neither side.
bool Reaches(std::uint8_t c, Side side) {
  for (const SideReach& r : kSideReaches)
    if (r.ch == c) return side == Side::Left ? r.left : r.right;
  return false;
}

// Shifts rows 2-25 up one row in a single move and blanks the bottom row in ConsoleAttr, counting
// the scroll for the display.
void ScrollUp() {
  ++gScreen.scrolls;
  std::memmove(gScreen.cells, gScreen.cells + ScreenRowBytes, ScreenBytes - ScreenRowBytes);
  for (int c = 1; c <= ScreenColumns; ++c) {
    Cell(c, ScreenRows)[0] = ' ';
    Cell(c, ScreenRows)[1] = ConsoleAttr;
  }
}
}  // namespace

TextScreen::TextScreen() {
  for (int i = 0; i < ScreenBytes; i += 2) {
    cells[i] = ' ';
    cells[i + 1] = 0x07;
  }
}

TextScreen& Screen() { return gScreen; }

// Assigning a fresh TextScreen also zeroes scrolls and clears forcedMonochrome; only local state
// changes, and no host call is made.
void ResetScreen() {
  gScreen = TextScreen();
  gInFullScreen = false;
  ConsoleAttr = 0x07;
}

std::uint8_t CharAt(int column, int row) { return OnScreen(column, row) ? Cell(column, row)[0] : 0; }
std::uint8_t AttrAt(int column, int row) { return OnScreen(column, row) ? Cell(column, row)[1] : 0; }

std::string ScreenText(int column, int row, int count) {
  std::string out;
  for (int i = 0; i < count && OnScreen(column + i, row); ++i) out += static_cast<char>(CharAt(column + i, row));
  return out;
}

// Works on byte offsets rather than columns, so text runs on to the following rows. For example
// "abc" at (79, 25) puts 'a' and 'b' in the last two cells; 'c' lands at offset 4000 and stops the
// loop.
void PutText(int column, int row, std::optional<std::uint8_t> attr, const std::string& text) {
  if (column < 1 || row < 1) return;
  long offset = CellOffset(column, row);
  for (unsigned char c : text) {
    if (offset < 0 || offset >= ScreenBytes) break;
    gScreen.cells[offset] = c;
    if (attr) gScreen.cells[offset + 1] = *attr;
    offset += 2;
  }
}

void PutCentred(int row, std::uint8_t attr, const std::string& text) {
  // Computed as (80 - length) / 2: a 10-character text starts at column 35, and texts of 79
  // characters or more start at column 1.
  int column = (ScreenColumns - static_cast<int>(text.size())) / 2;
  PutText(std::max(column, 1), row, attr, text);
}

// Each '~' is dropped and switches between normAttr and hiAttr, starting in normAttr: "~F~ile"
// puts "F" in hiAttr and "ile" in normAttr.
void PutHighlighted(int column, int row, std::uint8_t hiAttr, std::uint8_t normAttr, const std::string& text) {
  std::uint8_t attr = normAttr;
  std::string piece;
  for (char c : text) {
    if (c == '~') {
      PutText(column, row, attr, piece);
      column += static_cast<int>(piece.size());
      piece.clear();
      attr = (attr == normAttr) ? hiAttr : normAttr;
    } else {
      piece += c;
    }
  }
  PutText(column, row, attr, piece);
}

void PaintAttr(int x1, int y1, int x2, int y2, std::uint8_t attr) {
  for (int y = std::max(y1, 1); y <= std::min(y2, ScreenRows); ++y)
    for (int x = std::max(x1, 1); x <= std::min(x2, ScreenColumns); ++x) Cell(x, y)[1] = attr;
}

// Clips the rectangle to the screen; a rectangle with x1 > x2 or y1 > y2 draws nothing.
void FillArea(int x1, int y1, int x2, int y2, std::uint8_t attr, std::uint8_t ch) {
  for (int y = std::max(y1, 1); y <= std::min(y2, ScreenRows); ++y)
    for (int x = std::max(x1, 1); x <= std::min(x2, ScreenColumns); ++x) {
      Cell(x, y)[0] = ch;
      Cell(x, y)[1] = attr;
    }
}

void ClearScreen(std::uint8_t attr, std::uint8_t ch) { FillArea(1, 1, ScreenColumns, ScreenRows, attr, ch); }

// Fills the body, then the edges, then the corners over the edge ends, and writes the title last
// over the frame. The title starts at x1 + (width - length) / 2, so "Help" in a box from column 10
// to 29 starts at column 18.
void DrawBox(int x1, int y1, int x2, int y2, std::uint8_t borderAttr, std::uint8_t titleAttr, std::uint8_t bodyAttr,
             FrameStyle style, TitlePlace place, const std::string& title) {
  const FrameChars& f = Frame(style);
  FillArea(x1 + 1, y1 + 1, x2 - 1, y2 - 1, bodyAttr, ' ');
  FillArea(x1 + 1, y1, x2 - 1, y1, borderAttr, f.horizontal);
  FillArea(x1 + 1, y2, x2 - 1, y2, borderAttr, f.horizontal);
  FillArea(x1, y1 + 1, x1, y2 - 1, borderAttr, f.vertical);
  FillArea(x2, y1 + 1, x2, y2 - 1, borderAttr, f.vertical);
  FillArea(x1, y1, x1, y1, borderAttr, f.topLeft);
  FillArea(x2, y1, x2, y1, borderAttr, f.topRight);
  FillArea(x1, y2, x1, y2, borderAttr, f.bottomLeft);
  FillArea(x2, y2, x2, y2, borderAttr, f.bottomRight);
  const int titleStart = x1 + (x2 - x1 + 1 - static_cast<int>(title.size())) / 2;
  // A heading takes the first inner row, and a separator on the next row joins the side lines
  // through tees.
  if (place == TitlePlace::Heading) {
    PutText(titleStart, y1 + 1, titleAttr, title);
    FillArea(x1 + 1, y1 + 2, x2 - 1, y1 + 2, borderAttr, f.horizontal);
    FillArea(x1, y1 + 2, x1, y1 + 2, borderAttr, f.leftTee);
    FillArea(x2, y1 + 2, x2, y1 + 2, borderAttr, f.rightTee);
  } else {
    PutText(titleStart, y1, titleAttr, title);
  }
}

void DrawPlainBox(int x1, int y1, int x2, int y2, std::uint8_t attr, FrameStyle style) {
  DrawBox(x1, y1, x2, y2, attr, attr, attr, style, TitlePlace::TopEdge, "");
}

// Each end looks at the cells beside it. A left neighbour that reaches right and a right neighbour
// that reaches left make a tee; only one of them makes a corner turned toward it; neither makes a
// plain vertical. Between two 0xC4 lines the top becomes the style's top tee.
void DrawVerticalLine(int column, int yTop, int yBottom, std::uint8_t attr, FrameStyle style) {
  const FrameChars& f = Frame(style);
  auto joint = [&](int row, std::uint8_t both, std::uint8_t rightOnly, std::uint8_t leftOnly) {
    bool left = Reaches(CharAt(column - 1, row), Side::Right);
    bool right = Reaches(CharAt(column + 1, row), Side::Left);
    if (left && right) return both;
    if (right) return rightOnly;
    if (left) return leftOnly;
    return f.vertical;
  };
  std::uint8_t top = joint(yTop, f.topTee, f.topLeft, f.topRight);
  std::uint8_t bottom = joint(yBottom, f.bottomTee, f.bottomLeft, f.bottomRight);
  FillArea(column, yTop + 1, column, yBottom - 1, attr, f.vertical);
  FillArea(column, yTop, column, yTop, attr, top);
  FillArea(column, yBottom, column, yBottom, attr, bottom);
}

void HideCursor() { gScreen.cursorShape = CursorShape::Hidden; }
void ShowCursor() { gScreen.cursorShape = CursorShape::Normal; }
void BlockCursor() { gScreen.cursorShape = CursorShape::Block; }
void HalfBlockCursor() { gScreen.cursorShape = CursorShape::HalfBlock; }

// Clamps instead of rejecting: MoveCursor(0, 30) puts the cursor at (1, 25).
void MoveCursor(int column, int row) {
  gScreen.cursorColumn = std::clamp(column, 1, ScreenColumns);
  gScreen.cursorRow = std::clamp(row, 1, ScreenRows);
}
int CursorColumn() { return gScreen.cursorColumn; }
int CursorRow() { return gScreen.cursorRow; }

void ConsoleLineEnd() {
  gScreen.cursorColumn = 1;
  if (gScreen.cursorRow == ScreenRows)
    ScrollUp();
  else
    ++gScreen.cursorRow;
}

// Every byte, control bytes included, is stored as a character. After column 80 the cursor wraps
// through ConsoleLineEnd, which scrolls at row 25.
void ConsoleWrite(const std::string& text) {
  for (unsigned char c : text) {
    std::uint8_t* cell = Cell(gScreen.cursorColumn, gScreen.cursorRow);
    cell[0] = c;
    cell[1] = ConsoleAttr;
    if (gScreen.cursorColumn == ScreenColumns)
      ConsoleLineEnd();
    else
      ++gScreen.cursorColumn;
  }
}

void PutScrolledLine(const std::string& text) {
  ConsoleWrite(text);
  ConsoleLineEnd();
}

void PutFailureLine(const std::string& text) {
  PutScrolledLine(text);
  CurrentHost().ReportFailure(text);
}

void InitSavedScreen(SavedScreen& store) { store.copy.reset(); }
void SaveScreen(SavedScreen& store) { store.copy = std::make_unique<TextScreen>(gScreen); }
// An empty store leaves the screen unchanged. The current forcedMonochrome and scroll count
// survive the copy, so a restore never lowers the count and a monochrome choice made after the
// save stays.
void RestoreScreen(const SavedScreen& store) {
  if (!store.copy) return;
  bool mono = gScreen.forcedMonochrome;
  std::uint32_t scrolls = gScreen.scrolls;
  gScreen = *store.copy;
  gScreen.forcedMonochrome = mono;
  gScreen.scrolls = scrolls;
}
void ReleaseSavedScreen(SavedScreen& store) { store.copy.reset(); }

void BeginFullScreen() {
  if (gInFullScreen) return;
  gInFullScreen = true;
  CurrentHost().FullScreenMode(true);
}

// Returns false without a host call when no full-screen mode is active; otherwise it returns the
// host's answer.
bool EndFullScreen() {
  if (!gInFullScreen) return false;
  gInFullScreen = false;
  return CurrentHost().FullScreenMode(false);
}

bool InFullScreen() { return gInFullScreen; }

bool IsColourDisplay() { return !gScreen.forcedMonochrome && CurrentHost().IsColourTerminal(); }
void ForceMonochrome(bool on) { gScreen.forcedMonochrome = on; }
