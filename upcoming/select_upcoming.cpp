#include "upcoming/select_upcoming.h"

#include <algorithm>
#include <cstdint>

#include "textui/dates.h"
#include "textui/text.h"

namespace {

// Month and day as one small number: 32 * month + day, 33..415 for calendar days.
constexpr int kKeyCount = 32 * 13;
constexpr int kNever = -1;

int KeyOf(int month, int day) { return 32 * month + day; }

constexpr int kALeapYear = 2000;

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The last four characters of a record's date as a month-day key. A record matches a
// calendar day when those characters are the day's MMDD, so anything that is not two
// digits of a month 01..12 and two of a day that month can have (29 February
// included), or a date shorter than four characters, matches no day at all.
int RecordKey(const std::string& date) {
  if (date.size() < 4) return kNever;
  const char* md = date.data() + date.size() - 4;
  const int m1 = Digit(md[0]), m2 = Digit(md[1]), d1 = Digit(md[2]), d2 = Digit(md[3]);
  if (m1 < 0 || m2 < 0 || d1 < 0 || d2 < 0) return kNever;
  const int month = m1 * 10 + m2, day = d1 * 10 + d2;
  if (!DateExists(month, day, kALeapYear)) return kNever;
  return KeyOf(month, day);
}

}  // namespace

std::uint8_t BirthdayAge(const std::string& date, int todayYear, bool nextYear) {
  int born = TextInt(LeftChars(2, date));
  int current = TextInt(RightChars(2, IntText(todayYear)));
  int age = current + (nextYear ? 1 : 0) - born;
  if (age < 0) age += 100;
  return static_cast<std::uint8_t>(age);
}

UpcomingList SelectUpcoming(const EventTable& table, int reminderDays, int todayYear) {
  UpcomingList list{};
  const int count = table.Count;
  const int wanted = std::min({reminderDays, count, MaxUpcomingRows});
  if (wanted <= 0) return list;

  // The records of each month and day, chained in table order: first[key] is the
  // lowest record number with that key, next[i] the following one (0 ends a chain).
  std::uint16_t first[kKeyCount] = {};
  std::uint16_t next[MaxEvents + 1];
  std::uint16_t last[kKeyCount] = {};
  bool anyDay = false;
  for (int i = 1; i <= count; ++i) {
    next[i] = 0;
    const int key = RecordKey(table.Date[i]);
    if (key == kNever) continue;
    anyDay = true;
    if (first[key] == 0)
      first[key] = static_cast<std::uint16_t>(i);
    else
      next[last[key]] = static_cast<std::uint16_t>(i);
    last[key] = static_cast<std::uint16_t>(i);
  }
  // A table of dates no calendar day has (30 February, month 13) lists nothing;
  // the walk would end empty after its bound.
  if (!anyDay) return list;

  std::int32_t day = TodayDayNumber();
  const std::int32_t yearEnd = YearEndDayNumber(day);
  const CalendarDate today = DateOfDayNumber(day);
  int month = today.month, dayOfMonth = today.day, year = today.year;
  int days = 0;
  int lastRowDays = 0;
  for (;;) {
    for (int i = first[KeyOf(month, dayOfMonth)]; i != 0; i = next[i]) {
      UpcomingRow& row = list.rows[list.count++];
      row.event = static_cast<std::uint16_t>(i);
      row.days = static_cast<std::uint16_t>(days);
      row.nextYear = day > yearEnd;
      row.age = table.Type[i] == BirthdayEvent ? BirthdayAge(table.Date[i], todayYear, row.nextYear) : 0;
      lastRowDays = days;
      if (list.count == wanted) return list;
    }
    ++day;
    ++days;
    if (days - lastRowDays > MaxWaitDays) break;
    if (++dayOfMonth > DaysInMonth(month, year)) {
      dayOfMonth = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  return list;
}
