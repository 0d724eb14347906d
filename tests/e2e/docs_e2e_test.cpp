// KALOR /H in a real 80x25 terminal: seven pages between the bars, each faded in
// and held until Enter, then the console screen back with the closing line.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/tmux_session.h"

namespace {

const std::string kSquare = "\xE2\x96\xA0";  // 0xFE in code page 437

// The foreground colour (its SGR number) in force where text starts in the
// coloured capture; tmux sends a colour only where it changes.
int ForegroundOf(const std::string& coloured, const std::string& text) {
  const std::size_t at = coloured.find(text);
  if (at == std::string::npos) return -1;
  int foreground = 39;
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(coloured.begin(), coloured.begin() + static_cast<long>(at), sgr);
       it != std::sregex_iterator(); ++it) {
    std::istringstream codes((*it)[1].str());
    for (std::string code; std::getline(codes, code, ';');) {
      const int n = code.empty() ? 0 : std::stoi(code);
      if (n == 0 || n == 39) foreground = 39;
      if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) foreground = n;
    }
  }
  return foreground;
}

TEST(DocsE2e, SevenEntersPageThroughAndTheConsoleComesBack) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxOptions options;
  options.fakeTime = "1993-02-26 09:05:33";
  options.files = {{"KALOR.CFG", "BBS\\\r\nKALOR\\\r\nTXT\\\r\nMSG\\\r\n3\r\nRA\r\n"}};
  TmuxSession tmux(std::string("'") + KALOR_BINARY + "' /H; echo \"after $?\"", options);

  const std::vector<std::string> headings = {
      "[LICENCE/DISCLAIMER]", "[KALOR FEATURES]", "[PARAMETERS 1/2]",  "[PARAMETERS 2/2]",
      "[CREDITS/THANKS]",     "[REVISIONS/BUGS HISTORY]", "[END OF DOCUMENT]",
  };
  for (std::size_t page = 0; page < headings.size(); ++page) {
    // Held: faded in to white, between the two bars. On the first page every
    // key but Enter is ignored: had one of them been taken for Enter, the
    // second page would go on to the third as soon as its fade ended.
    ASSERT_TRUE(tmux.WaitUntil("page " + std::to_string(page + 1) + " faded in to white", [&] {
      return ForegroundOf(tmux.ScreenWithColours(), headings[page]) == 97;
    }));
    EXPECT_NE(tmux.Row(2).find("KALOR 1.02 - DOCUMENTATION/HISTORY"), std::string::npos) << tmux.Screen();
    EXPECT_NE(tmux.Row(24).find("PRESS [ENTER/RETURN] TO CONTINUE:"), std::string::npos);
    if (page == 0) tmux.SendKeys({"Escape", "x", "F1", "Down", "Space", "C-c"});
    tmux.SendKeys({"Enter"});
  }

  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.Row(1), "  KALOR; The Special Events Viewer, Version 1.02") << tmux.Screen();
  EXPECT_EQ(tmux.Row(4), kSquare + " Firing Up at 9:05:33 a.m. on Fri, 26-Feb-1993");
  EXPECT_EQ(tmux.Row(5), kSquare + " Showing Documentation/History...");
  EXPECT_EQ(tmux.Row(6).substr(0, kSquare.size() + 8), kSquare + " Down at");
  EXPECT_EQ(tmux.Row(7), kSquare + " Thanks for Using KALOR!");
  EXPECT_EQ(tmux.Row(8), "after 0");
  EXPECT_EQ(tmux.Screen().find("DOCUMENTATION/HISTORY"), std::string::npos) << "the bars are gone";
}

TEST(DocsE2e, EntersTypedWhileThePagesFadeAreKept) {
  TMUX_E2E_REQUIRE();
  TmuxOptions options;
  options.files = {{"KALOR.CFG", "BBS\\\r\nKALOR\\\r\nTXT\\\r\nMSG\\\r\n3\r\nRA\r\n"}};
  TmuxSession tmux(std::string("'") + KALOR_BINARY + "' /h; echo \"after $?\"", options);
  ASSERT_TRUE(tmux.WaitForText("DOCUMENTATION/HISTORY"));
  // Seven Enters at once, while the first page is still fading in, with a held
  // key's worth of other keys among them.
  tmux.SendKeys({"Enter", "x", "Enter", "x", "Enter", "Enter", "x", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.Row(5), kSquare + " Showing Documentation/History...") << tmux.Screen();
  EXPECT_EQ(tmux.Row(8), "after 0");
}

}  // namespace
