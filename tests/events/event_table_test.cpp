/*
 * Tests loading and saving the event table against in-memory text and files in a temporary folder.
 * Load wraps bytes in a TextReader for LoadEvents. ExpectRecords compares the table with expected
 * records after filling names and screen names to 30 and 8 columns, and Line builds a database
 * line in the same layout. The cases cover line ends, Ctrl-Z, type parsing and its error 106, the
 * 1000-record limit, and the read budget on huge files. They also cover the sorted save with its
 * scratch copy, round trips of random tables, and a save over a read-only file.
 */
#include "events/event_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <filesystem>
#include <vector>

#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/run_error.h"
#include "textui/text.h"

namespace {

// Opens files by bare names such as KALOR.DAT, so the tests rely on the temporary folder being the
// working directory.
class EventTableTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder folder;
};

struct Record {
  std::string date, name, screen;
  int type;
};

std::string Blanks(int n) { return std::string(n, ' '); }

// A KALOR.DAT line: date, name and screen name filled, type, no line end.
std::string Line(const std::string& date, const std::string& name, const std::string& screen, const std::string& type) {
  // Fills the name to column 36 and the screen name to column 44, so the type starts at column 45;
  // e.g. Line("000101", "A", "", "3") is "000101A", 29 blanks, 8 blanks, "3".
  return date + name + Blanks(30 - static_cast<int>(name.size())) + screen +
         Blanks(8 - static_cast<int>(screen.size())) + type;
}

void Load(const std::string& bytes) {
  TextReader reader(bytes);
  LoadEvents(reader);
}

void ExpectRecords(const std::vector<Record>& expected, const std::string& what) {
  // The count is asserted first so that a wrong count stops before records that were never loaded
  // are compared; table record r is expected[r-1].
  ASSERT_EQ(Events.Count, expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    int r = static_cast<int>(i) + 1;
    EXPECT_EQ(Events.Date[r], expected[i].date) << what << ", record " << r;
    EXPECT_EQ(Events.Name[r], expected[i].name + Blanks(30 - static_cast<int>(expected[i].name.size())))
        << what << ", record " << r;
    EXPECT_EQ(Events.ScreenName[r], expected[i].screen + Blanks(8 - static_cast<int>(expected[i].screen.size())))
        << what << ", record " << r;
    EXPECT_EQ(Events.Type[r], expected[i].type) << what << ", record " << r;
  }
}

// Two whole lines without line ends, reused by cases that add their own line ends.
const std::string kNewYear = Line("000101", "New Year's Day", "NEWYRDAY", "2");
const std::string kBirthday = Line("760107", "Quillon Brask", "", "1");

TEST_F(EventTableTest, LoadReadsLinesRecordByRecord) {
  const Record newYear{"000101", "New Year's Day", "NEWYRDAY", 2};
  const Record birthday{"760107", "Quillon Brask", "", 1};
  const Record empty{"", "", "", 0};
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Record> records;
  };
  // CR LF, LF or CR each end a line. An empty line or an empty file still yields one empty record,
  // and Ctrl-Z stops reading even mid-line. Types are read as numbers kept to their low 8 bits,
  // e.g. 300-256=44, and -1 becomes 255. Blanks and tabs before the type are skipped, and a line
  // that ends inside the name takes its type from the start of the next line.
  const Case cases[] = {
      {"CR LF lines", kNewYear + "\r\n" + kBirthday + "\r\n", {newYear, birthday}},
      {"last line without its line end", kNewYear + "\r\n" + kBirthday, {newYear, birthday}},
      {"LF-only lines", kNewYear + "\n" + kBirthday + "\n", {newYear, birthday}},
      {"CR-only lines", kNewYear + "\r" + kBirthday + "\r", {newYear, birthday}},
      {"an empty line at the end adds an empty record", kNewYear + "\r\n\r\n", {newYear, empty}},
      {"a zero-byte file is one empty record", "", {empty}},
      {"a line end alone is one empty record", "\r\n", {empty}},
      {"Ctrl-Z ends the file", kNewYear + "\r\n\x1A" + kBirthday + "\r\n", {newYear}},
      {"Ctrl-Z inside a line", kNewYear + "\r\n760107Quill\x1Aon", {newYear, {"760107", "Quill", "", 0}}},
      {"a short date takes the whole line", "12\r\n", {{"12", "", "", 0}}},
      {"types keep their low 8 bits",
       Line("000101", "A", "", "300") + "\r\n" + Line("000102", "B", "", "-1") + "\r\n" +
           Line("000103", "C", "", "+3") + "\r\n" + Line("000104", "D", "", "99999999999999999999"),
       {{"000101", "A", "", 44}, {"000102", "B", "", 255}, {"000103", "C", "", 3}, {"000104", "D", "", 255}}},
      {"blanks and tabs before the type are skipped, text after it is ignored",
       Line("001225", "Christmas Day", "XMASDAY", "") + " \t 2 trailing words\r\n",
       {{"001225", "Christmas Day", "XMASDAY", 2}}},
      {"a line ending in the name takes its type from the next line",
       "001225Christmas\r\n7 rest of that line\r\n" + kBirthday,
       {{"001225", "Christmas", "", 7}, birthday}},
      {"binary bytes in the name are kept", Line("000101", "A\x01\xFE\x7F", "", "3"), {{"000101", "A\x01\xFE\x7F", "", 3}}},
  };
  // Every case starts from an empty table, and none of these inputs may count dropped lines.
  for (const Case& c : cases) {
    ResetEvents();
    Load(c.bytes);
    ExpectRecords(c.records, c.what);
    EXPECT_EQ(Events.DroppedLines, 0) << c.what;
  }
}

