/*
 * Checks the POSIX terminal session end to end by running small programs in a child on a
 * pseudo-terminal through PtyChild, with the test playing both the terminal and the shell around
 * them. Each test starts a child, waits for drawn text or for the end, then checks the exit status
 * or killing signal, the modes left on the terminal, and the bytes written to the terminal or to
 * an output pipe. WaitForKeyProgram is the usual child: it draws one line, blocks on a key and
 * exits with the key's low byte, so a test can hold the program mid-run and end it by typing.
 */
#include "textui/posix/terminal_session.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "pty_child.h"
#include "support/temp_folder.h"
#include "textui/ansi/escapes.h"
#include "textui/files.h"
#include "textui/host.h"
#include "textui/keyboard.h"
#include "textui/pause.h"
#include "textui/run_error.h"
#include "textui/screen.h"
#include "textui/text.h"

namespace {

int WaitForKeyProgram() {
  PutScrolledLine("waiting");
  WaitKey();
  // Masking keeps the status within the byte an exit status carries, so Ctrl-C ends with 3 and
  // Enter with 13.
  return LastKey() & 0xFF;
}

// A missing status, as when Wait times out, maps to a value no case expects: -1 for the exit code
// and 0 for the killing signal.
int ExitCode(std::optional<int> status) { return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1; }
int KilledBy(std::optional<int> status) { return status && WIFSIGNALED(*status) ? WTERMSIG(*status) : 0; }

// Given back: cooked modes, and the last bytes written reset colours and show the cursor.
void ExpectGivenBack(PtyChild& child) {
  // Checks the whole raw set first, then line editing, echo and key signals one by one, so a
  // failure names the flag that was left off.
  EXPECT_FALSE(IsRaw(child.Modes()));
  termios modes = child.Modes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  // The cursor restores are searched from the last colour reset onwards, so a restore followed by
  // more drawing does not count.
  std::size_t reset = child.output.rfind(Ansi::SgrReset);
  ASSERT_NE(reset, std::string::npos);
  EXPECT_NE(child.output.find(Ansi::CursorShow, reset), std::string::npos);
  EXPECT_NE(child.output.find(Ansi::CursorStyle(0), reset), std::string::npos);
}

TEST(TerminalSession, TheRunStartsOnTheRowWhereTheCursorStood) {
  struct Case {
    unsigned short rows;
    int answer;  // 0: the terminal never answers
    int startRow;
  };
  // Worked cases: on 25 rows an answer of 7 starts at 7 and 25 at 25; on 40 rows an answer of 33
  // is held to 25; on 24 rows the start is one below the answer (7 gives 8, 1 gives 2); with no
  // answer the start is row 1 on 25 rows and row 16 on 10 rows.
  const Case cases[] = {
      {25, 7, 7}, {25, 25, 25}, {40, 33, 25}, {24, 7, 8}, {24, 1, 2}, {25, 0, 1}, {10, 0, 16},
  };
  for (const Case& c : cases) {
    PtyOptions options;
    options.rows = c.rows;
    options.answerCursorRow = c.answer;
    // The status packs both coordinates as row*10+column, so row 7 at column 1 exits with 71; the
    // column must always be 1.
    PtyChild child([] { return CursorRow() * 10 + CursorColumn(); }, options);
    EXPECT_EQ(ExitCode(child.Wait()), c.startRow * 10 + 1) << c.rows << " rows, answer " << c.answer;
    EXPECT_NE(child.output.find(Ansi::CursorPositionRequest), std::string::npos);
  }
}

TEST(TerminalSession, RawForTheRunAndGivenBackAfter) {
  PtyChild child(WaitForKeyProgram);
  ASSERT_TRUE(child.WaitFor("waiting"));
  EXPECT_TRUE(IsRaw(child.Modes()));
  EXPECT_NE(child.output.find(Ansi::ClearScreen), std::string::npos);
  child.Send("\x03");  // Ctrl-C is only a key
  EXPECT_EQ(ExitCode(child.Wait()), 3);
  ExpectGivenBack(child);
  // The drawing went to the main screen, never the alternate one.
  EXPECT_EQ(child.output.find(Ansi::AlternateScreenOn), std::string::npos);
  // The session must leave none of the terminal's input unread for the shell.
  EXPECT_EQ(child.LeftOverInput(), 0);
}

TEST(TerminalSession, SigintFromAnotherProcessIsIgnored) {
  PtyChild child(WaitForKeyProgram);
  ASSERT_TRUE(child.WaitFor("waiting"));
  // The signal comes from another process, not from a key; Wait(200) timing out shows the program
  // is still waiting.
  kill(child.Pid(), SIGINT);
  EXPECT_FALSE(child.Wait(200));
  child.Send("x");
  EXPECT_EQ(ExitCode(child.Wait()), 'x');
}

TEST(TerminalSession, TermAndHangUpGiveTheTerminalBackAndEndByTheSignal) {
  for (int sig : {SIGTERM, SIGHUP}) {
    PtyChild child(WaitForKeyProgram);
    ASSERT_TRUE(child.WaitFor("waiting"));
    kill(child.Pid(), sig);
    EXPECT_EQ(KilledBy(child.Wait()), sig);
    // The restoring bytes are checked only for SIGTERM; for both signals the modes must be cooked
    // again.
    if (sig == SIGTERM) ExpectGivenBack(child);
    EXPECT_FALSE(IsRaw(child.Modes())) << sig;
  }
}

// The run unwinds to the session before the process ends by the signal: a file
// being replaced keeps its old bytes and its scratch file is removed.
TEST(TerminalSession, ATerminatingSignalUnwindsTheRunFirst) {
  for (int sig : {SIGTERM, SIGHUP}) {
    // A fresh folder for each signal, so the one-file count below sees only this pass.
    TempFolder folder;
    folder.Write("KALOR.ANS", "yesterday");
    const std::string target = folder.path() + "/KALOR.ANS";
    PtyChild child([target]() -> int {
      ReplacementFile file;
      file.Begin(target);
      file.Write("half of today");
      PutScrolledLine("writing");
      WaitKey();
      file.Commit();
      return 0;
    });
    ASSERT_TRUE(child.WaitFor("writing"));
    kill(child.Pid(), sig);
    EXPECT_EQ(KilledBy(child.Wait()), sig);
    EXPECT_FALSE(IsRaw(child.Modes())) << sig;
    if (sig == SIGTERM) ExpectGivenBack(child);
    EXPECT_EQ(folder.Read("KALOR.ANS"), "yesterday") << sig;
    // Counting every entry catches a scratch file left beside the target, whatever its name.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      ++files;
      EXPECT_EQ(entry.path().filename(), "KALOR.ANS") << sig;
    }
    EXPECT_EQ(files, 1) << sig;
  }
}

