// KALOR started as a new user would, in a real 80x25 terminal (tmux).
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/tmux_session.h"

namespace {

const std::string kSquare = "\xE2\x96\xA0";  // 0xFE in code page 437
const std::string kFiringUp = kSquare + " Firing Up at 9:05:33 a.m. on Fri, 26-Feb-1993";
const std::string kNotFound = kSquare + " KALOR.CFG Not Found... Please Execute KALOR /C First!";
const std::string kThanks = kSquare + " Thanks for Using KALOR!";
const std::string kConfig = "BBS\\\r\nSCREENS\\\r\nTXTFILES\\\r\nBBS\\\r\n10\r\nRA\r\n";

std::string Kalor() { return std::string("'") + KALOR_BINARY + "'"; }

// An interactive shell with kalor on its PATH, the clock at 26 February 1993 9:05:33.
TmuxOptions ShellOptions(std::vector<std::pair<std::string, std::string>> files = {}) {
  TmuxOptions options;
  std::string dir = std::filesystem::path(KALOR_BINARY).parent_path().string();
  options.environment = {{"PATH", dir + ":/usr/bin:/bin"}, {"PS1", "$ "}, {"ENV", ""}};
  options.fakeTime = "1993-02-26 09:05:33";
  options.files = std::move(files);
  return options;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A row of the screen that begins with prefix (the command line that printed it does not).
bool HasRowStartingWith(TmuxSession& tmux, const std::string& prefix) {
  for (const std::string& row : Lines(tmux.Screen()))
    if (StartsWith(row, prefix)) return true;
  return false;
}

// The shell in the pane has its terminal back: line editing and echo on, and it
// answers a command.
void ExpectTerminalWorks(TmuxSession& tmux) {
  // (The marker is split on the command line, so only the output shows it whole.)
  tmux.SendText("stty -a | tr ' ;' '\\n\\n' | grep -x -E -e '-?(icanon|echo|isig)' | tr '\\n' ' '; echo :mo''des");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText(":modes"));
  std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("isig icanon echo :modes"), std::string::npos) << screen;
}

TEST(StartupE2e, ANewUserWithoutSettingsSeesBannerParametersAndTheWayToSetUp) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxSession tmux("exec /bin/sh -i", ShellOptions());
  ASSERT_TRUE(tmux.WaitForText("$", kShellStartMs));
  tmux.SendText("echo first; kalor; echo status=$?");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("status=0"));

  // Nothing above the cursor was erased; the banner starts on the row where the
  // cursor stood, below the command line and its output.
  const std::vector<std::string> expected = {
      "$ echo first; kalor; echo status=$?",
      "first",
      "  KALOR; The Special Events Viewer, Version 1.02",
      "(notice)",
      "",
      kFiringUp,
      kSquare + " Command-Line Parameters :",
      "",
      "  /B - Create Daily BBS Bulletins",
      "  /C - Configuration Setup",
      "  /E - Events DataBase Editor",
      "  /H - Display Online Documentation",
      "  /L - Local Events Reminder",
      "",
      kNotFound,
      "(down)",
      kThanks,
      "status=0",
  };
  std::vector<std::string> rows = Lines(tmux.Screen());
  ASSERT_GE(rows.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == "(notice)") {
      EXPECT_TRUE(StartsWith(rows[i], std::string(9, ' ')) && rows[i].size() > 9) << rows[i];
    } else if (expected[i] == "(down)") {
      EXPECT_TRUE(StartsWith(rows[i], kSquare + " Down at 9:05:3")) << rows[i];
      EXPECT_NE(rows[i].find(" a.m. on Fri, 26-Feb-1993"), std::string::npos) << rows[i];
    } else {
      EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
    }
  }
  EXPECT_EQ(rows[expected.size()], "$");  // the prompt comes back on the next row
  ExpectTerminalWorks(tmux);
}

