/*
 * Converts between code page 437 bytes and UTF-8. In the forward direction, each byte is looked up
 * in Cp437ToUnicode and encoded by AppendUtf8, with 0x00 shown as a blank. In the backward
 * direction, DecodeUtf8Char reads one strictly checked character at a time and UnicodeToCp437 maps
 * it through a reverse table that is sorted at compile time. Utf8ToCp437 drops any character that
 * has no CP437 byte.
 */
#include "textui/ansi/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "textui/ansi/cp437_table.h"

// The byte count follows the code point's range. For example, U+263A falls in the three-byte range
// and becomes E2 98 BA.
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
  // There are 129 entries, one for each byte from 0x7F through 0xFF, stored at index byte - 0x7F.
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
  // Everything below 0x7F, control characters included, maps to the same byte. 0x7F and above is
  // found through the reverse table.
  if (cp < 0x7F) return static_cast<unsigned char>(cp);
  // The binary search only works because the constructor sorted the entries by code point.
  auto it = std::lower_bound(kReverse.entries.begin(), kReverse.entries.end(), cp,
                             [](const auto& e, char32_t v) { return e.first < v; });
  if (it != kReverse.entries.end() && it->first == cp) return it->second;
  return std::nullopt;
}

Utf8Char DecodeUtf8Char(std::string_view text) {
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {Utf8Char::Kind::Character, 1, lead};
  std::size_t extra = 0;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    codePoint = lead & 0x07;
  } else {
    return {Utf8Char::Kind::Malformed, 1, 0};  // a stray continuation byte or a byte UTF-8 never uses
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    // Length 0 tells the caller to wait for more bytes or stop.
    if (k >= text.size()) return {Utf8Char::Kind::Incomplete, 0, 0};
    const unsigned char c = static_cast<unsigned char>(text[k]);
    // Length k covers only the bytes before the breaking byte, so that byte is read again as the
    // start of the next character.
    if ((c & 0xC0) != 0x80) return {Utf8Char::Kind::Malformed, k, 0};
    codePoint = (codePoint << 6) | (c & 0x3F);
  }
  // Two-byte overlong forms are already rejected by the 0xC2 lead bound. E0 80 80, for instance,
  // decodes to 0, which is below 0x800, and is reported as Malformed with length 3.
  const bool overlong = (extra == 2 && codePoint < 0x800) || (extra == 3 && codePoint < 0x10000);
  if (overlong || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
    return {Utf8Char::Kind::Malformed, 1 + extra, 0};
  return {Utf8Char::Kind::Character, 1 + extra, codePoint};
}

std::string Utf8ToCp437(const std::string& utf8) {
  std::string out;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const Utf8Char c = DecodeUtf8Char(rest);
    // An Incomplete result has length 0 and would never advance rest, so the loop must stop here.
    if (c.kind == Utf8Char::Kind::Incomplete) break;  // a cut-off last character
    if (c.kind == Utf8Char::Kind::Character)
      if (auto b = UnicodeToCp437(c.codePoint)) out += static_cast<char>(*b);
    rest.remove_prefix(c.length);
  }
  return out;
}
