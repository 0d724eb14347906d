// F4 of the editor: the callers' birthdays from the user base of the configured
// BBS package (QBBS, RA, SBBS, SYNCHRONET or MYSTIC in BbsPath), appended to the table as
// birthday records for every caller with a usable birth date who is not in it
// yet; deleted accounts are skipped. The user-base files are only ever opened
// for reading.
#pragma once
#include <cstdint>
#include <string>

// Record sizes and field offsets of the user-base files.
namespace UserBase {
inline constexpr int UsersRecordSize = 158;      // USERS.BBS, all three packages
inline constexpr int UsersXiRecordSize = 253;    // USERSXI.BBS, RA
inline constexpr int SusersRecordSize = 684;     // SUSERS.BBS, SBBS
inline constexpr int NameOffset = 0;             // length byte + up to 35 characters
inline constexpr int NameRoom = 35;
inline constexpr int AttributeOffset = 119;      // bit 0: a deleted account
inline constexpr int QbbsBirthdayOffset = 154;   // 32-bit signed, days since 1 January 1900
inline constexpr int RaBirthDateOffset = 151;    // length byte + MM-DD-YY
inline constexpr int SbbsBirthDateOffset = 36;   // length byte + DD-MM-YY
}  // namespace UserBase

// The birth date of a caller as a record date YYMMDD, or "" when the caller gave
// none that can be used. bbsType picks the layout; field holds the bytes of the
// date field as stored (for QBBS the four bytes of the day count), todayDayNumber
// bounds a QBBS date.
std::string BirthDateOfCaller(const std::string& bbsType, const std::uint8_t* field, std::int32_t todayDayNumber);

// Asks first; reloads the table from KALOR.DAT, appends the new birthdays (never
// past record 1000), says how many, shows the first page and waits for a key.
void ImportBirthdays();
