// Calendar arithmetic on Julian Day Numbers of the Gregorian calendar, with the
// integer formulas of Fliegel and Van Flandern (every division truncates).
#pragma once
#include <cstdint>
#include <string>

struct CalendarDate {
  std::int32_t month, day, year;
};

enum class DateFormat { YYMMDD_Slashed, DDMMYY_Slashed };  // "YY/MM/DD", "DD/MM/YY"

std::int32_t DayNumber(std::int32_t month, std::int32_t day, std::int32_t year);
CalendarDate DateOfDayNumber(std::int32_t dayNumber);
// Days of a month (1-12) in a Gregorian year, 29 for February of a leap year.
std::int32_t DaysInMonth(std::int32_t month, std::int32_t year);
// Whether the calendar has this day (month 1-12, day 1 to the month's length).
bool DateExists(std::int32_t month, std::int32_t day, std::int32_t year);
std::int32_t TodayDayNumber();
std::int32_t YearEndDayNumber(std::int32_t dayNumber);
std::string DateText(std::int32_t dayNumber, DateFormat format);
// Deletes the third and sixth characters ("93/02/14" gives "930214").
std::string StripDateSeparators(const std::string& dateText);

// Three-letter names: index 0-6 with 0 = Sunday; index 1-12.
extern const char* const WeekdayAbbrev[7];
extern const char* const WeekdayName[7];  // "Sunday" .. "Saturday"
extern const char* const MonthAbbrev[13];
