/*
 * Checks the day-number arithmetic: DayNumber turns a month, day and year into a running day
 * count, and DateOfDayNumber turns it back. YearEndDayNumber, DateText and TodayDayNumber build on
 * those counts. The test's own IsLeap and DaysInMonth give the calendar the sweep is checked
 * against, and the scripted host supplies the clock.
 */
#include "textui/dates.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace {

class DatesTest : public ScriptedTest, public ::testing::Test {};

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  constexpr int days[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Index 0 is unused so months 1 to 12 index directly; February has 29 days in 2000 (divisible by
  // 400) but not in 1900 or 2100.
  return month == 2 && IsLeap(year) ? 29 : days[month];
}

TEST_F(DatesTest, DayNumbersOfKnownDates) {
  // Arguments run month, day, year; 31 December 1999 is exactly one below 1 January 2000.
  EXPECT_EQ(DayNumber(1, 1, 2000), 2451545);
  EXPECT_EQ(DayNumber(12, 31, 1999), 2451544);
  EXPECT_EQ(DayNumber(12, 31, 1993), 2449353);
}

// Every date from 1900 to 2199 has the day number one above the date before it,
// and converts back to itself: month ends, year ends and every leap rule included.
TEST_F(DatesTest, EveryDateFrom1900To2199IsTheDayAfterThePreviousOneAndConvertsBack) {
  // The sweep starts from the library's own count for 1 January 1900, so it checks that days are
  // consecutive and round-trip, not the absolute value.
  std::int32_t expected = DayNumber(1, 1, 1900);
  for (int year = 1900; year <= 2199; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= DaysInMonth(month, year); ++day) {
        std::int32_t n = DayNumber(month, day, year);
        ASSERT_EQ(n, expected) << day << "." << month << "." << year;
        CalendarDate back = DateOfDayNumber(n);
        ASSERT_EQ(back.month, month);
        ASSERT_EQ(back.day, day);
        ASSERT_EQ(back.year, year);
        ++expected;
      }
}

TEST_F(DatesTest, TheDayAfterTheEndOfFebruary) {
  struct Case {
    int year, month, day;
  };
  // 1996 and 2000 are leap years; 1900 and 2100 are centuries that are not, so like 1993 they go
  // straight to 1 March.
  const Case cases[] = {{1996, 2, 29}, {2000, 2, 29}, {1900, 3, 1}, {1993, 3, 1}, {2100, 3, 1}};
  for (const Case& c : cases) {
    CalendarDate next = DateOfDayNumber(DayNumber(2, 28, c.year) + 1);
    EXPECT_EQ(next.month, c.month) << c.year;
    EXPECT_EQ(next.day, c.day) << c.year;
  }
  CalendarDate newYear = DateOfDayNumber(DayNumber(12, 31, 1993) + 1);
  EXPECT_EQ(newYear.day, 1);
  EXPECT_EQ(newYear.month, 1);
  EXPECT_EQ(newYear.year, 1994);
}

TEST_F(DatesTest, YearEndOfEveryDayOfTheYear) {
  // Every day of 1993 must map to 2449353, the count checked above for 31 December 1993.
  for (std::int32_t n = DayNumber(1, 1, 1993); n <= DayNumber(12, 31, 1993); ++n) ASSERT_EQ(YearEndDayNumber(n), 2449353);
  EXPECT_EQ(YearEndDayNumber(DayNumber(1, 1, 1994)), DayNumber(12, 31, 1994));
}

TEST_F(DatesTest, DateTextsAndTheirSeparatorsStripped) {
  struct Case {
    int month, day, year;
    DateFormat format;
    const char* text;
    const char* stripped;
  };
  // Years print as two digits, so 2000 shows as 00; stripping removes only the slashes.
  const Case cases[] = {
      {2, 14, 1993, DateFormat::YYMMDD_Slashed, "93/02/14", "930214"},
      {2, 14, 1993, DateFormat::DDMMYY_Slashed, "14/02/93", "140293"},
      {1, 7, 1993, DateFormat::DDMMYY_Slashed, "07/01/93", "070193"},
      {1, 1, 2000, DateFormat::YYMMDD_Slashed, "00/01/01", "000101"},
      {2, 14, 2005, DateFormat::YYMMDD_Slashed, "05/02/14", "050214"},
      {12, 31, 2099, DateFormat::YYMMDD_Slashed, "99/12/31", "991231"},
  };
  for (const Case& c : cases) {
    std::string text = DateText(DayNumber(c.month, c.day, c.year), c.format);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(StripDateSeparators(text), c.stripped);
  }
}

TEST_F(DatesTest, TodayComesFromTheClock) {
  // The host clock is scripted directly, so TodayDayNumber must report this leap day.
  host.now = {1996, 2, 29, 4, 23, 59, 59};
  EXPECT_EQ(TodayDayNumber(), DayNumber(2, 29, 1996));
  host.now = {2000, 1, 1, 6, 0, 0, 0};
  EXPECT_EQ(TodayDayNumber(), 2451545);
}

}  // namespace
