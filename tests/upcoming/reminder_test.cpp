/*
 * Runs the whole program with the /L switch against a temporary folder, then checks the text
 * screen cell by cell and attribute by attribute. Each test writes KALOR.CFG through Config and
 * KALOR.DAT before RunKalor. A second run in the same test follows ResetKalorState and SetHost.
 * Line builds one database record, while Padded, EventRow and the two frame constants build the
 * expected 80-byte screen rows. The expected rows show the scripted clock standing at 26 February
 * 1993.
 */
#include "upcoming/reminder.h"

#include <gtest/gtest.h>

#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/screen.h"

namespace {

// Six date digits (two for the year, then month and day), the name padded to 30, eight blanks, the
// type number and CR LF; names must be at most 30 characters.
std::string Line(const std::string& date, const std::string& name, int type) {
  return date + name + std::string(30 - name.size(), ' ') + std::string(8, ' ') + std::to_string(type) + "\r\n";
}
// Text must be at most 80 bytes, the width RowBytes gives for a whole row.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The box's top row with its captions, its bottom row, and one event row.
const std::string kTopRow = Padded(
    " \xDA\xB4 Date \xC3\xC2\xC4\xC4\xB4 Name of Birthday/Holiday \xC3\xC4\xC4\xC2\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xB4 Types \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xB4 Days \xC3\xC4\xBF");
// Runs of 8, 32, 21 and 10 match the widths EventRow gives the date, name, type and days fields
// between their bars, 77 columns in all.
const std::string kBottomRow = Padded(" \xC0" + std::string(8, '\xC4') + "\xC1" + std::string(32, '\xC4') + "\xC1" +
                                      std::string(21, '\xC4') + "\xC1" + std::string(10, '\xC4') + "\xD9");
std::string EventRow(const std::string& date, const std::string& name, const std::string& type,
                     const std::string& days) {
  // The date takes 6 bytes, the name 30, the type 20 and the days 8; the type field has no blank
  // before its closing bar.
  return Padded(" \xB3 " + date + " \xB3 " + name + std::string(30 - name.size(), ' ') + " \xB3 " + type +
                std::string(20 - type.size(), ' ') + "\xB3 " + days + " \xB3");
}
// Eight bytes, the same width as a days value such as "  1 Days".
const std::string kToday = "\xAF" "Today!" "\xAE";

// The same attribute count times, as RowAttrs shows it.
std::string Attrs(const char* attr, int count) {
  // Joins count copies with single spaces: Attrs("19", 3) is "19 19 19", and a count of 1 or less
  // gives a single copy.
  std::string out = attr;
  for (int i = 1; i < count; ++i) out += std::string(" ") + attr;
  return out;
}

class ReminderTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder folder;
  void Config(const std::string& days) {
    // The fifth line is the number of reminder events, shown in the heading as written: "05" reads
    // [Next 05 Events] and "3" reads [Next 3 Events].
    folder.Write("KALOR.CFG", "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n" + days + "\r\nRA\r\n");
  }
};

TEST_F(ReminderTest, TheBoxStandsBelowTheHeadingAndTheShutDownLinesBelowTheBox) {
  Config("05");
  // On 26 February 1993 the 00-year record is today, the 1984 birthday turns 9 and the 1983 one
  // turns 10; 12 April is 2 + 31 + 12 = 45 days away. Five rows keep the first five events by
  // days, so Not Reached is cut: it ties with Pizza Night at 364 days but comes later in the
  // table.
  folder.Write("KALOR.DAT", Line("000226", "Founding of the Board", 2) + Line("840227", "Young Caller", 1) +
                                Line("830301", "Ten Year Old", 1) + Line("000412", "Odd Type", 9) +
                                Line("000225", "Pizza Night", 3) + Line("000225", "Not Reached", 2));
  ASSERT_EQ(RunKalor({"/L"}), 0);
  EXPECT_EQ(RowBytes(5), Padded("\xFE Local Holidays/BirthDays Reminder [Next 05 Events] :"));
  EXPECT_EQ(RowBytes(6), Padded(""));
  EXPECT_EQ(RowBytes(7), kTopRow) << ScreenDump();
  EXPECT_EQ(RowBytes(8), EventRow("26-Feb", "Founding of the Board", "Holiday/Celebration", kToday));
  EXPECT_EQ(RowBytes(9), EventRow("27-Feb", "Young Caller", "Birthday [ 9 Years]", "  1 Days"));
  EXPECT_EQ(RowBytes(10), EventRow("01-Mar", "Ten Year Old", "Birthday [10 Years]", "  3 Days"));
  // Type 9 is not a known type, so its type field stays blank.
  EXPECT_EQ(RowBytes(11), EventRow("12-Apr", "Odd Type", "", " 45 Days"));
  EXPECT_EQ(RowBytes(12), EventRow("25-Feb", "Pizza Night", "[SelfDefined Event]", "364 Days"));
  EXPECT_EQ(RowBytes(13), kBottomRow);
  EXPECT_EQ(RowBytes(14), Padded(""));
  EXPECT_EQ(RowBytes(15, 1, 9), "\xFE Down at");
  EXPECT_EQ(RowBytes(16), Padded("\xFE Thanks for Using KALOR!"));

  // Colours: the captions in yellow on red, the frame light blue on blue, today's row blinking.
  EXPECT_EQ(RowAttrs(7, 1, 16), "07 19 19 4E 4E 4E 4E 4E 4E 19 19 19 19 19 4E 4E");
  EXPECT_EQ(RowAttrs(7, 50, 80),
            "19 19 4E 4E 4E 4E 4E 4E 4E 19 19 19 19 19 19 19 19 19 19 4E 4E 4E 4E 4E 4E 19 19 19 07 07 07");
  EXPECT_EQ(RowAttrs(8, 2, 14), "19 19 9F 9F 9F 9F 9F 9F 19 19 19 9F 9F");
  EXPECT_EQ(RowAttrs(8, 42, 47), "9F 19 19 19 9F 9F");
  EXPECT_EQ(RowAttrs(8, 64, 78), "9F 19 19 19 9F 9F 9F 9F 9F 9F 9F 9F 19 19 07");
  // Row 9 is not today: this cell holds 1F where row 8 holds 9F, so only the blink bit differs.
  EXPECT_EQ(RowAttrs(9, 4, 4), "1F");
  EXPECT_EQ(RowAttrs(11, 46, 65), Attrs("19", 20)) << "an unknown type writes nothing";
  EXPECT_EQ(RowAttrs(13, 2, 77), Attrs("19", 76));
}

