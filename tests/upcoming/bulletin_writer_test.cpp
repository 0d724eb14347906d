#include "upcoming/bulletin_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "config/config.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/ansi/escapes.h"
#include "textui/screen.h"
#include "upcoming/author_birthday_screen.h"

namespace {

// The bytes a board's callers get, spelled out from the bulletin's layout.
const std::string E = "\x1B";
const std::string kTitleColour = E + "[0;1;33;42m", kDateColour = E + "[0;1;36;40m", kNextColour = E + "[0;1;33;40m",
                  kFrame = E + "[0;1;34;44m", kCaption = E + "[0;1;33;41m", kText = E + "[0;1;37;44m",
                  kTodayText = E + "[5;1;37;44m", kReset = E + "[0;2;30;40m", kAfterPrompt = E + "[0;2;37;40m";
const std::string kNotice = "(C) 1993-2026 The KALOR Team. Free for every sysop.";
// What a board reads as its codes, where KALOR writes them.
struct Codes {
  std::string noAbort, dateLine, pause;
};
const Codes kDos = {"\x02", "          Today's Date : \x0BS, \x0BJ     Current Time : \x0BI Hours", "\x01"};
const Codes kSynchronet = {"@QOFF@", "          Today's Date : @DATE:%A@, @DATE@     Current Time : @TIME@ Hours",
                           "@PAUSE@"};
Codes Mystic(const std::string& weekday) {
  return {"|AO", "          Today's Date : " + weekday + ", |DA     Current Time : |TI Hours", "|PA"};
}
const std::string kToday = "\xAF" "Today!" "\xAE";
// An attached screen starts on a cleared screen with the cursor home.
const std::string kClearHome = E + "[2J" + E + "[1;1H";

std::string Centre(const std::string& text) {
  std::size_t before = (80 - text.size()) / 2;
  return std::string(before, ' ') + text + std::string(80 - before - text.size(), ' ');
}
std::string Cursor(int column, int row) { return E + "[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }
std::string Name30(const std::string& name) { return name + std::string(30 - name.size(), ' '); }

struct Row {
  std::string date, name, type, days;  // cells without their trailing blank
};

const std::string kBottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(32, '\xC4') + "\xC1" +
                            std::string(21, '\xC4') + "\xC1" + std::string(10, '\xC4') + "\xD9";

// Steps up to the date line: what both files hold before KALOR.DAT is read.
std::string AnsiOpening(const Codes& codes = kDos) {
  return codes.noAbort + "\r\n" + E + "[2J" + E + "[1;1H" + kTitleColour + Centre("KALOR 1.02 - The Special Events Viewer") + Centre(kNotice) +
         Cursor(1, 4) + kDateColour + codes.dateLine + "\r\n";
}
std::string PlainOpening(const Codes& codes = kDos) {
  return codes.noAbort + "\r\n" + E + "[2J" + Centre("KALOR 1.02 - The Special Viewer") + Centre(kNotice) + "\r\n" +
         codes.dateLine + "\r\n\r\n";
}

// The prompt keeps the blanks it has with the one-byte pause code.
std::string Prompt(const Codes& codes) {
  return std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:" + codes.pause + std::string(23, ' ');
}

std::string AnsiBulletin(const std::string& r, const std::vector<Row>& rows, const Codes& codes = kDos) {
  std::string out = AnsiOpening(codes) + kNextColour + Cursor(1, 6) + Centre("The Next " + r + " Events:") + kReset +
                    Cursor(3, 8) + kFrame + "\xDA\xB4" + kCaption + " Date " + kFrame + "\xC3\xC2\xC4\xC4\xB4" +
                    kCaption + "  Name of Special Events  " + kFrame + "\xC3\xC4\xC4\xC2" + std::string(6, '\xC4') +
                    "\xB4" + kCaption + " Types " + kFrame + "\xC3" + std::string(6, '\xC4') + "\xC2\xC4\xB4" +
                    kCaption + " Days " + kFrame + "\xC3\xC4\xBF";
  int n = 0;
  for (const Row& row : rows) {
    ++n;
    const std::string& text = row.days == kToday ? kTodayText : kText;
    out += Cursor(3, n + 8) + kFrame + "\xB3 " + text + row.date + " " + kFrame + "\xB3 " + text + Name30(row.name) +
           " " + kFrame + "\xB3 " + text + row.type + kFrame + "\xB3 " + text + row.days + " " + kFrame + "\xB3" +
           kReset;
  }
  return out + Cursor(3, n + 9) + kFrame + kBottom + Cursor(1, n + 11) + kNextColour + Prompt(codes) + kAfterPrompt +
         "\r\n";
}

std::string PlainBulletin(const std::string& r, const std::vector<Row>& rows, const Codes& codes = kDos) {
  std::string out = PlainOpening(codes) + Centre("The Next " + r + " Events:") + "\r\n" + "   \xDA\xB4 Date \xC3\xC2\xC4\xC4\xB4" +
                    "  Name of Special Events  \xC3\xC4\xC4\xC2" + std::string(6, '\xC4') + "\xB4 Types \xC3" +
                    std::string(6, '\xC4') + "\xC2\xC4\xB4 Days \xC3\xC4\xBF\r\n";
  for (const Row& row : rows)
    out += "   \xB3 " + row.date + " \xB3 " + Name30(row.name) + " \xB3 " + row.type + "\xB3 " + row.days + " \xB3\r\n";
  return out + "   " + kBottom + "\r\n\r\n" + Prompt(codes) + "\r\n";
}

// A KALOR.DAT line.
std::string Line(const std::string& date, const std::string& name, const std::string& screen, int type) {
  return date + Name30(name) + screen + std::string(8 - screen.size(), ' ') + std::to_string(type) + "\r\n";
}

// A console row: the text, blanks to column 80.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The 7 January greeting as the bulletins have always carried it, 4191 bytes
// (the bulletin's line end after the first 255 bytes is not among them).
std::string AuthorScreenBytes() {
  std::ifstream in(std::string(KALOR_SOURCE_DIR) + "/tests/upcoming/golden/author_birthday.ans", std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class BulletinWriterTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder folder;

  BulletinWriterTest() {
    TheConfig.KalorPath = "SCREENS\\";
    TheConfig.TextFilesPath = "TXT\\";
    TheConfig.ReminderDays = "5";
    folder.Write("TXT/.keep", "");
  }
  void Run(int year, int month, int day) {
    host.now = {year, month, day, 0, 23, 30, 0};
    ReadToday();
    WriteBulletins();
  }
};

TEST_F(BulletinWriterTest, BothFilesByteForByteWithTodaysScreenAttached) {
  folder.Write("KALOR.DAT", Line("000226", "Founding of the Board", "BOARD", 2) + Line("840227", "Young Caller", "", 1) +
                                Line("830301", "Ten Year Old", "", 1) + Line("000412", "Pizza Night", "", 3) +
                                Line("000501", "Odd Type", "", 7) + Line("000101", "Not Reached", "", 2));
  folder.Write("SCREENS/BOARD.ANS", "\x1B[1;31mBOARD\x1A" "SAUCE00 record after the end");
  Run(1993, 2, 26);

  const std::vector<Row> rows = {
      {"26-Feb", "Founding of the Board", "Holiday/Celebration ", kToday},
      {"27-Feb", "Young Caller", "Birthday [ 9 Years] ", "  1 Days"},
      {"01-Mar", "Ten Year Old", "Birthday [10 Years] ", "  3 Days"},
      {"12-Apr", "Pizza Night", "[SelfDefined Event] ", " 45 Days"},
      {"01-May", "Odd Type", std::string(20, ' '), " 64 Days"},
  };
  EXPECT_EQ(folder.Read("TXT/KALOR.ANS"),
            AnsiBulletin("5", rows) + kClearHome + "\x1B[1;31mBOARD" + "\x01");
  EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), PlainBulletin("5", rows));
  EXPECT_EQ(RowBytes(1), Padded("\xFE Creating ANS/ASC Files..."));
  EXPECT_EQ(RowBytes(2), Padded("\xFE Attaching BOARD.ANS..."));
  EXPECT_EQ(RowBytes(3), Padded(""));
}

TEST_F(BulletinWriterTest, TheAsciiFileHoldsNoEscapeButTheOpeningClearScreen) {
  folder.Write("KALOR.DAT", Line("000226", "Today", "", 2) + Line("000301", "Spring", "", 2) +
                                Line("650101", "Old Friend", "", 1));
  Run(1993, 2, 26);
  const std::string plain = folder.Read("TXT/KALOR.ASC");
  EXPECT_EQ(plain.find('\x1B'), 3u);
  EXPECT_EQ(plain.find('\x1B', 4), std::string::npos);
  EXPECT_NE(plain.find("Birthday [29 Years]"), std::string::npos);
}

TEST_F(BulletinWriterTest, TodaysScreenFiles) {
  struct Case {
    const char* what;
    std::string database;
    std::vector<std::pair<std::string, std::string>> screens;  // file, bytes
    std::string attached;                                      // after the bulletin; empty: nothing
    std::string consoleLine;
  };
  const std::string huge(300000, '\xDB');
  const Case cases[] = {
      {"two events today: the later one's screen", Line("000226", "First", "FIRST", 2) + Line("000226", "Second", "SECOND", 2),
       {{"SCREENS/FIRST.ANS", "one\x1A"}, {"SCREENS/SECOND.ANS", "two\x1A"}},
       kClearHome + "two\x01", "\xFE Attaching SECOND.ANS..."},
      {"a screen file without Ctrl-Z is attached whole", Line("000226", "Today", "TODAY", 2),
       {{"SCREENS/TODAY.ANS", "all\r\nof it"}}, kClearHome + "all\r\nof it\x01", "\xFE Attaching TODAY.ANS..."},
      {"an empty screen file", Line("000226", "Today", "TODAY", 2), {{"SCREENS/TODAY.ANS", ""}}, kClearHome + "\x01",
       "\xFE Attaching TODAY.ANS..."},
      {"a huge screen file", Line("000226", "Today", "TODAY", 2), {{"SCREENS/today.ans", huge + "\x1A"}},
       kClearHome + huge + "\x01", "\xFE Attaching TODAY.ANS..."},
      {"no screen file for today's event", Line("000226", "Today", "MISSING", 2), {}, "", ""},
      {"today's event has no screen name", Line("000226", "Today", "", 2), {{"SCREENS/.ANS", "x"}}, "", ""},
      {"a caller born today, listed after the holiday, has no screen: the holiday's",
       Line("000226", "Holiday", "FIRST", 2) + Line("840226", "Caller", "", 1), {{"SCREENS/FIRST.ANS", "one"}},
       kClearHome + "one\x01", "\xFE Attaching FIRST.ANS..."},
      {"the later named screen is missing: no earlier one is tried",
       Line("000226", "First", "FIRST", 2) + Line("000226", "Second", "SECOND", 2) + Line("840226", "Caller", "", 1),
       {{"SCREENS/FIRST.ANS", "one"}}, "", ""},
      {"no event today", Line("000227", "Tomorrow", "FIRST", 2), {{"SCREENS/FIRST.ANS", "one"}}, "", ""},
  };
  for (const Case& c : cases) {
    ResetKalorState();
    SetHost(&host);
    TheConfig.KalorPath = "SCREENS\\";
    TheConfig.TextFilesPath = "TXT\\";
    std::filesystem::remove_all("SCREENS");
    folder.Write("KALOR.DAT", c.database);
    for (const auto& [file, bytes] : c.screens) folder.Write(file, bytes);
    Run(1993, 2, 26);
    const std::string ans = folder.Read("TXT/KALOR.ANS");
    const std::string end = "Continue:\x01" + std::string(23, ' ') + kAfterPrompt + "\r\n";
    const std::size_t prompt = ans.find(end);
    ASSERT_NE(prompt, std::string::npos) << c.what;
    EXPECT_EQ(ans.substr(prompt + end.size()), c.attached) << c.what;
    EXPECT_EQ(RowBytes(2), Padded(c.consoleLine)) << c.what;
  }
}

// A screen file far larger than any real screen (3 MB of NUL bytes, as a sparse
// file) is attached up to its first MB, and the console says it was cut.
TEST_F(BulletinWriterTest, AScreenOverOneMegabyteIsCutThereAndSaysSo) {
  TheConfig.KalorPath = "SCREENS\\";
  TheConfig.TextFilesPath = "TXT\\";
  folder.Write("KALOR.DAT", Line("000226", "Today", "TODAY", 2));
  folder.Write("SCREENS/TODAY.ANS", "");
  std::filesystem::resize_file("SCREENS/TODAY.ANS", 3 << 20);
  Run(1993, 2, 26);
  const std::string ans = folder.Read("TXT/KALOR.ANS");
  const std::string attached = kClearHome + std::string(EventScreenLimit, '\0') + "\x01";
  ASSERT_GE(ans.size(), attached.size());
  EXPECT_EQ(ans.substr(ans.size() - attached.size()), attached);
  EXPECT_EQ(RowBytes(2), Padded("\xFE Attaching TODAY.ANS..."));
  EXPECT_EQ(RowBytes(3), Padded("\xFE Only the First MB of TODAY.ANS Attached!"));
}

TEST_F(BulletinWriterTest, OnTheSeventhOfJanuaryTheAuthorsScreenFollowsTodaysScreen) {
  folder.Write("KALOR.DAT", Line("000107", "Snow Day", "SNOW", 2) + Line("760107", "Quillon Brask", "", 1));
  folder.Write("SCREENS/SNOW.ANS", "snow\x1A");
  Run(2026, 1, 7);
  const std::string author = AuthorScreenBytes();
  const std::vector<Row> rows = {
      {"07-Jan", "Snow Day", "Holiday/Celebration ", kToday},
      {"07-Jan", "Quillon Brask", "Birthday [50 Years] ", kToday},
  };
  // The later of the two events today has no screen: the earlier one's is attached.
  EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), AnsiBulletin("5", rows) + kClearHome + "snow\x01" +
                                              author.substr(0, 255) + "\r\n" + author.substr(255));
  EXPECT_EQ(RowBytes(2), Padded("\xFE Attaching SNOW.ANS..."));
  EXPECT_EQ(RowBytes(3), Padded("\xFE Attaching Author's Birthday Screen..."));

  folder.Write("KALOR.DAT", Line("760107", "Quillon Brask", "", 1) + Line("000107", "Snow Day", "SNOW", 2));
  ResetScreen();
  Run(2026, 1, 7);
  const std::string ans = folder.Read("TXT/KALOR.ANS");
  const std::string tail = kClearHome + "snow\x01" + author.substr(0, 255) + "\r\n" + author.substr(255);
  ASSERT_GT(ans.size(), tail.size());
  EXPECT_EQ(ans.substr(ans.size() - tail.size()), tail);
  EXPECT_EQ(RowBytes(2), Padded("\xFE Attaching SNOW.ANS..."));
  EXPECT_EQ(RowBytes(3), Padded("\xFE Attaching Author's Birthday Screen..."));
}

