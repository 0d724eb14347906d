// Conversion between code page 437 bytes and UTF-8. Pure functions, no I/O.
#pragma once
#include <optional>
#include <string>

// The UTF-8 form of the glyph of one CP437 byte (0x00 becomes a blank).
std::string Cp437GlyphUtf8(unsigned char byte);

// A whole CP437 text as UTF-8 glyphs.
std::string Cp437ToUtf8(const std::string& text);

// The CP437 byte of a Unicode code point, if code page 437 has one. Control
// characters below 0x20 map to themselves, so typed control keys stay keys.
std::optional<unsigned char> UnicodeToCp437(char32_t codePoint);

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes UTF-8 text into CP437, dropping characters without a CP437 byte and
// malformed sequences.
std::string Utf8ToCp437(const std::string& utf8);
