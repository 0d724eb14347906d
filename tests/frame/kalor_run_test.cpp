/*
 * Tests RunKalor, the program's entry point, against a scripted host that supplies the clock, keys
 * and terminal fit. It covers the banner and parameter list, the start and stop time lines, the
 * check for KALOR.CFG, exit statuses, and how full-screen modes hand control back to the console.
 * Tests write their files through the TempFolder dir and call ResetKalorState between runs in one
 * test, then compare console rows as text.
 */
#include "frame/kalor_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/screen.h"

namespace {

class KalorRunTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder dir;
  // Console lines from the cursor row the run started on, as text (CP437 bytes), trailing blanks cut.
  std::vector<std::string> Lines(int from, int to) {
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) {
      std::string row = RowBytes(r);
      // For an all-blank row, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
      // row is erased.
      row.erase(row.find_last_not_of(' ') + 1);
      out.push_back(row);
    }
    return out;
  }
  // Settings lines ending in CR LF. Tests check dir for a TXT entry to tell whether /B did
  // anything.
  static constexpr const char* kCfg = "BBS\\\r\nKALOR\\\r\nTXT\\\r\nMSG\\\r\n3\r\nRA\r\n";
};

TEST_F(KalorRunTest, NoParameterAndNoSettingsFile) {
  MoveCursor(1, 3);  // the shell's prompt stood on row 3
  EXPECT_EQ(RunKalor({}), 0);
  // Fifteen lines starting on the cursor row 3, all timed from the host's fixed clock.
  std::vector<std::string> expected = {
      "  KALOR; The Special Events Viewer, Version 1.02",
      "",  // the maker's notice, checked below
      "",
      "\xFE Firing Up at 9:05:33 a.m. on Fri, 26-Feb-1993",
      "\xFE Command-Line Parameters :",
      "",
      "  /B - Create Daily BBS Bulletins",
      "  /C - Configuration Setup",
      "  /E - Events DataBase Editor",
      "  /H - Display Online Documentation",
      "  /L - Local Events Reminder",
      "",
      "\xFE KALOR.CFG Not Found... Please Execute KALOR /C First!",
      "\xFE Down at 9:05:33 a.m. on Fri, 26-Feb-1993",
      "\xFE Thanks for Using KALOR!",
  };
  std::vector<std::string> lines = Lines(3, 17);
  // Only the notice's first ten characters are checked: nine spaces and "(". The line is then
  // cleared so the rest can be compared as a whole.
  EXPECT_EQ(lines[1].substr(0, 10), std::string(9, ' ') + "(") << ScreenDump();
  lines[1].clear();
  EXPECT_EQ(lines, expected) << ScreenDump();
  EXPECT_EQ(Lines(1, 2), (std::vector<std::string>{"", ""})) << "the screen above the start row was cleared";
  // Fifteen lines on rows 3 to 17 leave the cursor at column 1 of row 18.
  EXPECT_EQ(CursorRow(), 18);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(Screen().cursorShape, CursorShape::Normal);
  EXPECT_TRUE(host.failureLines.empty()) << "no mode was asked for: the missing file is no failure";
}

TEST_F(KalorRunTest, TheWaysToAskForHelpShowWhatNoParameterShows) {
  MoveCursor(1, 3);
  ASSERT_EQ(RunKalor({}), 0);
  const std::string withoutParameter = ScreenDump();
  for (const char* parameter : {"--help", "-h", "-?", "/?"}) {
    ResetKalorState();
    MoveCursor(1, 3);
    // Each help form, even when followed by /B, must give exactly the screen of a run with no
    // parameter.
    EXPECT_EQ(RunKalor({parameter, "/B"}), 0) << parameter;
    EXPECT_EQ(ScreenDump(), withoutParameter) << parameter;
  }
  dir.Write("KALOR.CFG", kCfg);
  ResetKalorState();
  EXPECT_EQ(RunKalor({"--help"}), 0);
  EXPECT_EQ(Lines(11, 11)[0], "  /L - Local Events Reminder") << ScreenDump();
  EXPECT_EQ(Lines(13, 13)[0].substr(0, 9), "\xFE Down at") << "KALOR.CFG is there: no Not Found line";
  EXPECT_FALSE(dir.Exists("TXT")) << "the second parameter is not looked at";
}