TEST_F(BulletinWriterTest, TheAuthorsScreenKeepsItsBytes) {
  const std::string all = AuthorScreenBytes();
  ASSERT_EQ(all.size(), 4191u);
  // The picture built from its readable form: the same bytes, the line end
  // after the top border included.
  EXPECT_EQ(std::string(AuthorBirthdayScreen), all.substr(0, 255) + "\r\n" + all.substr(255));
  EXPECT_EQ(all.substr(0, 9), E + "[40m" + E + "[2J");
  EXPECT_EQ(all.substr(all.size() - 11), E + "[0m" + E + "[255D\x01");
  EXPECT_EQ(all.find('\x1A'), std::string::npos);
}

TEST_F(BulletinWriterTest, CellsOfAgesDaysAndTheReminderDaysText) {
  // 29 February from 1 March 1993 is 1095 days ahead; its text is cut to 8.
  // The heading names ReminderDays as written, though only one row follows.
  folder.Write("KALOR.DAT", Line("600229", "Leap Baby", "", 1));
  TheConfig.ReminderDays = "07";
  Run(1993, 3, 1);
  const std::vector<Row> rows = {{"29-Feb", "Leap Baby", "Birthday [34 Years] ", "1095 Day"}};
  EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), AnsiBulletin("07", rows));
  EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), PlainBulletin("07", rows));
}

