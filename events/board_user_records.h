// The callers in the user bases of the two boards sysops run on Linux: one
// record at a time, as the import reads them. Pure decoding of bytes already
// read: nothing here opens a file.
#pragma once
#include <cstdint>
#include <string>

class TextReader;

// One caller as a record holds it.
struct CallerRecord {
  std::string name;   // as stored (at most 30 characters), not yet made safe
  std::string date;   // the birth date as YYMMDD, "" when none can be used
  // Accounts that are never imported.
  bool deleted = false;
  bool inactive = false;
};

namespace Synchronet {
// user/user.tab (3.20 and later): tab-separated fields, padded with tabs to
// 999 bytes, and a line feed.
inline constexpr int TabRecordSize = 1000;
inline constexpr int TabAliasField = 1;  // fields count from 0
inline constexpr int TabBirthField = 12;
inline constexpr int TabMiscField = 16;  // hexadecimal
// user/user.dat (before 3.20): fixed fields ending at ETX, CR or LF.
inline constexpr int DatRecordSize = 834;
inline constexpr int DatAliasOffset = 0;
inline constexpr int DatAliasRoom = 25;
inline constexpr int DatBirthOffset = 338;
inline constexpr int DatBirthRoom = 8;
inline constexpr int DatMiscOffset = 538;
inline constexpr int DatMiscRoom = 8;
// MISC bits of accounts that are not imported.
inline constexpr std::uint32_t MiscDeleted = 0x01;
inline constexpr std::uint32_t MiscInactive = 0x40;

// The order of two-digit dates, as main.ini's date_fmt gives it.
enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };
// date_fmt from the board's ctrl/main.ini (the first such key, in any
// section); MonthDayYear when there is none or its value is not 0, 1 or 2.
DateOrder DateOrderOfMainIni(TextReader& ini);
// A birth date as stored: 8 digits CCYYMMDD, or 8 characters of two-digit
// pairs in the given order (years 19xx); "" when empty or not a real date.
std::string BirthDate(const std::string& text, DateOrder order);
CallerRecord CallerOfTabRecord(const std::uint8_t* record, DateOrder order);
CallerRecord CallerOfDatRecord(const std::uint8_t* record, DateOrder order);
}  // namespace Synchronet

namespace Mystic {
// users.dat (the 1.10 layout): packed records of 1536 bytes.
inline constexpr int RecordSize = 1536;
inline constexpr int FlagsOffset = 4;  // 32 bits, little-endian
inline constexpr std::uint32_t FlagDeleted = 0x04;
inline constexpr int HandleOffset = 8;  // length byte + up to 30 characters
inline constexpr int HandleRoom = 30;
inline constexpr int BirthdayOffset = 185;  // 32-bit Julian Day Number, little-endian
// A birthday before 1 January 1900 or after today is taken as none given.
CallerRecord CallerOfRecord(const std::uint8_t* record, std::int32_t todayDayNumber);
}  // namespace Mystic
