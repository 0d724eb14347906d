#include "upcoming/event_cells.h"

#include "textui/dates.h"
#include "textui/text.h"

namespace {
constexpr const char* kTypeTexts[] = {"", "", "Holiday/Celebration", "[SelfDefined Event]"};
constexpr const char* kToday = "\xAF" "Today!" "\xAE";
}  // namespace

std::string DateCell(const EventTable& table, const UpcomingRow& row) {
  // The month comes from the month and day the walk matched to a real calendar
  // day, so it is always 1-12 (a date shorter than six characters included).
  const std::string monthDay = RightChars(4, table.Date[row.event]);
  const int month = TextInt(LeftChars(2, monthDay));
  return RightChars(2, monthDay) + "-" + MonthAbbrev[month >= 1 && month <= 12 ? month : 0];
}

std::string TypeText(const EventTable& table, const UpcomingRow& row) {
  const EventType type = table.Type[row.event];
  if (type == BirthdayEvent) {
    return (row.age < 10 ? "Birthday [ " : "Birthday [") + IntText(row.age) + " Years]";
  }
  if (type == HolidayEvent || type == SelfDefinedEvent) return kTypeTexts[type];
  return "";
}

std::string DaysCell(const UpcomingRow& row) {
  if (row.days == 0) return kToday;
  return PadLeft(IntText(row.days) + " Days", 8);
}
