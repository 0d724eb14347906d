/*
 * Exercises the record commands of the key loop. Enter edits the current record's four fields, Ins
 * appends a record, and Del removes one after a confirmation. Run fills the table, draws the box
 * and adds a closing Esc after the keys the test queued first, so those keys are consumed before
 * the Esc. Snapshots taken at the idle marks show each field's prompt on the status row and the
 * row where the field is drawn.
 */
#include "editor_fixture.h"
#include "events/editor.h"
#include "events/event_table.h"
#include "events/events_page.h"
#include "frame/screen_frame.h"

namespace {

class EditorRecordsTest : public EditorTest {
 protected:
  void Run(int count) {
    FillEvents(count);
    DrawEventsBox();
    host.Keys({Key::Esc});
    EditEvents();
    EXPECT_TRUE(host.ScriptDone());
  }
};

TEST_F(EditorRecordsTest, EnterEditsTheCurrentRecordInPlace) {
  host.Keys({Key::Down, Key::Enter});
  // Fields are asked in the order date, name, type, screen name; the typed "abc" ends up stored as
  // "ABC".
  host.Idle(1).Type("991231").Keys({Key::Enter});                   // date
  host.Idle(1).Keys({Key::AltD}).Type("New Name").Keys({Key::Enter});  // name
  host.Idle(1).Type("3").Keys({Key::Enter});                        // type
  host.Idle(1).Keys({Key::AltD}).Type("abc").Keys({Key::Enter});       // screen name
  Run(5);
  EXPECT_EQ(EventLine(2), "991231New Name                      ABC     3");
  EXPECT_EQ(Events.Count, 5);
  EXPECT_EQ(PageRow, 2) << "the record keeps its place";
  // The stored date is shown on the record's row as YY/MM/DD: "991231" appears as "99/12/31" in
  // columns 8 to 15 of row 9.
  EXPECT_EQ(RowBytes(9, 8, 15), "99/12/31");
  // each field was asked with its status text, on the record's row, in order
  EXPECT_EQ(Shot(0).status(), "Date Format : [YY/MM/DD] - Enter [YY=00] for Holidays");
  EXPECT_EQ(Shot(0).text(8, 9, 8), "00/03/03");
  EXPECT_EQ(Shot(0).attr(8, 9), 0x1F);
  EXPECT_EQ(Shot(0).attr(10, 9), 0x17);
  EXPECT_EQ(Shot(1).status(), "Event Name");
  EXPECT_EQ(Shot(1).attr(8, 9), 0x4E) << "the finished date is painted in the highlight";
  EXPECT_EQ(Shot(2).status(), "Event Type [1=Birthday, 2=Holiday, 3=Self-Defined]");
  EXPECT_EQ(Shot(3).status(), "ANSI Screen FileName [Default Extension = ANS]");
  EXPECT_EQ(Shot(3).text(65, 9, 8), "SCR0002 ");
  EXPECT_EQ(Screen().cursorShape, CursorShape::Hidden);
  EXPECT_NE(RowBytes(21).find(LeftChars(20, IdleStatusText)), std::string::npos);
}

TEST_F(EditorRecordsTest, EscInAFieldKeepsItsTextAndGoesOnToTheNext) {
  // Typing "12" over record 1's date "000202" leaves "120202": the typed characters overwrite from
  // the start, Esc keeps the result, and the other three Escs leave their fields as they were.
  host.Keys({Key::Enter}).Type("12").Keys({Key::Esc, Key::Esc, Key::Esc, Key::Esc});
  Run(3);
  EXPECT_EQ(Events.Date[1], "120202");
  EXPECT_EQ(Events.Type[1], 2);
}

TEST_F(EditorRecordsTest, TypedTypesOtherThanOneToThreeAreBirthdays) {
  struct Case {
    std::vector<int> keys;
    int type;
  };
  // Each case reaches the type field with three Enters, types its keys, then presses Enter twice
  // more. Only '2' and '3' are kept as typed, any other typed input becomes 1, and typing nothing
  // keeps the old type 2.
  const Case cases[] = {{{'0'}, 1}, {{'4'}, 1}, {{'9'}, 1}, {{'-'}, 1}, {{'.'}, 1},
                        {{Key::AltD}, 1}, {{'3'}, 3}, {{'2'}, 2}, {{}, 2}};
  for (const Case& c : cases) {
    host.Keys({Key::Enter, Key::Enter, Key::Enter});
    for (int k : c.keys) host.Keys({k});
    host.Keys({Key::Enter, Key::Enter});
    Run(1);
    EXPECT_EQ(Events.Type[1], c.type) << "keys " << c.keys.size();
  }
}

TEST_F(EditorRecordsTest, DatesAreKeptAsTyped) {
  host.Keys({Key::Enter, Key::AltD}).Type("1-.2.3").Keys({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  Run(1);
  EXPECT_EQ(Events.Date[1], "1-.2.3");
  // The display puts '/' after each pair of the six stored characters, whatever those characters
  // are.
  EXPECT_EQ(RowBytes(8, 8, 15), "1-/.2/.3");

  host.Keys({Key::Enter, Key::AltD}).Type("76").Keys({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  Run(1);
  EXPECT_EQ(Events.Date[1], "76    ") << "a short date is filled with blanks to six";
}

TEST_F(EditorRecordsTest, InsAddsARecordAtTheEnd) {
  host.Keys({Key::Down, Key::Ins}).Idle(1);
  host.Type("930226").Keys({Key::Enter}).Type("Board Birthday").Keys({Key::Enter});
  host.Type("3").Keys({Key::Enter}).Type("bday").Keys({Key::Enter});
  // Inserting after 28 records moves the window so that the new record 29 stands on the last page
  // row: top 19, row 11.
  Run(28);
  ASSERT_EQ(Events.Count, 29);
  EXPECT_EQ(EventLine(29), "930226Board Birthday                BDAY    3");
  EXPECT_EQ(TopRecord, 19);
  EXPECT_EQ(PageRow, 11);
  // Rows 8 to 17 show records 19 to 28, each row number plus 11.
  for (int r = 8; r <= 17; ++r) EXPECT_EQ(RecordOnRow(r), r + 11);
  EXPECT_EQ(RowBytes(18, 20, 33), "Board Birthday");
  EXPECT_EQ(HighlightedRow(), 18);
  // while asking, rows 8-17 showed records 19-28 and the empty fields stood on row 18
  const ScreenShot& asking = Shot(0);
  for (int r = 8; r <= 17; ++r) EXPECT_EQ(asking.text(20, r, 10), EventName(r + 11));
  EXPECT_EQ(asking.text(8, 18, 8), "\xB0\xB0/\xB0\xB0/\xB0\xB0");
  EXPECT_EQ(asking.attr(7, 12), 0x11) << "the page is hidden behind blue";
}

TEST_F(EditorRecordsTest, InsWithAnEmptyDateAddsNothing) {
  // With the date left empty, the other fields are still asked but nothing is added; rows 13 to 18
  // stay blank since rows 8 to 12 hold the five records.
  host.Keys({Key::Ins, Key::Enter}).Type("Nameless").Keys({Key::Enter, '2', Key::Enter, Key::Enter});
  Run(5);
  EXPECT_EQ(Events.Count, 5);
  EXPECT_EQ(TopRecord, 1);
  EXPECT_EQ(PageRow, 1);
  for (int r = 13; r <= 18; ++r) EXPECT_EQ(RowBytes(r, 7, 73), std::string(67, ' ')) << "row " << r;
}

TEST_F(EditorRecordsTest, InsOnAnEmptyTableAsksOnTheFirstRow) {
  host.Keys({Key::Ins}).Idle(1).Type("000704").Keys({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  Run(0);
  EXPECT_EQ(Events.Count, 1);
  EXPECT_EQ(Shot(0).text(8, 8, 8), "\xB0\xB0/\xB0\xB0/\xB0\xB0");
  // An inserted record whose type and screen name were left empty gets type 1 and an 8-blank
  // screen name.
  EXPECT_EQ(Events.Type[1], 1);
  EXPECT_EQ(Events.ScreenName[1], "        ");
}

TEST_F(EditorRecordsTest, InsOnAFullTableWaitsForEnterAndAddsNothing) {
  // 'x' and Esc do not close the full-table message; the run finishes only after Enter.
  host.Keys({Key::Ins}).Idle(1).Keys({'x', Key::Esc, Key::Enter});
  Run(1000);
  EXPECT_EQ(Events.Count, 1000);
  EXPECT_EQ(Shot(0).status(), "DATABASE FULL - PRESS [ENTER/RETURN] TO CONTINUE:");
}

TEST_F(EditorRecordsTest, DelRemovesTheCurrentRecordAfterAYes) {
  host.Keys({Key::Down, Key::Down, Key::Del}).Idle(1).Keys({Key::Enter, 'y'});
  Run(5);
  EXPECT_EQ(Shot(0).status(), "Delete Current Entry - Are You Sure? [Y/N]");
  ASSERT_EQ(Events.Count, 4);
  EXPECT_EQ(Events.Name[2], PadRight(EventName(2), 30));
  // Deleting record 3 shifts records 4 and 5 down one slot each, and PageRow goes back to 1.
  EXPECT_EQ(Events.Name[3], PadRight(EventName(4), 30));
  EXPECT_EQ(Events.Name[4], PadRight(EventName(5), 30));
  EXPECT_EQ(Events.ScreenName[3], "SCR0004 ");
  EXPECT_EQ(PageRow, 1);
  EXPECT_EQ(RowBytes(12, 7, 73), std::string(67, ' ')) << "the old fifth row is gone";

  // A fresh Run refills five records, so the 'N' is checked against a table of five.
  host.Keys({Key::Del, 'N'});
  Run(5);
  EXPECT_EQ(Events.Count, 5);
}

TEST_F(EditorRecordsTest, DelOnAnEmptyTableSaysSoAndWaitsForEnter) {
  // 'y' and Esc are not taken as answers to the empty-table message.
  host.Keys({Key::Del}).Idle(1).Keys({'y', Key::Esc, Key::Enter});
  Run(0);
  EXPECT_EQ(Shot(0).status(), "No Entires to Delete - Press [ENTER/RETURN] to Continue:");
  EXPECT_EQ(Events.Count, 0);
}

TEST_F(EditorRecordsTest, DeletingTheLastRecordThenEnterMakesRecordOne) {
  host.Keys({Key::Del, 'y'}).Idle(1);
  host.Keys({Key::Enter, Key::AltD}).Type("010101").Keys({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  Run(1);
  // After the only record is deleted the line reads [1/0]; Enter then edits slot 1, and the count
  // becomes 1 again.
  EXPECT_EQ(Shot(0).text(8, 6, 17), "Record: [1/0]    ");
  EXPECT_EQ(Events.Count, 1);
  EXPECT_EQ(Events.Date[1], "010101");
}

}  // namespace
