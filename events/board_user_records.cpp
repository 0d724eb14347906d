/*
 * Decodes one caller record at a time from a user base's raw bytes into a CallerRecord holding a
 * name, a YYMMDD birth date and skip flags. Two record layouts are read: a tab-separated one and a
 * fixed-offset one. Both pass their stored birth date through BirthDate, which needs the two-digit
 * date order that DateOrderOfMainIni finds, so that order has to be read before any record. A
 * third, packed layout holds a length-prefixed handle, a flag word and a day number, which is
 * checked against the day number for today that the caller passes in.
 */
#include "events/board_user_records.h"

#include "textui/dates.h"
#include "textui/files.h"
#include "textui/text.h"

namespace {

constexpr int kNameRoom = 30;  // a KALOR.DAT name

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text returns false, so an empty field never counts as a number.
bool AllDigits(const std::string& text) {
  for (char c : text)
    if (!IsDigit(c)) return false;
  return !text.empty();
}

int Number(const std::string& digits) {
  int n = 0;
  // Callers pass only two or four digits, so n stays small: "0912" gives 912.
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // Both ends are trimmed of blanks and tabs alike: "  ab \t" gives "ab".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string TwoDigits(int n) { return PadLeft(IntText(n), 2, '0'); }

// YYMMDD of a date that exists in the Gregorian calendar, else "".
std::string RecordDate(int year, int month, int day) {
  // RecordDate(1999, 12, 25) gives "991225"; 31 February or year 0 gives "".
  if (year < 1 || !DateExists(month, day, year)) return "";
  return TwoDigits(year % 100) + TwoDigits(month) + TwoDigits(day);
}

// The hexadecimal digits at the start of a field (blanks around it allowed).
std::uint32_t HexValue(const std::string& text) {
  std::uint32_t value = 0;
  for (char c : Trimmed(text)) {
    // Any character that is not a hex digit ends the value: " 41x" gives 0x41, and a field that
    // starts with such a character gives 0. Shifting drops high bits, so only the last eight
    // digits count.
    const int digit = IsDigit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::uint32_t Little32(const std::uint8_t* bytes) {
  // Byte 0 is the lowest: the bytes 01 02 00 00 give 0x0201.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A fixed text field of user.dat: it ends at ETX, CR or LF, or at its room.
std::string DatField(const std::uint8_t* record, int offset, int room) {
  std::string text;
  // The field needs no terminator. The record must hold offset + room bytes.
  for (int i = 0; i < room; ++i) {
    const char c = static_cast<char>(record[offset + i]);
    if (c == '\x03' || c == '\r' || c == '\n') break;
    text += c;
  }
  return text;
}

// Only these two bits are tested; every other bit of misc is ignored.
void SetMiscFlags(CallerRecord& caller, std::uint32_t misc) {
  caller.deleted = (misc & Synchronet::MiscDeleted) != 0;
  caller.inactive = (misc & Synchronet::MiscInactive) != 0;
}

}  // namespace

namespace Synchronet {

DateOrder DateOrderOfMainIni(TextReader& ini) {
  while (!ini.Eof()) {
    const std::string line = Trimmed(ini.ReadLine(255));
    const std::size_t equals = line.find('=');
    // Comments, section headers, blank lines and lines without '=' are skipped. The key is matched
    // in any case, and the first DATE_FMT found wins.
    if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    if (UpperCase(Trimmed(line.substr(0, equals))) != "DATE_FMT") continue;
    const std::string value = Trimmed(line.substr(equals + 1));
    if (value == "1") return DateOrder::DayMonthYear;
    if (value == "2") return DateOrder::YearMonthDay;
    // Any other value, "0" included, gives month-day-year.
    return DateOrder::MonthDayYear;
  }
  return DateOrder::MonthDayYear;
}

std::string BirthDate(const std::string& stored, DateOrder order) {
  const std::string text = Trimmed(stored);
  // Both stored forms are exactly 8 characters once trimmed.
  if (text.size() != 8) return "";
  if (AllDigits(text))
    return RecordDate(Number(text.substr(0, 4)), Number(text.substr(4, 2)), Number(text.substr(6, 2)));
  // The characters at positions 2 and 5 are not checked; only the three digit pairs are.
  const std::string first = text.substr(0, 2), second = text.substr(3, 2), third = text.substr(6, 2);
  if (!AllDigits(first + second + third)) return "";
  switch (order) {
    case DateOrder::DayMonthYear:
      // Two-digit years always fall in 19xx: "25/12/99" gives 1999-12-25, which is "991225".
      return RecordDate(1900 + Number(third), Number(second), Number(first));
    case DateOrder::YearMonthDay:
      return RecordDate(1900 + Number(first), Number(second), Number(third));
    case DateOrder::MonthDayYear:
      break;
  }
  // The MonthDayYear order ends here: "07/04/85" gives "850704".
  return RecordDate(1900 + Number(third), Number(first), Number(second));
}

CallerRecord CallerOfTabRecord(const std::uint8_t* record, DateOrder order) {
  // The last byte is the record's line feed; the fields fill the rest.
  const std::string text(reinterpret_cast<const char*>(record), TabRecordSize - 1);
  std::string fields[TabMiscField + 1];
  std::size_t start = 0;
  // The loop stops once start passes the text's end, and fields it never reaches stay empty.
  for (int i = 0; i <= TabMiscField && start <= text.size(); ++i) {
    std::size_t end = text.find('\t', start);
    if (end == std::string::npos) end = text.size();
    fields[i] = text.substr(start, end - start);
    // end + 1 skips the tab. At the text's end start becomes size + 1, which ends the loop.
    start = end + 1;
  }
  CallerRecord caller;
  // The alias is cut to the width of a KALOR.DAT name.
  caller.name = LeftChars(kNameRoom, fields[TabAliasField]);
  caller.date = BirthDate(fields[TabBirthField], order);
  SetMiscFlags(caller, HexValue(fields[TabMiscField]));
  return caller;
}

CallerRecord CallerOfDatRecord(const std::uint8_t* record, DateOrder order) {
  CallerRecord caller;
  caller.name = DatField(record, DatAliasOffset, DatAliasRoom);
  caller.date = BirthDate(DatField(record, DatBirthOffset, DatBirthRoom), order);
  SetMiscFlags(caller, HexValue(DatField(record, DatMiscOffset, DatMiscRoom)));
  return caller;
}

}  // namespace Synchronet

namespace Mystic {

// The handle is a length byte followed by its characters, the flags are a little-endian word, and
// the birthday is a day number.
CallerRecord CallerOfRecord(const std::uint8_t* record, std::int32_t todayDayNumber) {
  CallerRecord caller;
  int length = record[HandleOffset];
  // A length byte above the room, up to 255, is clamped so the copy stays within the handle's
  // bytes.
  if (length > HandleRoom) length = HandleRoom;
  caller.name.assign(reinterpret_cast<const char*>(record + HandleOffset + 1), static_cast<std::size_t>(length));
  caller.deleted = (Little32(record + FlagsOffset) & FlagDeleted) != 0;
  // Read unsigned, then taken as signed: a word with its top bit set becomes negative and fails
  // the range check.
  const std::int32_t day = static_cast<std::int32_t>(Little32(record + BirthdayOffset));
  if (day >= DayNumber(1, 1, 1900) && day <= todayDayNumber) {
    const CalendarDate date = DateOfDayNumber(day);
    // This gives the same YYMMDD form as RecordDate. A day out of range leaves the date empty.
    caller.date = TwoDigits(date.year % 100) + TwoDigits(date.month) + TwoDigits(date.day);
  }
  return caller;
}

}  // namespace Mystic