TEST_F(KalorRunTest, AnyParameterSuppressesTheListAndUnknownSwitchesRunNothing) {
  dir.Write("KALOR.CFG", kCfg);
  // Each of these parameters differs from a mode switch in prefix, length, spacing or letter case,
  // so it runs no mode and ends with status 2.
  for (const char* parameter : {"/x", "b", "/B2", "/ B", "-b", "/BB", "--HELP", "-H"}) {
    ResetKalorState();
    EXPECT_EQ(RunKalor({parameter, "/B"}), 2) << parameter << ": a parameter that names no mode";
    EXPECT_EQ(Lines(4, 7), (std::vector<std::string>{"\xFE Firing Up at 9:05:33 a.m. on Fri, 26-Feb-1993",
                                                     "\xFE Down at 9:05:33 a.m. on Fri, 26-Feb-1993",
                                                     "\xFE Thanks for Using KALOR!", ""}))
        << parameter << ScreenDump();
  }
  EXPECT_FALSE(dir.Exists("TXT")) << "only the first parameter counts";
}

TEST_F(KalorRunTest, SwitchWithoutSettingsFileRunsNoModeAndFails) {
  // /b and /h are lowercase forms of mode switches, while /q names no mode. Every one of them
  // still prints the Not Found line.
  for (const char* parameter : {"/L", "/b", "/E", "/h", "/q"}) {
    ResetKalorState();
    host.failureLines.clear();
    EXPECT_EQ(RunKalor({parameter}), 2) << parameter;
    EXPECT_EQ(Lines(5, 7), (std::vector<std::string>{"\xFE KALOR.CFG Not Found... Please Execute KALOR /C First!",
                                                     "\xFE Down at 9:05:33 a.m. on Fri, 26-Feb-1993",
                                                     "\xFE Thanks for Using KALOR!"}))
        << parameter << ScreenDump();
    // Only the parameters that name a mode are checked for the failure line reported to the host.
    if (parameter[1] != 'q') {
      EXPECT_EQ(host.failureLines, std::vector<std::string>{"\xFE KALOR.CFG Not Found... Please Execute KALOR /C First!"})
          << parameter;
    }
  }
}

TEST_F(KalorRunTest, AFullScreenModeTheTerminalCannotShowFailsWithStatusOne) {
  dir.Write("KALOR.CFG", kCfg);
  // The host now reports a terminal too small for 80x25, here 40x12, so every full-screen mode
  // refuses to start.
  host.fits = false;
  for (const char* parameter : {"/C", "/E", "/H"}) {
    ResetKalorState();
    host.failureLines.clear();
    EXPECT_EQ(RunKalor({parameter}), 1) << parameter;
    EXPECT_EQ(Lines(5, 7), (std::vector<std::string>{"\xFE KALOR needs a terminal of 80x25; this one is 40x12.",
                                                     "\xFE Down at 9:05:33 a.m. on Fri, 26-Feb-1993",
                                                     "\xFE Thanks for Using KALOR!"}))
        << parameter << ScreenDump();
    EXPECT_EQ(host.failureLines.size(), 1u) << parameter;
  }
}

TEST_F(KalorRunTest, ARunThatPassesMidnightPrintsTheNewDate) {
  host.now = {1993, 12, 31, 5, 23, 59, 59};
  // Later clock reads return these times, so the Down line shows the time after midnight and the
  // new date.
  host.laterTimes = {{1993, 12, 31, 5, 23, 59, 59}, {1994, 1, 1, 6, 0, 0, 1}};
  dir.Write("KALOR.CFG", kCfg);
  EXPECT_EQ(RunKalor({"/x"}), 2);
  EXPECT_EQ(Lines(4, 5), (std::vector<std::string>{"\xFE Firing Up at 11:59:59 p.m. on Fri, 31-Dec-1993",
                                                   "\xFE Down at 12:00:01 a.m. on Sat, 1-Jan-1994"}));
}

TEST_F(KalorRunTest, FileErrorEndsTheRunWithItsNumberAndNoShutDownLines) {
  // A folder named KALOR.CFG in the working folder cannot be read as a file, which gives runtime
  // error 5.
  std::filesystem::create_directory("KALOR.CFG");
  EXPECT_EQ(RunKalor({"/x"}), 5);
  std::vector<std::string> lines = Lines(5, 6);
  EXPECT_EQ(lines[0], "Runtime error 005: File access denied (KALOR.CFG)") << ScreenDump();
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(host.failureLines, std::vector<std::string>{"Runtime error 005: File access denied (KALOR.CFG)"});
  EXPECT_EQ(Screen().cursorShape, CursorShape::Normal);
}

