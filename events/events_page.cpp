/*
 * Draws the editor's page of event records inside a fixed box, and keeps the page state (TopRecord
 * and PageRow) that the page drawing reads. DrawEventsBox paints the frame and column header.
 * DrawEventsPage then fills the rows from TopRecord through PutEventRow and highlights PageRow
 * through PaintPageRow.
 */
#include "events/events_page.h"

#include "events/event_table.h"
#include "textui/screen.h"
#include "textui/text.h"

std::uint16_t TopRecord = 0;
std::uint16_t PageRow = 0;

namespace {

constexpr int kBoxLeft = 5, kBoxTop = 5, kBoxRight = 75, kBoxBottom = 19;
constexpr std::uint8_t kFrameAttr = 0x19, kTitleAttr = 0x1E, kCaptionAttr = 0x1A;
constexpr int kRowLeft = 7, kRowRight = 73;
constexpr int kDateColumn = 8, kNameColumn = 20, kTypeColumn = 56, kScreenNameColumn = 65;

// The captions between single-line box pieces; "~" switches to the caption colour.
constexpr const char kColumnHeader[] =
    "\xB4 ~Date~ \xC3\xC4\xC4\xC4\xC4\xB4   ~Holiday/Birthday Names~   \xC3"
    "\xC4\xC4\xB4 ~Type~ \xC3\xC4\xC4\xB4 ~ANSI File~ \xC3";

}  // namespace

void ResetEventsPage() {
  TopRecord = 0;
  PageRow = 0;
}

void DrawEventsBox() {
  DrawBox(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, kFrameAttr, kTitleAttr, PageTextAttr, FrameStyle::Single,
          TitlePlace::Heading, "SPECIAL EVENTS DATABASE");
  PutHighlighted(kDateColumn, 7, kCaptionAttr, kFrameAttr, kColumnHeader);
}

void PutEventRow(int record, int screenRow) {
  const std::string& date = Events.Date[record];
  // Short fields are filled with blanks so that nothing of an earlier page stays
  // beside them (a hand-edited date or a type of three digits).
  const std::string dateText = LeftChars(2, date) + "/" + MidChars(date, 3, 2) + "/" + RightChars(2, date);
  PutText(kDateColumn, screenRow, PageTextAttr, PadRight(dateText, 8));
  PutText(kNameColumn, screenRow, PageTextAttr, Events.Name[record]);
  PutText(kTypeColumn, screenRow, PageTextAttr, PadRight(IntText(Events.Type[record]), 3));
  PutText(kScreenNameColumn, screenRow, PageTextAttr, Events.ScreenName[record]);
}

void DrawEventsPage() {
  int last;
  // With fewer records than rows, the whole row area is first blanked blue on blue so rows of a
  // longer earlier page vanish, and the page ends at the last record; otherwise it shows PageStep
  // + 1 records, e.g. TopRecord 5 gives records 5 to 15.
  if (Events.Count < PageRows) {
    FillArea(kRowLeft, FirstPageScreenRow, kRowRight, FirstPageScreenRow + PageRows - 1, PageHiddenAttr, ' ');
    last = Events.Count;
  } else {
    last = TopRecord + PageStep;
  }
  int screenRow = FirstPageScreenRow;
  // Records count from 1: numbers below 1 or above MaxEvents are skipped and take no screen row.
  for (int i = TopRecord; i <= last && i >= 1 && i <= MaxEvents; ++i) PutEventRow(i, screenRow++);
  PaintPageRow(PageCursorAttr);
}

void PaintPageRow(std::uint8_t attr) {
  if (PageRow < 1 || PageRow > PageRows) return;
  // Page row 1 lands on screen row 8, row 11 on screen row 18.
  const int row = PageRow + FirstPageScreenRow - 1;
  PaintAttr(kRowLeft, row, kRowRight, row, attr);
}