TEST(StartupE2e, VersionPrintsOneLineAndHelpShowsTheParameterList) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxSession tmux("exec /bin/sh -i", ShellOptions());
  ASSERT_TRUE(tmux.WaitForText("$", kShellStartMs));
  tmux.SendText("echo first; kalor --version; echo k=$?; qrxinfo --version; echo q=$?");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("q=0"));
  std::vector<std::string> rows = Lines(tmux.Screen());
  ASSERT_GE(rows.size(), 6u) << tmux.Screen();
  // Nothing cleared, no banner: the two lines, as any tool prints its version.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 1, rows.begin() + 6),
            (std::vector<std::string>{"first", "KALOR 1.02", "k=0", "KALOR 1.02", "q=0"}))
      << tmux.Screen();

  tmux.SendText("clear; kalor --help; echo status=$?");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("status=0"));
  EXPECT_TRUE(HasRowStartingWith(tmux, kSquare + " Command-Line Parameters :")) << tmux.Screen();
  EXPECT_TRUE(HasRowStartingWith(tmux, "  /L - Local Events Reminder")) << tmux.Screen();
  EXPECT_TRUE(HasRowStartingWith(tmux, kNotFound)) << tmux.Screen();
  EXPECT_TRUE(HasRowStartingWith(tmux, "status=0")) << tmux.Screen();
  ExpectTerminalWorks(tmux);
}

// A colour pattern in a line of tmux's coloured capture: an SGR sequence that
// sets a foreground or background colour.
bool SetsAColour(const std::string& line) {
  static const std::regex colour("\x1B\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38|48)(;[0-9;]*)?m");
  return std::regex_search(line, colour);
}

std::string LineWith(const std::string& text, const std::string& part) {
  for (const std::string& line : Lines(text))
    if (line.find(part) != std::string::npos) return line;
  return "(no line with " + part + ")";
}

const std::string kOneEvent = "001225Christmas Day                 XMASDAY 2\r\n";

// From a log-in script: what the script printed stays in view above the banner
// and the reminder box; the console lines carry the terminal's own colours (a
// light-themed terminal shows them as any other output), the box its own.
TEST(StartupE2e, ALogInScriptsLinesStayAboveTheReminder) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxOptions options;
  options.fakeTime = "1993-12-24 09:05:33";
  options.files = {{"KALOR.CFG", kConfig}, {"KALOR.DAT", kOneEvent}};
  TmuxSession tmux("printf 'one\\ntwo\\n'; " + Kalor() + " /L", options);
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(tmux.Row(1), "one") << tmux.Screen();
  EXPECT_EQ(tmux.Row(2), "two");
  EXPECT_EQ(tmux.Row(3), "  KALOR; The Special Events Viewer, Version 1.02");
  const std::string coloured = tmux.ScreenWithColours();
  for (const char* console : {"KALOR; The Special Events Viewer", "Firing Up", "Thanks for Using KALOR!"})
    EXPECT_FALSE(SetsAColour(LineWith(coloured, console))) << console << ": " << LineWith(coloured, console);
  EXPECT_TRUE(SetsAColour(LineWith(coloured, "Christmas Day"))) << "the box keeps its colours";

  // NO_COLOR: no colour at all, the box still readable.
  TmuxOptions plain = options;
  plain.environment = {{"NO_COLOR", "1"}};
  TmuxSession mono(Kalor() + " /L", plain);
  ASSERT_TRUE(mono.WaitForExit());
  EXPECT_EQ(mono.ExitStatus(), 0);
  EXPECT_NE(mono.Screen().find("Christmas Day"), std::string::npos) << mono.Screen();
  for (const std::string& line : Lines(mono.ScreenWithColours())) EXPECT_FALSE(SetsAColour(line)) << line;
}