TEST_F(BulletinWriterTest, AnAgeOfAHundredKeepsTheTypeCellAt20Characters) {
  folder.Write("KALOR.DAT", Line("000101", "Centenarian", "", 1));
  Run(2099, 12, 31);
  const std::vector<Row> rows = {{"01-Jan", "Centenarian", "Birthday [100 Years]", "  1 Days"}};
  EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), PlainBulletin("5", rows));
}

TEST_F(BulletinWriterTest, TenRowsEndOnRow21) {
  std::string database;
  for (int day = 1; day <= 12; ++day) {
    std::string dd = (day < 10 ? "0" : "") + std::to_string(day);
    database += Line("0003" + dd, "March " + dd, "", 3);
  }
  folder.Write("KALOR.DAT", database);
  TheConfig.ReminderDays = "10";
  Run(1993, 3, 1);
  const std::string ans = folder.Read("TXT/KALOR.ANS");
  EXPECT_NE(ans.find(Cursor(3, 18) + kFrame + "\xB3 " + kText + "10-Mar"), std::string::npos);
  EXPECT_NE(ans.find(Cursor(3, 19) + kFrame + kBottom + Cursor(1, 21)), std::string::npos);
  EXPECT_EQ(ans.find("11-Mar"), std::string::npos);
}

TEST_F(BulletinWriterTest, ControlBytesInNamesBecomeBlanks) {
  folder.Write("KALOR.DAT", Line("000227", "Mal\x0BXlory\x01\x1B[2J\x7F", "", 1) + Line("000228", "Tab\tName", "", 2));
  Run(1993, 2, 26);
  const std::vector<Row> rows = {
      {"27-Feb", "Mal Xlory  [2J ", "Birthday [93 Years] ", "  1 Days"},
      {"28-Feb", "Tab Name", "Holiday/Celebration ", "  2 Days"},
  };
  EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), AnsiBulletin("5", rows));
  EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), PlainBulletin("5", rows));
}

