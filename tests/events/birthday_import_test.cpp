/*
 * Tests the import of caller birthdays from the RA, SBBS and QBBS user bases into the events
 * table. Small user-base files are built in memory from Caller records, laid out record by record
 * at the offsets the UserBase constants give, and written into the fixture's folder. WriteUserBase
 * must run first, since it also sets TheConfig's board type and path, which the import reads.
 * Import then answers the question with scripted keys, and the tests check Events, the status line
 * of the last snapshot and the files on disk. BirthDateOfCaller is also checked on its own,
 * against fixed fields and against random bytes.
 */
#include "events/birthday_import.h"

#include <sys/stat.h>

#include <random>

#include "config/config.h"
#include "editor_fixture.h"
#include "events/event_table.h"
#include "events/events_page.h"
#include "textui/dates.h"
#include "textui/run_error.h"

namespace {

// One caller of a made-up user base, laid out as the packages' structure
// documents give the records (no real user base is public).
struct Caller {
  std::string name;
  std::string birthDate;  // RA and SBBS: the date text
  std::int32_t days = 0;  // QBBS: days since 1 January 1900
  // -1 in either length keeps the text's own size as the length byte (see PutPascalString).
  int nameLength = -1;    // the length byte, when it should differ from the name
  int dateLength = -1;
  int attribute = 0;      // byte 119 of USERS.BBS; bit 0: a deleted account
};

// Zero-filled, so every field a Caller does not set reads as zero bytes, and so do the bytes after
// a short string.
std::string Record(int size) { return std::string(static_cast<std::size_t>(size), '\0'); }

// Writes a length byte, then the text. A negative length writes the text's size, and a larger one,
// such as 200, claims bytes past the text that stay zero. The text must fit inside the record:
// std::string::replace would otherwise grow the string and shift every later record.
void PutPascalString(std::string& record, int offset, const std::string& text, int length) {
  record[offset] = static_cast<char>(length < 0 ? text.size() : length);
  record.replace(offset + 1, text.size(), text);
}

// One UsersRecordSize record per caller. The name is cut to 35 characters before it is written,
// and the QBBS day count goes into four bytes, low byte first. For example, days 1 is written as
// 01 00 00 00, and -5 becomes FB FF FF FF through the unsigned cast.
std::string UsersBbs(const std::vector<Caller>& callers) {
  std::string file;
  for (const Caller& c : callers) {
    std::string r = Record(UserBase::UsersRecordSize);
    PutPascalString(r, UserBase::NameOffset, c.name.substr(0, 35), c.nameLength);
    r[UserBase::AttributeOffset] = static_cast<char>(c.attribute);
    for (int i = 0; i < 4; ++i)
      r[UserBase::QbbsBirthdayOffset + i] = static_cast<char>((static_cast<std::uint32_t>(c.days) >> (8 * i)) & 0xFF);
    file += r;
  }
  return file;
}

// Builds the date companion file: record n belongs to the same caller as record n of USERS.BBS, so
// both files must come from the same callers list.
std::string DateFile(const std::vector<Caller>& callers, int size, int offset) {
  std::string file;
  for (const Caller& c : callers) {
    std::string r = Record(size);
    PutPascalString(r, offset, c.birthDate, c.dateLength);
    file += r;
  }
  return file;
}

class BirthdayImportTest : public EditorTest {
 protected:
  // Sets TheConfig before writing. The DOS-style "BBS\\" is the path under which the files written
  // to BBS/ are expected to be found. QBBS gets USERS.BBS only, since its days sit inside it,
  // while RA also gets USERSXI.BBS (253-byte records, date at 151) and SBBS gets SUSERS.BBS
  // (684-byte records, date at 36).
  void WriteUserBase(const std::string& type, const std::vector<Caller>& callers) {
    TheConfig.BbsType = type;
    TheConfig.BbsPath = "BBS\\";
    folder.Write("BBS/USERS.BBS", UsersBbs(callers));
    if (type == "RA") folder.Write("BBS/USERSXI.BBS", DateFile(callers, 253, 151));
    if (type == "SBBS") folder.Write("BBS/SUSERS.BBS", DateFile(callers, 684, 36));
  }
  // Answers yes, takes a snapshot of the result and ends it with a key.
  void Import() {
    host.Keys({'y'}).Idle(1).Keys({' '});
    ImportBirthdays();
    // Fails when a scripted key was left unread, for example when the import ended before waiting
    // for the closing key.
    EXPECT_TRUE(host.ScriptDone());
  }
  // Empty when no snapshot was taken, that is, when the import never waited with a result on
  // screen.
  std::string ResultStatus() { return shots.empty() ? "" : shots.back().status(); }
};

TEST_F(BirthdayImportTest, BirthDatesOfTheThreeLayouts) {
  const std::int32_t today = DayNumber(2, 26, 1993);
  const std::int32_t day0 = DayNumber(1, 1, 1900);
  // A Pascal string with the correct length byte. The days lambda gives four little-endian bytes,
  // as in UsersBbs.
  auto text = [](const std::string& t) { return std::string(1, static_cast<char>(t.size())) + t; };
  auto days = [](std::int32_t n) {
    std::string f(4, '\0');
    for (int i = 0; i < 4; ++i) f[i] = static_cast<char>((static_cast<std::uint32_t>(n) >> (8 * i)) & 0xFF);
    return f;
  };
  struct Case {
    const char* type;
    std::string field;
    const char* date;
  };
  const Case cases[] = {
      // RA: month first
      {"RA", text("12-31-75"), "751231"},
      {"RA", text("25-12-75"), ""},
      {"RA", text("05-11-75"), "750511"},
      {"RA", text("  -  -  "), ""},
      {"RA", text("12-31-7"), ""},
      {"RA", std::string(1, '\x09') + "12-31-755", ""},
      {"RA", text("\r\n-31-75"), "75  31"},  // control bytes never reach KALOR.DAT
      // SBBS: day first, as the date text is read
      {"SBBS", text("25-12-75"), "751225"},
      {"SBBS", text("12-31-75"), ""},
      {"SBBS", text("05-11-75"), "751105"},
      {"SBBS", text("  -05-75"), ""},
      // QBBS: days since 1 January 1900
      {"QBBS", days(DayNumber(12, 25, 1975) - day0), "751225"},
      {"QBBS", days(1), "000102"},
      {"QBBS", days(today - day0), "930226"},
      {"QBBS", days(today - day0 + 1), ""},
      {"QBBS", days(0), ""},
      {"QBBS", days(-5), ""},
      {"QBBS", days(0x7FFFFFFF), ""},
      {"WILDCAT", text("12-31-75"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " field of " + std::to_string(c.field.size()) + " bytes");
    // Sixteen zero bytes after the field, so a reader that looks past a short field stays inside
    // the buffer.
    std::string field = c.field + std::string(16, '\0');
    EXPECT_EQ(BirthDateOfCaller(c.type, reinterpret_cast<const std::uint8_t*>(field.data()), today), c.date);
  }
}

// Fuzzes BirthDateOfCaller: whatever the nine bytes hold, each type must give either nothing or
// six bytes with no control byte (below 0x20, or 0x7F).
TEST_F(BirthdayImportTest, BirthDatesOfAnyBytesGiveADateWithoutControlBytesOrNone) {
  std::mt19937 random(42);
  const std::int32_t today = DayNumber(2, 26, 1993);
  for (int round = 0; round < 20000; ++round) {
    std::uint8_t field[9];
    const char likely[] = "0123456789-  \r";
    for (auto& b : field)
      b = static_cast<std::uint8_t>(random() % 4 ? random() % 256 : likely[random() % (sizeof likely - 1)]);
    // Odd rounds claim a length of 8, so that date-shaped texts get past the length check and are
    // actually parsed.
    if (round % 2) field[0] = 8;
    for (const char* type : {"RA", "SBBS", "QBBS"}) {
      const std::string date = BirthDateOfCaller(type, field, today);
      ASSERT_TRUE(date.empty() || date.size() == 6) << type;
      for (unsigned char c : date) ASSERT_TRUE(c >= 0x20 && c != 0x7F) << type;
    }
  }
}

// Of seven callers, three are added after the 28 default events. The skipped ones are "Christmas"
// (matching the start of a table name), Bob (invalid date), the second Ann (already added in this
// scan) and Dora (blank date). Carl's escape and vertical-tab bytes become spaces in the name.
TEST_F(BirthdayImportTest, RaCallersAreAddedOnceWithCleanNames) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  WriteUserBase("RA", {
                          {"Ann Smith", "12-31-75"},
                          {"Christmas", "12-01-80"},  // the beginning of "Christmas Day"
                          {"Bob Jones", "25-12-75"},  // no month 25
                          {"Ann Smith", "01-01-70"},  // the same name again in one scan
                          {"Carl\x1B[2J\x0BX", "02-14-81"},
                          {"Dora", "  -  -  "},
                          {"quillon brask", "01-07-76"},  // matching is case-sensitive
                      });
  FillEvents(5);  // unsaved changes are gone after the import
  Import();
  // 28 + 3 = 31, not 5 + 3: the import reloads KALOR.DAT, so the five filled events are not
  // counted.
  ASSERT_EQ(Events.Count, 31);
  EXPECT_EQ(ResultStatus(), "Imported 3 Records!");
  EXPECT_EQ(EventLine(29), "751231Ann Smith                             1");
  EXPECT_EQ(EventLine(30), "810214Carl [2J X                            1");
  EXPECT_EQ(EventLine(31), "760107quillon brask                         1");
  // After the import the page is back at its first record and first row.
  EXPECT_EQ(TopRecord, 1);
  EXPECT_EQ(PageRow, 1);
  // The import changes only the table in memory; saving is left to SaveEvents.
  EXPECT_FALSE(folder.Exists("KALOR.TMP")) << "nothing is written";
}

TEST_F(BirthdayImportTest, SbbsAndQbbsUserBases) {
  folder.Write("KALOR.DAT", "");
  // SBBS reads dates day first, so Finn's "12-31-75" has no month 31 and is dropped.
  WriteUserBase("SBBS", {{"Eve", "25-12-75"}, {"Finn", "12-31-75"}});
  Import();
  EXPECT_EQ(Events.Count, 2) << "the empty record of an empty KALOR.DAT, then Eve";
  EXPECT_EQ(EventLine(2), "751225Eve                                   1");

  // Hal's day count of 0 gives no date, so only Gus is added. The second Import reloads the
  // still-empty KALOR.DAT, so the count is 2 again and not 3.
  WriteUserBase("QBBS", {{"Gus", "", DayNumber(3, 4, 1960) - DayNumber(1, 1, 1900)}, {"Hal", "", 0}});
  Import();
  EXPECT_EQ(Events.Count, 2);
  EXPECT_EQ(EventLine(2), "600304Gus                                   1");
}

// With both files and their folder made read-only, the import still reads one caller, and
// USERS.BBS stays byte for byte as it was.
TEST_F(BirthdayImportTest, ReadOnlyUserBaseIsReadAndLeftAlone) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  WriteUserBase("RA", {{"Ivy", "06-15-88"}});
  const std::string users = folder.Read("BBS/USERS.BBS");
  chmod((folder.path() + "/BBS/USERS.BBS").c_str(), 0444);
  chmod((folder.path() + "/BBS/USERSXI.BBS").c_str(), 0444);
  chmod((folder.path() + "/BBS").c_str(), 0555);
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 1 Records!");
  EXPECT_EQ(folder.Read("BBS/USERS.BBS"), users);
}

