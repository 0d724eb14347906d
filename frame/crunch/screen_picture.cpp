/*
 * Parses the text form of a screen picture in two passes. The first pass splits the source into
 * lines, files each under the grid whose heading came last, and keeps its 1-based line number for
 * messages. The second pass walks every row and column, pairing a glyph with two hex digits from
 * the colour grids to fill cells and written; a cell marked untouched in both colour maps stays
 * unwritten.
 */
#include "frame/crunch/screen_picture.h"

#include <optional>
#include <vector>

#include "textui/ansi/cp437_table.h"

namespace {

enum Grid { Glyphs, Foreground, Background, GridCount };
constexpr const char* kHeadings[GridCount] = {"[glyphs]", "[foreground]", "[background]"};

struct SourceLine {
  std::string text;
  int number;
};

// Printable ASCII maps to itself; anything else is searched in the table from byte 1, so the PC
// glyphs of control bytes and 0x7F are found, while byte 0 is never returned.
std::optional<unsigned char> ByteOfGlyph(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
  for (int b = 1; b < 256; ++b)
    if (Cp437ToUnicode[b] == cp) return static_cast<unsigned char>(b);
  return std::nullopt;
}

// The code points of a UTF-8 line; false when it is not valid UTF-8.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // extra is the count of continuation bytes the lead byte announces; a stray continuation byte
    // or a byte of 0xF8 and above gives -1.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return false;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
      // A sequence cut off by the end of the line is not valid.
      if (i + k >= text.size()) return false;
      unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsUntouchedMark(char c) { return c == '.' || c == ' '; }

std::string At(int lineNumber) { return "line " + std::to_string(lineNumber) + ": "; }

}  // namespace

bool ParseScreenPicture(const std::string& source, ScreenPicture& picture, std::string& error) {
  // Cleared first, so no cell of an earlier picture stays marked written.
  picture = ScreenPicture{};
  std::vector<SourceLine> grids[GridCount];
  int current = -1;
  int number = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    // A final line without a line end gives end equal to size, so start passes size and the loop
    // stops; a trailing line end adds no empty line.
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int heading = -1;
    for (int g = 0; g < GridCount; ++g)
      if (line == kHeadings[g]) heading = g;
    if (heading >= 0) {
      // Headings must come in Grid order, each once: heading <= current catches both a repeat and
      // an earlier grid after a later one.
      if (!grids[heading].empty() || heading <= current) {
        error = At(number) + "the heading " + kHeadings[heading] + " is repeated or out of order";
        return false;
      }
      current = heading;
      continue;
    }
    if (current < 0) {
      // Only before the first heading are blank and '#' lines skipped; after it every line, a '#'
      // one too, is a row of the grid.
      if (line.empty() || line[0] == '#') continue;
      error = At(number) + "text before the [glyphs] heading";
      return false;
    }
    grids[current].push_back({line, number});
  }
  // Blank lines after a grid's last row (before the next heading) are not rows.
  for (auto& grid : grids)
    while (grid.size() > ScreenPicture::Rows && grid.back().text.empty()) grid.pop_back();
  for (int g = 0; g < GridCount; ++g)
    if (grids[g].size() > ScreenPicture::Rows) {
      error = At(grids[g][ScreenPicture::Rows].number) + std::string(kHeadings[g]) + " has more than 25 rows";
      return false;
    }

  for (int r = 0; r < ScreenPicture::Rows; ++r) {
    std::vector<char32_t> glyphs;
    int glyphLine = 0;
    if (r < static_cast<int>(grids[Glyphs].size())) {
      glyphLine = grids[Glyphs][r].number;
      if (!DecodeUtf8(grids[Glyphs][r].text, glyphs)) {
        error = At(glyphLine) + "not valid UTF-8";
        return false;
      }
      if (glyphs.size() > ScreenPicture::Columns) {
        error = At(glyphLine) + "more than 80 glyphs";
        return false;
      }
    }
    // A row missing from a colour grid reads as all '.', as do the columns past the end of a short
    // colour row.
    const std::string noRow;
    const std::string& fg = r < static_cast<int>(grids[Foreground].size()) ? grids[Foreground][r].text : noRow;
    const std::string& bg = r < static_cast<int>(grids[Background].size()) ? grids[Background][r].text : noRow;
    const int fgLine = r < static_cast<int>(grids[Foreground].size()) ? grids[Foreground][r].number : 0;
    const int bgLine = r < static_cast<int>(grids[Background].size()) ? grids[Background][r].number : 0;
    if (fg.size() > ScreenPicture::Columns || bg.size() > ScreenPicture::Columns) {
      error = At(fg.size() > ScreenPicture::Columns ? fgLine : bgLine) + "a colour row of more than 80 cells";
      return false;
    }
    bool untouchedSeen = false;
    for (int c = 0; c < ScreenPicture::Columns; ++c) {
      const char f = c < static_cast<int>(fg.size()) ? fg[c] : '.';
      const char b = c < static_cast<int>(bg.size()) ? bg[c] : '.';
      const char32_t glyph = c < static_cast<int>(glyphs.size()) ? glyphs[c] : U' ';
      const std::string where = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1);
      if (IsUntouchedMark(f) && IsUntouchedMark(b)) {
        untouchedSeen = true;
        if (glyph != U' ') {
          error = At(glyphLine) + "the glyph at " + where + " has no colour";
          return false;
        }
        continue;
      }
      // A cell with one map untouched and the other a digit fails here, since '.' and blank are
      // not hex digits; e.g. foreground '7' over background '.' names the background line.
      const int fv = HexValue(f), bv = HexValue(b);
      if (fv < 0 || bv < 0) {
        error = At(fv < 0 ? fgLine : bgLine) + "at " + where + " a colour needs a hex digit in both maps";
        return false;
      }
      if (untouchedSeen) {
        error = At(fgLine) + "at " + where + " a written cell follows an untouched one in the row";
        return false;
      }
      std::optional<unsigned char> byte = ByteOfGlyph(glyph);
      if (!byte) {
        error = At(glyphLine) + "the glyph at " + where + " is not in code page 437";
        return false;
      }
      const int cell = r * ScreenPicture::Columns + c;
      picture.written[cell] = true;
      picture.cells[cell * 2] = *byte;
      // Background bit 3 becomes the blink bit 0x80 and bits 0-2 become attribute bits 4-6; e.g.
      // foreground E over background C gives 0x80 | 0x40 | 0x0E = 0xCE.
      picture.cells[cell * 2 + 1] = static_cast<std::uint8_t>(((bv & 0x8) << 4) | ((bv & 0x7) << 4) | fv);
    }
  }
  return true;
}
