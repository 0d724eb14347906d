// KALOR on a hostile machine, in a real 80x25 terminal (tmux): a file-size limit,
// a closed standard input, special files where data files belong, a NUL byte in
// a configured folder, a full disk behind standard output, a bad database behind
// the daily bulletins. Every fault is caused for real; each run must end with its
// status and console line, leave the old files byte for byte and give the shell a
// usable terminal back.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kSquare = "\xE2\x96\xA0";  // 0xFE in code page 437
const std::string kConfig = "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n5\r\nRA\r\n";
const std::string kDatabase =
    "000101New Year's Day                NEWYRDAY2\r\n"
    "001225Christmas Day                 XMASDAY 2\r\n"
    "760107Quillon Brask                         1\r\n";
const std::string kOldAns = "old ANSI bulletin\r\n";
const std::string kOldAsc = "old ASCII bulletin\r\n";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An interactive shell in the pane, kalor and qrxinfo on its PATH, a board with
// its settings, database and yesterday's bulletins in the session's folder.
class Shell {
 public:
  Shell() : tmux_("exec /bin/sh -i", Options()) {
    fs::create_directory(tmux_.PathOf("TXT"));
    fs::create_directory(tmux_.PathOf("BBS"));
    tmux_.WriteFile("TXT/KALOR.ANS", kOldAns);
    tmux_.WriteFile("TXT/KALOR.ASC", kOldAsc);
    // Typed before the shell's first prompt, a command line would be echoed
    // by the terminal and its output would follow the late prompt on one row.
    if (auto prompt = tmux_.WaitForText("$", kShellStartMs); !prompt) ADD_FAILURE() << "no shell prompt: " << prompt.message();
  }