// Names are stored cut to 30 characters. After a save, a fresh import compares against the
// reloaded table and finds the 33-character name by its first 30, so twice in a row nobody is
// added. The name of exactly 30 checks the boundary.
TEST_F(BirthdayImportTest, ImportingAgainAfterASaveAddsNobodyTwice) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  const std::string longName = "Maximilian Alexander von Habsburg";  // 33 characters
  const std::string thirty = "Bartholomew Archibald Quincey!";      // exactly 30
  WriteUserBase("RA", {{"Jo", "03-03-63"}, {longName, "04-04-64"}, {thirty, "05-05-65"}});
  Import();
  EXPECT_EQ(Events.Count, 31);
  EXPECT_EQ(Events.Name[30], longName.substr(0, 30));
  SaveEvents();
  for (int again = 0; again < 2; ++again) {
    Import();
    EXPECT_EQ(ResultStatus(), "Imported 0 Records!");
    EXPECT_EQ(Events.Count, 31) << "the long name is found by its first 30 characters";
  }
}

TEST_F(BirthdayImportTest, DeletedAccountsAreSkippedAndCounted) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  // Only bit 0 of the attribute byte marks a deleted account: 0xFE is kept and 0x81 is skipped. A
  // deleted caller is counted even when it has no date.
  WriteUserBase("RA", {{"Gone", "01-01-70", 0, -1, -1, 0x01},
                       {"Here", "02-02-70", 0, -1, -1, 0xFE},  // other attribute bits mean nothing here
                       {"Gone Too", "03-03-70", 0, -1, -1, 0x81},
                       {"Gone Without Date", "", 0, -1, -1, 0x01}});
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 1 Records! (3 Deleted Skipped)");
  ASSERT_EQ(Events.Count, 29);
  EXPECT_EQ(Events.Name[29], PadRight("Here", 30));

  std::string database;
  // A full table of 1000 lines, each 6 date digits + 30 name characters + 8 spaces + type "2" + CR
  // LF, leaves no room for Here. It is counted as not fitting, and the deleted count is still
  // reported.
  for (int i = 1; i <= 1000; ++i) database += "000101" + PadRight("Holiday " + IntText(i), 30) + "        2\r\n";
  folder.Write("KALOR.DAT", database);
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 0 Records! 1 Did Not Fit - DataBase Full! (3 Deleted Skipped)");
}

