// What the editor costs a terminal: the screens it shows, sent through the screen
// writer to the test terminal. A line-by-line move that scrolls the page must
// scroll the terminal, not repaint the page.
#include "config/config.h"
#include "editor_fixture.h"
#include "events/editor.h"
#include "support/vt_emulator.h"
#include "textui/ansi/cp437.h"
#include "textui/ansi/screen_writer.h"

namespace {

class EditorTerminalBytesTest : public EditorTest {
 protected:
  EditorTerminalBytesTest() {
    folder.Write("KALOR.CFG", "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nMSG\\\r\n5\r\nRA\r\n");
    folder.Write("KALOR.DAT", DefaultEventsFile());
    LoadConfig();
  }

  // Sends a snapshot to the terminal; the bytes it took.
  std::string Send(const ScreenShot& shot) {
    std::string bytes = writer.Render(shot.screen);
    vt.Apply(bytes);
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(vt.At(c, r).glyph, Cp437GlyphUtf8(shot.ch(c, r))) << "column " << c << " row " << r;
        EXPECT_EQ(vt.At(c, r).attr, shot.attr(c, r)) << "column " << c << " row " << r;
        if (HasFailure()) return bytes;
      }
    EXPECT_EQ(vt.unknown, "");
    return bytes;
  }

  ScreenWriter writer;
  VtEmulator vt{80, 25};
};

TEST_F(EditorTerminalBytesTest, DownAndUpThatScrollThePageScrollTheTerminal) {
  host.ScrollEditorPageDownAndUp();
  RunDatabaseEditor();
  ASSERT_EQ(shots.size(), 5u);
  ASSERT_EQ(Shot(1).text(20, 18, 10), Shot(2).text(20, 17, 10)) << "Down moved the page up one row";
  ASSERT_EQ(Shot(3).text(20, 8, 10), Shot(4).text(20, 9, 10)) << "Up moved the page down one row";

  EXPECT_LT(Send(Shot(0)).size(), 16384u) << "the first paint";
  Send(Shot(1));
  EXPECT_LT(Send(Shot(2)).size(), 300u) << "Down at the last row";
  Send(Shot(3));
  EXPECT_LT(Send(Shot(4)).size(), 300u) << "Up at the first row";
  EXPECT_EQ(vt.regionScrolls, 2);
  EXPECT_EQ(vt.scrolls, 0);
}

}  // namespace