TEST(TerminalSession, ACrashRestoresTheModesOnceAndStillCrashes) {
  PtyChild child([]() -> int {
    PutScrolledLine("about to fail");
    Delay(1);
    abort();
  });
  EXPECT_EQ(KilledBy(child.Wait()), SIGABRT);
  EXPECT_FALSE(IsRaw(child.Modes()));
  // The line drawn before the abort must still have reached the terminal.
  EXPECT_NE(child.output.find("about to fail"), std::string::npos);
}

TEST(TerminalSession, AStopGivesTheTerminalBackAndTheResumeRepaints) {
  PtyChild child(WaitForKeyProgram);
  ASSERT_TRUE(child.WaitFor("waiting"));
  kill(child.Pid(), SIGTSTP);
  // The stop shows first as cooked modes, and the given-back bytes are checked before the stop
  // itself is confirmed.
  ASSERT_TRUE(child.WaitForRaw(false));
  ExpectGivenBack(child);
  // Continued only once stopped: a SIGCONT before the stop would be lost.
  ASSERT_TRUE(child.WaitUntilStopped());
  // Searching from this offset counts only what the resume draws, not the first paint.
  std::size_t beforeResume = child.output.size();
  kill(child.Pid(), SIGCONT);
  ASSERT_TRUE(child.WaitForRaw(true));
  EXPECT_TRUE(child.WaitFor(Ansi::ClearScreen, 3000, beforeResume));
  EXPECT_TRUE(child.WaitFor("waiting", 3000, beforeResume));
  child.Send("q");
  EXPECT_EQ(ExitCode(child.Wait()), 'q');
  ExpectGivenBack(child);
}

