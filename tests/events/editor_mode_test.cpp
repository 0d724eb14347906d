/*
 * Drives the whole database editor mode through the scripted host. Each test writes a
 * configuration and sometimes a KALOR.DAT into the temporary folder, then queues keys with idle
 * marks where snapshots are wanted. It runs the mode and checks the snapshots, the table and the
 * files left behind. RunMode also asserts that every scripted key was consumed and that the glow
 * is off once the mode returns. The last test goes through RunKalor with the /e switch to check
 * the console lines left after the mode.
 */
#include <cstring>
#include <filesystem>

#include "config/config.h"
#include "editor_fixture.h"
#include "events/editor.h"
#include "events/event_table.h"
#include "events/events_page.h"
#include "frame/kalor_run.h"
#include "frame/screen_frame.h"

namespace {

class EditorModeTest : public EditorTest {
 protected:
  EditorModeTest() {
    // The configuration's lines end in CR LF; the file must exist before LoadConfig, which the
    // constructor calls before any test body runs.
    folder.Write("KALOR.CFG", "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nMSG\\\r\n5\r\nRA\r\n");
    LoadConfig();
  }
  void RunMode() {
    RunDatabaseEditor();
    EXPECT_TRUE(host.ScriptDone());
    EXPECT_FALSE(GlowEnabled) << "the glow ends with the mode";
  }
  // Builds one database line: date as given, name blank-filled to 30, screen name to 8, then the
  // decimal type and CR LF; e.g. Line("000101", "New Year", "", 2) is 44 columns, then "2\r\n".
  static std::string Line(const std::string& date, const std::string& name, const std::string& screen, int type) {
    return date + PadRight(name, 30) + PadRight(screen, 8) + IntText(type) + "\r\n";
  }
};

TEST_F(EditorModeTest, MissingDatabaseOffersTheDefaultsAndNoLeavesItMissing) {
  // With no KALOR.DAT, snapshot 0 is the error prompt. 'x' and Esc do not answer it, and Enter
  // initialises (snapshot 1). A space reaches the key loop (snapshot 2), Esc asks the save
  // question (snapshot 3), and 'N' declines.
  host.Idle(1).Keys({'x', Key::Esc, Key::Enter}).Idle(1).Keys({' '}).Idle(1).Keys({Key::Esc}).Idle(1).Keys({'N'});
  RunMode();
  EXPECT_EQ(Shot(0).status(), "KALOR.DAT Error, Press [CR] to Initialize DataBase!");
  EXPECT_EQ(Shot(0).text(1, 2, 80).find("KALOR 1.02 - DATABASE EDITOR"), 25u);
  EXPECT_NE(Shot(0).text(1, 24, 80).find("F1-HELP  F2-SAVE/EXIT  F3-INITIALIZE  F4-BBS IMPORT  F5-VIEW ANSI"),
            std::string::npos);
  EXPECT_EQ(Shot(1).status(), "DataBase Initialized!");
  // Header row 7 must keep the same attribute in every column before and after initialising.
  for (int c = 1; c <= 80; ++c) ASSERT_EQ(Shot(1).attr(c, 7), Shot(0).attr(c, 7)) << "header column " << c;
  EXPECT_TRUE(Shot(2).glow) << "the status row glows in the key loop";
  EXPECT_EQ(Shot(2).text(8, 6, 18), "Record: [1/28]    ");
  EXPECT_EQ(Shot(3).status(), "Save Updated Records? [Y/N]");
  // After the no, KALOR.DAT is still absent while KALOR.TMP holds the 28 default lines.
  EXPECT_FALSE(folder.Exists("KALOR.DAT"));
  EXPECT_EQ(folder.Read("KALOR.TMP"), DefaultEventsFile());
}

TEST_F(EditorModeTest, InitialiseAndSaveWritesTheDefaults) {
  host.Keys({Key::Enter, ' ', Key::F2, 'y'});
  RunMode();
  EXPECT_EQ(folder.Read("KALOR.DAT"), DefaultEventsFile());
}

TEST_F(EditorModeTest, NoToTheSaveQuestionLeavesKalorDatAsItWas) {
  const std::string database = Line("001225", "Xmas", "XMAS", 2) + Line("000101", "New Year", "", 2);
  folder.Write("KALOR.DAT", database);
  // Deletes one record and inserts one, so the count is back at 2; the unchanged file shows the
  // edits reach disk only after a yes.
  host.Keys({Key::Del, 'y', Key::Ins}).Type("010203").Keys({Key::Enter, Key::Enter, Key::Enter, Key::Enter});
  host.Keys({Key::ShiftF2, 'n'});
  RunMode();
  EXPECT_EQ(Events.Count, 2);
  EXPECT_EQ(folder.Read("KALOR.DAT"), database);
}

TEST_F(EditorModeTest, YesSavesTheRecordsSorted) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  host.Keys({Key::Ins}).Type("000102").Keys({Key::Enter}).Type("Second Day").Keys({Key::Enter, Key::Enter});
  host.Keys({Key::Enter, Key::Esc}).Idle(1).Keys({'Y'});
  RunMode();
  std::string expected = DefaultEventsFile();
  // 47 is the length of the first default line (44 columns, a one-digit type, CR LF), so the
  // sorted save puts "000102" between "000101" and "000122". An insert left with an empty type
  // field is saved as type 1.
  expected.insert(47, Line("000102", "Second Day", "", 1));
  EXPECT_EQ(folder.Read("KALOR.DAT"), expected);
}

