// QRXINFO's fixed texts: the plain first page for displays without colour, the
// second page's typed lines and the table of distribution sites.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The first page as 23 console lines (the same characters InfoScreenImage draws
// on rows 1-23), in code page 437.
inline constexpr int PlainInfoLineCount = 23;
std::string PlainInfoLine(int line);  // 1..23

// Eight lines of exactly 69 characters, two sites each (one on the last): a board
// name in 18 characters, " - ", and its node address in 17 characters (first
// entry) or 10 (second).
extern const std::array<std::string_view, 8> DistributionSiteTable;

// A line of the second page, typed centred on its row in its colour.
struct TypedLine {
  int row;
  std::uint8_t colour;
  std::string_view text;
};
std::span<const TypedLine> SitesPageLines();