TEST(TerminalSession, AResizeRepaintsWhole) {
  PtyChild child(WaitForKeyProgram);
  ASSERT_TRUE(child.WaitFor("waiting"));
  // Offset taken before the resize, so the clear and the line must be drawn again after it.
  std::size_t before = child.output.size();
  child.Resize(100, 30);
  EXPECT_TRUE(child.WaitFor(Ansi::ClearScreen, 3000, before));
  EXPECT_TRUE(child.WaitFor("waiting", 3000, before));
  child.Send("\r");
  EXPECT_EQ(ExitCode(child.Wait()), 13);
}

TEST(TerminalSession, KeysFromAPipeAndTheScreenAsTextWhenOutputIsNoTerminal) {
  PtyOptions options;
  options.keysFromPipe = true;
  options.outputToPipe = true;
  PtyChild child(
      [] {
        for (;;) {
          WaitKey();
          ConsoleWrite(IntText(LastKey()) + " ");
        }
        return 0;
      },
      options);
  // The length is given explicitly so all eight bytes are sent exactly; CloseKeys then ends the
  // pipe, which is the only way out of the endless key loop, and the program ends with status 1.
  child.Send(std::string("ab\x1B[A\xC3\xA9\x1B", 8));
  child.CloseKeys();
  EXPECT_EQ(ExitCode(child.Wait()), 1);
  // The lone Esc at the end of the input counts at once; then the input has ended.
  EXPECT_EQ(child.piped, "97 98 328 130 27\nKeyboard input ended.\n");
  // Nothing for a terminal, not even the cursor query; standard error (the
  // terminal here, which turns the line end into CR LF) is told of the failure, once.
  EXPECT_EQ(child.output, "Keyboard input ended.\r\n");
}

TEST(TerminalSession, OutputToALogGetsOnlyTheFinalScreenAsText) {
  PtyOptions options;
  options.outputToPipe = true;
  PtyChild child(
      [] {
        PutScrolledLine("  banner");
        PutScrolledLine(std::string("\xFE Thanks", 8));
        Delay(5);
        return 0;
      },
      options);
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  EXPECT_EQ(child.piped, "  banner\n\xE2\x96\xA0 Thanks\n");
  // Not one escape byte reached the terminal; the screen went only to the pipe as text.
  EXPECT_EQ(child.output.find('\x1B'), std::string::npos);
  EXPECT_TRUE(IsRaw(child.Modes()) == false);
}

TEST(TerminalSession, KeysFromAPipeWhileTheScreenIsATerminal) {
  PtyOptions options;
  options.keysFromPipe = true;
  PtyChild child(WaitForKeyProgram, options);
  ASSERT_TRUE(child.WaitFor("waiting"));
  EXPECT_EQ(child.output.find(Ansi::CursorPositionRequest), std::string::npos);  // nobody could answer
  child.Send("z");
  EXPECT_EQ(ExitCode(child.Wait()), 'z');
  ExpectGivenBack(child);
}

TEST(TerminalSession, FailuresThatEscapeTheProgramEndWithOneLine) {
  struct Case {
    std::function<int()> program;
    int status;
    const char* line;
  };
  // Each case lets a different failure escape the program; the run reports it as one line and a
  // status: 5 for the access error, 1 for all others. The runtime_error case shows the Esc byte in
  // its message written out as a space.
  const Case cases[] = {
      {[]() -> int { FailRun(DosError::AccessDenied, "KALOR.CFG"); }, 5,
       "Runtime error 005: File access denied (KALOR.CFG)"},
      {[]() -> int { throw std::bad_alloc(); }, 1, "Screen kit error: Not enough memory to initialize screen"},
      {[]() -> int { throw std::runtime_error("odd\x1B[2Jthing"); }, 1, "Screen kit error: Unknown Error (odd [2Jthing)"},
      {[]() -> int { throw 42; }, 1, "Screen kit error: Unknown Error"},
  };
  for (const Case& c : cases) {
    PtyOptions options;
    options.outputToPipe = true;
    PtyChild child(c.program, options);
    EXPECT_EQ(ExitCode(child.Wait()), c.status) << c.line;
    EXPECT_EQ(child.piped, std::string(c.line) + "\n");
    EXPECT_FALSE(IsRaw(child.Modes()));
  }
}

