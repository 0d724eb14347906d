// KALOR /C in a real 80x25 terminal: the form, keys as the terminal sends them,
// the save question, KALOR.CFG written or left alone, the console given back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "e2e/support/tmux_session.h"

namespace {

// The UTF-8 form of the square that opens each console line, prepended to the expected rows below.
const std::string kSquare = "\xE2\x96\xA0";  // 0xFE in code page 437

// The binary path is single-quoted because it is pasted into a shell command line, where spaces
// would split it.
std::string Kalor() { return std::string("'") + KALOR_BINARY + "'"; }

TmuxOptions Options() {
  TmuxOptions options;
  // With this start time, the banner's "Firing Up" row reads "9:05:33 a.m. on Fri, 26-Feb-1993",
  // as checked after the save.
  options.fakeTime = "1993-02-26 09:05:33";
  return options;
}

// Read in binary so the CRLF line ends of KALOR.CFG survive and can be compared byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rows are 1-based; the loop condition does all the reading, so `line` holds the row-th line of
// the coloured capture.
std::string ColouredRow(TmuxSession& tmux, int row) {
  std::istringstream in(tmux.ScreenWithColours());
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

TEST(SetupE2e, EditingAndSavingWritesTheSettingsAndGivesTheConsoleBack) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  // The trailing echo prints the program's exit status as a row of its own, so the console's
  // return can be checked.
  TmuxSession tmux(Kalor() + " /C; echo \"after $?\"", Options());
  ASSERT_TRUE(tmux.WaitForText("SELECT OPTION TO CHANGE"));
  EXPECT_NE(tmux.Row(2).find("KALOR 1.02 - CONFIGURATION SETUP"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Row(24).find("PRESS [F2] TO SAVE/EXIT CONFIGURATION SETUP"), std::string::npos);
  EXPECT_NE(tmux.Row(11).find("│ BBS PATH      :  G:\\RA\\"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Row(15).find("│ REMINDER DAYS :  3"), std::string::npos);
  EXPECT_NE(tmux.Row(16).find("│ BBS TYPE      :  RA"), std::string::npos);
  EXPECT_NE(tmux.Row(21).find("BBS System Files Path"), std::string::npos);

  // Up wraps to the BBS type; Enter steps it.
  tmux.SendKeys({"Up"});
  ASSERT_TRUE(tmux.WaitForText("Your BBS Type [QBBS/RA/SBBS]"));
  EXPECT_NE(ColouredRow(tmux, 16).find("\x1b[40m"), std::string::npos) << "the chosen row is white on black";
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("BBS TYPE      :  SBBS"));

  // Down wraps back to the first path; typed letters become capitals, a character
  // outside code page 437 is dropped, and the backslash is added.
  tmux.SendKeys({"Down", "Enter"});
  // The literal is split in two, since otherwise 'b' would be read as another hex digit of the
  // escape.
  tmux.SendText("g:\\b\xE2\x82\xAC" "bs");
  tmux.SendKeys({"Enter"});
  // The trailing space proves nothing follows the added backslash.
  ASSERT_TRUE(tmux.WaitForText("BBS PATH      :  G:\\BBS\\ "));

  // Reminder days: 15 is clamped to 10.
  tmux.SendKeys({"Down", "Down", "Down", "Down", "Enter", "M-d"});
  tmux.SendText("15");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("REMINDER DAYS :  10"));

  tmux.SendKeys({"F2"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Configuration? [Y/N]"));
  // Enter, Escape and x come before the answer; SendKeys pauses after Escape, so it reaches the
  // program as a key on its own.
  tmux.SendKeys({"Enter", "Escape", "x"});
  tmux.SendKeys({"y"});
  ASSERT_TRUE(tmux.WaitForExit());

  // Six CRLF lines: the four paths, then the reminder days and the BBS type.
  EXPECT_EQ(ReadFile(tmux.PathOf("KALOR.CFG")),
            "G:\\BBS\\\r\nG:\\RA\\UTILS\\KALOR\\\r\nG:\\RA\\TXTFILES\\\r\nG:\\RA\\\r\n10\r\nSBBS\r\n");
  EXPECT_EQ(tmux.Row(1), "  KALOR; The Special Events Viewer, Version 1.02") << tmux.Screen();
  EXPECT_EQ(tmux.Row(4), kSquare + " Firing Up at 9:05:33 a.m. on Fri, 26-Feb-1993");
  EXPECT_EQ(tmux.Row(5), kSquare + " Entering Configuration Setup...");
  // Only the prefix is compared, because the time on this line depends on how long the run took.
  EXPECT_EQ(tmux.Row(6).substr(0, kSquare.size() + 8), kSquare + " Down at");
  EXPECT_EQ(tmux.Row(7), kSquare + " Thanks for Using KALOR!");
  EXPECT_EQ(tmux.Row(8), "after 0");
}

TEST(SetupE2e, EscAndNoLeavesNoSettingsFileAndSaysSo) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  // A lower-case /c also opens the form.
  TmuxSession tmux(Kalor() + " /c; echo \"after $?\"", Options());
  ASSERT_TRUE(tmux.WaitForText("SELECT OPTION TO CHANGE"));
  tmux.SendKeys({"Enter"});
  tmux.SendText("c:\\other");
  tmux.SendKeys({"Enter", "Escape"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Configuration? [Y/N]"));
  tmux.SendKeys({"n"});
  ASSERT_TRUE(tmux.WaitForExit());

  EXPECT_EQ(tmux.Row(5), kSquare + " Entering Configuration Setup...") << tmux.Screen();
  // Answering n drops the typed path, so the settings file still does not exist when this line is
  // printed.
  EXPECT_EQ(tmux.Row(6), kSquare + " KALOR.CFG Not Found... Please Execute KALOR /C First!");
  EXPECT_EQ(tmux.Row(8), kSquare + " Thanks for Using KALOR!");
  EXPECT_EQ(tmux.Row(9), "after 0");
  std::ifstream cfg(tmux.PathOf("KALOR.CFG"));
  EXPECT_FALSE(cfg.good()) << "nothing was saved";
}

}  // namespace
