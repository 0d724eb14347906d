// The editor's page view of the event table: a blue box of eleven record rows
// (screen rows 8-18) with a highlighted cursor row, and the page state that says
// which record stands on the first row and which row carries the cursor.
#pragma once
#include <cstdint>

// Number of the record on the first row of the page.
extern std::uint16_t TopRecord;
// Row of the highlighted record on the page, 1..11; 0 until the editor sets it.
extern std::uint16_t PageRow;

inline constexpr int PageRows = 11;
// PgUp and PgDn move the page by this, keeping one row in view; the last
// record's page starts this many records before it.
inline constexpr int PageStep = PageRows - 1;
inline constexpr int FirstPageScreenRow = 8;  // page row r is screen row r + 7

inline constexpr std::uint8_t PageTextAttr = 0x1F;    // white on blue
inline constexpr std::uint8_t PageCursorAttr = 0x4E;  // yellow on red
inline constexpr std::uint8_t PageHiddenAttr = 0x11;  // blue on blue

// Page state as at program start (both 0).
void ResetEventsPage();
// The empty box with its title and column header.
void DrawEventsBox();
// The page from TopRecord, with the highlight on PageRow.
void DrawEventsPage();
// Paints columns 7-73 of the cursor row (PageRow + 7) with attr; nothing while
// no row is highlighted yet (PageRow 0).
void PaintPageRow(std::uint8_t attr);
// One record in the row layout of the page: date as YY/MM/DD at column 8, name
// at 20, type at 56, screen name at 65.
void PutEventRow(int record, int screenRow);
