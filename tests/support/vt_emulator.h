// A small terminal for tests: applies what the screen writer sends (cursor moves,
// SGR colours, clearing, UTF-8 glyphs, deferred wrap at the right edge, a scroll
// region with line feed and reverse index that erase in the current background)
// to a grid,
// so a test can compare what a terminal would show with the screen.
#pragma once
#include <string>
#include <vector>

struct VtCell {
  std::string glyph = " ";
  int attr = 0x07;  // as a PC attribute
};

class VtEmulator {
 public:
  VtEmulator(int columns, int rows);
  void Apply(const std::string& bytes);
  const VtCell& At(int column, int row) const { return cells_[(row - 1) * columns_ + (column - 1)]; }

  int row = 1, column = 1;
  bool cursorVisible = true;
  std::string lastShape;     // the last cursor-shape sequence seen
  int scrolls = 0;           // times the screen scrolled with no scroll region set
  int regionScrolls = 0;     // scrolls inside a scroll region that was set
  bool alternate = false;    // the alternate screen is shown
  std::string unknown;       // sequences this terminal did not know

 private:
  void Sequence(const std::string& params, char intermediate, char final);
  void Put(const std::string& glyph);
  // Next row, scrolling the region up one row at its bottom.
  void LineFeed();
  // Previous row, scrolling the region down one row at its top (ESC M).
  void ReverseIndex();
  void ScrollRegion(bool up);
  int columns_, rows_;
  std::vector<VtCell> cells_;
  std::vector<VtCell> mainCells_;  // the main screen while the alternate one shows
  int mainRow_ = 1, mainColumn_ = 1;
  int fg_ = 7, bg_ = 0;
  bool blink_ = false, pendingWrap_ = false;
  int top_ = 1, bottom_;  // the scroll region
  bool regionSet_ = false;
};
