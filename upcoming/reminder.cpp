#include "upcoming/reminder.h"

#include "config/config.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "textui/files.h"
#include "textui/screen.h"
#include "textui/text.h"
#include "upcoming/event_cells.h"
#include "upcoming/select_upcoming.h"

namespace {

// The box's top line carries the column captions between tees; "~" switches
// between the box's colours and the caption colours and takes no cell.
constexpr const char* kHeadLeft = "\xB4~ Date ~\xC3\xC4\xC4\xC4\xB4~ Name of Birthday/Holiday ~\xC3\xC4\xC4\xC4\xC4\xC4";
constexpr const char* kHeadRight = "\xC4\xC4\xC4\xC4\xB4~ Types ~\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4~ Days ~\xC3";
constexpr int kDividers[] = {11, 44, 66};

}  // namespace

void ShowReminder() {
  TextReader database = TextReader::Open(EventFileName);
  LoadEvents(database);
  MoveCursor(1, StartRow);
  PutScrolledLine(SquareLine(" Local Holidays/BirthDays Reminder [Next " + TheConfig.ReminderDays + " Events] :"));
  PutScrolledLine("");
  const UpcomingList list = SelectUpcoming(Events, TextInt(TheConfig.ReminderDays), TodayYear);
  const int n = list.count;

  // The box stands right below the heading (rows 7 to n + 8 after the usual
  // four-line banner from the top of the screen), and the console goes on two
  // rows below it. When that would pass row 25 the screen scrolls up first, so
  // the box never covers the heading and its rows stay whole.
  int top = CursorRow();
  const int overflow = top + n + 3 - ScreenRows;
  if (overflow > 0) {
    MoveCursor(1, ScreenRows);
    for (int i = 0; i < overflow; ++i) ConsoleLineEnd();
    top -= overflow;
  }
  const int bottom = top + n + 1;

  const std::uint8_t boxAttr = Config::ReminderBoxAttr;
  const FrameStyle style = Config::ReminderFrameStyle;
  DrawPlainBox(2, top, 77, bottom, boxAttr, style);
  PutHighlighted(3, top, Config::ReminderHeadAttr, boxAttr, kHeadLeft);
  PutHighlighted(47, top, Config::ReminderHeadAttr, boxAttr, kHeadRight);
  for (int column : kDividers) DrawVerticalLine(column, top, bottom, boxAttr, style);

  for (int r = 1; r <= n; ++r) {
    const UpcomingRow& row = list.rows[r - 1];
    // Today's rows blink.
    const std::uint8_t attr = Config::ReminderTextAttr | (row.days == 0 ? 0x80 : 0x00);
    PutText(4, top + r, attr, DateCell(Events, row));
    PutText(13, top + r, attr, PadRight(Events.Name[row.event], NameWidth));
    const std::string type = TypeText(Events, row);
    if (!type.empty()) PutText(46, top + r, attr, type);
    PutText(68, top + r, attr, DaysCell(row));
  }
  MoveCursor(1, bottom + 2);
}