TEST_F(BirthdayImportTest, NothingPastRecord1000AndTheRestIsCounted) {
  std::string database;
  for (int i = 1; i <= 999; ++i) database += "000101" + PadRight("Holiday " + IntText(i), 30) + "        2\r\n";
  folder.Write("KALOR.DAT", database);
  // Only Kim fits, as record 1000. Lee and Mo count as not fitting, and the second Kim is neither
  // added nor counted, since it matches the Kim just added.
  WriteUserBase("RA", {{"Kim", "01-01-90"}, {"Lee", "02-02-90"}, {"Mo", "03-03-90"}, {"Kim", "04-04-90"}});
  Import();
  EXPECT_EQ(Events.Count, 1000);
  EXPECT_EQ(Events.Name[1000], PadRight("Kim", 30));
  EXPECT_EQ(ResultStatus(), "Imported 1 Records! 2 Did Not Fit - DataBase Full!");
}

// Each missing file gives the same status and leaves the table as it was, and so does an unknown
// type (NOBBS), for which nothing is removed.
TEST_F(BirthdayImportTest, MissingUserBaseFilesAreReportedForEveryType) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  struct Case {
    const char* type;
    const char* remove;
  };
  const Case cases[] = {{"QBBS", "BBS/USERS.BBS"}, {"RA", "BBS/USERSXI.BBS"}, {"RA", "BBS/USERS.BBS"},
                        {"SBBS", "BBS/SUSERS.BBS"}, {"NOBBS", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " without " + c.remove);
    WriteUserBase(c.type, {{"Ned", "01-01-90"}});
    if (*c.remove) std::remove((folder.path() + "/" + c.remove).c_str());
    FillEvents(13);
    TopRecord = 2;
    PageRow = 4;
    DrawEventsPage();
    // Clears the snapshots taken while drawing, so ResultStatus reads only this import's result.
    shots.clear();
    Import();
    EXPECT_EQ(ResultStatus(), "UserBase Files Not Found!");
    EXPECT_EQ(Events.Count, 13) << "the table is left as it was";
    // After the failed import the highlight is on screen row 8, and row 7 keeps its plain 0x1F
    // attribute.
    EXPECT_EQ(HighlightedRow(), 8);
    EXPECT_EQ(AttrAt(7, 11), 0x1F) << "nothing of the old highlight stays";
  }
}

