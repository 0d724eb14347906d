/*
 * Fixed-width and BASIC-style helpers over 8-bit text: padding, cutting, number conversion and
 * byte cleaning. None of them changes its argument.
 */
#include "textui/text.h"

#include <algorithm>

// Text longer than width is cut to its first width bytes; a width of 0 or less gives an empty
// string.
std::string PadRight(const std::string& text, int width, char fill) {
  if (width <= 0) return "";
  if (static_cast<int>(text.size()) >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), fill);
}

// Also keeps the leftmost bytes when cutting: PadLeft("1234", 3) is "123".
std::string PadLeft(const std::string& text, int width, char fill) {
  if (width <= 0) return "";
  if (static_cast<int>(text.size()) >= width) return text.substr(0, width);
  return std::string(width - text.size(), fill) + text;
}

// Never cuts, and the odd fill goes to the right, so "abc" in a width of 10 gets 3 fills before it
// and 4 after.
std::string PadCentre(const std::string& text, int width, char fill) {
  int length = static_cast<int>(text.size());
  if (length >= width) return text;
  int before = (width - length) / 2;
  return std::string(before, fill) + text + std::string(width - length - before, fill);
}

std::string LeftChars(int count, const std::string& text) {
  if (count <= 0) return "";
  return text.substr(0, std::min<std::size_t>(count, text.size()));
}

std::string RightChars(int count, const std::string& text) {
  if (count <= 0) return "";
  if (static_cast<std::size_t>(count) >= text.size()) return text;
  return text.substr(text.size() - count);
}

std::string MidChars(const std::string& text, int start, int width, char fill) {
  std::string piece;
  // A start outside 1..length gives an all-fill result: MidChars("AB", 5, 3) is three blanks.
  if (start >= 1 && static_cast<std::size_t>(start) <= text.size()) piece = text.substr(start - 1);
  return PadRight(piece, width, fill);
}

std::string IntText(long number) { return std::to_string(number); }

// Stops at 32768 while reading, so long digit runs cannot overflow. That limit lets "-32768"
// through, while "32768" fails the later 32767 test. A lone sign or an empty text gives 0.
int TextInt(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  if (value > 32767) return 0;
  return static_cast<int>(value);
}

bool IsDigitsText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only ASCII a-z change; CP437 letters above 0x7F stay as they are.
std::string UpperCase(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string BlankControlBytes(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return out;
}
