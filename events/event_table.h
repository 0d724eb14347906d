// The event table: up to 1000 yearly events as four parallel fixed arrays plus a
// count, and KALOR.DAT, the text file that holds them (one 45-47 character line
// per event: YYMMDD date, 30-character name, 8-character screen name, type).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "textui/files.h"

// 1 Birthday, 2 Holiday, 3 Self-Defined; a hand-edited file may hold any 0..255.
using EventType = std::uint8_t;
inline constexpr EventType BirthdayEvent = 1, HolidayEvent = 2, SelfDefinedEvent = 3;

inline constexpr int MaxEvents = 1000;
// A record's fixed widths in KALOR.DAT and on screen: YYMMDD date, name, screen name.
inline constexpr int DateWidth = 6, NameWidth = 30, ScreenNameWidth = 8;

// Records are numbered 1..Count; index 0 of each array is unused.
struct EventTable {
  std::string Date[MaxEvents + 1];        // YYMMDD, at most 6 characters
  std::string Name[MaxEvents + 1];        // 30 characters, blank-filled
  std::string ScreenName[MaxEvents + 1];  // 8 characters, blank-filled; 8 blanks = no screen
  EventType Type[MaxEvents + 1];
  std::uint16_t Count;
  // Lines of the last LoadEvents that did not fit after the 1000th record.
  int DroppedLines;
  // The last LoadEvents stopped at the reader's budget before the file's end.
  bool ReadCut;
};

extern EventTable Events;

inline constexpr const char* EventFileName = "KALOR.DAT";
// An event's screen is drawn or attached up to this size, far above any real
// screen (a full 80x25 screen in colour is under 16 KB).
inline constexpr std::size_t EventScreenLimit = std::size_t{1} << 20;
inline constexpr const char* EventScratchFileName = "KALOR.TMP";

// Count 0, nothing dropped.
void ResetEvents();
// Fills records from 1 on from an opened text file and sets Count. A type that
// is not a number ends the run with error 106.
void LoadEvents(TextReader& file);
// Records 1..Count to KALOR.TMP, then KALOR.DAT rewritten from it in sorted
// order (replaced safely).
void SaveEvents();
// One record as its KALOR.DAT line, without the line end: date, name and screen
// name each filled (or cut) to their 6, 30 and 8 columns, then the type.
std::string EventLine(int record);