TEST_F(EventTableTest, ATypeThatIsNoNumberEndsTheLoadWithError106) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    int line;  // where the bad type field stands
  };
  const Case cases[] = {
      {"letters", kNewYear + "\r\n" + Line("000102", "X", "", "two") + "\r\n" + kBirthday, 2, 2},
      {"a sign alone", Line("000102", "X", "", "-"), 1, 1},
      {"a line ending in the name, then a dated line", "001225Christmas\r\n" + kBirthday + "\r\n", 1, 2},
      {"a name longer than its 30 characters runs into the type", "001225" + std::string(60, 'N') + "2\r\n", 1, 1},
      {"a type field longer than 255 characters", Line("000102", "X", "", std::string(300, '1')), 1, 1},
      {"a name slid a column in a UTF-8 editor, on line 5 of CR-only lines",
       kNewYear + "\r" + kNewYear + "\r" + kBirthday + "\r" + kBirthday + "\r001225Christmas D\xC3\xA4y" + Blanks(17) + "XMASDAYS2\r", 5, 5},
  };
  for (const Case& c : cases) {
    ResetEvents();
    // The load must throw RunError, so reaching the line after Load is itself a failure; the count
    // is checked after the catch to show the records read before the bad line stay in the table.
    try {
      Load(c.bytes);
      ADD_FAILURE() << c.what << ": loaded without an error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, DosError::InvalidNumeric) << c.what;
      EXPECT_EQ(e.file, "KALOR.DAT") << c.what;
      EXPECT_EQ(e.line, c.line) << c.what;
      EXPECT_EQ(RunErrorReport(e), "Runtime error 106: Invalid numeric format (KALOR.DAT, line " +
                                       std::to_string(c.line) + ")")
          << c.what;
    }
    EXPECT_EQ(Events.Count, c.count) << c.what;
  }
}

TEST_F(EventTableTest, LoadStopsAtRecord1000AndCountsTheLinesLeftOut) {
  std::string bytes;
  // Exactly 1000 lines fill the table with nothing dropped. The three lines added below, one of
  // them garbage and one empty, are counted but never parsed, so the garbage raises no error 106.
  for (int i = 0; i < 1000; ++i) bytes += Line("000101", "Event " + std::to_string(i + 1), "", "3") + "\r\n";
  Load(bytes);
  EXPECT_EQ(Events.Count, 1000);
  EXPECT_EQ(Events.DroppedLines, 0) << "exactly 1000 lines fit";
  EXPECT_EQ(Events.Name[1000].substr(0, 10), "Event 1000");

  bytes += Line("000102", "Left out", "", "3") + "\r\n" + "garbage that is never parsed\r\n\r\n";
  ResetEvents();
  Load(bytes);
  EXPECT_EQ(Events.Count, 1000);
  EXPECT_EQ(Events.DroppedLines, 3);
  EXPECT_EQ(Events.Name[1000].substr(0, 10), "Event 1000");
}

