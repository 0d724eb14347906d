#include "upcoming/bulletin_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "config/config.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/ansi/ansi_interpreter.h"
#include "textui/ansi/escapes.h"
#include "textui/screen.h"
#include "upcoming/author_birthday_screen.h"

namespace {

const std::string kToday = "\xAF" "Today!" "\xAE";
// An attached screen starts on a cleared screen with the cursor home.
const std::string kClearHome = std::string(Ansi::ClearScreen) + Ansi::CursorPositionFull(1, 1);

std::string Name30(const std::string& name) { return name + std::string(30 - name.size(), ' '); }

// A row of the table as a caller sees it, from its left border to its right.
std::string TableRow(const std::string& date, const std::string& name, const std::string& type,
                     const std::string& days) {
  return "\xB3 " + date + " \xB3 " + Name30(name) + " \xB3 " + type + "\xB3 " + days + " \xB3";
}
const std::string kBottom = "\xC0" + std::string(8, '\xC4') + "\xC1" + std::string(32, '\xC4') + "\xC1" +
                            std::string(21, '\xC4') + "\xC1" + std::string(10, '\xC4') + "\xD9";

// A KALOR.DAT line.
std::string Line(const std::string& date, const std::string& name, const std::string& screen, int type) {
  return date + Name30(name) + screen + std::string(8 - screen.size(), ' ') + std::to_string(type) + "\r\n";
}

// A console row: the text, blanks to column 80.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The plain bulletin's lines, split at each CR LF.
std::vector<std::string> PlainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  lines.push_back(bytes.substr(from));
  return lines;
}

// What a caller's terminal shows of an ANSI bulletin: its bytes drawn by the
// ANSI interpreter on a blank 80x25 screen.
struct DrawnScreen {
  TextScreen screen;
  explicit DrawnScreen(const std::string& bytes) { AnsiInterpreter(screen.cells).Draw(bytes); }
  // A row's characters, columns from..to, as CP437 bytes.
  std::string Row(int row, int from = 1, int to = 80) const {
    std::string text;
    for (int column = from; column <= to; ++column) text += static_cast<char>(*screen.Cell(column, row));
    return text;
  }
};

// The bytes after the bulletin's prompt line: the attached screens.
std::string AfterPrompt(const std::string& ans) {
  const std::size_t prompt = ans.find("Continue:");
  if (prompt == std::string::npos) return "<no prompt>";
  // The prompt line ends with grey on black and a line end.
  const std::string end = AnsiColour(7, 0) + "\r\n";
  const std::size_t after = ans.find(end, prompt);
  return after == std::string::npos ? "<no end of the prompt line>" : ans.substr(after + end.size());
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Bytes as C-like text for failure messages.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\\') out += "\\\\";
    else if (c >= 0x20 && c < 0x7F) out += static_cast<char>(c);
    else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// The bulletins of a few fixed runs are kept byte for byte in tests/upcoming/golden.
// A difference is shown at its first byte: the offset, the line (counted by
// line feeds) and what both sides hold from there. To take a deliberate change
// of the bulletins, run the tests with KALOR_UPDATE_GOLDEN=1 (the files are
// written instead of compared) and review the files' diff.
const std::string kGoldenFolder = std::string(KALOR_SOURCE_DIR) + "/tests/upcoming/golden/";
void ExpectGolden(const std::string& actual, const std::string& name) {
  if (std::getenv("KALOR_UPDATE_GOLDEN")) {
    std::ofstream(kGoldenFolder + name, std::ios::binary) << actual;
    return;
  }
  const std::string golden = ReadWhole(kGoldenFolder + name);
  ASSERT_FALSE(golden.empty()) << "no golden file " << kGoldenFolder + name;
  if (actual == golden) return;
  std::size_t at = 0;
  while (at < actual.size() && at < golden.size() && actual[at] == golden[at]) ++at;
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(golden.begin(), golden.begin() + at, '\n'));
  const std::size_t lineStart = golden.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  ADD_FAILURE() << name << " differs from byte " << at << " (line " << line << "; " << actual.size()
                << " bytes written, " << golden.size() << " golden)\n  written: " << Shown(actual.substr(from, at - from + 60))
                << "\n  golden:  " << Shown(golden.substr(from, at - from + 60));
}