TEST_F(BirthdayImportTest, AnsweringNoDoesNothing) {
  WriteUserBase("RA", {{"Ola", "01-01-90"}});
  FillEvents(2);
  // Enter comes first, then 'n' declines. No result is shown, so no snapshot is taken.
  host.Keys({Key::Enter, 'n'});
  ImportBirthdays();
  EXPECT_EQ(Events.Count, 2);
  EXPECT_TRUE(shots.empty()) << "no further key is waited for";
}

TEST_F(BirthdayImportTest, OddUserBaseFiles) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  // An empty user base imports nobody.
  WriteUserBase("RA", {});
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 0 Records!");

  // A USERS.BBS cut inside its third record: two whole records are read.
  WriteUserBase("RA", {{"Pia", "01-01-90"}, {"Quinn", "02-02-90"}, {"Ray", "03-03-90"}});
  // Each USERS.BBS record is 158 bytes, so cutting at 158 * 2 + 40 leaves two whole records and 40
  // stray bytes, which are ignored.
  folder.Write("BBS/USERS.BBS", folder.Read("BBS/USERS.BBS").substr(0, 158 * 2 + 40));
  Import();
  EXPECT_EQ(ResultStatus(), "Imported 2 Records!");

  // A length byte beyond the name's room reads no more than 35 characters.
  WriteUserBase("RA", {{std::string(40, 'Z'), "01-01-90", 0, 200}});
  Import();
  EXPECT_EQ(Events.Name[29], std::string(30, 'Z'));
}

TEST_F(BirthdayImportTest, FileErrorsEndTheRun) {
  // USERSXI.BBS shorter than USERS.BBS: reading past its end is error 100.
  folder.Write("KALOR.DAT", DefaultEventsFile());
  WriteUserBase("RA", {{"Sam", "01-01-90"}, {"Tia", "02-02-90"}});
  // USERSXI.BBS is cut to its first 253-byte record while USERS.BBS holds two. Reading the second
  // date throws RunError 100 out of ImportBirthdays, and the FAIL line is reached only if it
  // returns.
  folder.Write("BBS/USERSXI.BBS", folder.Read("BBS/USERSXI.BBS").substr(0, 253));
  host.Keys({'y'});
  try {
    ImportBirthdays();
    FAIL() << "the import went on";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, 100);
  }

  // KALOR.DAT missing while the user base is there: error 2.
  std::remove((folder.path() + "/KALOR.DAT").c_str());
  WriteUserBase("RA", {{"Sam", "01-01-90"}});
  host.Keys({'y'});
  try {
    ImportBirthdays();
    FAIL() << "the import went on";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, 2);
  }
}

}  // namespace