// A file far beyond any real database (4 GB of NUL bytes, as a sparse file that
// costs no disk) is read only as far as the reader's budget, and says so.
TEST_F(EventTableTest, AHugeFileIsReadOnlyUpToTheBudget) {
  folder.Write("KALOR.DAT", kNewYear + "\r\n");
  // The shift is done in 64 bits because 4 << 30 does not fit in a 32-bit int. truncate extends
  // the file to 4 GB, and the extension reads as NUL bytes. The reader stops at its budget and
  // sets ReadCut, and the NUL tail becomes record 2 with type 0.
  ASSERT_EQ(truncate("KALOR.DAT", std::int64_t{4} << 30), 0);
  TextReader reader = TextReader::Open("KALOR.DAT");
  LoadEvents(reader);
  EXPECT_EQ(Events.Count, 2);
  EXPECT_EQ(Events.Name[1], "New Year's Day                ");
  EXPECT_EQ(Events.Type[2], 0) << "NUL bytes are skipped before a type until the budget ends";
  EXPECT_TRUE(Events.ReadCut);
  // A short load afterwards must leave ReadCut false, so the flag does not carry over from the
  // huge file.
  ResetEvents();
  Load(kNewYear + "\r\n");
  EXPECT_FALSE(Events.ReadCut);
}

