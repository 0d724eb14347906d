#include "events/event_table.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/run_error.h"

namespace {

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
  return date + name + Blanks(30 - static_cast<int>(name.size())) + screen +
         Blanks(8 - static_cast<int>(screen.size())) + type;
}

void Load(const std::string& bytes) {
  TextReader reader(bytes);
  LoadEvents(reader);
}

void ExpectRecords(const std::vector<Record>& expected, const std::string& what) {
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
  };
  const Case cases[] = {
      {"letters", kNewYear + "\r\n" + Line("000102", "X", "", "two") + "\r\n" + kBirthday, 2},
      {"a sign alone", Line("000102", "X", "", "-"), 1},
      {"a line ending in the name, then a dated line", "001225Christmas\r\n" + kBirthday + "\r\n", 1},
      {"a name longer than its 30 characters runs into the type", "001225" + std::string(60, 'N') + "2\r\n", 1},
      {"a type field longer than 255 characters", Line("000102", "X", "", std::string(300, '1')), 1},
  };
  for (const Case& c : cases) {
    ResetEvents();
    try {
      Load(c.bytes);
      ADD_FAILURE() << c.what << ": loaded without an error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, DosError::InvalidNumeric) << c.what;
      EXPECT_EQ(e.file, "KALOR.DAT") << c.what;
    }
    EXPECT_EQ(Events.Count, c.count) << c.what;
  }
}

TEST_F(EventTableTest, LoadStopsAtRecord1000AndCountsTheLinesLeftOut) {
  std::string bytes;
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
  ASSERT_EQ(truncate("KALOR.DAT", std::int64_t{4} << 30), 0);
  TextReader reader = TextReader::Open("KALOR.DAT");
  LoadEvents(reader);
  EXPECT_EQ(Events.Count, 2);
  EXPECT_EQ(Events.Name[1], "New Year's Day                ");
  EXPECT_EQ(Events.Type[2], 0) << "NUL bytes are skipped before a type until the budget ends";
  EXPECT_TRUE(Events.ReadCut);
  ResetEvents();
  Load(kNewYear + "\r\n");
  EXPECT_FALSE(Events.ReadCut);
}

TEST_F(EventTableTest, SaveWritesTheScratchFileInTableOrderAndTheDatabaseSorted) {
  Load(kBirthday + "\r\n" + Line("001225", "christmas", "XMASDAY", "2") + "\r\n" +
       Line("001225", "Christmas", "XMASDAY", "2") + "\r\n" + kNewYear + "\r\n" +
       Line("000505", "Independence Day [Lat-America]", "", "255") + "\r\n" + Line("000505", "Ching", "", "2"));
  ASSERT_EQ(Events.Count, 6);
  SaveEvents();

  const std::string scratch = kBirthday + "\r\n" + Line("001225", "christmas", "XMASDAY", "2") + "\r\n" +
                              Line("001225", "Christmas", "XMASDAY", "2") + "\r\n" + kNewYear + "\r\n" +
                              Line("000505", "Independence Day [Lat-America]", "", "255") + "\r\n" +
                              Line("000505", "Ching", "", "2") + "\r\n";
  EXPECT_EQ(folder.Read("KALOR.TMP"), scratch);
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
  EXPECT_EQ(folder.Read("KALOR.DAT"), sorted);
  // Nothing but the two files is left in the folder (the replacement's scratch file is gone).
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST_F(EventTableTest, AnEmptyTableSavesOneEmptyLineThatLoadsAsOneEmptyRecord) {
  folder.Write("KALOR.DAT", "old content\r\n");
  SaveEvents();
  EXPECT_EQ(folder.Read("KALOR.TMP"), "");
  EXPECT_EQ(folder.Read("KALOR.DAT"), "\r\n");
  TextReader reader = TextReader::Open("KALOR.DAT");
  LoadEvents(reader);
  ExpectRecords({{"", "", "", 0}}, "reloaded");
  EXPECT_EQ(EventLine(1), Blanks(38) + "0");
}

TEST_F(EventTableTest, ADatabaseThatCannotBeReplacedFailsWithError5AndStaysWhole) {
  folder.Write("KALOR.DAT", kBirthday + "\r\n");
  std::filesystem::permissions("KALOR.DAT", std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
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