// The 7 January greeting as the bulletins have always carried it, 4191 bytes
// (the bulletin's line end after the first 255 bytes is not among them).
std::string AuthorScreenBytes() { return ReadWhole(kGoldenFolder + "author_birthday.ans"); }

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

  // Five rows (the sixth event is past the five days), today's blinking, an
  // unknown type's cell blank; the screen is attached up to its Ctrl-Z.
  ExpectGolden(folder.Read("TXT/KALOR.ANS"), "five_rows.ans");
  ExpectGolden(folder.Read("TXT/KALOR.ASC"), "five_rows.asc");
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
    EXPECT_EQ(AfterPrompt(folder.Read("TXT/KALOR.ANS")), c.attached) << c.what;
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
  const std::string attached = kClearHome + "snow\x01" + author.substr(0, 255) + "\r\n" + author.substr(255);
  // The later of the two events today has no screen: the earlier one's is attached.
  const std::string ans = folder.Read("TXT/KALOR.ANS");
  EXPECT_EQ(AfterPrompt(ans), attached);
  const DrawnScreen table(ans.substr(0, ans.size() - attached.size()));
  EXPECT_EQ(table.Row(9, 3, 78), TableRow("07-Jan", "Snow Day", "Holiday/Celebration ", kToday));
  EXPECT_EQ(table.Row(10, 3, 78), TableRow("07-Jan", "Quillon Brask", "Birthday [50 Years] ", kToday));
  EXPECT_EQ(RowBytes(2), Padded("\xFE Attaching SNOW.ANS..."));
  EXPECT_EQ(RowBytes(3), Padded("\xFE Attaching Author's Birthday Screen..."));

  folder.Write("KALOR.DAT", Line("760107", "Quillon Brask", "", 1) + Line("000107", "Snow Day", "SNOW", 2));
  ResetScreen();
  Run(2026, 1, 7);
  EXPECT_EQ(AfterPrompt(folder.Read("TXT/KALOR.ANS")), attached);
  EXPECT_EQ(RowBytes(2), Padded("\xFE Attaching SNOW.ANS..."));
  EXPECT_EQ(RowBytes(3), Padded("\xFE Attaching Author's Birthday Screen..."));
}

TEST_F(BulletinWriterTest, TheAuthorsScreenKeepsItsBytes) {
  const std::string all = AuthorScreenBytes();
  ASSERT_EQ(all.size(), 4191u);
  // The picture built from its readable form: the same bytes, the line end
  // after the top border included.
  EXPECT_EQ(std::string(AuthorBirthdayScreen), all.substr(0, 255) + "\r\n" + all.substr(255));
  EXPECT_EQ(all.substr(0, 9), "\x1B[40m\x1B[2J");
  EXPECT_EQ(all.substr(all.size() - 11), "\x1B[0m\x1B[255D\x01");
  EXPECT_EQ(all.find('\x1A'), std::string::npos);
}

