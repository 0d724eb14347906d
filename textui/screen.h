// The one 80x25 text screen: 4000 bytes, each cell a CP437 character byte then a
// PC attribute byte, cell (column, row) at byte CellOffset(column, row). Every drawing operation and the
// console lines write here; the host's display only mirrors it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenBytes = ScreenColumns * ScreenRows * 2;
inline constexpr int ScreenRowBytes = ScreenColumns * 2;

// The byte of cell (column, row) in a screen's 4000 bytes: its character, the
// attribute in the next byte. A column past 80 runs on into the next row.
constexpr long CellOffset(int column, int row) {
  return (static_cast<long>(row - 1) * ScreenColumns + (column - 1)) * 2;
}

enum class CursorShape : std::uint8_t { Hidden, Normal, Block, HalfBlock };

struct TextScreen {
  // A blank screen (spaces in 0x07, light grey on black), as a program finds
  // the console when it starts: what is read from it before anything is drawn
  // is ordinary text, never black on black.
  TextScreen();
  std::uint8_t cells[ScreenBytes];
  // The character byte of cell (column, row), its attribute after it.
  std::uint8_t* Cell(int column, int row) { return &cells[CellOffset(column, row)]; }
  const std::uint8_t* Cell(int column, int row) const { return &cells[CellOffset(column, row)]; }
  int cursorColumn = 1;  // 1..80
  int cursorRow = 1;     // 1..25
  CursorShape cursorShape = CursorShape::Normal;
  bool forcedMonochrome = false;
  // Rows console output has scrolled off the top since the start; a display
  // scrolls the terminal as often (RestoreScreen keeps the count).
  std::uint32_t scrolls = 0;
};

// The visible screen, alive for the whole run.
TextScreen& Screen();
// Blank screen (spaces in 0x07), cursor home and normal, ConsoleAttr 0x07.
void ResetScreen();

// Attribute of console lines.
extern std::uint8_t ConsoleAttr;

std::uint8_t CharAt(int column, int row);
std::uint8_t AttrAt(int column, int row);
// The characters of a row from a column, count cells (for tests and dumps).
std::string ScreenText(int column, int row, int count);

// Text from (column, row) in attr, or with no attribute (std::nullopt) keeping
// the attributes already in the cells. Text past column 80 continues on the
// next row; nothing is written past the last cell.
void PutText(int column, int row, std::optional<std::uint8_t> attr, const std::string& text);
void PutCentred(int row, std::uint8_t attr, const std::string& text);
void PutHighlighted(int column, int row, std::uint8_t hiAttr, std::uint8_t normAttr, const std::string& text);
void PaintAttr(int x1, int y1, int x2, int y2, std::uint8_t attr);
void FillArea(int x1, int y1, int x2, int y2, std::uint8_t attr, std::uint8_t ch);
void ClearScreen(std::uint8_t attr, std::uint8_t ch);
enum class FrameStyle : std::uint8_t { Single, Double };
// Where a box's title goes: centred in the top edge, or centred on the box's
// first inner row as a heading, with a separator line across the box under it.
enum class TitlePlace : std::uint8_t { TopEdge, Heading };
// A frame on the rectangle's edge in borderAttr, the inside blank in bodyAttr,
// the title (none when empty) in titleAttr.
void DrawBox(int x1, int y1, int x2, int y2, std::uint8_t borderAttr, std::uint8_t titleAttr,
             std::uint8_t bodyAttr, FrameStyle style, TitlePlace place, const std::string& title);
void DrawPlainBox(int x1, int y1, int x2, int y2, std::uint8_t attr, FrameStyle style);
// A vertical line whose top and bottom join the horizontal lines beside them.
void DrawVerticalLine(int column, int yTop, int yBottom, std::uint8_t attr, FrameStyle style);

void HideCursor();
void ShowCursor();
void BlockCursor();
void HalfBlockCursor();
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();

// Console output at the cursor in ConsoleAttr: wraps after column 80 and scrolls
// the screen up when the cursor passes row 25.
void ConsoleWrite(const std::string& text);
void ConsoleLineEnd();
// A console line: the text, then a line end.
void PutScrolledLine(const std::string& text);
// A console line that reports a failure: written as PutScrolledLine does, and
// handed to the host, which also sends it to standard error where nobody sees
// the screen while the program runs.
void PutFailureLine(const std::string& text);

// A copy of the whole screen with the cursor's place and shape.
struct SavedScreen {
  std::unique_ptr<TextScreen> copy;
};
void InitSavedScreen(SavedScreen& store);
void SaveScreen(SavedScreen& store);
void RestoreScreen(const SavedScreen& store);
void ReleaseSavedScreen(SavedScreen& store);

// The full-screen modes draw at fixed rows and columns over the whole screen;
// the display may show them apart from the console (see Host::FullScreenMode).
void BeginFullScreen();
// The caller has put the console screen back. True when the display showed the
// mode apart and the console's earlier output is there again by itself.
bool EndFullScreen();
bool InFullScreen();

bool IsColourDisplay();
void ForceMonochrome(bool on);
