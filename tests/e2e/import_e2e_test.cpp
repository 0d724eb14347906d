// F4 in the editor against the user bases of the boards that run on Linux,
// built here from their record layouts, in a real 80x25 terminal (tmux): the
// import, the save, and the bulletin written for that board afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/tmux_session.h"

namespace {

// Builds one KALOR.DAT line: date and name padded with spaces (or cut) to 44 characters, then the
// type digit and CRLF. Every line is 47 bytes whatever the name, e.g. "001225" + "Christmas Day"
// takes 19 characters, and 25 spaces follow before "2\r\n".
std::string Line(const std::string& date, const std::string& name, int type) {
  std::string line = date + name;
  line.resize(44, ' ');
  return line + std::to_string(type) + "\r\n";
}

// A one-record database. Its 47-byte size is also the unit of the size check after the save.
const std::string kDatabase = Line("001225", "Christmas Day", 2);

// Seventeen tab-ended fields, with "1" in field 0, the alias in field 1, the birth date in field
// 12 and the misc text in field 16. Tabs then pad the record to 999 characters, and a newline
// makes it 1000 bytes.
std::string TabRecord(const std::string& alias, const std::string& birth, const std::string& misc) {
  std::string fields[17];
  fields[0] = "1";
  fields[1] = alias;
  fields[12] = birth;
  fields[16] = misc;
  std::string record;
  for (const std::string& f : fields) record += f + "\t";
  record.resize(999, '\t');
  return record + "\n";
}

// A fixed 834-byte record filled with byte 3. It has the alias at offset 0, the birth date at 338,
// the misc text at 538 and CRLF in its last two bytes.
std::string DatRecord(const std::string& alias, const std::string& birth, const std::string& misc) {
  std::string record(834, '\x03');
  record.replace(0, alias.size(), alias);
  record.replace(338, birth.size(), birth);
  record.replace(538, misc.size(), misc);
  return record.replace(832, 2, "\r\n");
}

// A 1536-byte zeroed record. The flags are stored little-endian in bytes 4–7 and the day number
// little-endian in bytes 185–188. The handle is length-prefixed at byte 8, with its text from byte
// 9.
std::string MysticRecord(const std::string& handle, std::uint32_t flags, std::uint32_t julianDay) {
  std::string record(1536, '\0');
  for (int i = 0; i < 4; ++i) {
    record[4 + i] = static_cast<char>(flags >> (8 * i));
    record[185 + i] = static_cast<char>(julianDay >> (8 * i));
  }
  record[8] = static_cast<char>(handle.size());
  return record.replace(9, handle.size(), handle);
}

// Reads the whole session file in binary; a file that cannot be opened yields an empty string.
std::string SessionFile(TmuxSession& tmux, const std::string& name) {
  std::ifstream in(tmux.PathOf(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Board {
  const char* type;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> imported;  // KALOR.DAT lines of the new records
  std::string pause;                  // the board's pause code
};

// A valid birthday, a two-digit date (date_fmt 1: day first), no date, a
// deleted and an inactive account, a name holding the board's code character.
std::vector<Board> Boards() {
  // Both Synchronet layouts carry the same six callers, yet only three lines are expected: Ann
  // Smith, Old Timer, and Al@n written as "Al n".
  const std::string tab = TabRecord("Ann Smith", "19751231", "0") + TabRecord("Old Timer", "25/12/60", "") +
                          TabRecord("No Date", "", "") + TabRecord("Gone", "19700101", "1") +
                          TabRecord("Asleep", "19700101", "40") + TabRecord("Al@n", "19800214", "0");
  const std::string dat = DatRecord("Ann Smith", "19751231", "0") + DatRecord("Old Timer", "25/12/60", "") +
                          DatRecord("No Date", "", "") + DatRecord("Gone", "19700101", "1") +
                          DatRecord("Asleep", "19700101", "40") + DatRecord("Al@n", "19800214", "0");
  // Four Mystic records, of which only Ann Smith and "Al n" are expected.
  const std::string mystic = MysticRecord("Ann Smith", 0, 2442778) + MysticRecord("No Date", 0, 0) +
                             MysticRecord("Gone", 4, 2440588) + MysticRecord("Al|n", 0, 2444284);
  const std::vector<std::string> synchronet = {Line("751231", "Ann Smith", 1), Line("601225", "Old Timer", 1),
                                               Line("800214", "Al n", 1)};
  return {
      {"SYNCHRONET",
       {{"sbbs/data/user/user.tab", tab}, {"sbbs/ctrl/main.ini", "date_fmt = 1\n"}},
       synchronet,
       "@PAUSE@"},
      {"SYNCHRONET", {{"sbbs/data/user/user.dat", dat}, {"sbbs/ctrl/main.ini", "date_fmt = 1\n"}}, synchronet,
       "@PAUSE@"},
      {"MYSTIC", {{"sbbs/data/users.dat", mystic}}, {Line("751231", "Ann Smith", 1), Line("800214", "Al n", 1)}, "|PA"},
  };
}

TEST(ImportE2e, EachBoardsUserBaseImportedSavedAndItsBulletinWritten) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  for (const Board& board : Boards()) {
    SCOPED_TRACE(std::string(board.type) + " " + board.files[0].first);
    TmuxOptions options;
    options.fakeTime = "2026-12-13 09:00:00";
    options.files = board.files;
    // The fifth line is 5 and the sixth names the board type, so each pass differs only in that
    // line and in the user files.
    options.files.push_back({"KALOR.CFG", std::string("SBBS\\DATA\\\r\n\r\nTXT\\\r\nMSG\\\r\n5\r\n") + board.type + "\r\n"});
    options.files.push_back({"KALOR.DAT", kDatabase});
    options.files.push_back({"TXT/.keep", ""});
    // The bulletin run starts only if the editor exits with status 0.
    TmuxSession tmux(std::string("'") + KALOR_BINARY + "' /E && '" + KALOR_BINARY + "' /B", options);
    // Generous waits: a sanitizer build under faketime starts slowly on a busy machine.
    ASSERT_TRUE(tmux.WaitForText("Record: [1/1]"));
    tmux.SendKeys({"F4"});
    ASSERT_TRUE(tmux.WaitForText("Import Birthdays - Sure? [Y/N]"));
    tmux.SendKeys({"y"});
    const std::string done = "Imported " + std::to_string(board.imported.size()) + " Records!";
    ASSERT_TRUE(tmux.WaitForText(done));
    tmux.SendKeys({"Enter"});
    // Waiting for the report to clear keeps F2 from arriving while the report still holds the
    // screen.
    ASSERT_TRUE(tmux.WaitForTextGone(done));
    tmux.SendKeys({"F2"});
    ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
    tmux.SendKeys({"y"});
    // The wait covers both the editor's save and the following /B run.
    ASSERT_TRUE(tmux.WaitForExit(30000));
    EXPECT_EQ(tmux.ExitStatus(), 0) << tmux.Screen();

    const std::string saved = SessionFile(tmux, "KALOR.DAT");
    // Each line is 47 bytes, so the file must be exactly the Christmas line plus one line per
    // import. For example, three imports give 4 × 47 = 188 bytes.
    EXPECT_EQ(saved.size(), kDatabase.size() * (board.imported.size() + 1)) << saved;
    for (const std::string& line : board.imported) EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
    // The board's user files and settings must be left byte for byte as written.
    for (const auto& [name, bytes] : board.files) EXPECT_EQ(SessionFile(tmux, name), bytes) << "only read";

    const std::string bulletin = SessionFile(tmux, "TXT/KALOR.ASC");
    // The bulletin's continue prompt must end in the pause code of the configured board type.
    EXPECT_NE(bulletin.find("Continue:" + board.pause), std::string::npos) << bulletin;
    EXPECT_EQ(bulletin.find('\x01'), std::string::npos) << "no DOS code";
  }
}

}  // namespace