// Started on the last row, the run's lines scroll the terminal as any output
// does: the lines printed before move up and stay right above the banner.
TEST(StartupE2e, StartedOnTheLastRowTheEarlierLinesMoveUp) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxOptions options;
  options.fakeTime = "1993-02-26 09:05:33";
  options.files = {{"KALOR.CFG", kConfig}};
  TmuxSession tmux("seq 1 30; " + Kalor(), options);
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  std::vector<std::string> rows = Lines(tmux.Screen());
  std::size_t banner = 0;
  while (banner < rows.size() && rows[banner] != "  KALOR; The Special Events Viewer, Version 1.02") ++banner;
  ASSERT_LT(banner, rows.size()) << tmux.Screen();
  ASSERT_GE(banner, 2u) << tmux.Screen();
  EXPECT_EQ(rows[banner - 1], "30") << tmux.Screen();
  EXPECT_EQ(rows[banner - 2], "29");
  EXPECT_EQ(tmux.Row(24), kThanks) << tmux.Screen();
}

// TERM=dumb: plain lines where the cursor is, nothing cleared; the full-screen
// modes and qrxinfo say they cannot run, with status 1.
TEST(StartupE2e, ADumbTerminalGetsPlainLinesAndNoFullScreens) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxOptions options;
  options.fakeTime = "1993-02-26 09:05:33";
  options.environment = {{"TERM", "dumb"}};
  options.files = {{"KALOR.CFG", kConfig}};
  TmuxSession tmux("printf 'one\\n'; " + Kalor() + " /E; echo e=$?; '" + QRXINFO_BINARY + "'; echo q=$?", options);
  ASSERT_TRUE(tmux.WaitForExit());
  std::vector<std::string> rows = Lines(tmux.Screen());
  ASSERT_GE(rows.size(), 11u) << tmux.Screen();
  EXPECT_EQ(rows[0], "one");
  EXPECT_EQ(rows[1], "  KALOR; The Special Events Viewer, Version 1.02");
  EXPECT_EQ(rows[4], kFiringUp);
  EXPECT_EQ(rows[5], kSquare + " Terminal cannot show full screens (TERM=dumb)");
  EXPECT_EQ(rows[7], kThanks);
  EXPECT_EQ(rows[8], "e=1");
  EXPECT_EQ(rows[9], kSquare + " Terminal cannot show full screens (TERM=dumb)");
  EXPECT_EQ(rows[10], "q=1");
}

TEST(StartupE2e, AnOddParameterRunsNoModeAndPrintsNoList) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  for (const char* parameter : {"/x", "b", "/B2"}) {
    TmuxOptions options;
    options.fakeTime = "1993-02-26 09:05:33";
    options.files = {{"KALOR.CFG", kConfig}};
    TmuxSession tmux(Kalor() + " " + parameter, options);
    ASSERT_TRUE(tmux.WaitForExit()) << parameter;
    EXPECT_EQ(tmux.ExitStatus(), 2) << parameter << ": a parameter that names no mode";
    std::vector<std::string> rows = Lines(tmux.Screen());
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0], "  KALOR; The Special Events Viewer, Version 1.02") << parameter;
    EXPECT_EQ(rows[3], kFiringUp) << parameter;
    EXPECT_TRUE(StartsWith(rows[4], kSquare + " Down at ")) << parameter << ": " << rows[4];
    EXPECT_EQ(rows[5], kThanks) << parameter;
    for (std::size_t i = 6; i < rows.size(); ++i) EXPECT_EQ(rows[i], "") << parameter << " row " << i + 1;
  }
}

TEST(StartupE2e, OutputToALogLeavesTheFinalScreenAsText) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxOptions options;
  options.fakeTime = "1993-02-26 09:05:33";
  TmuxSession tmux(Kalor() + " > log", options);
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 0);
  std::ifstream in(tmux.PathOf("log"), std::ios::binary);
  std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(log.find('\x1B'), std::string::npos) << log;
  std::vector<std::string> lines = Lines(log);
  ASSERT_EQ(lines.size(), 15u) << log;
  EXPECT_EQ(lines[0], "  KALOR; The Special Events Viewer, Version 1.02");
  EXPECT_EQ(lines[3], kFiringUp);
  EXPECT_EQ(lines[10], "  /L - Local Events Reminder");
  EXPECT_EQ(lines[12], kNotFound);
  EXPECT_EQ(lines[14], kThanks);
  // Nothing was drawn on the terminal.
  for (const std::string& row : Lines(tmux.Screen())) EXPECT_EQ(row, "");
}

