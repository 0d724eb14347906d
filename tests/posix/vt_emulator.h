// A small terminal for tests: applies what the screen writer sends (cursor moves,
// SGR colours, clearing, UTF-8 glyphs, deferred wrap at the right edge) to a grid,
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
  int scrolls = 0;           // times the terminal had to scroll
  std::string unknown;       // sequences this terminal did not know

 private:
  void Sequence(const std::string& params, char intermediate, char final);
  void Put(const std::string& glyph);
  // Next row, scrolling the screen up one row at the bottom.
  void LineFeed();
  int columns_, rows_;
  std::vector<VtCell> cells_;
  int fg_ = 7, bg_ = 0;
  bool blink_ = false, pendingWrap_ = false;
};
