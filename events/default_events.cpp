/*
 * Holds the built-in events and installs them into the editor's table. An install writes each
 * default as a KALOR.DAT line to KALOR.TMP, then loads the table back from that file with
 * LoadEvents. The defaults therefore meet the same widths and parsing as a saved file. Afterwards
 * the page is reset to the first record and redrawn.
 */
#include "events/default_events.h"

#include "events/event_table.h"
#include "events/events_page.h"
#include "frame/screen_frame.h"
#include "textui/files.h"
#include "textui/keyboard.h"
#include "textui/text.h"

// Already in ascending line order, so a save writes them unchanged.
constexpr DefaultEvent DefaultEvents[DefaultEventCount] = {
    {"000101", "New Year's Day", "NEWYRDAY", HolidayEvent},
    {"000122", "Chinese Lunar New Year", "LUNAR", HolidayEvent},
    {"000214", "St. Valentine's Day", "VALENTIN", HolidayEvent},
    {"000301", "First Day of Spring", "SPRING", HolidayEvent},
    {"000317", "St. Patrick's Day", "STPATDAY", HolidayEvent},
    {"000321", "Easter Holiday", "EASTER", HolidayEvent},
    {"000401", "April Fools' Day", "APRFOOLS", HolidayEvent},
    {"000501", "May Day [US]", "", HolidayEvent},
    {"000505", "Ching Ming Festival", "", HolidayEvent},
    {"000505", "Independence Day [Lat-America]", "", HolidayEvent},
    {"000509", "Good Friday", "GOODFRID", HolidayEvent},
    {"000516", "Armed Forces Day [US]", "ARMFORCE", HolidayEvent},
    {"000531", "Memorial Day [US]", "MEMORIAL", HolidayEvent},
    {"000601", "First Day of Summer", "SUMMER", HolidayEvent},
    {"000612", "Birthday of the Queen", "", HolidayEvent},
    {"000614", "American Flag Day", "FLAGDAY", HolidayEvent},
    {"000704", "American Independence Day", "4TH-JULY", HolidayEvent},
    {"000901", "First Day of Autumn/Fall", "AUTUMN", HolidayEvent},
    {"001012", "Columbus Day [US]", "COLUMBUS", HolidayEvent},
    {"001023", "Chung Yeung Festival", "", HolidayEvent},
    {"001031", "Halloween/All Hallows Day", "HALLWEEN", HolidayEvent},
    {"001111", "American Veterans' Day", "VETERANS", HolidayEvent},
    {"001201", "First Day of Winter", "WINTER", HolidayEvent},
    {"001224", "Christmas Eve", "XMASEVE", HolidayEvent},
    {"001225", "Christmas Day", "XMASDAY", HolidayEvent},
    {"001226", "Christmas Boxing Day", "XMASBOX", HolidayEvent},
    {"001231", "New Years' Eve", "NEWYREVE", HolidayEvent},
    {"760107", "Quillon Brask", "", BirthdayEvent},
};

void InitialiseEvents(bool install) {
  if (install) {
    // The defaults pass through KALOR.TMP and the ordinary loading rules, just
    // as a saved database would.
    OutputFile scratch;
    scratch.Create(EventScratchFileName);
    for (const DefaultEvent& e : DefaultEvents)
      scratch.WriteLine(e.date + PadRight(e.name, NameWidth) + PadRight(e.screenName, ScreenNameWidth) + IntText(e.type));
    // Closed before it is opened for reading, so the reader sees every line written.
    scratch.Close();
    TextReader reader = TextReader::Open(EventScratchFileName);
    // LoadEvents overwrites records from 1 on and sets Count from the lines it read.
    LoadEvents(reader);
    ShowStatus("DataBase Initialized!");
    // The row under the old cursor is painted back to plain text before the page position moves.
    PaintPageRow(PageTextAttr);
    TopRecord = 1;
    PageRow = 1;
    DrawEventsPage();
    WaitKey();
  }
  // This also runs when the install is declined, so the idle status comes back either way.
  ShowStatus(IdleStatusText);
}