  TmuxSession& Tmux() { return tmux_; }
  std::string Read(const std::string& name) const {
    std::ifstream in(tmux_.PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Types the command line and its status echo (a marker numbered per command,
  // split on the command line so only the echo shows it whole).
  void Start(const std::string& command) {
    ++commands_;
    tmux_.SendText(command + "; echo st''atus" + std::to_string(commands_) + "=$?:");
    tmux_.SendKeys({"Enter"});
  }
  // The status the command ended with, once the shell has printed it (-1: never).
  int Status() {
    const std::string marker = "status" + std::to_string(commands_) + "=";
    if (auto shown = tmux_.WaitForText(marker); !shown) {
      ADD_FAILURE() << shown.message();
      return -1;
    }
    for (const std::string& row : Lines(tmux_.Screen()))
      if (row.rfind(marker, 0) == 0) return std::stoi(row.substr(marker.size(), row.find(':') - marker.size()));
    return -1;
  }
  int Run(const std::string& command) {
    Start(command);
    return Status();
  }
  // Whether a row of the pane begins with this line (a line written over a
  // full-screen mode's last screen leaves the rest of that row standing).
  bool Shows(const std::string& line) {
    for (const std::string& row : Lines(tmux_.Screen()))
      if (row.rfind(line, 0) == 0) return true;
    return false;
  }

  // The shell has its terminal back: line editing, echo and signals on, and it
  // answers a command.
  void ExpectTerminalWorks() {
    tmux_.SendText("clear; stty -a | tr ' ;' '\\n\\n' | grep -x -E -e '-?(icanon|echo|isig)' | tr '\\n' ' '; echo :mo''des");
    tmux_.SendKeys({"Enter"});
    ASSERT_TRUE(tmux_.WaitForText(":modes"));
    EXPECT_NE(tmux_.Screen().find("isig icanon echo :modes"), std::string::npos) << tmux_.Screen();
  }

  // The old board files are there byte for byte and no scratch file was left.
  void ExpectBoardUntouched() {
    EXPECT_EQ(Read("KALOR.CFG"), kConfig);
    EXPECT_EQ(Read("KALOR.DAT"), kDatabase);
    EXPECT_EQ(Read("TXT/KALOR.ANS"), kOldAns);
    EXPECT_EQ(Read("TXT/KALOR.ASC"), kOldAsc);
    for (const char* folder : {"", "TXT"})
      for (const auto& entry : fs::directory_iterator(tmux_.PathOf(folder)))
        EXPECT_EQ(entry.path().filename().string().find(".new-"), std::string::npos) << entry.path();
  }

 private:
  static TmuxOptions Options() {
    TmuxOptions options;
    std::string dir = fs::path(KALOR_BINARY).parent_path().string();
    options.environment = {{"PATH", dir + ":/usr/bin:/bin"}, {"PS1", "$ "}, {"ENV", ""}};
    options.files = {{"KALOR.CFG", kConfig}, {"KALOR.DAT", kDatabase}};
    return options;
  }

  TmuxSession tmux_;
  int commands_ = 0;
};

// A file-size limit (a quota, a shared host): the write fails, the run says so
// with error 101 instead of dying by SIGXFSZ, and the files it replaces stay whole.
TEST(FaultsE2e, AFileSizeLimitOnTheSetupsSaveIsError101) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  shell.Start("(ulimit -f 0; exec kalor /C)");
  ASSERT_TRUE(shell.Tmux().WaitForText("SELECT OPTION TO CHANGE"));
  shell.Tmux().SendKeys({"F2"});
  ASSERT_TRUE(shell.Tmux().WaitForText("Save Updated Configuration? [Y/N]"));
  shell.Tmux().SendKeys({"y"});
  EXPECT_EQ(shell.Status(), 101) << shell.Tmux().Screen();
  EXPECT_TRUE(shell.Shows("Runtime error 101: Disk write error (KALOR.CFG)")) << shell.Tmux().Screen();
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

TEST(FaultsE2e, AFileSizeLimitOnTheEditorsSaveIsError101) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  shell.Start("(ulimit -f 0; exec kalor /E)");
  ASSERT_TRUE(shell.Tmux().WaitForText("Record: [1/3]"));
  shell.Tmux().SendKeys({"F2"});
  ASSERT_TRUE(shell.Tmux().WaitForText("Save Updated Records? [Y/N]"));
  shell.Tmux().SendKeys({"y"});
  EXPECT_EQ(shell.Status(), 101) << shell.Tmux().Screen();
  // KALOR.TMP, the table-order copy written in place, is the first to fail.
  EXPECT_TRUE(shell.Shows("Runtime error 101: Disk write error (KALOR.TMP)")) << shell.Tmux().Screen();
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// KALOR.DAT linked into a shared folder: the editor's save replaces the file the
// link points to, with its mode, and the link stays a link.
TEST(FaultsE2e, SavingThroughASymbolicLinkKeepsTheLink) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  ASSERT_EQ(shell.Run("mkdir shared && mv KALOR.DAT shared/kalor.dat && chmod 640 shared/kalor.dat && "
                      "ln -s shared/kalor.dat KALOR.DAT"),
            0);
  shell.Start("clear; kalor /E");
  ASSERT_TRUE(shell.Tmux().WaitForText("Record: [1/3]"));
  shell.Tmux().SendKeys({"F2"});
  ASSERT_TRUE(shell.Tmux().WaitForText("Save Updated Records? [Y/N]"));
  shell.Tmux().SendKeys({"y"});
  EXPECT_EQ(shell.Status(), 0) << shell.Tmux().Screen();
  EXPECT_TRUE(fs::is_symlink(shell.Tmux().PathOf("KALOR.DAT")));
  EXPECT_EQ(shell.Read("shared/kalor.dat"), kDatabase);
  EXPECT_EQ(fs::status(shell.Tmux().PathOf("shared/kalor.dat")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(shell.Tmux().PathOf("shared")), fs::directory_iterator()), 1);
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// The daily job under the limit: the bulletins are written beside the old ones,
// so yesterday's stay whole when the new ones cannot be written.
TEST(FaultsE2e, AFileSizeLimitOnTheBulletinsIsError101) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  EXPECT_EQ(shell.Run("(ulimit -f 0; exec kalor /B)"), 101) << shell.Tmux().Screen();
  EXPECT_TRUE(shell.Shows("Runtime error 101: Disk write error (TXT\\KALOR.ANS)")) << shell.Tmux().Screen();
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// Started with standard input closed (as some service managers do): every mode
// that waits for a key finds a keyboard that has ended, instead of waiting for
// ever on whatever took descriptor 0.
TEST(FaultsE2e, AClosedStandardInputIsAKeyboardThatEnded) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  const struct {
    const char* command;
    std::string line;
  } cases[] = {
      {"kalor /E <&-", kSquare + " Keyboard input ended; KALOR stops here."},
      {"kalor /C <&-", kSquare + " Keyboard input ended; KALOR stops here."},
      {"kalor /H <&-", kSquare + " Keyboard input ended; KALOR stops here."},
      {"qrxinfo <&-", kSquare + " Keyboard input ended; QRXINFO stops here."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell.Run(std::string("clear; ") + c.command), 1) << c.command << "\n" << shell.Tmux().Screen();
    EXPECT_TRUE(shell.Shows(c.line)) << c.command << "\n" << shell.Tmux().Screen();
  }
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// /dev/zero or a FIFO where KALOR.DAT or KALOR.CFG belongs: refused at once as
// error 5, never read for ever or waited on.
TEST(FaultsE2e, ADeviceOrAFifoAsADataFileIsError5) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  const struct {
    const char* make;
    const char* file;
    const char* mode;
  } cases[] = {
      {"ln -s /dev/zero KALOR.DAT", "KALOR.DAT", "/E"},
      {"mkfifo KALOR.DAT", "KALOR.DAT", "/L"},
      {"mkfifo KALOR.DAT", "KALOR.DAT", "/E"},
      {"ln -s /dev/zero KALOR.CFG", "KALOR.CFG", "/L"},
      {"mkfifo KALOR.CFG", "KALOR.CFG", "/B"},
  };
  for (const auto& c : cases) {
    const std::string file = c.file;
    ASSERT_EQ(shell.Run(std::string("clear; mv ") + file + " saved; " + c.make), 0);
    EXPECT_EQ(shell.Run(std::string("clear; kalor ") + c.mode), 5) << c.make << " " << c.mode;
    EXPECT_TRUE(shell.Shows("Runtime error 005: File access denied (" + file + ")"))
        << c.make << " " << c.mode << "\n" << shell.Tmux().Screen();
    ASSERT_EQ(shell.Run(std::string("clear; rm ") + file + "; mv saved " + file), 0);
  }
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// A NUL byte inside a configured folder never names a shorter path.
TEST(FaultsE2e, ANulByteInAFolderIsError3) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  shell.Tmux().WriteFile("KALOR.CFG", std::string("BBS\\\r\nSCREENS\\\r\nT") + '\0' + "XT\\\r\nBBS\\\r\n5\r\nRA\r\n");
  EXPECT_EQ(shell.Run("kalor /B"), 3) << shell.Tmux().Screen();
  EXPECT_TRUE(shell.Shows("Runtime error 003: Path not found (T XT\\KALOR.ANS)")) << shell.Tmux().Screen();
  EXPECT_FALSE(fs::exists(shell.Tmux().PathOf("T")));
  shell.Tmux().WriteFile("KALOR.CFG", kConfig);
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// Standard output on a full disk: the reminder is lost, and the run says so on
// standard error with error 101. A reader that goes away is no failure.
TEST(FaultsE2e, AFullDiskBehindStandardOutputIsError101) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  EXPECT_EQ(shell.Run("kalor /L > /dev/full"), 101) << shell.Tmux().Screen();
  EXPECT_TRUE(shell.Shows("Runtime error 101: Disk write error (standard output)")) << shell.Tmux().Screen();
  // The reader has gone long before the reminder is written (EPIPE): quiet, 0.
  EXPECT_EQ(shell.Run("clear; (sleep 1; kalor /L; echo \"kalor=$?\" >&2) | true"), 0);
  ASSERT_TRUE(shell.Tmux().WaitForText("kalor="));
  EXPECT_TRUE(shell.Shows("kalor=0")) << shell.Tmux().Screen();
  EXPECT_EQ(shell.Tmux().Screen().find("Runtime error"), std::string::npos) << shell.Tmux().Screen();
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// A user base of a large board (200,000 callers, 80 MB, each with a birthday and
// a name of their own, so the scan runs on long after the table is full):
// SIGTERM sent while it is read ends the run there, by the signal, with the
// terminal given back and KALOR.DAT as it was, instead of when the scan is over.
TEST(FaultsE2e, SigtermDuringALargeImportEndsTheRunThere) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  {
    constexpr int kCallers = 200000, kUsersSize = 158, kUsersXiSize = 253;
    std::ofstream users(shell.Tmux().PathOf("BBS/USERS.BBS"), std::ios::binary);
    std::ofstream usersXi(shell.Tmux().PathOf("BBS/USERSXI.BBS"), std::ios::binary);
    std::string user(kUsersSize, '\0'), userXi(kUsersXiSize, '\0');
    userXi.replace(151, 9, "\x08" "07-04-61");
    for (int i = 0; i < kCallers; ++i) {
      const std::string name = "Caller " + std::to_string(i);
      user.replace(0, 36, std::string(36, '\0'));
      user[0] = static_cast<char>(name.size());
      user.replace(1, name.size(), name);
      users.write(user.data(), kUsersSize);
      usersXi.write(userXi.data(), kUsersXiSize);
    }
    ASSERT_TRUE(users && usersXi);
  }
  shell.Start("sh -c 'echo $$ > kalor.pid; exec kalor /E'");
  ASSERT_TRUE(shell.Tmux().WaitForText("Record: [1/3]"));
  shell.Tmux().SendKeys({"F4"});
  ASSERT_TRUE(shell.Tmux().WaitForText("Import Birthdays - Sure? [Y/N]"));
  shell.Tmux().SendKeys({"y"});
  ASSERT_TRUE(shell.Tmux().WaitForText("Scanning and Importing New Records..."));
  std::ifstream pidFile(shell.Tmux().PathOf("kalor.pid"));
  int pid = 0;
  pidFile >> pid;
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(shell.Status(), 128 + SIGTERM) << shell.Tmux().Screen();
  // The screen it left is the scan's, never the import's report.
  EXPECT_NE(shell.Tmux().Screen().find("Scanning and Importing New Records..."), std::string::npos)
      << shell.Tmux().Screen();
  EXPECT_EQ(shell.Tmux().Screen().find("Imported"), std::string::npos) << shell.Tmux().Screen();
  fs::remove(shell.Tmux().PathOf("BBS/USERS.BBS"));
  fs::remove(shell.Tmux().PathOf("BBS/USERSXI.BBS"));
  shell.ExpectBoardUntouched();
  shell.ExpectTerminalWorks();
}

// A daily run that fails leaves the callers yesterday's bulletins whole, in
// whatever letter case the board keeps them; a run that succeeds replaces them
// and keeps their mode.
TEST(FaultsE2e, AFailedBulletinRunKeepsYesterdaysBulletins) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  shell.Tmux().WriteFile("KALOR.DAT", kDatabase + "000102Second of January                      x\r\n");
  EXPECT_EQ(shell.Run("kalor /B"), 106) << shell.Tmux().Screen();
  EXPECT_TRUE(shell.Shows("Runtime error 106: Invalid numeric format (KALOR.DAT, line 4)")) << shell.Tmux().Screen();
  ASSERT_EQ(shell.Run("clear; mv KALOR.DAT saved"), 0);
  EXPECT_EQ(shell.Run("kalor /B"), 2) << shell.Tmux().Screen();
  EXPECT_TRUE(shell.Shows("Runtime error 002: File not found (KALOR.DAT)")) << shell.Tmux().Screen();
  ASSERT_EQ(shell.Run("clear; mv saved KALOR.DAT"), 0);
  shell.Tmux().WriteFile("KALOR.DAT", kDatabase);
  shell.ExpectBoardUntouched();

  ASSERT_EQ(shell.Run("clear; mv TXT/KALOR.ANS TXT/kalor.ans; chmod 604 TXT/kalor.ans"), 0);
  EXPECT_EQ(shell.Run("kalor /B"), 0) << shell.Tmux().Screen();
  EXPECT_NE(shell.Read("TXT/kalor.ans").find("Quillon Brask"), std::string::npos);
  EXPECT_FALSE(fs::exists(shell.Tmux().PathOf("TXT/KALOR.ANS"))) << "the bulletin in lower case was replaced";
  EXPECT_NE(shell.Read("TXT/KALOR.ASC").find("Quillon Brask"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat(shell.Tmux().PathOf("TXT/kalor.ans").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  shell.ExpectTerminalWorks();
}

// Every record deleted and saved (one empty line), then one added and saved: the
// database the editor wrote is one the daily run and the editor read back.
TEST(FaultsE2e, ADatabaseEmptiedAndRefilledInTheEditorIsReadBack) {
  TMUX_E2E_REQUIRE();
  Shell shell;
  TmuxSession& tmux = shell.Tmux();
  shell.Start("kalor /E");
  ASSERT_TRUE(tmux.WaitForText("Record: [1/3]"));
  for (const char* left : {"Record: [1/2]", "Record: [1/1]", "Quillon"}) {
    tmux.SendKeys({"Delete"});
    ASSERT_TRUE(tmux.WaitForText("Delete Current Entry - Are You Sure? [Y/N]"));
    tmux.SendKeys({"y"});
    if (std::string(left) == "Quillon")
      ASSERT_TRUE(tmux.WaitForTextGone(left));
    else
      ASSERT_TRUE(tmux.WaitForText(left));
  }
  tmux.SendKeys({"F2"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"y"});
  ASSERT_EQ(shell.Status(), 0) << tmux.Screen();
  EXPECT_EQ(shell.Read("KALOR.DAT"), "\r\n");

  shell.Start("clear; kalor /E");
  ASSERT_TRUE(tmux.WaitForText("Record: [1/1]"));
  tmux.SendKeys({"Insert"});
  ASSERT_TRUE(tmux.WaitForText("Date Format : [YY/MM/DD]"));
  tmux.SendText("931225");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Event Name"));
  tmux.SendText("Board Party");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Event Type [1=Birthday"));
  tmux.SendText("3");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("ANSI Screen FileName"));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Record: [2/2]"));
  tmux.SendKeys({"F2"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"y"});
  ASSERT_EQ(shell.Status(), 0) << tmux.Screen();
  EXPECT_EQ(shell.Read("KALOR.DAT"),
            std::string(44, ' ') + "0\r\n931225Board Party" + std::string(27, ' ') + "3\r\n");

  EXPECT_EQ(shell.Run("clear; kalor /B"), 0) << tmux.Screen();
  EXPECT_NE(shell.Read("TXT/KALOR.ANS").find("Board Party"), std::string::npos);
  EXPECT_EQ(shell.Run("clear; kalor /L"), 0) << tmux.Screen();
  shell.Start("clear; kalor /E");
  ASSERT_TRUE(tmux.WaitForText("Record: [1/2]"));
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Save Updated Records? [Y/N]"));
  tmux.SendKeys({"n"});
  EXPECT_EQ(shell.Status(), 0) << tmux.Screen();
  shell.ExpectTerminalWorks();
}

}  // namespace
