#include "events/birthday_import.h"

#include <vector>

#include "config/bbs_types.h"
#include "config/config.h"
#include "events/board_user_records.h"
#include "events/event_table.h"
#include "events/events_page.h"
#include "frame/screen_frame.h"
#include "textui/dates.h"
#include "textui/files.h"
#include "textui/keyboard.h"
#include "textui/text.h"

namespace {

constexpr int kDateTextLength = 8;
// A user base may hold hundreds of thousands of callers: every so many records
// the import acts on signals (SIGTERM ends the run at once, KALOR.DAT untouched).
constexpr long kRecordsBetweenChecks = 4096;

// The first count bytes of a field as text.
std::string FieldChars(const std::uint8_t* field, int count) {
  return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(count));
}

// A caller's name: its length byte, then at most 35 characters. Callers type
// their names, so control bytes become blanks before the name is matched or
// stored: none may reach a bulletin that other callers read.
std::string CallerName(const std::uint8_t* usersRecord) {
  int length = usersRecord[UserBase::NameOffset];
  if (length > UserBase::NameRoom) length = UserBase::NameRoom;
  return BlankControlBytes(FieldChars(usersRecord + UserBase::NameOffset + 1, length));
}

// A name is present when it is the beginning of a record's name, byte for byte.
// A name longer than a record's 30 characters is stored cut to them, so only
// its first 30 are compared: the caller is found again on the next import.
bool InTable(const std::string& name) {
  const std::string stored = LeftChars(NameWidth, name);
  for (int j = 1; j <= Events.Count; ++j)
    if (LeftChars(static_cast<int>(stored.size()), Events.Name[j]) == stored) return true;
  return false;
}

// A deleted account keeps its record in the user base with bit 0 of its
// attribute byte set; it is no caller to greet.
bool DeletedAccount(const std::uint8_t* usersRecord) { return (usersRecord[UserBase::AttributeOffset] & 0x01) != 0; }

std::string TwoDigits(int n) { return PadLeft(IntText(n), 2, '0'); }

// RA keeps MM-DD-YY, SBBS DD-MM-YY: a usable text has exactly 8 characters, a
// month that is no greater than 12 and a first pair that is not blank.
std::string DateOfText(const std::uint8_t* field, bool monthFirst) {
  if (field[0] != kDateTextLength) return "";
  const std::string text = FieldChars(field + 1, kDateTextLength);
  const std::string first = text.substr(0, 2), second = text.substr(3, 2), year = text.substr(6, 2);
  const std::string& month = monthFirst ? first : second;
  const std::string& day = monthFirst ? second : first;
  if (first == "  " || TextInt(month) > 12) return "";
  return BlankControlBytes(year + month + day);
}

// QBBS keeps the birthday as the number of days since 1 January 1900 (day 0);
// 0 or less, or a day after today, means none was given.
std::string DateOfDayCount(const std::uint8_t* field, std::int32_t todayDayNumber) {
  const std::int32_t count = static_cast<std::int32_t>(static_cast<std::uint32_t>(field[0]) |
                                                       static_cast<std::uint32_t>(field[1]) << 8 |
                                                       static_cast<std::uint32_t>(field[2]) << 16 |
                                                       static_cast<std::uint32_t>(field[3]) << 24);
  const std::int32_t firstDay = DayNumber(1, 1, 1900);
  if (count <= 0 || count > todayDayNumber - firstDay) return "";
  const CalendarDate date = DateOfDayNumber(firstDay + count);
  return TwoDigits(date.year % 100) + TwoDigits(date.month) + TwoDigits(date.day);
}

struct UserBaseFiles {
  bool known = false;
  std::string users;   // USERS.BBS
  std::string second;  // USERSXI.BBS or SUSERS.BBS, "" for QBBS
  int secondSize = 0;
};

UserBaseFiles FilesOfType(const std::string& type, const std::string& path) {
  UserBaseFiles files;
  files.users = path + "USERS.BBS";
  if (type == "QBBS") {
    files.known = true;
  } else if (type == "RA") {
    files.known = true;
    files.second = path + "USERSXI.BBS";
    files.secondSize = UserBase::UsersXiRecordSize;
  } else if (type == "SBBS") {
    files.known = true;
    files.second = path + "SUSERS.BBS";
    files.secondSize = UserBase::SusersRecordSize;
  }
  return files;
}

