// Draws the bytes of an ANSI screen file into a 4000-byte text screen the way the
// DOS console driver did, so that event screens made for it look as their
// authors saw them. Pure: it touches only the cells it is given and sends
// nothing anywhere (a status-report request gets no answer, a bell is counted).
//
// What it understands (every other byte is drawn as its code page 437 glyph,
// 0x01-0x1F included):
//   CR column 1; LF next row, same column; BS one left, not erasing; BEL counted.
//   ESC [ params final, params being numbers separated by ";" (a "?" or "=" in
//   front and quoted strings are allowed and skipped):
//     A B C D  up, down, right, left by the number (default 1), stopping at the edge
//     H f      row;column from 1 (missing or 0 is 1); a row below 25 ignores the
//              move, a column past 80 is 80
//     J        clear the whole screen in the current attribute, cursor home
//     K        clear from the cursor to the end of its row in the current attribute
//     s u      save and restore the cursor (restore without a save: home)
//     m        colours, left to right: 0 grey on black, 1 bright, 4 blue (underline
//              on a colour screen), 5 blink, 7 reverse, 8 concealed, 30-37
//              foreground, 40-47 background; others ignored
//     h l      mode 7 switches wrapping at column 80 on and off; others ignored
//     n R p q  ignored
//   Any other final byte ends the sequence and is drawn. ESC not followed by "["
//   is drawn as its glyph.
// Writing in column 80 moves the cursor to column 1 of the next row at once;
// below row 25 the screen scrolls up, the new row blank in the current attribute.
#pragma once
#include <cstdint>
#include <string>

class AnsiInterpreter {
 public:
  // Fresh state: cursor at the top-left, attribute 0x07, wrapping on, nothing saved.
  explicit AnsiInterpreter(std::uint8_t* cells);
  // Draws the bytes; a sequence cut at the end of one call goes on in the next.
  void Draw(const std::string& bytes);
  int CursorColumn() const { return column_; }  // 1..80
  int CursorRow() const { return row_; }        // 1..25
  std::uint8_t Attribute() const { return attr_; }
  int Bells() const { return bells_; }

 private:
  void Feed(std::uint8_t b);
  void PutGlyph(std::uint8_t b);
  void LineFeed();
  void RunSequence(std::uint8_t final);
  void ApplySgr();
  int Param(int index, int missing) const;

  enum class State { Text, Escape, Params, Quoted };
  static constexpr int kMaxParams = 16;
  static constexpr int kLargestParam = 9999;

  std::uint8_t* cells_;
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attr_ = 0x07;
  bool wrap_ = true;
  int savedColumn_ = 1;
  int savedRow_ = 1;
  int bells_ = 0;
  State state_ = State::Text;
  std::uint8_t quote_ = 0;
  int params_[kMaxParams] = {};
  bool given_[kMaxParams] = {};
  int paramCount_ = 0;  // parameters started so far (at most kMaxParams are kept)
};
