#include "events/event_table.h"

#include <new>

#include "textui/run_error.h"
#include "textui/string_list.h"
#include "textui/text.h"

EventTable Events;

namespace {

// The type field: an optional sign and at least one digit. Only the low 8 bits
// are kept, so the value is reduced as it is read and no length overflows it
// ("-1" gives 255, "257" gives 1).
bool ParseType(const std::string& word, EventType& type) {
  std::size_t i = 0;
  bool negative = false;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i >= word.size()) return false;
  unsigned value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    value = (value * 10 + static_cast<unsigned>(word[i] - '0')) & 0xFF;
  }
  type = static_cast<EventType>(negative ? (256 - value) & 0xFF : value);
  return true;
}

// A field in its columns: filled with blanks to its width, or cut to it, so the
// next field and the type always stand where a load looks for them.
std::string Column(const std::string& text, int width) {
  std::string column = text.substr(0, static_cast<std::size_t>(width));
  column.resize(static_cast<std::size_t>(width), ' ');
  return column;
}

}  // namespace

void ResetEvents() {
  for (int i = 0; i <= MaxEvents; ++i) {
    Events.Date[i].clear();
    Events.Name[i].clear();
    Events.ScreenName[i].clear();
    Events.Type[i] = 0;
  }
  Events.Count = 0;
  Events.DroppedLines = 0;
  Events.ReadCut = false;
}

void LoadEvents(TextReader& file) {
  int i = 0;
  Events.DroppedLines = 0;
  // The end is tested after each record, so an empty file, or an empty line at
  // the end, still gives one (empty) record.
  do {
    ++i;
    // Read in place and filled with blanks to the field's width.
    file.ReadChars(Events.Date[i], DateWidth);
    file.ReadChars(Events.Name[i], NameWidth);
    Events.Name[i].resize(NameWidth, ' ');
    file.ReadChars(Events.ScreenName[i], ScreenNameWidth);
    Events.ScreenName[i].resize(ScreenNameWidth, ' ');
    std::string word = file.ReadWord();
    EventType type = 0;
    // A type field longer than 255 characters is no number the editor writes.
    if (!word.empty() && (file.WordCut() || !ParseType(word, type))) {
      Events.Type[i] = 0;
      Events.Count = static_cast<std::uint16_t>(i);
      // The line the bad field stands on, for the sysop who edited the file by
      // hand (a line that slid out of its columns).
      FailRun(DosError::InvalidNumeric, EventFileName, file.LineNumber());
    }
    Events.Type[i] = type;
    file.SkipLine();
  } while (!file.Eof() && i < MaxEvents);
  Events.Count = static_cast<std::uint16_t>(i);
  // The table ends at record 1000; what follows is only counted, so the editor
  // can warn before a save would lose it.
  while (!file.Eof()) {
    file.SkipLine();
    ++Events.DroppedLines;
  }
  Events.ReadCut = file.Cut();
}

std::string EventLine(int record) {
  // A short date (an empty record, a date typed as "1225") is filled too: left
  // as it is, it would pull the name into the date's columns and the type onto
  // the next line.
  return Column(Events.Date[record], DateWidth) + Column(Events.Name[record], NameWidth) +
         Column(Events.ScreenName[record], ScreenNameWidth) + IntText(Events.Type[record]);
}

void SaveEvents() {
  // The records in table order, unsorted: KALOR.TMP is written in place.
  OutputFile scratch;
  scratch.Create(EventScratchFileName);
  for (int i = 1; i <= Events.Count; ++i) scratch.WriteLine(EventLine(i));
  scratch.Close();

  // KALOR.DAT is rewritten only from a complete sorted list: when memory runs
  // out while the list is built, KALOR.DAT keeps its previous content and the
  // records live on in KALOR.TMP.
  StringList lines;
  try {
    TextReader reader = TextReader::Open(EventScratchFileName);
    // The test comes after the read: an empty KALOR.TMP gives one empty line.
    do lines.Add(reader.ReadLine(255));
    while (!reader.Eof());
    lines.Sort();
  } catch (const std::bad_alloc&) {
    return;
  }

  // Written beside the old file and renamed over it, so a failed write leaves
  // the old KALOR.DAT whole.
  ReplacementFile database;
  database.Begin(EventFileName);
  for (int i = 1; i <= lines.Count(); ++i) database.WriteLine(lines.At(i));
  database.Commit();
}