// From cron (output to a log): a failure is also told on standard error, which
// cron mails, and the exit status says the run did not do its job.
TEST(StartupE2e, ABatchRunWithoutSettingsTellsStandardErrorAndEndsWith2) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxOptions options;
  options.fakeTime = "1993-02-26 09:05:33";
  TmuxSession tmux(Kalor() + " /B > log 2> err", options);
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 2);
  auto read = [&](const std::string& name) {
    std::ifstream in(tmux.PathOf(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read("err"), kNotFound + "\n");
  std::vector<std::string> lines = Lines(read("log"));
  ASSERT_EQ(lines.size(), 7u) << read("log");
  EXPECT_EQ(lines[4], kNotFound);
  EXPECT_EQ(lines[6], kThanks);
}

TEST(StartupE2e, AFileErrorEndsWithItsDosNumberAndTheTerminalBack) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxSession tmux("exec /bin/sh -i", ShellOptions());
  ASSERT_TRUE(tmux.WaitForText("$", kShellStartMs));
  tmux.SendText("mkdir KALOR.CFG; kalor /B; echo status=$?");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("status=5"));
  std::vector<std::string> rows = Lines(tmux.Screen());
  std::size_t status = 0;
  while (status < rows.size() && rows[status] != "status=5") ++status;
  ASSERT_GT(status, 2u);
  EXPECT_EQ(rows[status - 1], "Runtime error 005: File access denied (KALOR.CFG)");
  EXPECT_EQ(rows[status - 2], kFiringUp);  // no shut-down lines after a run-time error
  ExpectTerminalWorks(tmux);
}

TEST(StartupE2e, CtrlCDoesNotEndAWaitingModeAndSigtermGivesTheTerminalBack) {
  TMUX_E2E_REQUIRE();
  FAKETIME_E2E_REQUIRE();
  TmuxSession tmux("exec /bin/sh -i", ShellOptions({{"KALOR.CFG", kConfig}}));
  ASSERT_TRUE(tmux.WaitForText("$", kShellStartMs));
  // The documentation pages wait for Enter.
  tmux.SendText("sh -c 'echo $$ > kalor.pid; exec kalor /H'; echo status=$?");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("DOCUMENTATION/HISTORY"));
  // Ctrl-C, Ctrl-\ and Ctrl-Z are keys like any other here: after them, one
  // Enter turns to the second page (a signal would have ended or stopped the
  // run, and the shell would have said its status).
  tmux.SendKeys({"C-c", "C-\\", "C-z", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("[KALOR FEATURES]"));
  ASSERT_FALSE(HasRowStartingWith(tmux, "status=")) << tmux.Screen();
  std::ifstream pidFile(tmux.PathOf("kalor.pid"));
  int pid = 0;
  pidFile >> pid;
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  ASSERT_TRUE(tmux.WaitForText("status=143"));
  ExpectTerminalWorks(tmux);
}

TEST(StartupE2e, AFullScreenModeInATooSmallTerminalSaysWhatItNeeds) {
  TMUX_E2E_REQUIRE();
  TmuxOptions options;
  options.columns = 70;
  options.rows = 20;
  options.files = {{"KALOR.CFG", kConfig}};
  TmuxSession tmux(Kalor() + " /H", options);
  ASSERT_TRUE(tmux.WaitForExit());
  EXPECT_EQ(tmux.ExitStatus(), 1);
  std::string screen = tmux.Screen();
  EXPECT_NE(screen.find(kSquare + " Terminal too small: needs 80x25 (or 80x24), found 70x20."), std::string::npos)
      << screen;
  EXPECT_NE(screen.find(kThanks), std::string::npos) << screen;
}

}  // namespace
