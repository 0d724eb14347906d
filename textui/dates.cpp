/*
 * Turns Gregorian dates into day numbers and back, and formats them. DayNumber and DateOfDayNumber
 * are inverses; YearEndDayNumber, TodayDayNumber and DateText go through them, so every date here
 * passes through a day number.
 */
#include "textui/dates.h"

#include "textui/pause.h"
#include "textui/text.h"

const char* const WeekdayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const WeekdayName[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const MonthAbbrev[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::int32_t DayNumber(std::int32_t month, std::int32_t day, std::int32_t year) {
  // January and February count as months 11 and 12 of the year before, so February's leap day
  // falls at the end of the counted year. For 1 Jan 2000: 2483334 + 336 - 51 + 1 - 32075 gives
  // 2451545.
  std::int32_t t = (month == 1 || month == 2) ? -1 : 0;
  return 1461 * (year + 4800 + t) / 4 + 367 * (month - 2 - 12 * t) / 12 - 3 * ((year + 4900 + t) / 100) / 4 + day -
         32075;
}

CalendarDate DateOfDayNumber(std::int32_t dayNumber) {
  std::int32_t l = dayNumber + 68569;
  std::int32_t n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  std::int32_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  std::int32_t j = 80 * l / 2447;
  std::int32_t day = l - 2447 * j / 80;
  l = j / 11;
  std::int32_t month = j + 2 - 12 * l;
  std::int32_t year = 100 * (n - 49) + i + l;
  return {month, day, year};
}

std::int32_t TodayDayNumber() {
  DateTime now = Now();
  return DayNumber(now.month, now.day, now.year);
}

std::int32_t DaysInMonth(std::int32_t month, std::int32_t year) {
  // Indexed by month, so month must be 1-12.
  constexpr std::int32_t kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month];
}

bool DateExists(std::int32_t month, std::int32_t day, std::int32_t year) {
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(month, year);
}

// Goes through the calendar date only to learn the year, then counts 31 December of it.
std::int32_t YearEndDayNumber(std::int32_t dayNumber) { return DayNumber(12, 31, DateOfDayNumber(dayNumber).year); }

std::string DateText(std::int32_t dayNumber, DateFormat format) {
  CalendarDate d = DateOfDayNumber(dayNumber);
  auto two = [](std::int32_t v) { return PadLeft(IntText(v), 2, '0'); };
  // Adding 100 keeps the two digits non-negative for years below 0: year -5 gives -5 % 100 = -5,
  // then 95.
  std::string yy = two(((d.year % 100) + 100) % 100);
  if (format == DateFormat::YYMMDD_Slashed) return yy + "/" + two(d.month) + "/" + two(d.day);
  return two(d.day) + "/" + two(d.month) + "/" + yy;
}

std::string StripDateSeparators(const std::string& dateText) {
  std::string out;
  for (std::size_t i = 0; i < dateText.size(); ++i)
    if (i != 2 && i != 5) out += dateText[i];
  return out;
}
