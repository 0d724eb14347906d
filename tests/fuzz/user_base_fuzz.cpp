// The editor's import over random user bases. The first byte picks the BBS
// type from the table below; the rest is cut into that type's files, each but
// the last taking as many bytes as a three-byte length in front of it says
// (the last takes the rest). A new type is a new row of the table.
//
// Whatever the files hold, the import ends normally (or with a file error) and
// leaves a table of at most 1000 records whose imported birthdays are dated,
// named without control bytes and typed 1, and which saves and loads back.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "config/bbs_types.h"
#include "config/config.h"
#include "events/birthday_import.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "fuzz_support.h"
#include "textui/files.h"
#include "textui/keyboard.h"
#include "textui/run_error.h"

namespace {

struct UserBaseLayout {
  const char* bbsType;
  std::vector<const char*> files;  // in the BBS folder
};

const std::vector<UserBaseLayout> kLayouts = {
    {"QBBS", {"USERS.BBS"}},
    {"RA", {"USERS.BBS", "USERSXI.BBS"}},
    {"SBBS", {"USERS.BBS", "SUSERS.BBS"}},
    {"SYNCHRONET", {"USER/USER.TAB", "../CTRL/MAIN.INI"}},
    {"SYNCHRONET", {"USER/USER.DAT", "../CTRL/MAIN.INI"}},
    {"MYSTIC", {"USERS.DAT"}},
};

// A small table already there, so names are also matched against it.
const char* const kDatabase =
    "000101New Year's Day                NEWYRDAY2\r\n"
    "760107Quillon Brask                         1\r\n"
    "930226Caller                                1\r\n";

// Cuts the input into the layout's files; false when a length runs past the end.
bool WriteUserBase(const UserBaseLayout& layout, const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  for (std::size_t f = 0; f < layout.files.size(); ++f) {
    std::size_t length = size - at;
    if (f + 1 < layout.files.size()) {
      if (size - at < 3) return false;
      length = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
      at += 3;
      if (length > size - at) return false;
    }
    WriteWholeFile(std::string("BBS/") + layout.files[f], data + at, length);
    at += length;
  }
  return true;
}

bool IsDigits(const std::string& text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchFolder();
  InstallFuzzHost();
  WriteWholeFile("KALOR.DAT", kDatabase);
  for (const char* folder : {"BBS", "BBS/USER", "CTRL"}) mkdir(folder, 0700);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const UserBaseLayout& layout = kLayouts[data[0] % kLayouts.size()];
  for (const UserBaseLayout& l : kLayouts)
    for (const char* file : l.files) std::remove((std::string("BBS/") + file).c_str());
  if (!WriteUserBase(layout, data + 1, size - 1)) return 0;

  ResetKalorState();
  InstallFuzzHost();
  TheConfig.BbsType = layout.bbsType;
  TheConfig.BbsPath = "BBS\\";
  try {
    // The editor's table, as F4 finds it.
    TextReader database = TextReader::Open(EventFileName);
    LoadEvents(database);
    ImportBirthdays();
  } catch (const RunError& e) {
    // Files that disagree on the number of callers end the run as a failed
    // read would; nothing else may fail.
    Check(e.code == DosError::DiskRead, "a user base of regular files is read without a file error");
    return 0;
  } catch (const InputEndedError&) {
    Check(false, "the import waits for no more keys than its question and its report");
  }
  Check(Events.Count >= 3 && Events.Count <= MaxEvents, "the table keeps its records and holds at most 1000");
  for (int i = 4; i <= Events.Count; ++i) {
    Check(Events.Type[i] == BirthdayEvent, "an imported record is a birthday");
    // The packages that keep a date text are taken at their word beyond its
    // month (as far as it reads as a number); a day count gives digits.
    Check(Events.Date[i].size() == 6, "an imported birthday has a date of six characters");
    if (layout.bbsType != std::string("RA") && layout.bbsType != std::string("SBBS"))
      Check(IsDigits(Events.Date[i]), "a day count or a checked date gives a date YYMMDD");
    for (unsigned char c : Events.Date[i]) Check(c >= 0x20, "an imported date holds no control byte");
    Check(Events.Name[i].size() == 30, "an imported name fills its 30 columns, no more");
    for (unsigned char c : Events.Name[i]) Check(c >= 0x20, "an imported name holds no control byte");
    // What the board would read as the start of a code never reaches a name.
    const BbsType& board = BbsTypeOf(layout.bbsType);
    Check(Events.Name[i].find_first_of(board.codeCharacters) == std::string::npos || !*board.codeCharacters,
          "an imported name holds none of the board's code characters");
  }
  try {
    SaveEvents();
    std::vector<std::string> saved;
    for (int i = 1; i <= Events.Count; ++i) saved.push_back(EventLine(i));
    ResetEvents();
    TextReader file = TextReader::Open(EventFileName);
    LoadEvents(file);
    Check(Events.Count == static_cast<int>(saved.size()), "the imported table saves and loads back whole");
  } catch (const RunError&) {
    Check(false, "the imported table saves and loads back");
  }
  WriteWholeFile("KALOR.DAT", kDatabase);
  return 0;
}
