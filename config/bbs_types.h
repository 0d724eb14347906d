// The BBS packages KALOR knows, as KALOR.CFG names them (line 6): the three DOS
// boards and the two that run on Linux today. Each shows a bulletin with its own
// display codes; the table's order is the order in which Enter steps through
// the types in the setup form.
#pragma once
#include <string>

struct BbsType {
  const char* name;     // as KALOR.CFG holds it
  const char* noAbort;  // the caller cannot abort the display
  const char* weekday;  // the current weekday; nullptr: the board has no code for it
  const char* date;     // the current date
  const char* time;     // the current time
  const char* pause;    // wait for Enter
  // Characters of a caller's name that the board would read as the start of a
  // code, besides the control bytes every board reads.
  const char* codeCharacters;
};

inline constexpr BbsType BbsTypes[] = {
    // The DOS boards: 0x02 keeps the caller from aborting, 0x0B and S, J or I
    // inserts the weekday, date or time, 0x01 waits for Enter.
    {"QBBS", "\x02", "\x0BS", "\x0BJ", "\x0BI", "\x01", ""},
    {"RA", "\x02", "\x0BS", "\x0BJ", "\x0BI", "\x01", ""},
    {"SBBS", "\x02", "\x0BS", "\x0BJ", "\x0BI", "\x01", ""},
    // Any @...@ is a code on this board.
    {"SYNCHRONET", "@QOFF@", "@DATE:%A@", "@DATE@", "@TIME@", "@PAUSE@", "@"},
    // Pipe codes; there is none for the weekday, so the bulletin names the day.
    {"MYSTIC", "|AO", nullptr, "|DA", "|TI", "|PA", "|"},
};
inline constexpr int BbsTypeCount = sizeof BbsTypes / sizeof BbsTypes[0];

// The type of that name; any other text (a hand-written line, another letter
// case) is read as the DOS boards have always been: the first type's codes.
const BbsType& BbsTypeOf(const std::string& name);
// The name of the type after this one, round again after the last; any other
// text gives the first.
std::string NextBbsType(const std::string& name);
// A caller's name made safe for the board that shows it: control bytes and the
// board's code characters become blanks.
std::string NameSafeFor(const BbsType& type, const std::string& name);