TEST_F(BulletinWriterTest, CellsOfAgesDaysAndTheReminderDaysText) {
  // 29 February from 1 March 1993 is 1095 days ahead; its text is cut to 8.
  // The heading names ReminderDays as written, though only one row follows.
  folder.Write("KALOR.DAT", Line("600229", "Leap Baby", "", 1));
  TheConfig.ReminderDays = "07";
  Run(1993, 3, 1);
  const std::string heading = std::string(30, ' ') + "The Next 07 Events:" + std::string(31, ' ');
  const std::string row = TableRow("29-Feb", "Leap Baby", "Birthday [34 Years] ", "1095 Day");
  const DrawnScreen ans(folder.Read("TXT/KALOR.ANS"));
  EXPECT_EQ(ans.Row(6), heading);
  EXPECT_EQ(ans.Row(9), "  " + row + "  ");
  EXPECT_EQ(ans.Row(10, 3, 78), kBottom);
  const std::vector<std::string> plain = PlainLines(folder.Read("TXT/KALOR.ASC"));
  ASSERT_GE(plain.size(), 9u);
  EXPECT_EQ(plain[4], heading);
  EXPECT_EQ(plain[6], "   " + row);
  EXPECT_EQ(plain[7], "   " + kBottom);
}

TEST_F(BulletinWriterTest, AnAgeOfAHundredKeepsTheTypeCellAt20Characters) {
  folder.Write("KALOR.DAT", Line("000101", "Centenarian", "", 1));
  Run(2099, 12, 31);
  const std::vector<std::string> plain = PlainLines(folder.Read("TXT/KALOR.ASC"));
  ASSERT_GE(plain.size(), 8u);
  EXPECT_EQ(plain[6], "   " + TableRow("01-Jan", "Centenarian", "Birthday [100 Years]", "  1 Days"));
  EXPECT_EQ(plain[7], "   " + kBottom);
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
  const std::string bytes = folder.Read("TXT/KALOR.ANS");
  const DrawnScreen ans(bytes);
  EXPECT_EQ(ans.Row(18, 3, 78), TableRow("10-Mar", "March 10", "[SelfDefined Event] ", "  9 Days"));
  EXPECT_EQ(ans.Row(19, 3, 78), kBottom);
  EXPECT_EQ(ans.Row(20), std::string(80, ' '));
  EXPECT_EQ(ans.Row(21, 24, 56), "Press [ENTER/RETURN] to Continue:");
  EXPECT_EQ(bytes.find("11-Mar"), std::string::npos);
}

TEST_F(BulletinWriterTest, ControlBytesInNamesBecomeBlanks) {
  folder.Write("KALOR.DAT", Line("000227", "Mal\x0BXlory\x01\x1B[2J\x7F", "", 1) + Line("000228", "Tab\tName", "", 2));
  Run(1993, 2, 26);
  const std::string rows[] = {
      TableRow("27-Feb", "Mal Xlory  [2J ", "Birthday [93 Years] ", "  1 Days"),
      TableRow("28-Feb", "Tab Name", "Holiday/Celebration ", "  2 Days"),
  };
  // Drawn, the ANSI bulletin shows the blanks (an escape left in would clear
  // the screen, a control byte would show as a glyph).
  const DrawnScreen ans(folder.Read("TXT/KALOR.ANS"));
  EXPECT_EQ(ans.Row(9, 3, 78), rows[0]);
  EXPECT_EQ(ans.Row(10, 3, 78), rows[1]);
  EXPECT_EQ(ans.Row(11, 3, 78), kBottom);
  const std::vector<std::string> plain = PlainLines(folder.Read("TXT/KALOR.ASC"));
  ASSERT_GE(plain.size(), 9u);
  EXPECT_EQ(plain[6], "   " + rows[0]);
  EXPECT_EQ(plain[7], "   " + rows[1]);
}