TEST(TerminalSession, ALateCursorAnswerIsNotLeftForTheShell) {
  // Answered after the start-up stopped waiting: swallowed while the program
  // runs, the key after it still read.
  {
    PtyOptions options;
    options.answerCursorRow = 0;
    PtyChild child(WaitForKeyProgram, options);
    ASSERT_TRUE(child.WaitFor("waiting"));
    // The late answer arrives as typed input before k; it must be skipped so that k is the key
    // returned.
    child.Send("\x1B[5;1Rk");
    EXPECT_EQ(ExitCode(child.Wait()), 'k');
  }
  // Answered after the program has already finished its work: drained at the end.
  {
    PtyOptions options;
    options.answerCursorRow = 5;
    // The answer comes 280 ms after the query and the input is inspected 400 ms after the end, so
    // it arrives only after this program has returned at once.
    options.answerDelayMs = 280;
    options.leftOverAfterMs = 400;
    PtyChild child([] { return 0; }, options);
    EXPECT_EQ(ExitCode(child.Wait()), 0);
    EXPECT_EQ(child.LeftOverInput(), 0);
    EXPECT_EQ(child.output.find("^[["), std::string::npos);  // nor echoed after the end
  }
}

TEST(TerminalSession, ASmallTerminalIsAskedToGrowAndTheModeRunsWhenItDoes) {
  auto program = [] {
    std::string why;
    bool fits = CurrentHost().FitsFullScreen(why);
    if (fits) return 0;
    // Status 9 only for the exact refusal text, 8 for any other reason, 0 when the terminal fits.
    return why == "Terminal too small: needs 80x25 (or 80x24), found 40x12." ? 9 : 8;
  };
  {
    PtyOptions options;
    options.columns = 40;
    options.rows = 12;
    PtyChild child(program, options);
    EXPECT_EQ(ExitCode(child.Wait()), 9);
    // Before refusing, the program asked the terminal to grow to 25 rows by 80 columns.
    EXPECT_NE(child.output.find(Ansi::ResizeWindow(25, 80)), std::string::npos);
  }
  {
    PtyOptions options;
    options.columns = 40;
    options.rows = 12;
    PtyChild child(program, options);
    ASSERT_TRUE(child.WaitFor(Ansi::ResizeWindow(25, 80)));
    child.Resize(80, 25);  // as xterm does when asked
    EXPECT_EQ(ExitCode(child.Wait()), 0);
  }
}

// TERM=dumb: no cursor query, no clearing, no colour; the screen's lines at the
// end, each with CR LF, and full screens refused.
TEST(TerminalSession, ADumbTerminalGetsPlainLinesOnly) {
  PtyOptions options;
  options.term = "dumb";
  // No answer is set for the dumb terminal, which must not be asked the cursor query at all.
  options.answerCursorRow = 0;
  PtyChild child(
      [] {
        PutScrolledLine("  banner");
        std::string whyNot;
        if (!CurrentHost().FitsFullScreen(whyNot)) PutScrolledLine(std::string("\xFE ") + whyNot);
        Delay(5);
        return 0;
      },
      options);
  EXPECT_EQ(ExitCode(child.Wait()), 0);
  // The whole output is compared, so any query, clear or colour byte fails the test.
  EXPECT_EQ(child.output, "  banner\r\n\xE2\x96\xA0 Terminal cannot show full screens (TERM=dumb)\r\n");
}

TEST(TerminalSession, ColourAndKeyFamilyFollowTerm) {
  struct Case {
    const char* term;
    const char* f11Bytes;
    int key;
    bool colour;
  };
  // The same bytes can decode to different keys under different TERM names, and colour follows the
  // name as well.
  const Case cases[] = {
      {"xterm-256color", "\x1B[23~", Key::F11, true},
      {"rxvt-unicode", "\x1B[23~", Key::ShiftF1, true},
      {"linux", "\x1B[[B", Key::F2, true},
      {"vt100", "\x1BOP", Key::F1, false},
  };
  for (const Case& c : cases) {
    PtyOptions options;
    options.term = c.term;
    PtyChild child(
        [] {
          PutScrolledLine(IsColourDisplay() ? "colour" : "mono");
          WaitKey();
          // The status holds the key code minus 256, and the check subtracts 256 from the expected
          // code in the same way.
          return LastKey() - 256;
        },
        options);
    ASSERT_TRUE(child.WaitFor(c.colour ? "colour" : "mono")) << c.term;
    child.Send(c.f11Bytes);
    EXPECT_EQ(ExitCode(child.Wait()), c.key - 256) << c.term;
  }
}

}  // namespace
