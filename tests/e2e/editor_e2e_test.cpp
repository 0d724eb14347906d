// The database editor (/E) in a real 80x25 terminal (tmux), with keys sent as a
// terminal sends them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/tmux_session.h"

namespace {

const std::string kSquare = "\xE2\x96\xA0";  // 0xFE in code page 437
// The event screens lie beside KALOR.DAT (an empty KALOR path).
const std::string kConfig = "BBS\\\r\n\r\nTXT\\\r\nMSG\\\r\n5\r\nRA\r\n";

std::string DefaultsLine(const std::string& date, const std::string& name, const std::string& screen, int type) {
  std::string line = date + name;
  line.resize(36, ' ');
  line += screen;
  line.resize(44, ' ');
  return line + std::to_string(type) + "\r\n";
}

std::string Database() {
  return DefaultsLine("000101", "New Year's Day", "NEWYRDAY", 2) +
         DefaultsLine("000214", "St. Valentine's Day", "VALENTIN", 2) +
         DefaultsLine("001225", "Christmas Day", "XMASDAY", 2) +
         DefaultsLine("760107", "Quillon Brask", "", 1);
}

// An event screen as drawing programs leave them: colours, a cursor move, a
// Ctrl-Z and a SAUCE record after it.
const std::string kXmasScreen =
    "\x1B[2J\x1B[1;44;33m Merry Christmas \x1B[0m\r\n\x1B[5;10H\x1B[31mHo ho ho\x1B[K\x1A"
    "SAUCE00Christmas";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether a row of the coloured capture sets the SGR parameter anywhere.
bool RowHasSgr(TmuxSession& tmux, int row, int parameter) {
  std::vector<std::string> lines = Lines(tmux.ScreenWithColours());
  if (row > static_cast<int>(lines.size())) return false;
  std::regex sgr("\x1B\\[([0-9;]*;)?" + std::to_string(parameter) + "(;[0-9;]*)?m");
  return std::regex_search(lines[row - 1], sgr);
}

std::string SessionFile(TmuxSession& tmux, const std::string& name) {
  std::ifstream in(tmux.PathOf(name), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TmuxOptions EditorOptions() {
  TmuxOptions options;
  options.files = {{"KALOR.CFG", kConfig}, {"KALOR.DAT", Database()}, {"xmasday.ans", kXmasScreen}};
  return options;
}

TEST(EditorE2e, PagesHelpEventScreenAndTheConsoleGivenBack) {
  TMUX_E2E_REQUIRE();
  TmuxSession tmux(std::string("'") + KALOR_BINARY + "' /E", EditorOptions());
  ASSERT_TRUE(tmux.WaitForText("SPECIAL EVENTS DATABASE"));
  EXPECT_NE(tmux.Row(2).find("KALOR 1.02 - DATABASE EDITOR"), std::string::npos);
  EXPECT_NE(tmux.Row(24).find("F1-HELP  F2-SAVE/EXIT  F3-INITIALIZE  F4-BBS IMPORT  F5-VIEW ANSI"),
            std::string::npos);
  ASSERT_TRUE(tmux.WaitForText("Record: [1/4]"));
  EXPECT_NE(tmux.Row(8).find("00/01/01    New Year's Day"), std::string::npos) << tmux.Screen();
  EXPECT_TRUE(RowHasSgr(tmux, 8, 41)) << "the cursor row is red";
  EXPECT_FALSE(RowHasSgr(tmux, 9, 41));

  // Shift+Down moves the highlight; the record line follows.
  tmux.SendKeys({"S-Down"});
  ASSERT_TRUE(tmux.WaitForText("Record: [2/4]"));
  EXPECT_TRUE(RowHasSgr(tmux, 9, 41));
  EXPECT_FALSE(RowHasSgr(tmux, 8, 41));

  // The status row glows: its colour changes while the editor waits.
  const std::string statusBefore = Lines(tmux.ScreenWithColours())[20];
  EXPECT_TRUE(tmux.WaitUntil("the status row to change its colour",
                             [&] { return Lines(tmux.ScreenWithColours())[20] != statusBefore; }));

  const std::string editor = tmux.Screen();
  tmux.SendKeys({"F1"});
  ASSERT_TRUE(tmux.WaitForText("KALOR 1.02 - INSTANT HELP SCREEN"));
  EXPECT_NE(tmux.Screen().find("The Holidays/Birthdays Program"), std::string::npos);
  EXPECT_NE(tmux.Row(24).find("PRESS [ENTER/RETURN] TO CONTINUE:"), std::string::npos);
  // Only Enter ends the help: after the other keys, one Enter gives back the
  // editor exactly as it was (an Escape taken by the editor would ask to save).
  tmux.SendKeys({"Escape", "x", "Enter"});
  EXPECT_TRUE(tmux.WaitUntil("the editor as it was before the help", [&] { return tmux.Screen() == editor; }));

  // Christmas Day's screen by F5, and again by Shift+F6.
  for (const char* key : {"F5", "S-F6"}) {
    tmux.SendKeys({"Down"});
    ASSERT_TRUE(tmux.WaitForText("Record: [3/4]"));
    tmux.SendKeys({key});
    ASSERT_TRUE(tmux.WaitForText("Merry Christmas")) << key;
    EXPECT_TRUE(tmux.WaitForText("Ho ho ho"));
    EXPECT_EQ(tmux.Row(5), "         Ho ho ho");
    EXPECT_EQ(tmux.Screen().find("SAUCE"), std::string::npos);
    EXPECT_TRUE(RowHasSgr(tmux, 1, 44)) << "the title is drawn on blue";
    tmux.SendKeys({"q"});
    ASSERT_TRUE(tmux.WaitForText("SPECIAL EVENTS DATABASE"));
    tmux.SendKeys({"Up"});
  }

  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"n"});
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  std::vector<std::string> lines = Lines(tmux.Screen());
  std::size_t entering = 0;
  while (entering < lines.size() && lines[entering] != kSquare + " Entering DataBase Editor...") ++entering;
  ASSERT_LT(entering + 2, lines.size()) << tmux.Screen();
  EXPECT_EQ(lines[entering + 1].rfind(kSquare + " Down at ", 0), 0u) << tmux.Screen();
  EXPECT_EQ(lines[entering + 2], kSquare + " Thanks for Using KALOR!");
  EXPECT_EQ(tmux.Screen().find("SPECIAL EVENTS"), std::string::npos) << "the console screen is back";
  EXPECT_EQ(SessionFile(tmux, "KALOR.DAT"), Database()) << "N leaves KALOR.DAT as it was";
}

// The editor runs on the terminal's alternate screen: when it ends, the lines
// printed before it are back above the banner, and the closing lines follow.
TEST(EditorE2e, TheLinesFromBeforeAreBackAboveTheClosingLines) {
  TMUX_E2E_REQUIRE();
  TmuxSession tmux(std::string("printf 'one\\ntwo\\n'; '") + KALOR_BINARY + "' /E", EditorOptions());
  ASSERT_TRUE(tmux.WaitForText("Record: [1/4]"));
  EXPECT_NE(tmux.Row(1), "one") << "the editor has a screen of its own";
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"n"});
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(tmux.Row(1), "one") << tmux.Screen();
  EXPECT_EQ(tmux.Row(2), "two");
  EXPECT_EQ(tmux.Row(3), "  KALOR; The Special Events Viewer, Version 1.02");
  EXPECT_EQ(tmux.Row(7), kSquare + " Entering DataBase Editor...");
  EXPECT_EQ(tmux.Row(8).rfind(kSquare + " Down at ", 0), 0u) << tmux.Screen();
  EXPECT_EQ(tmux.Row(9), kSquare + " Thanks for Using KALOR!");
}