// The event screen holds bytes that are codes to one board or another: it is
// copied as it is. The bytes KALOR writes carry the board's own codes (no
// abort, the date line, the pause), and names lose what the board would read
// as a code: the DOS boards share theirs (Ctrl-B, Ctrl-K and a letter, Ctrl-A),
// SYNCHRONET's are @-codes, MYSTIC's |-codes with the run's weekday in full.
TEST_F(BulletinWriterTest, EachBoardGetsItsCodesWhereKalorWritesThem) {
  folder.Write("KALOR.DAT", Line("000227", "Founding", "BOARD", 2) + Line("840228", "Al@n|Bo\x01", "", 1) +
                                Line("000301", "@PAUSE@ |PA", "", 3));
  folder.Write("SCREENS/BOARD.ANS", "\x1B[1;31m\x01\x02\x0BJ@PAUSE@|PA\x1A");
  const struct {
    const char* type;
    const char* golden;
  } cases[] = {{"QBBS", "codes_dos"},  {"RA", "codes_dos"}, {"SBBS", "codes_dos"}, {"WILDCAT", "codes_dos"},
               {"SYNCHRONET", "codes_synchronet"}, {"MYSTIC", "codes_mystic"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TheConfig.BbsType = c.type;
    Run(1993, 2, 27);  // a Saturday
    ExpectGolden(folder.Read("TXT/KALOR.ANS"), c.golden + std::string(".ans"));
    ExpectGolden(folder.Read("TXT/KALOR.ASC"), c.golden + std::string(".asc"));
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
    const std::vector<std::string> plain = PlainLines(folder.Read("TXT/KALOR.ASC"));
    ASSERT_GE(plain.size(), 3u);
    EXPECT_EQ(plain[2], "          Today's Date : " + std::string(d.weekday) + ", |DA     Current Time : |TI Hours");
  }
}

TEST_F(BulletinWriterTest, TheSeventhOfJanuaryGreetingEndsWithTheBoardsPause) {
  folder.Write("KALOR.DAT", Line("760107", "Quillon Brask", "", 1));
  const std::string author = AuthorScreenBytes();
  const std::string greeting = author.substr(0, 255) + "\r\n" + author.substr(255, author.size() - 256);
  for (const auto& [type, pause] : {std::pair{"SYNCHRONET", "@PAUSE@"}, std::pair{"MYSTIC", "|PA"}}) {
    SCOPED_TRACE(type);
    TheConfig.BbsType = type;
    Run(2026, 1, 7);
    const std::string ans = folder.Read("TXT/KALOR.ANS");
    EXPECT_NE(ans.find(std::string("Continue:") + pause + std::string(23, ' ')), std::string::npos);
    EXPECT_EQ(AfterPrompt(ans), greeting + pause);
  }
}

TEST_F(BulletinWriterTest, AnsiColourAndCursorSequences) {
  const std::pair<std::pair<int, int>, const char*> colours[] = {
      {{14, 2}, "[0;1;33;42m"}, {{11, 0}, "[0;1;36;40m"}, {{14, 0}, "[0;1;33;40m"},
      {{9, 1}, "[0;1;34;44m"},  {{14, 4}, "[0;1;33;41m"}, {{15, 1}, "[0;1;37;44m"},
      {{15, 9}, "[5;1;37;44m"}, {{0, 0}, "[0;2;30;40m"},  {{7, 0}, "[0;2;37;40m"},
      {{6, 3}, "[0;2;33;46m"},  {{4, 12}, "[5;2;31;41m"},
  };
  for (const auto& [pair, text] : colours) EXPECT_EQ(AnsiColour(pair.first, pair.second), "\x1B" + std::string(text));
  EXPECT_EQ(Ansi::CursorPositionFull(8, 3), "\x1B[8;3H");
  EXPECT_EQ(Ansi::CursorPositionFull(21, 1), "\x1B[21;1H");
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
  // The existing file is replaced, in any case; the other is made in capitals.
  ExpectGolden(folder.Read("txt/kalor.ans"), "one_row.ans");
  EXPECT_FALSE(folder.Exists("txt/KALOR.ANS"));
  ExpectGolden(folder.Read("txt/KALOR.ASC"), "one_row.asc");
  EXPECT_EQ(RowBytes(5), Padded("\xFE Creating ANS/ASC Files..."));
  EXPECT_EQ(RowBytes(6, 1, 9), "\xFE Down at");
  EXPECT_EQ(RowBytes(7), Padded("\xFE Thanks for Using KALOR!"));
}

}  // namespace