// Each full-screen mode tells the host where it begins and ends; one that a
// file error ends inside leaves it, the console back, before its line.
TEST_F(KalorRunTest, FullScreenModesBeginAndEndAroundTheirScreens) {
  dir.Write("KALOR.CFG", kCfg);
  dir.Write("KALOR.DAT", "001225Christmas Day                 XMASDAY 2\r\n");
  // Seven Enter keys are queued, after which input ends instead of waiting.
  host.endInputWhenEmpty = true;
  host.Keys({13, 13, 13, 13, 13, 13, 13});
  EXPECT_EQ(RunKalor({"/H"}), 0);
  // fullScreenModes records true when a mode takes the screen and false when it gives it back.
  EXPECT_EQ(host.fullScreenModes, (std::vector<bool>{true, false}));

  ResetKalorState();
  host.fullScreenModes.clear();
  host.failureLines.clear();
  EXPECT_EQ(RunKalor({"/E"}), 1) << "no keys: the input has ended";
  EXPECT_EQ(host.fullScreenModes, (std::vector<bool>{true, false}));
  EXPECT_EQ(Lines(5, 6), (std::vector<std::string>{"\xFE Entering DataBase Editor...",
                                                   "\xFE Keyboard input ended; KALOR stops here."}))
      << ScreenDump();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowBytes(r).find("SPECIAL EVENTS"), std::string::npos) << ScreenDump();
}

// A run that ends inside a full-screen mode first puts the console back, as the
// mode's normal exit does; its line follows the console lines, not the form.
TEST_F(KalorRunTest, AnErrorOrTheEndOfInputInAFullScreenModeEndsOnTheConsole) {
  struct Case {
    const char* mode;
    const char* database;
    int status;
    const char* line;
  } cases[] = {
      {"/E", "000101New Year's Day                NEWYRDAYtwo\r\n", 106,
       "Runtime error 106: Invalid numeric format (KALOR.DAT, line 1)"},
      {"/E", nullptr, 1, "\xFE Keyboard input ended; KALOR stops here."},
      {"/C", nullptr, 1, "\xFE Keyboard input ended; KALOR stops here."},
      {"/H", nullptr, 1, "\xFE Keyboard input ended; KALOR stops here."},
  };
  for (const Case& c : cases) {
    ResetKalorState();
    host.endInputWhenEmpty = true;
    dir.Write("KALOR.CFG", kCfg);
    dir.Write("KALOR.DAT", c.database ? c.database : "000101New Year's Day                NEWYRDAY2\r\n");
    EXPECT_EQ(RunKalor({c.mode}), c.status) << c.mode;
    const std::vector<std::string> lines = Lines(1, 25);
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != c.line) ++at;
    ASSERT_LT(at, lines.size()) << c.mode << "\n" << ScreenDump();
    // The line must directly follow either the Firing Up line or the Entering line, so no screen
    // of the mode comes between them.
    EXPECT_EQ(lines[at - 1].rfind("\xFE Firing Up", 0) == 0 || lines[at - 1] == "\xFE Entering DataBase Editor...",
              true)
        << c.mode << ": the line follows the console lines\n" << ScreenDump();
    for (std::size_t r = at + 1; r < lines.size(); ++r)
      EXPECT_EQ(lines[r], "") << c.mode << ", row " << r + 1 << ": nothing of the mode is left\n" << ScreenDump();
    // at is the 0-based index of row at + 1, so the cursor should be on the next row, at + 2.
    EXPECT_EQ(CursorRow(), static_cast<int>(at) + 2) << c.mode;
    EXPECT_EQ(Screen().cursorShape, CursorShape::Normal) << c.mode;
  }
}

TEST_F(KalorRunTest, BannerScrollsWhenStartedOnTheLastRow) {
  // Starting on row 25, each new line scrolls the screen, so the final line ends up on row 24 and
  // the cursor stays on row 25.
  MoveCursor(1, 25);
  EXPECT_EQ(RunKalor({}), 0);
  EXPECT_EQ(Lines(24, 24)[0], "\xFE Thanks for Using KALOR!") << ScreenDump();
  EXPECT_EQ(CursorRow(), 25);
}

}  // namespace