TEST_F(EditorModeTest, LinesPastTheThousandthAreReportedAtStart) {
  std::string database;
  // 1003 lines: the load keeps 1000 and counts the other 3, which the start-up status reports.
  for (int i = 1; i <= 1003; ++i) database += Line("000101", "Holiday " + IntText(i), "", 2);
  folder.Write("KALOR.DAT", database);
  host.Idle(1).Keys({Key::Esc, 'n'});
  RunMode();
  EXPECT_EQ(Events.Count, 1000);
  EXPECT_EQ(Shot(0).status(), "KALOR.DAT: 3 Lines After the 1000th Left Out - Saving Would Lose Them!");
}

TEST_F(EditorModeTest, HelpScreenCoversTheEditorUntilEnter) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  // Snapshot 0 is the editor and 1 the help screen after F1; 'x' and Esc do not close it. Snapshot
  // 2 is the editor again after Enter, and ShiftF1 then opens help once more and Enter closes it
  // without a snapshot.
  host.Idle(1).Keys({Key::F1}).Idle(1).Keys({'x', Key::Esc, Key::Enter}).Idle(1);
  host.Keys({Key::ShiftF1, Key::Enter, Key::Esc, 'n'});
  RunMode();
  const ScreenShot& help = Shot(1);
  EXPECT_FALSE(help.glow);
  EXPECT_EQ(help.text(24, 2, 32), "KALOR 1.02 - INSTANT HELP SCREEN");
  EXPECT_EQ(help.text(23, 24, 33), "PRESS [ENTER/RETURN] TO CONTINUE:");
  EXPECT_EQ(help.text(27, 10, 30), "The Holidays/Birthdays Program");
  EXPECT_EQ(help.text(1, 22, 80), std::string(80, ' ')) << "the screen was cleared before the image";
  EXPECT_EQ(help.attr(1, 22), 0x00);
  EXPECT_TRUE(Shot(2).glow);
  EXPECT_EQ(0, std::memcmp(Shot(0).screen.cells, Shot(2).screen.cells, ScreenBytes)) << "the editor comes back";
}

TEST_F(EditorModeTest, EventScreensAreDrawnByTheInterpreter) {
  folder.Write("KALOR.DAT", Line("001225", "Christmas Day", "XMAS", 2) + Line("001226", "Boxing Day", "NOFILE", 2) +
                                Line("001231", "New Years' Eve", "", 2));
  // a lower-case name on disk, a bell, and a SAUCE record after the Ctrl-Z
  folder.Write("screens/xmas.ans", "\x1B[2J\x1B[5;10H\x1B[1;33mHELLO\a\x1B[25;1Hend\x1A" "SAUCE00 Title");
  // F5, ShiftF5 and ShiftF6 must each show record 1's screen; shots and the bell counter are reset
  // so each key's run is checked from snapshot 0.
  for (int key : {Key::F5, Key::ShiftF5, Key::ShiftF6}) {
    SCOPED_TRACE(key);
    shots.clear();
    host.bells = 0;
    host.Idle(1).Keys({key}).Idle(1).Keys({'q'}).Idle(1).Keys({Key::Esc, 'n'});
    RunMode();
    const ScreenShot& view = Shot(1);
    EXPECT_FALSE(view.glow);
    // The file's cursor moves and colour codes are honoured, its bell rings once, and nothing
    // after the Ctrl-Z reaches the screen.
    EXPECT_EQ(view.text(10, 5, 5), "HELLO");
    EXPECT_EQ(view.attr(10, 5), 0x0E);
    EXPECT_EQ(view.text(1, 25, 3), "end");
    EXPECT_EQ(view.screen.cursorShape, CursorShape::Hidden);
    for (int r = 1; r <= 25; ++r) ASSERT_EQ(view.text(1, r, 80).find("SAUCE"), std::string::npos);
    EXPECT_EQ(host.bells, 1);
    EXPECT_EQ(0, std::memcmp(Shot(0).screen.cells, Shot(2).screen.cells, ScreenBytes));
  }
}

