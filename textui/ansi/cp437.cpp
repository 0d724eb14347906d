#include "textui/ansi/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "textui/ansi/cp437_table.h"

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437GlyphUtf8(unsigned char byte) {
  std::string out;
  AppendUtf8(out, byte == 0 ? U' ' : Cp437ToUnicode[byte]);
  return out;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) AppendUtf8(out, c == 0 ? U' ' : Cp437ToUnicode[c]);
  return out;
}

namespace {
// Reverse lookup for the upper half and the glyphs of 0x7F; built once.
struct ReverseTable {
  std::array<std::pair<char32_t, unsigned char>, 129> entries{};
  constexpr ReverseTable() {
    for (int b = 0x7F; b < 256; ++b) entries[b - 0x7F] = {Cp437ToUnicode[b], static_cast<unsigned char>(b)};
    // simple insertion sort: constexpr-friendly and run once
    for (std::size_t i = 1; i < entries.size(); ++i)
      for (std::size_t j = i; j > 0 && entries[j].first < entries[j - 1].first; --j) {
        auto t = entries[j];
        entries[j] = entries[j - 1];
        entries[j - 1] = t;
      }
  }
};
constexpr ReverseTable kReverse;
}  // namespace

std::optional<unsigned char> UnicodeToCp437(char32_t cp) {
  if (cp < 0x7F) return static_cast<unsigned char>(cp);
  auto it = std::lower_bound(kReverse.entries.begin(), kReverse.entries.end(), cp,
                             [](const auto& e, char32_t v) { return e.first < v; });
  if (it != kReverse.entries.end() && it->first == cp) return it->second;
  return std::nullopt;
}

std::string Utf8ToCp437(const std::string& utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = utf8[i];
    char32_t cp = 0;
    int extra = 0;
    if (c < 0x80) { cp = c; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
    else { ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    if (!ok) { ++i; continue; }
    i += extra + 1;
    if (auto b = UnicodeToCp437(cp)) out += static_cast<char>(*b);
  }
  return out;
}
