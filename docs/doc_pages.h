// The seven pages of KALOR's built-in documentation (/H): each line with the
// screen row it stands on. Pages begin on row 5, end by row 21 and no line is
// longer than 76 characters, so every page stays inside the fade area.
#pragma once
#include <span>
#include <string_view>

struct DocLine {
  int row;
  std::string_view text;  // CP437 bytes
};

inline constexpr int DocPageCount = 7;

// Page 1..7, in the order they are shown.
std::span<const DocLine> DocPage(int page);
