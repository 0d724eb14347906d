// The daily job on the demo board, in a real 80x25 terminal (tmux): the ANSI
// bulletin as a caller's terminal shows it, and the local reminder box.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "e2e/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

// Rows captured from tmux are UTF-8, so lines that start with the square are compared against
// these three bytes.
const std::string kSquare = "\xE2\x96\xA0";  // 0xFE in code page 437

// A copy of the demo board in a fresh folder, removed afterwards.
class DemoBoard {
 public:
  DemoBoard() {
    // mkdtemp replaces the XXXXXX in place, so pattern then names the new folder.
    char pattern[] = "/tmp/kalor-daily-e2e-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder_ = pattern;
    fs::copy(fs::path(KALOR_SOURCE_DIR) / "demo", folder_, fs::copy_options::recursive);
    // The two bulletin outputs are removed, so the file read after the run can only come from that
    // run.
    fs::remove(fs::path(folder_) / "txtfiles" / "KALOR.ANS");
    fs::remove(fs::path(folder_) / "txtfiles" / "KALOR.ASC");
  }
  ~DemoBoard() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  const std::string& Folder() const { return folder_; }
  std::string Read(const std::string& name) const {
    std::ifstream in(fs::path(folder_) / name, std::ios::binary);
    // The file is read in binary, so CR and control bytes survive. A missing file yields an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string folder_;
};

// The single quotes keep the binary's path one shell word, even if it holds spaces.
std::string Kalor(const std::string& parameter) { return std::string("'") + KALOR_BINARY + "' " + parameter; }

TmuxOptions BoardOptions(const DemoBoard& board, const std::string& when) {
  TmuxOptions options;
  options.workingDirectory = board.Folder();
  options.fakeTime = when;
  return options;
}

// What a board sends its caller: the weekday, date and time codes filled in, the
// pause (0x01) and no-abort (0x02) codes acted on rather than shown.
std::string AsABoardSendsIt(const std::string& bulletin) {
  std::string out;
  for (std::size_t i = 0; i < bulletin.size(); ++i) {
    char c = bulletin[i];
    // A 0x0B followed by a code letter is replaced by the value for the fake time 1993-12-24
    // 09:05. An unknown letter produces nothing, and a 0x0B with no letter after it is kept.
    if (c == '\x0B' && i + 1 < bulletin.size()) {
      char code = bulletin[++i];
      out += code == 'S' ? "Friday" : code == 'J' ? "24-Dec-93" : code == 'I' ? "09:05" : "";
    } else if (c != '\x01' && c != '\x02') {
      out += c;
    }
  }
  return out;
}

// The first line of a screen capture that holds the text.
std::string LineWith(const std::string& screen, const std::string& text) {
  std::istringstream lines(screen);
  // Returns an empty string when no line holds the text, so a later find on it gives npos.
  for (std::string line; std::getline(lines, line);)
    if (line.find(text) != std::string::npos) return line;
  return "";
}

std::string Centred(const std::string& text, int length) {
  // For example, length 38 gives (80 − 38) / 2 = 21 spaces, and 51 gives 14 after integer
  // division.
  return std::string((80 - length) / 2, ' ') + text;
}

TEST(DailyE2e, TheAnsiBulletinLaysOutOnACallersScreen) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  DemoBoard board;
  {
    // The block holds the session for the /B run only, apart from the caller session opened later.
    TmuxSession run(Kalor("/B"), BoardOptions(board, "1993-12-24 09:05:33"));
    ASSERT_TRUE(run.WaitForExit());
    ASSERT_EQ(run.ExitStatus(), 0) << run.Screen();
  }
  const std::string bulletin = board.Read("txtfiles/KALOR.ANS");
  ASSERT_FALSE(bulletin.empty());

  // The caller's terminal: the bytes turned from code page 437 into UTF-8.
  TmuxOptions show;
  show.files = {{"shown.ans", AsABoardSendsIt(bulletin)}};
  // iconv turns the bytes into UTF-8 for the pane. The exec sleep keeps the pane open after the
  // output, so its rows can still be read.
  TmuxSession caller("iconv -f CP437 -t UTF-8 shown.ans; exec sleep 600", show);
  ASSERT_TRUE(caller.WaitForText("Press [ENTER/RETURN] to Continue:"));