// A screen file over 1 MB (a sparse file) is drawn up to its first MB, and the
// status row says so once the screen is gone.
TEST_F(EditorModeTest, AnEventScreenOverOneMegabyteIsDrawnUpToItAndSaysSo) {
  folder.Write("KALOR.DAT", Line("001225", "Christmas Day", "XMAS", 2));
  folder.Write("screens/xmas.ans", "");
  // 3 << 20 is 3 MB; resize_file extends the empty file, and the extension reads as zero bytes, so
  // only the first MB is drawn.
  std::filesystem::resize_file("screens/xmas.ans", 3 << 20);
  host.Keys({Key::F5}).Idle(1).Keys({'q'}).Idle(1).Keys({'q', Key::Esc, 'n'});
  RunMode();
  EXPECT_FALSE(Shot(0).glow) << "the screen is shown";
  EXPECT_EQ(Shot(1).status(), "Only the First MB of the ANSI Screen Shown!");
}

TEST_F(EditorModeTest, MissingEventScreensAreNotAvailable) {
  folder.Write("KALOR.DAT", Line("001226", "Boxing Day", "NOFILE", 2) + Line("001231", "New Years' Eve", "", 2));
  // The first F5 asks for the absent NOFILE screen, and Down moves to a record whose screen name
  // is blank; both give the same status.
  host.Keys({Key::F5}).Idle(1).Keys({'q', Key::Down, Key::F5}).Idle(1).Keys({'q', Key::Esc, 'n'});
  RunMode();
  EXPECT_EQ(Shot(0).status(), "ANSI Screen Not Available!");
  EXPECT_EQ(Shot(1).status(), "ANSI Screen Not Available!");
}

TEST_F(EditorModeTest, ExitKeysEndTheLoop) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  // Esc, F2 and ShiftF2 each end the key loop with the save question, and 'n' leaves the file
  // alone.
  for (int key : {Key::Esc, Key::F2, Key::ShiftF2}) {
    shots.clear();
    host.Keys({key}).Idle(1).Keys({'n'});
    RunMode();
    EXPECT_EQ(Shot(0).status(), "Save Updated Records? [Y/N]") << key;
  }
}

TEST_F(EditorModeTest, F3InitialisesOnlyAfterAYes) {
  folder.Write("KALOR.DAT", Line("001225", "Xmas", "XMAS", 2));
  // 'n' to the first question keeps the one record; ShiftF3 and 'y' replace it with the 28
  // defaults, so the final count shows only the yes took effect.
  host.Keys({Key::F3}).Idle(1).Keys({'n', Key::ShiftF3, 'y', ' ', Key::Esc, 'n'});
  RunMode();
  EXPECT_EQ(Shot(0).status(), "Initialize DataBase, Sure? [Y/N]");
  EXPECT_EQ(Events.Count, 28);
}

TEST_F(EditorModeTest, TheConsoleComesBackWithTheShutDownLinesBelow) {
  folder.Write("KALOR.DAT", DefaultEventsFile());
  // Starts the console cursor on row 4; the search below finds the entering line wherever the
  // output landed.
  MoveCursor(1, 4);
  host.Keys({Key::End, Key::Esc, 'n'});
  EXPECT_EQ(RunKalor({"/e"}), 0);
  int entering = 0;
  for (int r = 1; r <= 25; ++r)
    if (RowBytes(r).rfind("\xFE Entering DataBase Editor...", 0) == 0) entering = r;
  ASSERT_NE(entering, 0) << ScreenDump();
  // The two shut-down lines must stand directly under the entering line, in this order.
  EXPECT_EQ(RowBytes(entering + 1).substr(0, 9), "\xFE Down at");
  EXPECT_EQ(RowBytes(entering + 2).substr(0, 25), "\xFE Thanks for Using KALOR!");
  // The editor's title must be gone from every row once the program has ended.
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowBytes(r).find("SPECIAL EVENTS"), std::string::npos) << ScreenDump();
}

}  // namespace
