// ansi_image TEXT OUTPUT SYMBOL HEADER
// Turns a readable ANSI picture into its bytes: a C++ source that defines
// SYMBOL, a std::string_view of the bytes, as HEADER declares it. The build
// runs it; the picture stays the file people edit.
//
// The text form: lines starting with '#' are comments and line ends are not
// part of the bytes (the picture is laid out one sequence a line). "\e" is
// ESC, "\r" and "\n" a carriage return and a line feed, "\xHH" any byte and
// "\\" a backslash; every other character is a code page 437 glyph in UTF-8.
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "textui/ansi/cp437_table.h"
#include "frame/crunch/image_tool.h"

namespace {

std::optional<unsigned char> Cp437Byte(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<unsigned char>(cp);
  for (int b = 0x80; b < 256; ++b)
    if (Cp437ToUnicode[static_cast<std::size_t>(b)] == cp) return static_cast<unsigned char>(b);
  return std::nullopt;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One line of the text form appended to bytes; false with error set on a fault.
bool AppendLine(const std::string& line, std::string& bytes, std::string& error) {
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\\') {
      const char what = i + 1 < line.size() ? line[i + 1] : '\0';
      if (what == 'e') bytes += '\x1B';
      else if (what == 'r') bytes += '\r';
      else if (what == 'n') bytes += '\n';
      else if (what == '\\') bytes += '\\';
      else if (what == 'x' && i + 3 < line.size() && HexDigit(line[i + 2]) >= 0 && HexDigit(line[i + 3]) >= 0) {
        bytes += static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
        i += 4;
        continue;
      } else {
        error = "an unknown escape after a backslash";
        return false;
      }
      i += 2;
      continue;
    }
    // A UTF-8 character: its length from the lead byte, then the code point.
    const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > line.size()) {
      error = "text that is not UTF-8";
      return false;
    }
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        error = "text that is not UTF-8";
        return false;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    const std::optional<unsigned char> b = Cp437Byte(cp);
    if (!b) {
      error = "a character that code page 437 does not have (write a control byte as \\xHH)";
      return false;
    }
    bytes += static_cast<char>(*b);
    i += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ImageToolJob job;
  if (int status = StartImageTool(argc, argv, "ansi_image TEXT OUTPUT SYMBOL HEADER", false, job)) return status;
  const std::string& textName = job.inputName;
  std::istringstream in(job.input);
  std::string bytes, line, error;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '#') continue;
    if (!AppendLine(line, bytes, error)) {
      std::cerr << textName << ":" << number << ": " << error << "\n";
      return 1;
    }
  }

  std::ostringstream code;
  code << "// Made at build time by ansi_image from " << textName << ".\n"
       << "// Edit the picture, not this file.\n"
       << "#include \"" << job.header << "\"\n\n"
       << "namespace {\nconstexpr char kBytes[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "'\\x%02X',", static_cast<unsigned char>(bytes[i]));
    code << (i % 12 == 0 ? "\n    " : " ") << hex;
  }
  if (bytes.empty()) code << "0";
  code << "\n};\n}  // namespace\n\nextern const std::string_view " << job.symbol << "(kBytes, " << bytes.size()
       << ");\n";

  return WriteGeneratedSource(job.outputName, code.str());
}
