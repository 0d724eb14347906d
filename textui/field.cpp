#include "textui/field.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "textui/keyboard.h"
#include "textui/pause.h"
#include "textui/screen.h"
#include "textui/text.h"

namespace {

constexpr std::uint8_t kEditAttr = 0x1F;     // text and fill while editing
constexpr std::uint8_t kLiteralAttr = 0x17;  // the mask's literals while editing
constexpr std::uint8_t kDoneAttr = 0x30;     // the whole field once the edit has ended
constexpr std::uint8_t kFillChar = 0xB0;
constexpr int kLongestText = 255;

struct Field {
  int column = 1;
  int row = 1;
  bool masked = false;
  std::string mask;                // masked: the picture
  std::vector<int> inputOffsets;   // masked: offset in the mask of each input position
  int width = 0;                   // plain: columns on the screen
  int capacity = 0;                // most characters the field takes
  std::string text;                // the typed characters
  int cursor = 0;                  // 0..text.size(), never above capacity
  int scroll = 0;                  // plain: index of the first character shown
  bool insert = false;
  FieldCase letterCase = FieldCase::AsTyped;
  bool caseLive = false;
};

Field gField;

bool IsInputChar(char m) { return m == '#' || m == '!' || m == '*' || m == '@'; }

bool IsLetter(unsigned char c) {
  // ASCII letters and the national letters of code page 437 (0x80-0x9A, 0xA0-0xA5).
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5);
}

char UpperChar(char c) { return UpperCase(std::string(1, c))[0]; }

// The character a masked input position stores for a typed one, or false when
// the position refuses it.
bool AcceptForMask(char maskChar, unsigned char typed, char& stored) {
  stored = static_cast<char>(typed);
  switch (maskChar) {
    case '#':
      return (typed >= '0' && typed <= '9') || typed == '-' || typed == '.';
    case '@':
      return IsLetter(typed) || typed == ' ' || typed == ',' || typed == '.' || typed == ':' || typed == ';';
    case '!':
      stored = UpperChar(stored);
      return true;
    default:  // '*'
      return true;
  }
}

// Screen column of character position p of the field (p may be one behind the last).
int ColumnOfPosition(int p) {
  if (gField.masked) {
    if (gField.inputOffsets.empty()) return gField.column;
    if (p < static_cast<int>(gField.inputOffsets.size())) return gField.column + gField.inputOffsets[p];
    return gField.column + gField.inputOffsets.back() + 1;
  }
  return gField.column + (p - gField.scroll);
}

void KeepCursorInView() {
  if (gField.masked) return;
  // The cursor stays on a cell of the field, except behind a full field, where it
  // stands one place behind the last cell as in a masked field.
  const int lastOffset = gField.cursor == gField.capacity ? gField.width : gField.width - 1;
  if (gField.cursor < gField.scroll) gField.scroll = gField.cursor;
  if (gField.cursor - gField.scroll > lastOffset) gField.scroll = gField.cursor - lastOffset;
}

void DrawField(bool done) {
  const std::uint8_t textAttr = done ? kDoneAttr : kEditAttr;
  const std::uint8_t literalAttr = done ? kDoneAttr : kLiteralAttr;
  const std::uint8_t fill = static_cast<std::uint8_t>(kFillChar);
  if (gField.masked) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < gField.mask.size(); ++i) {
      const int col = gField.column + static_cast<int>(i);
      if (IsInputChar(gField.mask[i])) {
        std::uint8_t c = next < gField.text.size() ? static_cast<std::uint8_t>(gField.text[next]) : fill;
        FillArea(col, gField.row, col, gField.row, textAttr, c);
        ++next;
      } else {
        FillArea(col, gField.row, col, gField.row, literalAttr, static_cast<std::uint8_t>(gField.mask[i]));
      }
    }
    return;
  }
  for (int i = 0; i < gField.width; ++i) {
    const std::size_t p = static_cast<std::size_t>(gField.scroll + i);
    std::uint8_t c = p < gField.text.size() ? static_cast<std::uint8_t>(gField.text[p]) : fill;
    FillArea(gField.column + i, gField.row, gField.column + i, gField.row, textAttr, c);
  }
}

void PlaceCursor() {
  MoveCursor(ColumnOfPosition(gField.cursor), gField.row);
  if (gField.insert)
    HalfBlockCursor();
  else
    ShowCursor();
}

