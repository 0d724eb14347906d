// String operations on CP437 texts (8-bit bytes).
#pragma once
#include <cstdint>
#include <string>

std::string PadRight(const std::string& text, int width, char fill = ' ');
std::string PadLeft(const std::string& text, int width, char fill = ' ');
std::string PadCentre(const std::string& text, int width, char fill = ' ');
std::string LeftChars(int count, const std::string& text);
std::string RightChars(int count, const std::string& text);
// Characters from position start (1-based), cut or filled on the right to width.
std::string MidChars(const std::string& text, int start, int width, char fill = ' ');
std::string IntText(long number);
// Optional sign and digits within -32768..32767, else 0 ("+5" is 5, " 5" and "5x" are 0).
int TextInt(const std::string& text);
// True when the text is empty or only the digits 0-9.
bool IsDigitsText(const std::string& text);
std::string UpperCase(const std::string& text);
// Bytes 0x00-0x1F and 0x7F become blanks: text from outside that must not carry control codes.
std::string BlankControlBytes(const std::string& text);
