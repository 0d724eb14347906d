/*
 * Checks how the key loop moves the page window and the highlighted row over a filled table. Each
 * case fills the table, draws the box, queues its keys plus a closing Esc and runs EditEvents. It
 * then compares TopRecord and PageRow with the expected values. For non-empty tables it reads the
 * live screen to confirm that the highlighted row and the records shown agree with them.
 */
#include "editor_fixture.h"
#include "events/editor.h"
#include "events/event_table.h"
#include "events/events_page.h"

namespace {

class EditorNavigationTest : public EditorTest {
 protected:
  // Runs the key loop over count records with the keys, then Esc.
  void Navigate(int count, const std::vector<int>& keys) {
    FillEvents(count);
    DrawEventsBox();
    for (int k : keys) host.Keys({k});
    host.Keys({Key::Esc});
    EditEvents();
    EXPECT_TRUE(host.ScriptDone());
  }
};

// Shifted cursor keys are the plain codes plus Key::ShiftRaise; the cases show them moving exactly
// like the unshifted keys.
constexpr int ShiftUp = Key::Up + Key::ShiftRaise, ShiftDown = Key::Down + Key::ShiftRaise,
              ShiftPgUp = Key::PgUp + Key::ShiftRaise, ShiftPgDn = Key::PgDn + Key::ShiftRaise,
              ShiftHome = Key::Home + Key::ShiftRaise, ShiftEnd = Key::End + Key::ShiftRaise;

TEST_F(EditorNavigationTest, CursorKeysMoveThroughThePages) {
  struct Case {
    int count;
    std::vector<int> keys;
    int top, row;
  };
  // The page holds 11 rows. With 28 records, End gives top 18 and row 11 (18+11-1=28). The first
  // PgDn goes to the page's last row, and each later one moves the top by 10 until it stops at 18.
  // PgUp from the end goes to row 1, then steps the top back by 10 down to 1.
  const Case cases[] = {
      {28, {Key::End}, 18, 11},
      {28, {Key::End, Key::PgUp}, 18, 1},
      {28, {Key::End, Key::PgUp, Key::PgUp}, 8, 1},
      {28, {Key::End, Key::PgUp, Key::PgUp, Key::PgUp}, 1, 1},
      {28, {Key::PgDn}, 1, 11},
      {28, {Key::PgDn, Key::PgDn}, 11, 11},
      {28, {Key::PgDn, Key::PgDn, Key::PgDn}, 18, 11},
      {28, {Key::PgDn, Key::PgDn, Key::PgDn, Key::PgDn}, 18, 11},
      {12, {Key::PgDn, Key::PgDn}, 2, 11},
      {28, std::vector<int>(11, Key::Down), 2, 11},
      {28, std::vector<int>(40, Key::Down), 18, 11},
      {28, {Key::End, Key::Up, Key::Up}, 18, 9},
      {28, {Key::PgDn, Key::PgDn, Key::Home}, 1, 1},
      {28, {Key::Up}, 1, 1},
      {28, {ShiftDown, ShiftDown, ShiftDown, ShiftUp}, 1, 3},
      {28, {ShiftEnd, ShiftPgUp, ShiftHome, ShiftPgDn}, 1, 11},
      {5, std::vector<int>(6, Key::Down), 1, 5},
      {5, {Key::End}, 1, 5},
      {5, {Key::PgDn}, 1, 5},
      {5, {Key::End, Key::PgUp}, 1, 1},
      {0, {Key::Down, Key::Up, Key::End, Key::PgDn, Key::PgUp, Key::Home}, 1, 1},
      // keys of no meaning here change nothing
      {28, {Key::Down, 'x', Key::F6, Key::Tab, Key::Left, Key::AltD}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " records, " + std::to_string(c.keys.size()) + " keys");
    Navigate(c.count, c.keys);
    EXPECT_EQ(TopRecord, c.top);
    EXPECT_EQ(PageRow, c.row);
    if (c.count > 0) {
      // Page row 1 is screen row 8, so the highlight sits on PageRow+7; the record there is
      // TopRecord+PageRow-1, e.g. top 18 and row 11 give record 28.
      EXPECT_EQ(HighlightedRow(), c.row + 7);
      EXPECT_EQ(RecordOnRow(c.row + 7), c.top + c.row - 1) << "the highlighted row shows the current record";
      EXPECT_EQ(RecordOnRow(8), c.top);
    }
    int highlighted = 0;
    // Column 40 is sampled on all eleven page rows; even an empty table must show exactly one
    // highlighted row.
    for (int r = 8; r <= 18; ++r) highlighted += AttrAt(40, r) == 0x4E ? 1 : 0;
    EXPECT_EQ(highlighted, 1) << "exactly one row carries the highlight" << ScreenDump();
  }
}

TEST_F(EditorNavigationTest, RecordLineFollowsTheCursor) {
  FillEvents(28);
  DrawEventsBox();
  host.Idle(1).Keys({Key::End}).Idle(1).Keys({Key::Esc});
  EditEvents();
  // Snapshot 0 is taken before End and snapshot 1 after it, so the line must change from [1/28] to
  // [28/28].
  EXPECT_EQ(Shot(0).text(8, 6, 17), "Record: [1/28]   ");
  EXPECT_EQ(Shot(0).attr(8, 6), 0x1D);
  EXPECT_EQ(Shot(1).text(8, 6, 18), "Record: [28/28]   ");
}

TEST_F(EditorNavigationTest, RecordLineAtRecord1000CoversTheTitlesFirstLetter) {
  FillEvents(1000);
  DrawEventsBox();
  host.Keys({Key::End}).Idle(1).Keys({Key::Esc});
  EditEvents();
  EXPECT_EQ(Shot(0).text(8, 6, 22), "Record: [1000/1000]   ");
  // The 22-character line spans columns 8 to 29, so column 29, where the title's first letter
  // stood, now holds a blank.
  EXPECT_EQ(Shot(0).text(29, 6, 4), " PEC");
}

}  // namespace