void TypeChar(unsigned char typed) {
  const int length = static_cast<int>(gField.text.size());
  if (gField.cursor >= gField.capacity || (gField.insert && length >= gField.capacity)) {
    Beep();
    return;
  }
  char stored = static_cast<char>(typed);
  if (gField.masked) {
    if (!AcceptForMask(gField.mask[gField.inputOffsets[gField.cursor]], typed, stored)) {
      Beep();
      return;
    }
    // Inserting shifts the characters behind the cursor to the next input
    // positions, each of which must take its character.
    if (gField.insert) {
      for (int p = gField.cursor; p < length; ++p) {
        char moved;
        if (!AcceptForMask(gField.mask[gField.inputOffsets[p + 1]], static_cast<unsigned char>(gField.text[p]),
                           moved) ||
            moved != gField.text[p]) {
          Beep();
          return;
        }
      }
    }
  }
  if (gField.letterCase == FieldCase::Upper && gField.caseLive) stored = UpperChar(stored);
  if (gField.insert || gField.cursor == length)
    gField.text.insert(static_cast<std::size_t>(gField.cursor), 1, stored);
  else
    gField.text[static_cast<std::size_t>(gField.cursor)] = stored;
  ++gField.cursor;
}

// Deleting closes the gap by moving the characters behind it one input position
// left. It always works: a character the mask would not take as typed (a blank
// in a stored date, a lower-case letter from a hand-edited file) may stand
// where it lands, as it stood where it was.
void DeleteAt(int p) {
  if (p < 0 || p >= static_cast<int>(gField.text.size())) return;
  gField.text.erase(static_cast<std::size_t>(p), 1);
}

// One key of the edit; true when it ends the edit.
bool HandleKey(int key) {
  const int length = static_cast<int>(gField.text.size());
  switch (key) {
    case Key::Enter:
    case Key::Esc:
      return true;
    case Key::Backspace:
      if (gField.cursor > 0) {
        const std::size_t before = gField.text.size();
        DeleteAt(gField.cursor - 1);
        if (gField.text.size() != before) --gField.cursor;
      }
      return false;
    case Key::Del:
      DeleteAt(gField.cursor);
      return false;
    case Key::Left:
      if (gField.cursor > 0) --gField.cursor;
      return false;
    case Key::Right:
      if (gField.cursor < length) ++gField.cursor;
      return false;
    case Key::Home:
      gField.cursor = 0;
      return false;
    case Key::End:
      gField.cursor = length;
      return false;
    case Key::Ins:
      gField.insert = !gField.insert;
      return false;
    case Key::AltD:
      gField.text.clear();
      gField.cursor = 0;
      gField.scroll = 0;
      return false;
    default:
      if (key >= 32 && key <= 255) TypeChar(static_cast<unsigned char>(key));
      return false;  // other keys mean nothing inside a field
  }
}

void StartField(int column, int row) {
  gField = Field{};
  gField.column = column;
  gField.row = row;
}

}  // namespace

void InitTextField(int column, int row, int width) {
  StartField(column, row);
  gField.width = std::clamp(width, 1, ScreenColumns);
  gField.capacity = std::min(gField.width, kLongestText);
}

void InitMaskField(int column, int row, const std::string& mask) {
  StartField(column, row);
  gField.masked = true;
  gField.mask = mask;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (IsInputChar(mask[i])) gField.inputOffsets.push_back(static_cast<int>(i));
  gField.capacity = static_cast<int>(gField.inputOffsets.size());
}

void SetFieldText(const std::string& text) {
  if (!gField.masked && static_cast<int>(text.size()) > gField.capacity)
    gField.capacity = std::min(static_cast<int>(text.size()), kLongestText);
  gField.text = LeftChars(gField.capacity, text);
  gField.cursor = 0;
  gField.scroll = 0;
}

void SetFieldMaxLength(int maxLength) {
  if (gField.masked) return;
  gField.capacity = std::clamp(maxLength, 1, kLongestText);
  gField.text = LeftChars(gField.capacity, gField.text);
  gField.cursor = std::min(gField.cursor, static_cast<int>(gField.text.size()));
}

void SetFieldCase(FieldCase fieldCase) { gField.letterCase = fieldCase; }

void SetFieldCaseLive(bool live) { gField.caseLive = live; }

void EditField() {
  // The edit starts on the first position, in overwrite mode.
  gField.cursor = 0;
  gField.scroll = 0;
  gField.insert = false;
  for (;;) {
    KeepCursorInView();
    DrawField(false);
    PlaceCursor();
    WaitKey();
    if (HandleKey(LastKey())) break;
  }
  if (gField.letterCase == FieldCase::Upper && !gField.caseLive) gField.text = UpperCase(gField.text);
  gField.cursor = 0;
  gField.scroll = 0;
  DrawField(true);
}

std::string FieldText() { return gField.text; }

void DoneField() { gField = Field{}; }
