// The import from the user bases of the boards that run on Linux, with small
// user bases built from the record layouts the boards document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "config/config.h"
#include "editor_fixture.h"
#include "events/birthday_import.h"
#include "events/board_user_records.h"
#include "events/event_table.h"
#include "textui/dates.h"
#include "textui/files.h"

namespace {

struct Caller {
  std::string name;
  std::string birth;      // as the board stores it
  // For Synchronet, MISC is written as hex text, so "1" marks a deleted account and "40" an
  // inactive one in the callers below.
  std::string misc = "";  // Synchronet: MISC in hexadecimal
  std::uint32_t flags = 0;  // Mystic
  std::int32_t day = 0;     // Mystic: Julian Day Number of the birthday
};

// user.tab: fields 0..n separated by tabs, tabs to byte 999, a line feed.
std::string TabRecord(const Caller& c, int number) {
  // Twenty fields joined by tabs: the record number at 0, the alias at 1, a real name at 2, birth
  // at 12, misc at 16. The record is padded with tabs (or cut) to TabRecordSize - 1, and the line
  // feed brings it to exactly TabRecordSize.
  std::string fields[20];
  fields[0] = std::to_string(number);
  fields[1] = c.name;
  fields[2] = "Real Name " + std::to_string(number);
  fields[12] = c.birth;
  fields[16] = c.misc;
  std::string record;
  for (const std::string& f : fields) record += f + "\t";
  record.resize(Synchronet::TabRecordSize - 1, '\t');
  return record + "\n";
}

// user.dat: fields padded with ETX, CR LF at the end of the record.
std::string DatRecord(const Caller& c) {
  // An ETX-filled record with alias, birth and misc at their offsets and CR LF as its last two
  // bytes. A field longer than its room would run into the next field.
  std::string record(Synchronet::DatRecordSize, '\x03');
  record.replace(Synchronet::DatAliasOffset, c.name.size(), c.name);
  record.replace(Synchronet::DatBirthOffset, c.birth.size(), c.birth);
  record.replace(Synchronet::DatMiscOffset, c.misc.size(), c.misc);
  record[Synchronet::DatRecordSize - 2] = '\r';
  record[Synchronet::DatRecordSize - 1] = '\n';
  return record;
}

// Little-endian, low byte first: 0x01020304 is written as 04 03 02 01.
void PutLittle32(std::string& record, int offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A zero-filled record holding the flags, the handle as a length byte plus text, and the birthday
// as a day number.
std::string MysticRecord(const Caller& c) {
  std::string record(Mystic::RecordSize, '\0');
  PutLittle32(record, Mystic::FlagsOffset, c.flags);
  record[Mystic::HandleOffset] = static_cast<char>(c.name.size());
  record.replace(Mystic::HandleOffset + 1, c.name.size(), c.name);
  PutLittle32(record, Mystic::BirthdayOffset, static_cast<std::uint32_t>(c.day));
  return record;
}

// A birthday record as KALOR.DAT holds it.
std::string Birthday(const std::string& date, const std::string& name) {
  return date + PadRight(name, 30) + std::string(8, ' ') + "1";
}

template <typename Make>
std::string UserFile(const std::vector<Caller>& callers, Make make) {
  std::string file;
  for (const Caller& c : callers) file += make(c);
  return file;
}

class BoardImportTest : public EditorTest {
 protected:
  // Fixes the fixture's clock, so TodayDayNumber and the future-date checks always use the same
  // day. Every test starts with the 28 default events in KALOR.DAT.
  BoardImportTest() {
    host.now = {2026, 12, 13, 0, 9, 0, 0};
    folder.Write("KALOR.DAT", DefaultEventsFile());
  }
  void Import() {
    host.Keys({'y'}).Idle(1).Keys({' '});
    ImportBirthdays();
    EXPECT_TRUE(host.ScriptDone());
  }
  std::string ResultStatus() { return shots.empty() ? "" : shots.back().status(); }
  // The records the import added after the 28 default events.
  static std::vector<std::string> Added() {
    std::vector<std::string> lines;
    for (int i = 29; i <= Events.Count; ++i) lines.push_back(EventLine(i));
    return lines;
  }
};

// The callers every test base holds, in the board's own spelling.
const std::vector<Caller> kSynchronetCallers = {
    {"Ann Smith", "19751231"},
    {"Old Timer", "12/25/60"},      // a date of the old two-digit kind
    {"No Birthday", ""},
    {"Gone Away", "19700101", "1"},  // deleted
    {"Asleep", "19700101", "40"},    // inactive
    {"Al@n|Bo", "19800214", "0"},    // @ opens a code on this board
    {"Feb Thirty", "19750230"},      // no such day
    {"Christmas@", "19800101"},      // "Christmas " is a name of the table
    {"Busy", "19700505", "a4"},      // other MISC bits do not matter
};
// Four of the nine kSynchronetCallers are added. Old Timer's two-digit date is read month first
// when main.ini is absent, and "@" becomes a space while "|" is kept. No Birthday, Feb Thirty and
// "Christmas@" (made "Christmas ", a table name) are dropped, and Gone Away is the one deleted
// caller counted. Asleep is skipped but not counted as deleted.
const std::vector<std::string> kSynchronetAdded = {
    Birthday("751231", "Ann Smith"), Birthday("601225", "Old Timer"), Birthday("800214", "Al n|Bo"),
    Birthday("700505", "Busy")};

TEST_F(BoardImportTest, SynchronetUserTab) {
  TheConfig.BbsType = "SYNCHRONET";
  // The configured path is in capitals with backslashes while the files sit in lowercase
  // sbbs/data/user, so the lookup has to match it anyway.
  TheConfig.BbsPath = "SBBS\\DATA\\";  // the setup form writes capitals
  std::string file;
  int n = 0;
  for (const Caller& c : kSynchronetCallers) file += TabRecord(c, ++n);
  // The trailing partial record is ignored, and the user.dat beside it is not read, because
  // user.tab is used when it is present.
  folder.Write("sbbs/data/user/user.tab", file + "7\tcut record\t");
  folder.Write("sbbs/data/user/user.dat", UserFile({{"Not Read", "19700101"}}, DatRecord));
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 4 Records! (1 Deleted Skipped)");
  EXPECT_EQ(Added(), kSynchronetAdded);
  SaveEvents();
  Import();
  // After the save, everyone is already in the table, yet the deleted caller is still counted.
  EXPECT_EQ(ResultStatus(), "Imported 0 Records! (1 Deleted Skipped)") << "every caller is present now";
}

TEST_F(BoardImportTest, SynchronetUserDatBeforeVersion320) {
  TheConfig.BbsType = "SYNCHRONET";
  TheConfig.BbsPath = "sbbs/data/";
  folder.Write("sbbs/data/user/user.dat", UserFile(kSynchronetCallers, DatRecord));
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 4 Records! (1 Deleted Skipped)");
  EXPECT_EQ(Added(), kSynchronetAdded);
}

// The order of two-digit dates comes from date_fmt in main.ini, in the ctrl folder beside data.
// Keys match case-insensitively and spaces around them are ignored, and ';' lines do not count.
// When date_fmt appears twice, the first one wins: 2 is year first, so "60/12/25" parses. With no
// main.ini, 0 or an unknown 7, the order is month first.
TEST_F(BoardImportTest, SynchronetTwoDigitDatesFollowMainIni) {
  TheConfig.BbsType = "SYNCHRONET";
  TheConfig.BbsPath = folder.path() + "/sbbs/data/";
  const struct {
    const char* ini;  // nullptr: no main.ini
    const char* stored;
    const char* date;
  } cases[] = {
      {nullptr, "12/25/60", "601225"},
      {"date_fmt=0\n", "12/25/60", "601225"},
      {"[section]\r\n; date_fmt=2\r\n  Date_Fmt = 1 \r\n", "25/12/60", "601225"},
      {"date_fmt=1\n", "12/25/60", ""},  // no month 25
      {"date_fmt=2\ndate_fmt=1\n", "60/12/25", "601225"},
      {"date_fmt=7\n", "12/25/60", "601225"},
      {"name=Board\n", "02/29/00", ""},  // two-digit years are 19xx: 1900 had no 29 February
      {"date_fmt=2\n", "19601225", "601225"},  // eight digits need no order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ini ? c.ini : "no main.ini") + " / " + c.stored);
    std::remove("sbbs/ctrl/main.ini");
    if (c.ini) folder.Write("sbbs/ctrl/main.ini", c.ini);
    folder.Write("sbbs/data/user/user.tab", TabRecord({"Old Timer", c.stored}, 1));
    // An empty KALOR.DAT each round, so an added caller is always the last record and nothing
    // builds up between cases.
    folder.Write("KALOR.DAT", "");
    Import();
    if (*c.date)
      EXPECT_EQ(EventLine(Events.Count), Birthday(c.date, "Old Timer"));
    else
      EXPECT_EQ(ResultStatus(), "Imported 0 Records!");
  }
}

TEST_F(BoardImportTest, MysticUsersDat) {
  TheConfig.BbsType = "MYSTIC";
  TheConfig.BbsPath = "mystic\\data\\";
  const std::int32_t today = TodayDayNumber();
  // Ann and Millennium (day number 2451545, which gives "000101", with flag 0x01 ignored) are
  // added, together with Al@n|Bo ("|" becomes a space, "@" is kept) and the 31-character name cut
  // to 30. Day 0, tomorrow and 1899 are skipped, "Christmas|" matches a table name, and
  // FlagDeleted is counted.
  folder.Write("mystic/data/users.dat",
               UserFile({{"Ann Smith", "", "", 0, DayNumber(12, 31, 1975)},
                         {"Millennium", "", "", 0x01, 2451545},  // other flags do not matter
                         {"No Birthday", "", "", 0, 0},
                         {"Gone Away", "", "", Mystic::FlagDeleted, DayNumber(1, 1, 1970)},
                         {"Al@n|Bo", "", "", 0, DayNumber(2, 14, 1980)},  // | opens a code on this board
                         {"Tomorrow", "", "", 0, today + 1},
                         {"Too Old", "", "", 0, DayNumber(12, 31, 1899)},
                         {"Thirty-One Characters Long Name", "", "", 0, DayNumber(3, 3, 1963)},
                         {"Christmas|", "", "", 0, DayNumber(1, 1, 1980)}},
                        MysticRecord));
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 4 Records! (1 Deleted Skipped)");
  EXPECT_EQ(Added(), (std::vector<std::string>{Birthday("751231", "Ann Smith"), Birthday("000101", "Millennium"),
                                               Birthday("800214", "Al@n Bo"),
                                               Birthday("630303", "Thirty-One Characters Long Nam")}));
}

TEST_F(BoardImportTest, MysticBaseOfAnotherLayoutImportsNothing) {
  TheConfig.BbsType = "MYSTIC";
  TheConfig.BbsPath = "";
  // One extra byte makes the file size no multiple of Mystic::RecordSize, so the base is rejected
  // as unknown and the table is left alone. An empty file, however, reads as zero callers.
  folder.Write("USERS.DAT", UserFile({{"Ann", "", "", 0, DayNumber(1, 1, 1970)}}, MysticRecord) + "x");
  FillEvents(3);
  Import();
  EXPECT_EQ(ResultStatus(), "Unknown Mystic UserBase Format!");
  EXPECT_EQ(Events.Count, 3) << "the table is left as it was";

  folder.Write("USERS.DAT", "");
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 0 Records!") << "an empty base is a base of no callers";
}

TEST_F(BoardImportTest, MissingFilesAndTheReadOnlyBase) {
  for (const char* type : {"SYNCHRONET", "MYSTIC"}) {
    SCOPED_TRACE(type);
    TheConfig.BbsType = type;
    TheConfig.BbsPath = "BBS\\";
    // Both types look only for their own files, so a DOS board's USERS.BBS under the same path
    // counts as not found.
    folder.Write("BBS/USERS.BBS", std::string(158, '\0'));  // a DOS board's file is not theirs
    FillEvents(3);
    Import();
    EXPECT_EQ(ResultStatus(), "UserBase Files Not Found!");
    EXPECT_EQ(Events.Count, 3);
  }

  TheConfig.BbsType = "SYNCHRONET";
  folder.Write("BBS/user/user.tab", TabRecord({"Ivy", "19880615"}, 1));
  const std::string before = folder.Read("BBS/user/user.tab");
  chmod((folder.path() + "/BBS/user/user.tab").c_str(), 0444);
  chmod((folder.path() + "/BBS/user").c_str(), 0555);
  Import();
  // Restores write permission on the folder after the import.
  chmod((folder.path() + "/BBS/user").c_str(), 0755);
  EXPECT_EQ(ResultStatus(), "Imported 1 Records!");
  EXPECT_EQ(folder.Read("BBS/user/user.tab"), before);
}

TEST_F(BoardImportTest, NothingPastRecord1000) {
  std::string database;
  for (int i = 1; i <= 999; ++i) database += "000101" + PadRight("Holiday " + IntText(i), 30) + "        2\r\n";
  folder.Write("KALOR.DAT", database);
  TheConfig.BbsType = "MYSTIC";
  TheConfig.BbsPath = "";
  folder.Write("USERS.DAT", UserFile({{"Kim", "", "", 0, DayNumber(1, 1, 1990)},
                                      {"Lee", "", "", 0, DayNumber(2, 2, 1990)},
                                      {"Mo", "", "", 0, DayNumber(3, 3, 1990)}},
                                     MysticRecord));
  Import();
  EXPECT_EQ(Events.Count, 1000);
  // With 999 events, only the first of the three callers fits, as record 1000.
  EXPECT_EQ(ResultStatus(), "Imported 1 Records! 2 Did Not Fit - DataBase Full!");
}

TEST(BoardUserRecords, SynchronetBirthDates) {
  using Synchronet::DateOrder;
  const struct {
    const char* stored;
    DateOrder order;
    const char* date;
  } cases[] = {
      {"19751231", DateOrder::MonthDayYear, "751231"}, {"20000229", DateOrder::DayMonthYear, "000229"},
      {"19000229", DateOrder::MonthDayYear, ""},       {"19751301", DateOrder::MonthDayYear, ""},
      {"19751200", DateOrder::MonthDayYear, ""},       {"00000101", DateOrder::MonthDayYear, ""},
      {" 19751231 ", DateOrder::MonthDayYear, "751231"}, {"1975123", DateOrder::MonthDayYear, ""},
      {"12/31/75", DateOrder::MonthDayYear, "751231"}, {"31/12/75", DateOrder::DayMonthYear, "751231"},
      {"75/12/31", DateOrder::YearMonthDay, "751231"}, {"12-31-75", DateOrder::MonthDayYear, "751231"},
      {"31/12/75", DateOrder::MonthDayYear, ""},       {"1a/31/75", DateOrder::MonthDayYear, ""},
      {"", DateOrder::MonthDayYear, ""},               {"  /  /  ", DateOrder::MonthDayYear, ""},
      {"00/00/00", DateOrder::MonthDayYear, ""},
  };
  // An eight-digit YYYYMMDD is read in any order, while two-digit forms with "/" or "-" follow the
  // given order. Spaces around the text are trimmed. Month 13, day 0, year 0000, 29 February 1900,
  // seven digits, letters and blanks all give nothing.
  for (const auto& c : cases) EXPECT_EQ(Synchronet::BirthDate(c.stored, c.order), c.date) << '"' << c.stored << '"';
}

// Fuzzes the three record readers over the same Mystic-sized buffer, two bytes in three taken from
// separators and code characters. Names must never exceed 30 characters, and dates must be empty
// or six digits.
TEST(BoardUserRecords, RecordsOfAnyBytesGiveShortNamesAndDatesOrNone) {
  std::mt19937 random(13);
  std::vector<std::uint8_t> record(Mystic::RecordSize);
  const char likely[] = "0123456789/\t\x03\r\n@|";
  const std::int32_t today = DayNumber(12, 13, 2026);
  for (int round = 0; round < 3000; ++round) {
    for (auto& b : record)
      b = static_cast<std::uint8_t>(random() % 3 ? likely[random() % (sizeof likely - 1)] : random() % 256);
    const CallerRecord callers[] = {
        Synchronet::CallerOfTabRecord(record.data(), Synchronet::DateOrder::MonthDayYear),
        Synchronet::CallerOfDatRecord(record.data(), Synchronet::DateOrder::YearMonthDay),
        Mystic::CallerOfRecord(record.data(), today),
    };
    for (const CallerRecord& c : callers) {
      ASSERT_LE(c.name.size(), 30u);
      ASSERT_TRUE(c.date.empty() || (c.date.size() == 6 && c.date.find_first_not_of("0123456789") == std::string::npos))
          << c.date;
    }
  }
}

}  // namespace
