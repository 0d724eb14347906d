/*
 * Tests how the events page is drawn: the box frame and column header, how records from TopRecord
 * fill rows 8 to 18, where the PageRow highlight lands, and how each field is padded. Each test
 * prepares the screen and table through the EditorTest fixture, sets TopRecord and PageRow, draws,
 * and then reads characters and attributes back by column and row.
 */
#include "events/events_page.h"

#include "editor_fixture.h"
#include "events/event_table.h"

namespace {

class EventsPageTest : public EditorTest {};

TEST_F(EventsPageTest, BoxTitleAndColumnHeader) {
  ClearScreen(0x00, ' ');
  DrawEventsBox();
  EXPECT_EQ(CharAt(5, 5), 0xDA);
  EXPECT_EQ(CharAt(75, 19), 0xD9);
  EXPECT_EQ(AttrAt(5, 5), 0x19);
  EXPECT_EQ(RowBytes(6, 29, 51), "SPECIAL EVENTS DATABASE");
  EXPECT_EQ(AttrAt(29, 6), 0x1E);
  EXPECT_EQ(CharAt(5, 7), 0xC3);
  EXPECT_EQ(CharAt(75, 7), 0xB4);
  EXPECT_EQ(RowBytes(7, 6, 7), "\xC4\xC4") << "the separator runs under the header";
  // Each caption sits between two tee characters on the separator row. The caption spans are
  // checked for attribute 0x1A below.
  EXPECT_EQ(RowBytes(7, 8, 74),
            "\xB4 Date \xC3\xC4\xC4\xC4\xC4\xB4   Holiday/Birthday Names   \xC3\xC4\xC4\xB4 Type \xC3\xC4\xC4\xB4"
            " ANSI File \xC3");
  struct Caption {
    int from, to;
  };
  // Caption text uses attribute 0x1A, while the tees and line pieces around it keep the frame's
  // 0x19.
  for (Caption c : {Caption{10, 13}, Caption{24, 45}, Caption{54, 57}, Caption{64, 72}})
    for (int col = c.from; col <= c.to; ++col) ASSERT_EQ(AttrAt(col, 7), 0x1A) << "caption column " << col;
  for (int col : {8, 9, 14, 15, 23, 46, 53, 58, 63, 73, 74}) EXPECT_EQ(AttrAt(col, 7), 0x19) << "column " << col;
  EXPECT_EQ(AttrAt(6, 8), 0x1F);
}

TEST_F(EventsPageTest, FewRecordsLeaveTheRestOfThePageBlankBlue) {
  ClearScreen(0x00, 'x');
  FillEvents(5);
  TopRecord = 1;
  PageRow = 3;
  DrawEventsPage();
  // With TopRecord 1, record n lands on row 7 + n. PageRow 3 is therefore row 10, the highlighted
  // one.
  for (int r = 8; r <= 12; ++r) EXPECT_EQ(RecordOnRow(r), r - 7);
  for (int r = 13; r <= 18; ++r) {
    EXPECT_EQ(RowBytes(r, 7, 73), std::string(67, ' ')) << "row " << r;
    EXPECT_EQ(AttrAt(7, r), 0x11);
  }
  EXPECT_EQ(HighlightedRow(), 10);
  EXPECT_EQ(AttrAt(74, 10), 0x00) << "the highlight covers columns 7-73 only";
  EXPECT_EQ(AttrAt(8, 9), 0x1F);
  EXPECT_EQ(RowBytes(8, 65, 72), "SCR0001 ");
  EXPECT_EQ(RowBytes(8, 56, 56), "2");
}

TEST_F(EventsPageTest, ElevenRecordsFromTheTopRecord) {
  FillEvents(28);
  TopRecord = 18;
  PageRow = 11;
  DrawEventsPage();
  // TopRecord 18 puts record 18 on row 8 and record 28 on row 18. PageRow 11 is the last row, 18.
  for (int r = 8; r <= 18; ++r) EXPECT_EQ(RecordOnRow(r), r + 10);
  EXPECT_EQ(HighlightedRow(), 18);
}

TEST_F(EventsPageTest, DatesShowWithSlashes) {
  struct Case {
    const char* date;
    const char* shown;
  };
  // The cases cover plain digits, non-digit characters, which are shown as they are, an empty date
  // and a short date.
  const Case cases[] = {{"000101", "00/01/01"}, {"1-.2.3", "1-/.2/.3"}, {"", "/  /    "}, {"7601", "76/01/01"}};
  for (const Case& c : cases) {
    FillEvents(1);
    Events.Date[1] = c.date;
    TopRecord = PageRow = 1;
    DrawEventsPage();
    EXPECT_EQ(RowBytes(8, 8, 15), c.shown) << c.date;
  }
}

// The second draw reuses row 8 with shorter values, so the padding must overwrite what the first
// draw left.
TEST_F(EventsPageTest, ShorterFieldsLeaveNothingOfTheRowBefore) {
  FillEvents(12);
  Events.Type[1] = 255;
  Events.Date[1] = "991231";
  TopRecord = PageRow = 1;
  DrawEventsPage();
  EXPECT_EQ(RowBytes(8, 56, 58), "255");
  TopRecord = 2;
  Events.Date[2] = "";
  DrawEventsPage();
  EXPECT_EQ(RowBytes(8, 56, 58), "2  ");
  EXPECT_EQ(RowBytes(8, 8, 15), "/  /    ");
}

TEST_F(EventsPageTest, EmptyTableShowsAnEmptyHighlightedRow) {
  ClearScreen(0x00, 'x');
  TopRecord = PageRow = 1;
  DrawEventsPage();
  for (int r = 8; r <= 18; ++r) EXPECT_EQ(RowBytes(r, 7, 73), std::string(67, ' '));
  EXPECT_EQ(HighlightedRow(), 8);
  EXPECT_EQ(AttrAt(7, 9), 0x11);
}

// The header row's attributes are captured first, so any paint that strays onto the header row is
// detected.
TEST_F(EventsPageTest, NoRowIsPaintedBeforeTheEditorSetsOne) {
  ClearScreen(0x00, ' ');
  DrawEventsBox();
  const std::string header = RowAttrs(7, 1, 80);
  PaintPageRow(0x4E);
  EXPECT_EQ(RowAttrs(7, 1, 80), header);
}

}  // namespace
