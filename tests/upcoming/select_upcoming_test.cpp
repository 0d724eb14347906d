/*
 * Checks SelectUpcoming, which turns the event table and today's date into an ordered list of
 * upcoming rows. Each row names its record, the days until it, whether it falls in the next year
 * and, for birthdays, the age reached. The fixture's Select fills the global Events table from
 * (date, type) pairs with blank names and screen names. It then moves the scripted clock to the
 * given day and passes the reminder count and the year. ExpectRows compares every field of each
 * row against the expected Row list.
 */
#include "upcoming/select_upcoming.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_host.h"
#include "textui/dates.h"

namespace {

class SelectUpcomingTest : public ScriptedTest, public ::testing::Test {
 protected:
  // The table from (date, type) pairs; today and the year as the clock says.
  UpcomingList Select(const std::vector<std::pair<std::string, int>>& records, int r, int year, int month, int day) {
    // Each call starts from an empty table; records go in from index 1, the first slot the table
    // uses.
    ResetEvents();
    for (const auto& [date, type] : records) {
      ++Events.Count;
      Events.Date[Events.Count] = date;
      Events.Name[Events.Count] = std::string(30, ' ');
      Events.ScreenName[Events.Count] = std::string(8, ' ');
      Events.Type[Events.Count] = static_cast<EventType>(type);
    }
    // Month and day reach SelectUpcoming only through the clock; the year also arrives as the
    // third argument.
    host.now = {year, month, day, 0, 12, 0, 0};
    return SelectUpcoming(Events, r, year);
  }
};

// The record index from 1, the days from today, the next-year flag, and the age, which is 0 for
// other types.
struct Row {
  int event, days;
  bool nextYear;
  int age;
};

void ExpectRows(const UpcomingList& list, const std::vector<Row>& rows, const char* what) {
  // Asserting the count first stops the loop before it reads rows past the list's end.
  ASSERT_EQ(list.count, static_cast<int>(rows.size())) << what;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const UpcomingRow& got = list.rows[i];
    EXPECT_EQ(got.event, rows[i].event) << what << ", row " << i + 1;
    EXPECT_EQ(got.days, rows[i].days) << what << ", row " << i + 1;
    EXPECT_EQ(got.nextYear, rows[i].nextYear) << what << ", row " << i + 1;
    EXPECT_EQ(got.age, rows[i].age) << what << ", row " << i + 1;
  }
}

TEST_F(SelectUpcomingTest, RowsComeInOrderOfDaysAndOnOneDayInTableOrder) {
  // 26 February 1993: record 4 is today, records 1 and 3 share 1 March.
  UpcomingList list = Select({{"000301", 2}, {"001225", 2}, {"000301", 3}, {"000226", 2}, {"000101", 2}}, 10, 1993,
                             2, 26);
  // 25 December is 302 days on; 1 January falls in 1994, 309 days on, with the flag set.
  ExpectRows(list, {{4, 0, false, 0}, {1, 3, false, 0}, {3, 3, false, 0}, {2, 302, false, 0}, {5, 309, true, 0}},
             "five events");
  list = Select({{"000226", 2}, {"000227", 2}, {"000228", 2}}, 3, 1993, 2, 26);
  ExpectRows(list, {{1, 0, false, 0}, {2, 1, false, 0}, {3, 2, false, 0}}, "record 1 today");
}

TEST_F(SelectUpcomingTest, TheYearEndSetsTheNextYearFlag) {
  UpcomingList list = Select({{"000101", 2}, {"001231", 2}}, 3, 1993, 12, 31);
  // From 31 December, 1 January is one day ahead and flagged; from 1 January 1994, 31 December is
  // 364 days ahead in the same year.
  ExpectRows(list, {{2, 0, false, 0}, {1, 1, true, 0}}, "31 December");
  list = Select({{"001231", 2}, {"000101", 2}}, 3, 1994, 1, 1);
  ExpectRows(list, {{2, 0, false, 0}, {1, 364, false, 0}}, "1 January");
}

TEST_F(SelectUpcomingTest, FewerEventsThanTheReminderDaysAreEachListedOnce) {
  // With r above the record count, the list stops at the count: 1 May is 64 days away and 1 April
  // is 34.
  ExpectRows(Select({{"000501", 2}}, 3, 1993, 2, 26), {{1, 64, false, 0}}, "one event");
  ExpectRows(Select({{"000501", 2}, {"000401", 2}}, 10, 1993, 2, 26), {{2, 34, false, 0}, {1, 64, false, 0}},
             "two events");
}

