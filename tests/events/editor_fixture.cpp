/*
 * Supplies the helpers behind the editor tests. An idle hook copies the screen and the glow flag
 * into a file-level list each time the program waits with no key ready. Other helpers read those
 * copies and the live screen, and one fills the event table with numbered records. The constructor
 * clears the list and installs the hook, so snapshot indices in each test count from zero. The
 * fixture's shots member refers to that same list, so a test that clears shots between runs also
 * restarts the numbering.
 */
#include "editor_fixture.h"

#include <cstdio>

#include "events/event_table.h"
#include "frame/screen_frame.h"
#include "textui/keyboard.h"
#include "textui/text.h"

namespace {
// Lives at file scope because the idle hook is a plain function with no fixture to reach; each
// EditorTest binds its shots reference to it.
std::vector<ScreenShot> gShots;

void TakeShot() {
  gShots.push_back({Screen(), GlowEnabled});
}
}  // namespace

std::string ScreenShot::text(int column, int row, int count) const {
  std::string out;
  // Stops at column 80, so a count that runs past the row's end yields a shorter string; e.g.
  // column 75 with count 10 gives 6 characters (75 to 80).
  for (int i = 0; i < count && column + i <= 80; ++i) out += static_cast<char>(ch(column + i, row));
  return out;
}

std::string ScreenShot::status() const {
  // Row 21 is read as the status row; find_first_not_of and find_last_not_of trim both ends, and
  // an all-blank row returns the empty string before substr is reached.
  std::string row = text(1, 21, 80);
  const std::size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

EditorTest::EditorTest() : shots(gShots) {
  gShots.clear();
  SetIdleHook(TakeShot);
}

void EditorTest::FillEvents(int count) {
  for (int i = 1; i <= count; ++i) {
    // The date is 00MMDD derived from the record number: record 1 gives month 1%12+1=2 and day
    // 1%28+1=2, "000202"; record 12 wraps to month 1, day 13, "000113".
    Events.Date[i] = "00" + PadLeft(IntText(i % 12 + 1), 2, '0') + PadLeft(IntText(i % 28 + 1), 2, '0');
    Events.Name[i] = PadRight(EventName(i), 30);
    Events.ScreenName[i] = PadRight("SCR" + PadLeft(IntText(i), 4, '0'), 8);
    Events.Type[i] = HolidayEvent;
  }
  // Count is set last and narrowed to 16 bits; the loop fills slots 1..count, so slot 0 is never
  // written here.
  Events.Count = static_cast<std::uint16_t>(count);
}

std::string EditorTest::EventName(int record) { return "Event " + PadLeft(IntText(record), 4, '0'); }

int EditorTest::RecordOnRow(int screenRow) {
  const std::string name = ScreenText(20, screenRow, 10);
  // rfind at position 0 is a prefix test, so rows without "Event " (blank rows and others) give 0;
  // the four digits after it parse back to the number FillEvents used.
  if (name.rfind("Event ", 0) != 0) return 0;
  return TextInt(name.substr(6));
}

int EditorTest::HighlightedRow() {
  // A row counts only when both edge columns 7 and 73 carry attribute 0x4E; rows 8 to 18 are the
  // eleven page rows, and the first match wins.
  for (int r = 8; r <= 18; ++r)
    if (AttrAt(7, r) == 0x4E && AttrAt(73, r) == 0x4E) return r;
  return 0;
}

const ScreenShot& EditorTest::Shot(std::size_t i) const {
  // An index past the end records a non-fatal failure and returns a shared default snapshot, so
  // the calling expectation still runs against blank data instead of reading outside the vector.
  if (i >= shots.size()) {
    ADD_FAILURE() << "no snapshot " << i << " (" << shots.size() << " taken)";
    static ScreenShot none;
    return none;
  }
  return shots[i];
}

std::string DefaultEventsFile() {
  return "000101New Year's Day                NEWYRDAY2\r\n"
         "000122Chinese Lunar New Year        LUNAR   2\r\n"
         "000214St. Valentine's Day           VALENTIN2\r\n"
         "000301First Day of Spring           SPRING  2\r\n"
         "000317St. Patrick's Day             STPATDAY2\r\n"
         "000321Easter Holiday                EASTER  2\r\n"
         "000401April Fools' Day              APRFOOLS2\r\n"
         "000501May Day [US]                          2\r\n"
         "000505Ching Ming Festival                   2\r\n"
         "000505Independence Day [Lat-America]        2\r\n"
         "000509Good Friday                   GOODFRID2\r\n"
         "000516Armed Forces Day [US]         ARMFORCE2\r\n"
         "000531Memorial Day [US]             MEMORIAL2\r\n"
         "000601First Day of Summer           SUMMER  2\r\n"
         "000612Birthday of the Queen                 2\r\n"
         "000614American Flag Day             FLAGDAY 2\r\n"
         "000704American Independence Day     4TH-JULY2\r\n"
         "000901First Day of Autumn/Fall      AUTUMN  2\r\n"
         "001012Columbus Day [US]             COLUMBUS2\r\n"
         "001023Chung Yeung Festival                  2\r\n"
         "001031Halloween/All Hallows Day     HALLWEEN2\r\n"
         "001111American Veterans' Day        VETERANS2\r\n"
         "001201First Day of Winter           WINTER  2\r\n"
         "001224Christmas Eve                 XMASEVE 2\r\n"
         "001225Christmas Day                 XMASDAY 2\r\n"
         "001226Christmas Boxing Day          XMASBOX 2\r\n"
         "001231New Years' Eve                NEWYREVE2\r\n"
         "760107Quillon Brask                         1\r\n";
}