// The old cursor row loses its highlight first, so none of it stays beside the
// rewritten text when the table has more than ten records.
void ShowFirstPageAndWait() {
  PaintPageRow(PageTextAttr);
  TopRecord = 1;
  PageRow = 1;
  DrawEventsPage();
  WaitKey();
}

// The status row after a scan, then the first page until a key.
void ShowImportReport(long imported, long leftOut, long deleted) {
  std::string report = "Imported ";
  report += IntText(imported);
  report += " Records!";
  if (leftOut > 0) {
    report += ' ';
    report += IntText(leftOut);
    report += " Did Not Fit - DataBase Full!";
  }
  if (deleted > 0) {
    report += " (";
    report += IntText(deleted);
    report += " Deleted Skipped)";
  }
  ShowStatus(report);
  ShowFirstPageAndWait();
}

// The user base of a board that runs on Linux: one file of fixed records.
struct BoardUserBase {
  std::string file;  // "" when the board's file is missing
  int recordSize = 0;
  enum class Layout { SynchronetTab, SynchronetDat, Mystic } layout = Layout::Mystic;
};

// Synchronet keeps user/user.tab (3.20 and later) or user/user.dat (before)
// under its data folder; Mystic keeps users.dat in its data folder.
BoardUserBase BoardUserBaseOf(const std::string& type, const std::string& path) {
  using Layout = BoardUserBase::Layout;
  const struct {
    const char* type;
    const char* file;
    int recordSize;
    Layout layout;
  } kFiles[] = {
      {"SYNCHRONET", "USER\\USER.TAB", Synchronet::TabRecordSize, Layout::SynchronetTab},
      {"SYNCHRONET", "USER\\USER.DAT", Synchronet::DatRecordSize, Layout::SynchronetDat},
      {"MYSTIC", "USERS.DAT", Mystic::RecordSize, Layout::Mystic},
  };
  for (const auto& f : kFiles)
    if (type == f.type && FileExists(path + f.file)) return {path + f.file, f.recordSize, f.layout};
  return {};
}

// What a scan counts: callers added, callers left out of a full table, and
// deleted accounts skipped.
struct ImportCounts {
  long imported = 0, leftOut = 0, deleted = 0;
};

// The one import loop of every board: readCaller(k) gives record k's caller
// (deleted, or an empty date when the record holds none to import, its name
// ready for the table); callers not in the table yet are added as birthdays
// until it is full.
template <class ReadCaller>
ImportCounts ImportCallers(long count, ReadCaller readCaller) {
  ImportCounts counts;
  for (long k = 0; k < count; ++k) {
    if (k % kRecordsBetweenChecks == 0) KeepResponsive();
    const CallerRecord caller = readCaller(k);
    if (caller.deleted) {
      ++counts.deleted;
      continue;
    }
    if (caller.date.empty()) continue;
    if (InTable(caller.name)) continue;
    // The table ends at record 1000; callers beyond it are counted, not added.
    if (Events.Count >= MaxEvents) {
      ++counts.leftOut;
      continue;
    }
    ++counts.imported;
    const int i = ++Events.Count;
    Events.Date[i] = caller.date;
    Events.Name[i] = PadRight(caller.name, NameWidth);
    Events.ScreenName[i] = std::string(ScreenNameWidth, ' ');
    Events.Type[i] = BirthdayEvent;
  }
  return counts;
}

// The order of Synchronet's two-digit dates: date_fmt in ../ctrl/main.ini,
// beside the data folder; month first when that file is not there.
Synchronet::DateOrder SynchronetDateOrder(const std::string& path) {
  const std::string name = path + "..\\CTRL\\MAIN.INI";
  TextReader ini("");
  if (!IsRegularFile(name) || !TextReader::TryOpen(name, ini)) return Synchronet::DateOrder::MonthDayYear;
  return Synchronet::DateOrderOfMainIni(ini);
}