TEST_F(BulletinWriterTest, TheDosBoardsShareTheirCodes) {
  folder.Write("KALOR.DAT", Line("000226", "Founding", "BOARD", 2) + Line("840227", "Al@n|Bo", "", 1));
  folder.Write("SCREENS/BOARD.ANS", "\x01\x02\x0BJ@PAUSE@|PA\x1A");
  const std::vector<Row> rows = {{"26-Feb", "Founding", "Holiday/Celebration ", kToday},
                                 {"27-Feb", "Al@n|Bo", "Birthday [ 9 Years] ", "  1 Days"}};
  for (const char* type : {"QBBS", "RA", "SBBS", "WILDCAT"}) {
    SCOPED_TRACE(type);
    TheConfig.BbsType = type;
    Run(1993, 2, 26);
    EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), AnsiBulletin("5", rows) + kClearHome + "\x01\x02\x0BJ@PAUSE@|PA\x01");
    EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), PlainBulletin("5", rows));
  }
}

TEST_F(BulletinWriterTest, TheNewBoardsGetTheirOwnCodesWhereKalorWritesThem) {
  // The event screen holds bytes that are codes to one board or another: it
  // is copied as it is. Names lose what the board would read as a code.
  folder.Write("KALOR.DAT", Line("000227", "Founding", "BOARD", 2) + Line("840228", "Al@n|Bo\x01", "", 1) +
                                Line("000301", "@PAUSE@ |PA", "", 3));
  const std::string screen = "\x1B[1;31m\x01\x02\x0BJ@PAUSE@|PA";
  folder.Write("SCREENS/BOARD.ANS", screen + "\x1A");
  const struct {
    const char* type;
    Codes codes;
    const char* alan;
    const char* pause;
  } cases[] = {
      {"SYNCHRONET", kSynchronet, "Al n|Bo", " PAUSE  |PA"},
      {"MYSTIC", Mystic("Saturday"), "Al@n Bo", "@PAUSE@  PA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TheConfig.BbsType = c.type;
    Run(1993, 2, 27);  // a Saturday
    const std::vector<Row> rows = {{"27-Feb", "Founding", "Holiday/Celebration ", kToday},
                                   {"28-Feb", c.alan, "Birthday [ 9 Years] ", "  1 Days"},
                                   {"01-Mar", c.pause, "[SelfDefined Event] ", "  2 Days"}};
    EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), AnsiBulletin("5", rows, c.codes) + kClearHome + screen + c.codes.pause);
    EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), PlainBulletin("5", rows, c.codes));
  }
}

