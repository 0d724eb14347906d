// The next events: a day-by-day walk of the calendar from today, each day's
// month and day compared with every record of the event table, in table order.
#pragma once
#include <cstdint>

#include "events/event_table.h"

// Longest wait between two occurrences of any month and day: 29 February across
// a century year that is no leap year (29 February 2096 to 29 February 2104).
inline constexpr int MaxWaitDays = 2921;
// ReminderDays is 3..10, so no list is longer than ten rows.
inline constexpr int MaxUpcomingRows = 10;

struct UpcomingRow {
  std::uint16_t event;  // record number in the table, 1..Count
  std::uint16_t days;   // days from today; 0 is today
  bool nextYear;        // the occurrence lies after 31 December of this year
  std::uint8_t age;     // birthdays only: the age reached at this occurrence
};

struct UpcomingList {
  UpcomingRow rows[MaxUpcomingRows];
  int count;
};

// The next min(reminderDays, Count) occurrences, in order of days and, on one
// day, in table order. todayYear is the year in full (for ages). The walk gives
// up once MaxWaitDays days have passed since the last row found (or since
// today) without a match: by then no record can match any day, and the rows
// found so far are the list.
UpcomingList SelectUpcoming(const EventTable& table, int reminderDays, int todayYear);

// The age a birthday of the given date (YYMMDD) reaches in todayYear, or in the
// year after when nextYear is set. Two-digit years only: a birth year above the
// current two-digit year lies in the previous century (100 is added).
std::uint8_t BirthdayAge(const std::string& date, int todayYear, bool nextYear);