TEST_F(ReminderTest, TenRowsMakeTheBoxReachRow18) {
  Config("10");
  std::string database;
  // Twelve holidays on 1 to 12 March. Ten reminder events fill rows 8 to 17, the frame closes on
  // row 18, and after a blank row the shut-down line stands on row 20.
  for (int day = 1; day <= 12; ++day)
    database += Line(std::string("0003") + (day < 10 ? "0" : "") + std::to_string(day), "March", 2);
  folder.Write("KALOR.DAT", database);
  ASSERT_EQ(RunKalor({"/l"}), 0);
  EXPECT_EQ(RowBytes(7), kTopRow);
  EXPECT_EQ(RowBytes(17, 1, 10), " \xB3 10-Mar ");
  EXPECT_EQ(RowBytes(18), kBottomRow);
  EXPECT_EQ(RowBytes(20, 1, 9), "\xFE Down at");
}

TEST_F(ReminderTest, FewerEventsThanTheReminderDaysAndATableThatNeverMatches) {
  Config("10");
  folder.Write("KALOR.DAT", Line("000301", "Spring", 2));
  ASSERT_EQ(RunKalor({"/L"}), 0);
  EXPECT_EQ(RowBytes(5), Padded("\xFE Local Holidays/BirthDays Reminder [Next 10 Events] :"));
  EXPECT_EQ(RowBytes(8), EventRow("01-Mar", "Spring", "Holiday/Celebration", "  3 Days"));
  EXPECT_EQ(RowBytes(9), kBottomRow);
  EXPECT_EQ(RowBytes(11, 1, 9), "\xFE Down at");

  // A database of one empty line: the walk gives up and the box has no rows.
  ResetKalorState();
  SetHost(&host);
  // A lone CR LF gives one record whose date never matches.
  folder.Write("KALOR.DAT", "\r\n");
  ASSERT_EQ(RunKalor({"/L"}), 0);
  EXPECT_EQ(RowBytes(7), kTopRow);
  EXPECT_EQ(RowBytes(8), kBottomRow);
  EXPECT_EQ(RowBytes(10, 1, 9), "\xFE Down at");
}

TEST_F(ReminderTest, ABoxThatWouldPassRow25ScrollsTheConsoleUpAndStaysWhole) {
  Config("3");
  folder.Write("KALOR.DAT", Line("000226", "Today", 2) + Line("000227", "Tomorrow", 2) + Line("000301", "Spring", 2));
  MoveCursor(1, 18);  // the terminal's cursor stood low when KALOR started
  ASSERT_EQ(RunKalor({"/L"}), 0);
  // Banner rows 18-21, heading 22: the box needs rows 24-28 and the console
  // two more, so everything moves up by five rows first; the two shut-down
  // lines then scroll the screen on by two, box included.
  EXPECT_EQ(RowBytes(11, 3, 8), "KALOR;");
  EXPECT_EQ(RowBytes(15), Padded("\xFE Local Holidays/BirthDays Reminder [Next 3 Events] :"));
  EXPECT_EQ(RowBytes(16), Padded(""));
  EXPECT_EQ(RowBytes(17), kTopRow) << ScreenDump();
  EXPECT_EQ(RowBytes(18), EventRow("26-Feb", "Today", "Holiday/Celebration", kToday));
  EXPECT_EQ(RowBytes(19), EventRow("27-Feb", "Tomorrow", "Holiday/Celebration", "  1 Days"));
  EXPECT_EQ(RowBytes(20), EventRow("01-Mar", "Spring", "Holiday/Celebration", "  3 Days"));
  EXPECT_EQ(RowBytes(21), kBottomRow);
  EXPECT_EQ(RowBytes(22), Padded(""));
  EXPECT_EQ(RowBytes(23, 1, 9), "\xFE Down at");
  EXPECT_EQ(RowBytes(24), Padded("\xFE Thanks for Using KALOR!"));
}

TEST_F(ReminderTest, AMissingDatabaseEndsTheRunBeforeAnythingIsShown) {
  Config("3");
  // Exit code 2; the message naming KALOR.DAT takes row 5, where the heading would stand, and no
  // box follows.
  EXPECT_EQ(RunKalor({"/L"}), 2);
  EXPECT_NE(RowBytes(5).find("KALOR.DAT"), std::string::npos) << ScreenDump();
  EXPECT_EQ(RowBytes(6), Padded(""));
  EXPECT_EQ(RowBytes(7), Padded(""));
}

}  // namespace