void ScanBoardUserBase() {
  using Layout = BoardUserBase::Layout;
  const std::string& type = TheConfig.BbsType;
  const BoardUserBase base = BoardUserBaseOf(type, TheConfig.BbsPath);
  if (base.file.empty()) {
    ShowStatus("UserBase Files Not Found!");
    ShowFirstPageAndWait();
    return;
  }
  // Read only: the user base belongs to the board and may be in use by it.
  RecordFile users;
  users.Open(base.file, base.recordSize);
  // Any other Mystic version packs records of another size.
  if (base.layout == Layout::Mystic && users.EndsInsideARecord()) {
    users.Close();
    ShowStatus("Unknown Mystic UserBase Format!");
    ShowFirstPageAndWait();
    return;
  }
  const Synchronet::DateOrder order =
      base.layout == Layout::Mystic ? Synchronet::DateOrder::MonthDayYear : SynchronetDateOrder(TheConfig.BbsPath);
  TextReader database = TextReader::Open(EventFileName);
  ShowStatus("Scanning and Importing New Records...");
  LoadEvents(database);

  const BbsType& board = BbsTypeOf(type);
  const std::int32_t today = TodayDayNumber();
  std::vector<std::uint8_t> record(static_cast<std::size_t>(base.recordSize));
  const ImportCounts counts = ImportCallers(users.Count(), [&](long k) {
    users.Read(k, record.data());
    CallerRecord caller = base.layout == Layout::SynchronetTab ? Synchronet::CallerOfTabRecord(record.data(), order)
                          : base.layout == Layout::SynchronetDat ? Synchronet::CallerOfDatRecord(record.data(), order)
                                                                 : Mystic::CallerOfRecord(record.data(), today);
    if (caller.deleted) return caller;
    if (caller.inactive) caller.date.clear();
    if (caller.date.empty()) return caller;
    // What the board would read as a code in the name becomes a blank before
    // the name is matched: the name goes into bulletins that callers read.
    caller.name = NameSafeFor(board, caller.name);
    if (caller.name.find_first_not_of(' ') == std::string::npos) caller.date.clear();  // an unused slot
    return caller;
  });
  users.Close();

  ShowImportReport(counts.imported, counts.leftOut, counts.deleted);
}

void ScanUserBase() {
  const std::string& type = TheConfig.BbsType;
  if (type == "SYNCHRONET" || type == "MYSTIC") return ScanBoardUserBase();
  const UserBaseFiles files = FilesOfType(type, TheConfig.BbsPath);
  if (!files.known || !FileExists(files.users) || (!files.second.empty() && !FileExists(files.second))) {
    ShowStatus("UserBase Files Not Found!");
    ShowFirstPageAndWait();
    return;
  }

  // Read only: the user base belongs to the board and may be in use by it.
  RecordFile users;
  users.Open(files.users, UserBase::UsersRecordSize);
  RecordFile second;
  if (!files.second.empty()) second.Open(files.second, files.secondSize);
  TextReader database = TextReader::Open(EventFileName);
  ShowStatus("Scanning and Importing New Records...");
  LoadEvents(database);

  const std::int32_t today = TodayDayNumber();
  std::uint8_t usersRecord[UserBase::UsersRecordSize];
  std::vector<std::uint8_t> secondRecord(static_cast<std::size_t>(files.secondSize));
  const ImportCounts counts = ImportCallers(users.Count(), [&](long k) {
    CallerRecord caller;
    users.Read(k, usersRecord);
    if (DeletedAccount(usersRecord)) {
      caller.deleted = true;
      return caller;
    }
    if (!files.second.empty()) second.Read(k, secondRecord.data());
    const std::uint8_t* field = type == "QBBS" ? usersRecord + UserBase::QbbsBirthdayOffset
                                : type == "RA"   ? secondRecord.data() + UserBase::RaBirthDateOffset
                                                 : secondRecord.data() + UserBase::SbbsBirthDateOffset;
    caller.date = BirthDateOfCaller(type, field, today);
    if (!caller.date.empty()) caller.name = CallerName(usersRecord);
    return caller;
  });
  users.Close();
  second.Close();

  ShowImportReport(counts.imported, counts.leftOut, counts.deleted);
}

}  // namespace

std::string BirthDateOfCaller(const std::string& bbsType, const std::uint8_t* field, std::int32_t todayDayNumber) {
  if (bbsType == "QBBS") return DateOfDayCount(field, todayDayNumber);
  if (bbsType == "RA") return DateOfText(field, true);
  if (bbsType == "SBBS") return DateOfText(field, false);
  return "";
}

void ImportBirthdays() {
  ShowStatus("Import Birthdays - Sure? [Y/N]");
  if (AskYesNo()) ScanUserBase();
  ShowStatus(IdleStatusText);
}