TEST_F(EventTableTest, SaveWritesTheScratchFileInTableOrderAndTheDatabaseSorted) {
  // Six lines in unsorted order, including two with equal dates that differ only in letter case
  // and two with equal dates that differ in name.
  Load(kBirthday + "\r\n" + Line("001225", "christmas", "XMASDAY", "2") + "\r\n" +
       Line("001225", "Christmas", "XMASDAY", "2") + "\r\n" + kNewYear + "\r\n" +
       Line("000505", "Independence Day [Lat-America]", "", "255") + "\r\n" + Line("000505", "Ching", "", "2"));
  ASSERT_EQ(Events.Count, 6);
  SaveEvents();

  const std::string scratch = kBirthday + "\r\n" + Line("001225", "christmas", "XMASDAY", "2") + "\r\n" +
                              Line("001225", "Christmas", "XMASDAY", "2") + "\r\n" + kNewYear + "\r\n" +
                              Line("000505", "Independence Day [Lat-America]", "", "255") + "\r\n" +
                              Line("000505", "Ching", "", "2") + "\r\n";
  // KALOR.TMP keeps the table order, with CR LF after every line including the last.
  EXPECT_EQ(folder.Read("KALOR.TMP"), scratch);
  // KALOR.DAT is sorted by whole line as bytes: "000505Ching" before "000505Independence", and
  // "Christmas" before "christmas", since uppercase letters have lower codes.
  const std::string sorted = kNewYear + "\r\n" + Line("000505", "Ching", "", "2") + "\r\n" +
                             Line("000505", "Independence Day [Lat-America]", "", "255") + "\r\n" +
                             Line("001225", "Christmas", "XMASDAY", "2") + "\r\n" +
                             Line("001225", "christmas", "XMASDAY", "2") + "\r\n" + kBirthday + "\r\n";
  EXPECT_EQ(folder.Read("KALOR.DAT"), sorted);

  // A second save of the loaded result changes nothing.
  ResetEvents();
  TextReader again = TextReader::Open("KALOR.DAT");
  LoadEvents(again);
  SaveEvents();
  // Loading the sorted file and saving it again reproduces it exactly.
  EXPECT_EQ(folder.Read("KALOR.DAT"), sorted);
  // Nothing but the two files is left in the folder (the replacement's scratch file is gone).
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(EventTableTest, AnEmptyTableSavesOneEmptyLineThatLoadsAsOneEmptyRecord) {
  folder.Write("KALOR.DAT", "old content\r\n");
  // With Count 0 the scratch file is empty while KALOR.DAT gets a single CR LF, which loads back
  // as one empty record.
  SaveEvents();
  EXPECT_EQ(folder.Read("KALOR.TMP"), "");
  EXPECT_EQ(folder.Read("KALOR.DAT"), "\r\n");
  TextReader reader = TextReader::Open("KALOR.DAT");
  LoadEvents(reader);
  ExpectRecords({{"", "", "", 0}}, "reloaded");
  // Saved again (after a record is added in the editor), the empty record keeps
  // its columns and loads back as itself instead of ending the load with error 106.
  EXPECT_EQ(EventLine(1), Blanks(44) + "0");
  Events.Count = 2;
  Events.Date[2] = "001225";
  Events.Name[2] = PadRight("Christmas Day", 30);
  Events.ScreenName[2] = "XMASDAY ";
  Events.Type[2] = 2;
  SaveEvents();
  EXPECT_EQ(folder.Read("KALOR.DAT"), Blanks(44) + "0\r\n" + Line("001225", "Christmas Day", "XMASDAY", "2") + "\r\n");
  ResetEvents();
  TextReader again = TextReader::Open("KALOR.DAT");
  LoadEvents(again);
  // The reloaded date is six blanks rather than empty, because the second save wrote the empty
  // record with all its columns.
  ExpectRecords({{"      ", "", "", 0}, {"001225", "Christmas Day", "XMASDAY", 2}}, "reloaded after the second save");
}

// Whatever the table holds, every saved line loads back as the record it was
// (fields filled to their columns, in the save's order), and saving what was
// loaded writes the same file again.
TEST_F(EventTableTest, EverySavedTableLoadsBackAsSavedAndSavesTheSameAgain) {
  // A fixed seed makes the random tables the same on every run, so any failure can be repeated.
  std::mt19937 random(8);
  // Any byte but the line ends and Ctrl-Z, with blanks and digits often, since
  // they are the ones that could pass for a type.
  auto field = [&random](int maxLength) {
    // Length is drawn from 0 to maxLength. Each byte is a blank one time in four, a digit one time
    // in four, and otherwise any of the 256 values. Line ends and Ctrl-Z become '-' because the
    // loader treats them as ends.
    std::string text(std::uniform_int_distribution<int>(0, maxLength)(random), ' ');
    for (char& c : text) {
      int kind = std::uniform_int_distribution<int>(0, 3)(random);
      int byte = kind == 0 ? ' ' : kind == 1 ? '0' + std::uniform_int_distribution<int>(0, 9)(random)
                                             : std::uniform_int_distribution<int>(0, 255)(random);
      if (byte == '\r' || byte == '\n' || byte == 0x1A) byte = '-';
      c = static_cast<char>(byte);
    }
    return text;
  };
  auto filled = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  // Sizes run from one record up to the 1000-record limit.
  const int sizes[] = {1, 2, 3, 7, 40, 333, 999, 1000};
  for (int count : sizes) {
    ResetEvents();
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
      // Empty records and short dates are as likely as whole ones.
      Events.Date[i] = std::uniform_int_distribution<int>(0, 2)(random) == 0 ? "" : field(6);
      Events.Name[i] = field(30);
      Events.ScreenName[i] = field(8);
      Events.Type[i] = static_cast<EventType>(std::uniform_int_distribution<int>(0, 255)(random));
      // Each expected line is the fields filled to their columns plus the decimal type. Sorting
      // these strings gives the order the reloaded table must have.
      lines.push_back(filled(Events.Date[i], 6) + filled(Events.Name[i], 30) + filled(Events.ScreenName[i], 8) +
                      std::to_string(Events.Type[i]));
    }
    Events.Count = static_cast<std::uint16_t>(count);
    std::sort(lines.begin(), lines.end());
    SaveEvents();
    const std::string saved = folder.Read("KALOR.DAT");

    ResetEvents();
    TextReader reader = TextReader::Open("KALOR.DAT");
    LoadEvents(reader);
    ASSERT_EQ(Events.Count, count) << count << " records";
    for (int i = 1; i <= count; ++i) {
      const std::string& line = lines[i - 1];
      ASSERT_EQ(Events.Date[i], line.substr(0, 6)) << count << " records, record " << i;
      ASSERT_EQ(Events.Name[i], line.substr(6, 30)) << count << " records, record " << i;
      ASSERT_EQ(Events.ScreenName[i], line.substr(36, 8)) << count << " records, record " << i;
      // Comparing to_string of the type with everything after column 44 checks the whole number,
      // not just its first digit.
      ASSERT_EQ(std::to_string(Events.Type[i]), line.substr(44)) << count << " records, record " << i;
    }
    SaveEvents();
    EXPECT_EQ(folder.Read("KALOR.DAT"), saved) << count << " records";
  }
}

TEST_F(EventTableTest, ADatabaseThatCannotBeReplacedFailsWithError5AndStaysWhole) {
  folder.Write("KALOR.DAT", kBirthday + "\r\n");
  // Removing every write bit from KALOR.DAT makes replacing it fail, while the folder itself still
  // accepts the scratch file.
  std::filesystem::permissions("KALOR.DAT", std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  // The table now holds only the New Year line, which differs from the file on disk, so an
  // unchanged file shows nothing was written over it.
  Load(kNewYear);
  try {
    SaveEvents();
    ADD_FAILURE() << "saved over a read-only file";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, DosError::AccessDenied);
    EXPECT_EQ(e.file, "KALOR.DAT");
  }
  EXPECT_EQ(folder.Read("KALOR.DAT"), kBirthday + "\r\n");
  EXPECT_EQ(folder.Read("KALOR.TMP"), kNewYear + "\r\n") << "the scratch copy is written first";
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 2) << "no scratch file of the replacement is left behind";
}

}  // namespace