TEST_F(BulletinWriterTest, MysticNamesTheRunsWeekdayInFull) {
  folder.Write("KALOR.DAT", Line("000101", "New Year", "", 2));
  TheConfig.BbsType = "MYSTIC";
  const struct {
    int year, month, day;
    const char* weekday;
  } days[] = {{2000, 1, 1, "Saturday"}, {2026, 12, 13, "Sunday"}, {1993, 3, 1, "Monday"},
              {2024, 2, 29, "Thursday"}, {1999, 12, 31, "Friday"}};
  for (const auto& d : days) {
    Run(d.year, d.month, d.day);
    EXPECT_EQ(folder.Read("TXT/KALOR.ASC").substr(0, PlainOpening(Mystic(d.weekday)).size()),
              PlainOpening(Mystic(d.weekday)));
  }
}

TEST_F(BulletinWriterTest, TheSeventhOfJanuaryGreetingEndsWithTheBoardsPause) {
  folder.Write("KALOR.DAT", Line("760107", "Quillon Brask", "", 1));
  const std::string author = AuthorScreenBytes();
  const std::string greeting = author.substr(0, 255) + "\r\n" + author.substr(255, author.size() - 256);
  const std::vector<Row> rows = {{"07-Jan", "Quillon Brask", "Birthday [50 Years] ", kToday}};
  for (const auto& [type, codes] : {std::pair{"SYNCHRONET", kSynchronet}, std::pair{"MYSTIC", Mystic("Wednesday")}}) {
    SCOPED_TRACE(type);
    TheConfig.BbsType = type;
    Run(2026, 1, 7);
    EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), AnsiBulletin("5", rows, codes) + greeting + codes.pause);
  }
}

