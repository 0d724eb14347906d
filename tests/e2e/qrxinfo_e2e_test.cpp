// QRXINFO in a real 80x25 terminal: both pages, keys other than Enter ignored,
// the farewell line below what the terminal showed before and the cursor below it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/support/tmux_session.h"

namespace {

std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

TEST(QrxInfoE2e, ColourPagesIgnoreOtherKeysAndLeaveTheFarewell) {
  TMUX_E2E_REQUIRE();
  // The shell shows where the program left the cursor, and its exit status.
  TmuxSession tmux(std::string("printf 'earlier output\\n'; ") + QRXINFO_BINARY + "; echo \"after $?\"");

  ASSERT_TRUE(tmux.WaitForText("Since 1992"));
  EXPECT_EQ(tmux.Row(1), "  " + Repeat("═", 75));
  EXPECT_EQ(tmux.Row(11), std::string(35, ' ') + "Since 1992");
  EXPECT_EQ(tmux.Row(23), std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:");
  EXPECT_EQ(tmux.Row(24), "");
  EXPECT_NE(tmux.ScreenWithColours().find("\x1b[92mSince 1992"), std::string::npos) << "light green";

  // Keys other than Enter are ignored: after them, one Enter shows the second
  // page, held with its prompt typed last on row 25 and the screen not scrolled
  // (had a key been taken for Enter, the page would end once it was typed).
  tmux.SendKeys({"a", "F1", "Escape", "Up", "PageDown", "Space", "C-c", "Enter"});
  const std::string prompt = std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:";
  ASSERT_TRUE(tmux.WaitUntil("the second page with its prompt on row 25", [&] {
    return tmux.Row(3).find("QUORIX [QRX] DISTRIBUTION SITES") != std::string::npos && tmux.Row(25) == prompt;
  }));
  EXPECT_FALSE(tmux.Ended()) << "the second page waits for Enter";
  EXPECT_EQ(tmux.Row(2), " ┌" + Repeat("─", 75) + "┐");
  EXPECT_EQ(tmux.Row(3), " │" + std::string(22, ' ') + "QUORIX [QRX] DISTRIBUTION SITES" + std::string(22, ' ') + "│");
  EXPECT_EQ(tmux.Row(8).substr(0, 21), "     QRX Headquarters");
  EXPECT_EQ(tmux.Row(23), " └" + Repeat("─", 75) + "┘");
  const std::string coloured = tmux.ScreenWithColours();
  EXPECT_NE(coloured.find("\x1b[41m"), std::string::npos) << "the boxes are red";
  EXPECT_NE(coloured.find("\x1b[93mQUORIX [QRX] DISTRIBUTION SITES"), std::string::npos) << "yellow title";
  EXPECT_NE(coloured.find("\x1b[37mPress [ENTER/RETURN]"), std::string::npos) << "grey prompt";

  tmux.SendKeys({"F2", "Escape", "x", "Enter"});
  ASSERT_TRUE(tmux.WaitForExit());
  // The pages had a screen of their own: the earlier output is back, the
  // farewell below it and the cursor after that.
  EXPECT_EQ(tmux.Row(1), "earlier output") << tmux.Screen();
  EXPECT_EQ(tmux.Row(2), "■ QRX 1993 [ZV Division] - Thanks for your time!") << tmux.Screen();
  EXPECT_EQ(tmux.Row(3), "after 0") << "the cursor was left at the start of row 3, the exit status was 0";
  for (int row = 4; row <= 24; ++row) EXPECT_EQ(tmux.Row(row), "") << "row " << row;
}

TEST(QrxInfoE2e, MonochromeFirstPageIsPlainTextFromTheCursorScrollingUp) {
  TMUX_E2E_REQUIRE();
  TmuxOptions options;
  options.environment = {{"TERM", "vt100"}};
  TmuxSession tmux(std::string("seq 1 10; ") + QRXINFO_BINARY, options);
  // Started on row 11 of a cleared screen, the 23 lines scroll up until the last
  // stands on row 24.
  const std::string prompt = std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:";
  ASSERT_TRUE(tmux.WaitUntil("the prompt on row 24", [&] { return tmux.Row(24) == prompt; }));
  EXPECT_EQ(tmux.Row(1), "") << tmux.Screen();
  EXPECT_EQ(tmux.Row(2), "  " + Repeat("═", 75));
  EXPECT_EQ(tmux.Row(12), std::string(35, ' ') + "Since 1992");
  EXPECT_EQ(tmux.Row(24), std::string(23, ' ') + "Press [ENTER/RETURN] to Continue:");
  EXPECT_EQ(tmux.Row(25), "");
  // Shown, not concealed (SGR 8): the page is written in the console's grey.
  const std::string coloured = tmux.ScreenWithColours();
  EXPECT_FALSE(std::regex_search(coloured, std::regex("\x1B\\[([0-9;]*;)?8(;[0-9;]*)?m"))) << coloured;

  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("DISTRIBUTION SITES"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(tmux.Row(1), "■ QRX 1993 [ZV Division] - Thanks for your time!");
}

TEST(QrxInfoE2e, EnterPressedWhileTheSitesAreTypedEndsThePageOnceTheTypingIsDone) {
  TMUX_E2E_REQUIRE();
  TmuxSession tmux(std::string(QRXINFO_BINARY) + "; echo \"after $?\"");
  ASSERT_TRUE(tmux.WaitForText("Since 1992"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("DISTRIBUTION SITES"));
  tmux.SendKeys({"Down", "Enter", "x"});
  // The typing lasts longer than this, so the command cannot have ended yet (a
  // slow machine only makes the typing longer).
  EXPECT_FALSE(tmux.WaitForText("after 0", 300)) << "the typing goes on first";
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.Row(1), "■ QRX 1993 [ZV Division] - Thanks for your time!") << tmux.Screen();
  EXPECT_EQ(tmux.Row(2), "after 0");
}

}  // namespace