// Without colour (NO_COLOR) the highlighted record still stands out: its row
// carries reverse video, the rows around it do not, and no colour is sent.
TEST(EditorE2e, WithoutColourTheHighlightedRecordStandsOut) {
  TMUX_E2E_REQUIRE();
  TmuxOptions options = EditorOptions();
  options.environment = {{"NO_COLOR", "1"}};
  TmuxSession tmux(std::string("'") + KALOR_BINARY + "' /E", options);
  ASSERT_TRUE(tmux.WaitForText("Record: [1/4]"));
  EXPECT_TRUE(RowHasSgr(tmux, 8, 7)) << tmux.ScreenWithColours();
  EXPECT_FALSE(RowHasSgr(tmux, 9, 7));
  tmux.SendKeys({"Down"});
  ASSERT_TRUE(tmux.WaitForText("Record: [2/4]"));
  EXPECT_TRUE(RowHasSgr(tmux, 9, 7));
  EXPECT_FALSE(RowHasSgr(tmux, 8, 7));
  for (int sgr : {34, 41, 44, 94}) EXPECT_FALSE(RowHasSgr(tmux, 9, sgr)) << sgr;
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"n"});
  ASSERT_TRUE(tmux.WaitForExit());
}

TEST(EditorE2e, FieldKeysAsTheTerminalSendsThemAndASave) {
  TMUX_E2E_REQUIRE();
  TmuxSession tmux(std::string("'") + KALOR_BINARY + "' /E", EditorOptions());
  ASSERT_TRUE(tmux.WaitForText("Record: [1/4]"));

  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Date Format : [YY/MM/DD]"));
  tmux.SendKeys({"M-d"});  // Alt+D clears the field
  tmux.SendText("0102");
  tmux.SendKeys({"Left", "Left", "Insert"});
  tmux.SendText("99");  // insert mode: 01 99 02
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Event Name"));
  tmux.SendKeys({"Home", "Delete", "Insert"});
  tmux.SendText("Y");  // "ew Year's Day" gets its new first letter
  tmux.SendKeys({"End", "BSpace", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("Event Type [1=Birthday"));
  tmux.SendText("3");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("ANSI Screen FileName"));
  tmux.SendKeys({"M-d"});
  tmux.SendText("party");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("01/99/02    Yew Year's Day"));
  EXPECT_NE(tmux.Row(8).find("3        PARTY"), std::string::npos) << tmux.Screen();

  tmux.SendKeys({"S-F2"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"y"});
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(SessionFile(tmux, "KALOR.DAT"), DefaultsLine("000214", "St. Valentine's Day", "VALENTIN", 2) +
                                                DefaultsLine("001225", "Christmas Day", "XMASDAY", 2) +
                                                DefaultsLine("019902", "Yew Year's Day", "PARTY", 3) +
                                                DefaultsLine("760107", "Quillon Brask", "", 1));
}

}  // namespace
