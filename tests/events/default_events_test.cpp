/*
 * Tests InitialiseEvents. Given true, it puts the 28 default events into the table and into
 * KALOR.TMP, shows "DataBase Initialized!" and waits for one key; given false, it leaves table,
 * files and screen as they were. The EditorTest fixture supplies the scripted keys, the snapshots
 * and the folder.
 */
#include "events/default_events.h"

#include "editor_fixture.h"
#include "events/event_table.h"
#include "events/events_page.h"
#include "frame/screen_frame.h"
#include "textui/keyboard.h"

namespace {

class DefaultEventsTest : public EditorTest {};

TEST_F(DefaultEventsTest, InstallsTheDefaultsThroughTheScratchFile) {
  FillEvents(40);
  DrawEventsBox();
  host.Idle(1).Keys({'q'});
  InitialiseEvents(true);
  EXPECT_TRUE(host.ScriptDone()) << "one key after the message";
  EXPECT_EQ(folder.Read("KALOR.TMP"), DefaultEventsFile());
  EXPECT_FALSE(folder.Exists("KALOR.DAT")) << "KALOR.DAT is written only by a save";
  ASSERT_EQ(Events.Count, 28);
  EXPECT_EQ(Events.Name[10], "Independence Day [Lat-America]");
  EXPECT_EQ(Events.ScreenName[8], "        ");
  // Count drops to 28, but record 29, which FillEvents set, keeps its content in the arrays.
  EXPECT_EQ(Events.Name[29], PadRight(EventName(29), 30)) << "records above 28 keep their content";
  EXPECT_EQ(Shot(0).status(), "DataBase Initialized!");
  EXPECT_EQ(TopRecord, 1);
  EXPECT_EQ(PageRow, 1);
  EXPECT_EQ(HighlightedRow(), 8);
  EXPECT_EQ(RecordOnRow(8), 0);
  EXPECT_EQ(RowBytes(8, 8, 15), "00/01/01");
  EXPECT_EQ(RowBytes(21, 1, 80).find("DataBase"), std::string::npos) << "the idle text is back";
}

TEST_F(DefaultEventsTest, SavingTheDefaultsWritesExactlyTheirLines) {
  host.Keys({' '});
  InitialiseEvents(true);
  SaveEvents();
  // The defaults are already in date order, so sorting on save rewrites them unchanged.
  EXPECT_EQ(folder.Read("KALOR.DAT"), DefaultEventsFile()) << "already in order: entries 9 and 10 stay as they are";
}

TEST_F(DefaultEventsTest, NoAnswerChangesNothing) {
  FillEvents(3);
  ShowStatus("Initialize DataBase, Sure? [Y/N]");
  InitialiseEvents(false);
  EXPECT_EQ(Events.Count, 3);
  EXPECT_FALSE(folder.Exists("KALOR.TMP"));
  EXPECT_TRUE(host.ScriptDone());
  EXPECT_NE(RowBytes(21).find(LeftChars(20, IdleStatusText)), std::string::npos);
}

TEST_F(DefaultEventsTest, TheHeaderKeepsItsColoursWhenNoRowWasHighlighted) {
  // A screen cleared with attribute 0x00 and a newly drawn box have no highlighted row, so
  // initialising must leave row 7's colours exactly as drawn.
  ClearScreen(0x00, ' ');
  DrawEventsBox();
  const std::string header = RowAttrs(7, 1, 80);
  host.Keys({' '});
  InitialiseEvents(true);
  EXPECT_EQ(RowAttrs(7, 1, 80), header);
}

}  // namespace