TEST_F(BulletinWriterTest, AnsiColourAndCursorSequences) {
  const std::pair<std::pair<int, int>, const char*> colours[] = {
      {{14, 2}, "[0;1;33;42m"}, {{11, 0}, "[0;1;36;40m"}, {{14, 0}, "[0;1;33;40m"},
      {{9, 1}, "[0;1;34;44m"},  {{14, 4}, "[0;1;33;41m"}, {{15, 1}, "[0;1;37;44m"},
      {{15, 9}, "[5;1;37;44m"}, {{0, 0}, "[0;2;30;40m"},  {{7, 0}, "[0;2;37;40m"},
      {{6, 3}, "[0;2;33;46m"},  {{4, 12}, "[5;2;31;41m"},
  };
  for (const auto& [pair, text] : colours) EXPECT_EQ(AnsiColour(pair.first, pair.second), E + text);
  EXPECT_EQ(Ansi::CursorPositionFull(8, 3), E + "[8;3H");
  EXPECT_EQ(Ansi::CursorPositionFull(21, 1), E + "[21;1H");
}

// Whole runs through the switch: the file errors end the run with their number.
class BulletinRunTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder folder;
  BulletinRunTest() { folder.Write("KALOR.CFG", "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n3\r\nRA\r\n"); }
};

// The names in the text-files folder.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A run that fails leaves yesterday's bulletins as they were (or absent when
// there were none) and nothing else in their folder; the console line and the
// status are the error's.
TEST_F(BulletinRunTest, AFailedRunKeepsTheOldBulletinsByteForByte) {
  const std::string oldAns = "yesterday's ANSI bulletin\x01\r\n", oldAsc = "yesterday's plain bulletin\r\n";
  struct Case {
    const char* what;
    const char* database;  // nullptr: no KALOR.DAT
    bool oldFiles;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {"no KALOR.DAT", nullptr, true, 2, "Runtime error 002: File not found (KALOR.DAT)"},
      {"no KALOR.DAT, no old bulletins", nullptr, false, 2, "Runtime error 002: File not found (KALOR.DAT)"},
      {"a type that is no number", "000101New Year's Day                NEWYRDAYtwo\r\n", true, 106,
       "Runtime error 106: Invalid numeric format (KALOR.DAT"},
  };
  for (const Case& c : cases) {
    ResetKalorState();
    std::filesystem::remove_all("TXT");
    std::filesystem::remove("KALOR.DAT");
    folder.Write("TXT/old", "");
    if (c.oldFiles) {
      folder.Write("TXT/KALOR.ANS", oldAns);
      folder.Write("TXT/kalor.asc", oldAsc);
    }
    if (c.database) folder.Write("KALOR.DAT", c.database);
    EXPECT_EQ(RunKalor({"/B"}), c.status) << c.what;
    EXPECT_EQ(RowBytes(5), Padded("\xFE Creating ANS/ASC Files...")) << c.what;
    EXPECT_EQ(RowBytes(6).rfind(c.line, 0), 0u) << c.what << "\n" << ScreenDump();
    EXPECT_EQ(RowBytes(7), std::string(80, ' ')) << c.what << ": no shut-down lines";
    if (c.oldFiles) {
      EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), oldAns) << c.what;
      EXPECT_EQ(folder.Read("TXT/kalor.asc"), oldAsc) << c.what;
      EXPECT_EQ(FolderNames("TXT"), (std::vector<std::string>{"KALOR.ANS", "kalor.asc", "old"})) << c.what;
    } else {
      EXPECT_EQ(FolderNames("TXT"), std::vector<std::string>{"old"}) << c.what;
    }
  }
}

