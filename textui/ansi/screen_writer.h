// The 4000-byte screen to terminal bytes. A pure object: it keeps a copy of what
// the terminal shows and turns the next screen into the bytes that bring the
// terminal there (rows that moved up or down by one scrolled inside a scroll
// region, then only the cells that changed, the shortest cursor moves, SGR only
// when the attribute changes, UTF-8 glyphs for code page 437). It writes nothing
// itself; the caller sends what it returns.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "textui/screen.h"

// How the terminal is told the cursor's shape.
enum class CursorShapeStyle : std::uint8_t {
  Decscusr,      // CSI n SP q: xterm family, tmux/screen, rxvt
  LinuxConsole,  // CSI ? n c
};

class ScreenWriter {
 public:
  ScreenWriter() { Forget(); }

  // The terminal's size. Screen columns past its width are not shown; a terminal
  // of fewer than 25 rows shows the lowest rows of the screen (on 24 rows, screen
  // rows 2-25 on terminal rows 1-24); a larger one shows rows 1-25 in its top left.
  void SetSize(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Screen rows hidden above the terminal's first row (0 on 25 rows or more).
  int RowOffset() const { return rows_ < ScreenRows ? ScreenRows - rows_ : 0; }
  // The screen row shown on a terminal row (a row below the screen counts as row 25).
  int ScreenRowOfTerminalRow(int terminalRow) const;

  // Colour SGR (30-37/90-97, 40-47) or, for a monochrome terminal, bold,
  // reverse, blink and concealed text only.
  void SetColour(bool colour);
  void SetCursorShapeStyle(CursorShapeStyle style) { shapeStyle_ = style; }

  // Console colours (for the terminal's main screen): attribute 0x07, the
  // console's light grey on black, is written as the terminal's own default
  // colours (SGR 0), so console lines look like any other output, also in a
  // light-themed terminal. Off (the default), every attribute is written exactly,
  // as the full-screen modes want.
  void SetConsoleColours(bool on);

  // Forget what the terminal shows (after a resize or a resume): the next
  // Render clears the terminal and paints the screen whole.
  void Forget();
  // The terminal rows above this one hold what the user had before the run: the
  // next Render after Forget clears only from this row down, and scrolls the
  // terminal (moving them up) when the screen has scrolled. 1: clear it all.
  void KeepRowsAbove(int terminalRow);

  // The terminal's alternate screen. Enter: the bytes that switch to it (the
  // next Render paints it whole); what the main screen shows is kept. Leave: the
  // bytes that switch back, and what the main screen shows is known again.
  std::string EnterAlternateScreen();
  std::string LeaveAlternateScreen();
  bool OnAlternateScreen() const { return alternate_ != nullptr; }

  // Bytes that bring the terminal from what it shows to this screen. Nothing
  // when nothing changed.
  std::string Render(const TextScreen& screen);

  // Bytes that give the terminal back: colours reset, the cursor visible in the
  // terminal's own shape at column 1 of the line after the last console line.
  // The terminal is forgotten afterwards.
  std::string GiveBack(const TextScreen& screen);

  // Every byte Render and GiveBack have returned.
  std::int64_t BytesWritten() const { return bytesWritten_; }

 private:
  void MoveTo(std::string& out, int row, int column);
  void SetAttr(std::string& out, std::uint8_t attr);
  void SetShape(std::string& out, CursorShape shape);
  void SetVisible(std::string& out, bool visible);
  // Rows that now show what their neighbour showed are moved there by scrolling
  // a region of the terminal, when that costs fewer bytes than repainting them.
  void ScrollMovedRows(std::string& out, const TextScreen& screen);
  std::string GapGlyphs(int row, int fromColumn, int toColumn) const;
  bool DefaultColours(int attr) const { return consoleColours_ && attr == 0x07; }
  // Scrolls the terminal rows of the screen up count rows (line feeds at the
  // bottom), so what stands above the screen's rows moves up with them.
  void ScrollTerminal(std::string& out, int count);

  // What is kept of the main screen while the alternate screen is shown.
  struct MainScreen {
    bool fresh;
    int keepAbove;
    std::array<std::uint8_t, ScreenBytes> shown;
  };

  int columns_ = ScreenColumns;
  int rows_ = ScreenRows;
  bool colour_ = true;
  bool consoleColours_ = false;
  CursorShapeStyle shapeStyle_ = CursorShapeStyle::Decscusr;

  bool fresh_ = true;                              // the terminal's content is unknown
  int keepAbove_ = 1;                              // first terminal row the first paint clears
  std::uint32_t scrollsSeen_ = 0;                  // the screen's scroll count at the last Render
  std::unique_ptr<MainScreen> alternate_;          // set while on the alternate screen
  std::array<std::uint8_t, ScreenBytes> shown_{};  // what the terminal shows, screen layout
  int cursorRow_ = 0, cursorColumn_ = 0;           // terminal cursor; 0 = unknown
  int attr_ = -1;                                  // current SGR as a PC attribute; -1 unknown
  int shape_ = -1;                                 // CursorShape sent; -1 unknown
  int visible_ = -1;                               // cursor visibility sent; -1 unknown
  std::int64_t bytesWritten_ = 0;
};

// The screen as plain UTF-8 text for when standard output is not a terminal:
// rows 1 to the last row that is not blank, each with its trailing blanks cut
// and a line end. A blank screen gives nothing.
std::string ScreenAsText(const TextScreen& screen);
