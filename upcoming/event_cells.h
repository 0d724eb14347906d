// The texts of one upcoming event as both the bulletins and the local reminder
// show them: its day and month, its kind (with a birthday's age) and its days.
#pragma once
#include <string>

#include "upcoming/select_upcoming.h"

// Day, "-" and the month's three letters: "14-Feb" (6 characters).
std::string DateCell(const EventTable& table, const UpcomingRow& row);
// "Birthday [33 Years]", "Birthday [ 9 Years]", "Holiday/Celebration",
// "[SelfDefined Event]"; empty for any other type. At most 20 characters.
std::string TypeText(const EventTable& table, const UpcomingRow& row);
// The days right-aligned in 8 characters ("  1 Days", "1095 Day"), or the
// marked "Today!" when the occurrence is today.
std::string DaysCell(const UpcomingRow& row);