// A read-only bulletin is refused as a read-only KALOR.DAT is, before anything
// is written; the other bulletin is not touched either.
TEST_F(BulletinRunTest, AReadOnlyBulletinExits5AndBothStay) {
  folder.Write("KALOR.DAT", Line("000226", "Today", "", 2));
  for (const char* readOnly : {"TXT/KALOR.ANS", "TXT/KALOR.ASC"}) {
    ResetKalorState();
    folder.Write("TXT/KALOR.ANS", "old ans");
    folder.Write("TXT/KALOR.ASC", "old asc");
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    EXPECT_EQ(RunKalor({"/B"}), 5) << readOnly;
    EXPECT_EQ(RowBytes(6).rfind("Runtime error 005: File access denied (TXT\\" + std::string(readOnly + 4) + ")", 0), 0u)
        << ScreenDump();
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
    EXPECT_EQ(folder.Read("TXT/KALOR.ANS"), "old ans") << readOnly;
    EXPECT_EQ(folder.Read("TXT/KALOR.ASC"), "old asc") << readOnly;
    EXPECT_EQ(FolderNames("TXT"), (std::vector<std::string>{"KALOR.ANS", "KALOR.ASC"})) << readOnly;
  }
}

// The new bulletins keep the old ones' permissions (a board that lets its
// callers' door read them keeps doing so).
TEST_F(BulletinRunTest, TheNewBulletinsKeepTheOldOnesMode) {
  folder.Write("KALOR.DAT", Line("000226", "Today", "", 2));
  folder.Write("TXT/KALOR.ANS", "old ans");
  folder.Write("TXT/KALOR.ASC", "old asc");
  namespace fs = std::filesystem;
  fs::permissions("TXT/KALOR.ANS", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::permissions("TXT/KALOR.ASC", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
  EXPECT_EQ(RunKalor({"/B"}), 0);
  EXPECT_NE(folder.Read("TXT/KALOR.ANS"), "old ans");
  EXPECT_EQ(fs::status("TXT/KALOR.ANS").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(fs::status("TXT/KALOR.ASC").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
  EXPECT_EQ(FolderNames("TXT"), (std::vector<std::string>{"KALOR.ANS", "KALOR.ASC"}));
}

TEST_F(BulletinRunTest, AMissingBulletinFolderExits3) {
  folder.Write("KALOR.DAT", Line("000101", "New Year's Day", "NEWYRDAY", 2));
  EXPECT_EQ(RunKalor({"/b"}), 3);
  EXPECT_FALSE(folder.Exists("TXT"));
}

TEST_F(BulletinRunTest, ABulletinFolderThatMayNotBeWrittenExits5) {
  folder.Write("KALOR.DAT", Line("000101", "New Year's Day", "NEWYRDAY", 2));
  folder.Write("TXT/old", "");
  std::filesystem::permissions("TXT", std::filesystem::perms::all, std::filesystem::perm_options::remove);
  std::filesystem::permissions("TXT", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(RunKalor({"/B"}), 5);
  std::filesystem::permissions("TXT", std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
  EXPECT_FALSE(folder.Exists("TXT/KALOR.ANS"));
}

TEST_F(BulletinRunTest, ARunWritesBothFilesAndEndsWithTheShutDownLines) {
  folder.Write("txt/kalor.ans", "yesterday's bulletin, much longer than today's will be" + std::string(20000, 'x'));
  folder.Write("KALOR.DAT", Line("000226", "Today", "", 2));
  EXPECT_EQ(RunKalor({"/B"}), 0);
  const std::vector<Row> rows = {{"26-Feb", "Today", "Holiday/Celebration ", kToday}};
  EXPECT_EQ(folder.Read("txt/kalor.ans"), AnsiBulletin("3", rows)) << "the existing file is replaced, in any case";
  EXPECT_FALSE(folder.Exists("txt/KALOR.ANS"));
  EXPECT_EQ(folder.Read("txt/KALOR.ASC"), PlainBulletin("3", rows));
  EXPECT_EQ(RowBytes(5), Padded("\xFE Creating ANS/ASC Files..."));
  EXPECT_EQ(RowBytes(6, 1, 9), "\xFE Down at");
  EXPECT_EQ(RowBytes(7), Padded("\xFE Thanks for Using KALOR!"));
}

}  // namespace
