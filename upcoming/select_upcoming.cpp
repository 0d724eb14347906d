#include "upcoming/select_upcoming.h"

#include <algorithm>
#include <cstring>

#include "textui/dates.h"
#include "textui/text.h"

namespace {

// A month-and-day text (four characters) packed into one number, so each day
// costs one integer comparison per record. Zero stands for a date shorter than
// four characters, which no calendar day matches.
std::uint32_t MonthDayKey(const std::string& date) {
  if (date.size() < 4) return 0;
  std::uint32_t key;
  std::memcpy(&key, date.data() + date.size() - 4, 4);
  return key;
}

// The MMDD of a calendar day, from its YYMMDD text.
std::uint32_t DayKey(std::int32_t dayNumber) {
  return MonthDayKey(StripDateSeparators(DateText(dayNumber, DateFormat::YYMMDD_Slashed), DateFormat::YYMMDD_Slashed));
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

  std::uint32_t keys[MaxEvents + 1];
  for (int i = 1; i <= count; ++i) keys[i] = MonthDayKey(table.Date[i]);

  std::int32_t day = TodayDayNumber();
  const std::int32_t yearEnd = YearEndDayNumber(day);
  std::uint32_t dayKey = DayKey(day);
  int days = 0;
  int lastRowDays = 0;
  int position = 0;
  while (list.count < wanted) {
    ++position;
    if (position > count) {
      position = 1;
      ++day;
      ++days;
      if (days - lastRowDays > MaxWaitDays) break;
      dayKey = DayKey(day);
    }
    if (keys[position] != dayKey) continue;
    UpcomingRow& row = list.rows[list.count++];
    row.event = static_cast<std::uint16_t>(position);
    row.days = static_cast<std::uint16_t>(days);
    row.nextYear = day > yearEnd;
    row.age = table.Type[position] == BirthdayEvent ? BirthdayAge(table.Date[position], todayYear, row.nextYear) : 0;
    lastRowDays = days;
  }
  return list;
}