  EXPECT_EQ(caller.Row(1), Centred("KALOR 1.02 - The Special Events Viewer", 38)) << caller.Screen();
  EXPECT_EQ(caller.Row(2), Centred("(C) 1993-2026 The KALOR Team. Free for every sysop.", 51));
  EXPECT_EQ(caller.Row(3), "");
  EXPECT_EQ(caller.Row(4), "          Today's Date : Friday, 24-Dec-93     Current Time : 09:05 Hours");
  EXPECT_EQ(caller.Row(5), "");
  EXPECT_EQ(caller.Row(6), Centred("The Next 10 Events:", 19));
  EXPECT_EQ(caller.Row(7), "");
  EXPECT_EQ(caller.Row(8),
            "  ┌┤ Date ├┬──┤  Name of Special Events  ├──┬──────┤ Types ├──────┬─┤ Days ├─┐");
  EXPECT_EQ(caller.Row(9),
            "  │ 24-Dec │ Christmas Eve                  │ Holiday/Celebration │ »Today!« │");
  EXPECT_EQ(caller.Row(10),
            "  │ 25-Dec │ Christmas Day                  │ Holiday/Celebration │   1 Days │");
  EXPECT_EQ(caller.Row(14),
            "  │ 07-Jan │ Quillon Brask                  │ Birthday [18 Years] │  14 Days │");
  EXPECT_EQ(caller.Row(18),
            "  │ 01-Mar │ First Day of Spring            │ Holiday/Celebration │  67 Days │");
  EXPECT_EQ(caller.Row(19),
            "  └────────┴────────────────────────────────┴─────────────────────┴──────────┘");
  EXPECT_EQ(caller.Row(20), "");
  EXPECT_EQ(caller.Row(21), Centred("Press [ENTER/RETURN] to Continue:", 34));

  // Today's row blinks; the next one does not.
  const std::string coloured = caller.ScreenWithColours();
  // SGR 5 is blink: only today's row carries it.
  EXPECT_NE(LineWith(coloured, "Christmas Eve").find("\x1B[5m"), std::string::npos) << coloured;
  EXPECT_EQ(LineWith(coloured, "Christmas Day").find("\x1B[5m"), std::string::npos) << coloured;
}

TEST(DailyE2e, TheReminderBoxStaysBelowItsHeadingAfterTheRun) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  DemoBoard board;
  // /L draws the local reminder box at the same fake time.
  TmuxSession tmux(Kalor("/L"), BoardOptions(board, "1993-12-24 09:05:33"));
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);

  EXPECT_EQ(tmux.Row(4), kSquare + " Firing Up at 9:05:33 a.m. on Fri, 24-Dec-1993") << tmux.Screen();
  EXPECT_EQ(tmux.Row(5), kSquare + " Local Holidays/BirthDays Reminder [Next 10 Events] :");
  EXPECT_EQ(tmux.Row(6), "");
  EXPECT_EQ(tmux.Row(7), " ┌┤ Date ├┬──┤ Name of Birthday/Holiday ├──┬──────┤ Types ├──────┬─┤ Days ├─┐");
  EXPECT_EQ(tmux.Row(8), " │ 24-Dec │ Christmas Eve                  │ Holiday/Celebration │ »Today!« │");
  EXPECT_EQ(tmux.Row(17), " │ 01-Mar │ First Day of Spring            │ Holiday/Celebration │  67 Days │");
  EXPECT_EQ(tmux.Row(18), " └────────┴────────────────────────────────┴─────────────────────┴──────────┘");
  EXPECT_EQ(tmux.Row(19), "");
  // Only the prefix is compared, since the seconds of the closing time are not fixed.
  EXPECT_EQ(tmux.Row(20).rfind(kSquare + " Down at 9:05:", 0), 0u) << tmux.Screen();
  EXPECT_EQ(tmux.Row(21), kSquare + " Thanks for Using KALOR!");

  // The captions yellow on red in the light blue on blue frame; today's row blinks.
  const std::string coloured = tmux.ScreenWithColours();
  const std::string top = LineWith(coloured, " Date ");
  // SGR 93 and 41 set the caption colours; 94 and 44 set the frame colours.
  EXPECT_NE(top.find("\x1B[93m\x1B[41m Date "), std::string::npos) << top;
  EXPECT_NE(top.find("\x1B[94m\x1B[44m"), std::string::npos) << top;
  EXPECT_NE(LineWith(coloured, "Christmas Eve").find("\x1B[5m"), std::string::npos) << coloured;
  EXPECT_EQ(LineWith(coloured, "Christmas Day").find("\x1B[5m"), std::string::npos) << coloured;
}

}  // namespace
