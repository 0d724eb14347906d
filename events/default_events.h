// The 28 built-in events (27 holidays and one birthday) that the editor installs
// when KALOR.DAT cannot be opened and on F3.
#pragma once
#include <cstdint>

struct DefaultEvent {
  const char* date;        // YYMMDD
  const char* name;        // filled with blanks to 30 when written
  const char* screenName;  // filled with blanks to 8 when written; "" means no screen
  std::uint8_t type;
};

inline constexpr int DefaultEventCount = 28;
extern const DefaultEvent DefaultEvents[DefaultEventCount];

// Only when install is true: writes the defaults to KALOR.TMP, loads the table
// from it, says "DataBase Initialized!", shows the first page and waits for a
// key. In either case the status row gets the idle text back.
void InitialiseEvents(bool install);
