// Conversion between code page 437 bytes and UTF-8. Pure functions, no I/O.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The UTF-8 form of the glyph of one CP437 byte (0x00 becomes a blank).
std::string Cp437GlyphUtf8(unsigned char byte);

// A whole CP437 text as UTF-8 glyphs.
std::string Cp437ToUtf8(const std::string& text);

// The CP437 byte of a Unicode code point, if code page 437 has one. Control
// characters below 0x20 map to themselves, so typed control keys stay keys.
std::optional<unsigned char> UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// The one UTF-8 decoder (typed keys and text alike), strict: overlong forms,
// surrogates and code points past U+10FFFF are no characters.
struct Utf8Char {
  enum class Kind { Character, Malformed, Incomplete };
  Kind kind;
  // Character and Malformed: the bytes to take. A Malformed lead byte or a
  // sequence broken by a byte that is no continuation is 1 or the bytes before
  // that byte (which is read anew); a complete sequence that is no character
  // is all of it. Incomplete: the text ends inside a sequence.
  std::size_t length;
  char32_t codePoint;  // Character only
};
// How the bytes at the start of text read (text holds at least one byte).
Utf8Char DecodeUtf8Char(std::string_view text);

// Decodes UTF-8 text into CP437, dropping characters without a CP437 byte and
// malformed sequences.
std::string Utf8ToCp437(const std::string& utf8);