TEST_F(SelectUpcomingTest, BirthdayAges) {
  struct Case {
    const char* what;
    const char* date;
    int year, month, day;
    Row row;
  };
  // Born 65, the birthday on 1 January 1994 gives 29. In 2026, 75 counts as 1975 (51) and 10 as
  // 2010 (16). In 1993, 00 gives 93, and X5 gives 26.
  const Case cases[] = {
      {"passed this year, counted into the next", "650101", 1993, 2, 26, {1, 309, true, 29}},
      {"later this year", "600301", 1993, 2, 26, {1, 3, false, 33}},
      {"year digits 00", "000301", 1993, 2, 26, {1, 3, false, 93}},
      {"today", "840226", 1993, 2, 26, {1, 0, false, 9}},
      {"ten", "830226", 1993, 2, 26, {1, 0, false, 10}},
      {"born in the previous century, before the birthday", "750601", 2026, 2, 26, {1, 95, false, 51}},
      {"born in the previous century, next year", "750101", 2026, 12, 31, {1, 1, true, 52}},
      {"born this century", "100601", 2026, 2, 26, {1, 95, false, 16}},
      {"year digits that are no number", "X50601", 2026, 2, 26, {1, 95, false, 26}},
  };
  for (const Case& c : cases) ExpectRows(Select({{c.date, 1}}, 3, c.year, c.month, c.day), {c.row}, c.what);
}

TEST_F(SelectUpcomingTest, The29thOfFebruaryWaitsForTheNextLeapYear) {
  // The next 29 February after 1 March 1993 is in 1996, 3 × 365 = 1095 days on.
  ExpectRows(Select({{"600229", 1}}, 3, 1993, 3, 1), {{1, 1095, true, 34}}, "from 1 March 1993");
  // Across 2100, which has no 29 February: the longest wait there is.
  ExpectRows(Select({{"000229", 2}}, 3, 2096, 3, 1), {{1, 2920, true, 0}}, "from 1 March 2096");
  // From one 29 February to the next across 2100 is 2921 days: the walk goes on
  // past them whether it starts before, on or after 29 February 2096.
  for (int day : {28, 29, 1}) {
    const int month = day == 1 ? 3 : 2;
    // Month 13 and the empty record never match, so each row is the 29 February birthday, in leap
    // years that skip 2100.
    UpcomingList list = Select({{"001301", 2}, {"800229", 1}, {"", 0}}, 3, 2096, month, day);
    const std::int32_t today = DayNumber(month, day, 2096);
    std::vector<int> expected;
    // Leap days on or after today among 2096, 2104 and 2108; from 1 March 2096 only two remain, so
    // 2112 gives the third.
    for (int year : {2096, 2104, 2108})
      if (DayNumber(2, 29, year) >= today) expected.push_back(DayNumber(2, 29, year) - today);
    if (expected.size() < 3) expected.push_back(DayNumber(2, 29, 2112) - today);
    ASSERT_EQ(list.count, 3) << "from " << day << "/" << month << "/2096";
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(list.rows[i].event, 2);
      EXPECT_EQ(list.rows[i].days, expected[i]) << "from " << day << "/" << month << "/2096, row " << i + 1;
    }
  }
}

TEST_F(SelectUpcomingTest, TheWalkEndsWhenNoRecordCanEverMatch) {
  ExpectRows(Select({{"", 0}}, 3, 1993, 2, 26), {}, "one empty record");
  // Month 13, 30 February, a four-byte date and non-digits give no rows.
  ExpectRows(Select({{"001301", 2}, {"000230", 2}, {"0012", 2}, {"00--.-", 2}}, 10, 1993, 2, 26), {},
             "impossible dates");
  // One real event among records that never match is listed once a year, far
  // beyond 2921 days in all: the bound counts from the last row found.
  std::vector<std::pair<std::string, int>> records(10, {"001301", 2});
  records[5] = {"000227", 2};
  UpcomingList list = Select(records, 10, 1993, 2, 26);
  ASSERT_EQ(list.count, 10);
  EXPECT_EQ(list.rows[0].days, 1);
  // 27 February 1993 to 27 February 2002 spans nine yearly steps, far beyond 2921 days.
  EXPECT_EQ(list.rows[9].days, DayNumber(2, 27, 2002) - DayNumber(2, 26, 1993));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list.rows[i].event, 6);
}

TEST_F(SelectUpcomingTest, TheTableIsNotChanged) {
  Select({{"000301", 2}, {"", 0}}, 3, 1993, 2, 26);
  EXPECT_EQ(Events.Count, 2);
  EXPECT_EQ(Events.Date[1], "000301");
  EXPECT_EQ(Events.Date[2], "");
}

}  // namespace
