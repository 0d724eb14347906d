/*
 * Tests the screen frame's key waits, bars, status row, glow and fade pause against the scripted
 * host, which supplies keys, idle time and a clock. Each test calls the frame's functions, sets or
 * reads its globals (LastAnswer, GlowStep, GlowEnabled, GlowDueMs), and then checks characters and
 * attributes through RowBytes, AttrAt and CharAt. The host's counters (idleCalls, pausedMs) show
 * how many waits and pauses happened, and ScriptDone shows that every scripted key was read.
 */
#include "frame/screen_frame.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "textui/keyboard.h"
#include "textui/screen.h"

namespace {
// The host and its scripting come from ScriptedTest; the fixture adds nothing of its own.
class ScreenFrameTest : public ScriptedTest, public ::testing::Test {};

TEST_F(ScreenFrameTest, AskYesNoIgnoresEverythingButTheFourLetters) {
  struct Case {
    std::initializer_list<int> keys;
    bool answer;
  };
  // Each case lists ignored keys before the answering letter, and upper and lower case must both
  // count: Enter, Esc and 'x' are skipped before 'Y' answers true.
  const Case cases[] = {
      {{Key::Enter, Key::Esc, 'x', 'Y'}, true},
      {{'y'}, true},
      {{Key::F2, 'N'}, false},
      {{' ', 'n'}, false},
  };
  for (const Case& c : cases) {
    host.Keys(c.keys);
    // LastAnswer is first set to the opposite answer, so the check below proves that AskYesNo
    // wrote it rather than kept an earlier value.
    LastAnswer = !c.answer;
    EXPECT_EQ(AskYesNo(), c.answer);
    EXPECT_EQ(LastAnswer, c.answer);
    // All keys were read, so the ignored keys were consumed one by one and the wait ended on the
    // letter itself.
    EXPECT_TRUE(host.ScriptDone());
  }
}

TEST_F(ScreenFrameTest, WaitEnterIgnoresEscAndOtherKeys) {
  host.Keys({Key::Esc, 'a', Key::F1, Key::Enter});
  WaitEnter();
  EXPECT_TRUE(host.ScriptDone());
}

TEST_F(ScreenFrameTest, BarsDrawTheirThreeRows) {
  ClearScreen(0x00, ' ');
  ShowBar(false, "HELLO");
  // The bottom bar leaves rows 1 to 22 blank; it draws only rows 23 to 25.
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(RowBytes(r), std::string(80, ' ')) << "row " << r;
  EXPECT_EQ(RowBytes(23), std::string(80, '\xDF'));
  EXPECT_EQ(AttrAt(1, 23), 0x7F);
  // The five characters of "HELLO" span columns 37 to 41 of row 24.
  EXPECT_EQ(RowBytes(24, 37, 41), "HELLO");
  EXPECT_EQ(AttrAt(37, 24), 0x70);
  EXPECT_EQ(CharAt(1, 24), 0xDB);
  EXPECT_EQ(AttrAt(1, 24), 0x07);
  EXPECT_EQ(RowBytes(25), std::string(80, '\xDC'));
  EXPECT_EQ(AttrAt(80, 25), 0x78);
}

TEST_F(ScreenFrameTest, StatusIsCentredInTheFadeColourOfTheGlowStep) {
  ShowStatus("Event Name");
  EXPECT_EQ(RowBytes(21, 35, 44), "Event Name");
  EXPECT_EQ(AttrAt(35, 21), 0x0F);
  EXPECT_EQ(AttrAt(1, 21), 0x00);
  // Setting GlowStep directly shows that ShowStatus takes the text colour from the current step;
  // the single 'x' lands on column 39.
  GlowStep = 17;
  ShowStatus("x");
  EXPECT_EQ(AttrAt(39, 21), GlowColours[17]);
}

TEST_F(ScreenFrameTest, GlowStepsEvery250MsThroughItsTwentyColours) {
  ShowStatus("Glowing");
  GlowEnabled = true;
  host.IdleFor(249).Keys({'a'});
  WaitKey();
  EXPECT_EQ(AttrAt(1, 21), 0x00) << "no step before 250 ms";
  // The first 249 ms wait is left out of the count checked at the end.
  const int waitsBefore = host.idleCalls;
  host.IdleFor(1).Keys({'a'});
  WaitKey();
  EXPECT_EQ(GlowStep, 2);
  EXPECT_EQ(AttrAt(1, 21), 0x02);
  EXPECT_EQ(AttrAt(80, 21), 0x02);
  // Keys do not hold the glow back: the time between them counts.
  host.IdleFor(100).Keys({'a'}).IdleFor(150 + 250 * 18).Keys({'a'});
  WaitKey();
  WaitKey();
  EXPECT_EQ(GlowStep, 1) << "twenty steps wrap back to the first";
  EXPECT_EQ(AttrAt(40, 21), 0x09);
  // One wake-up a step, not one a millisecond.
  EXPECT_EQ(host.idleCalls - waitsBefore, 1 + 1 + 19);
}

TEST_F(ScreenFrameTest, GlowKeepsItsPaceAfterAKeyAndStepsOnceAfterALongGap) {
  ShowStatus("Glowing");
  GlowEnabled = true;
  host.IdleFor(200).Keys({'a'}).IdleFor(60).Keys({'a'});
  WaitKey();
  WaitKey();
  EXPECT_EQ(GlowStep, 2) << "200 ms before the key and 60 after it make one step";
  // A wait that wakes far past its deadline (a stopped process) steps once.
  const std::int64_t due = *GlowDueMs;
  // The clock jumps ten steps past the deadline before a 1 ms idle; only one step may follow.
  host.clockMs = due + 10 * GlowStepMs;
  host.Idle(1).Keys({'a'});
  WaitKey();
  EXPECT_EQ(GlowStep, 3);
  // The next deadline is counted from the late wake-up, not from the deadline that was missed.
  EXPECT_EQ(*GlowDueMs, host.clockMs + GlowStepMs);
}

TEST_F(ScreenFrameTest, GlowDisabledLeavesTheStatusRowAloneAndSleepsUntilAKey) {
  ShowStatus("Quiet");
  host.IdleFor(2000).Keys({'a'});
  WaitKey();
  // With the glow off, the status text keeps its first colour and GlowStep never moves.
  EXPECT_EQ(AttrAt(38, 21), 0x0F);
  EXPECT_EQ(GlowStep, 1);
  EXPECT_EQ(host.idleCalls, 1) << "with nothing to do the wait has no deadline";
}

TEST_F(ScreenFrameTest, FadePauseLeavesTheFadeAreaBlankAndTheBarsAlone) {
  ClearScreen(0x00, ' ');
  ShowBar(true, "TOP");
  ShowBar(false, "BOTTOM");
  // Text is written with attribute 0x00 inside the fade area (rows 5 and 22); after the pause
  // those rows must hold only blanks.
  PutText(3, 5, 0x00, "invisible text");
  PutText(3, 22, 0x00, "last row");
  // The six bar rows are captured before the pause, so they can be compared byte for byte
  // afterwards.
  std::string top = RowBytes(1) + RowBytes(2) + RowBytes(3), bottom = RowBytes(23) + RowBytes(24) + RowBytes(25);
  host.Keys({Key::Esc, Key::Enter});
  FadePause();
  for (int r = 4; r <= 22; ++r) {
    EXPECT_EQ(RowBytes(r), std::string(80, ' ')) << "row " << r;
    EXPECT_EQ(RowAttrs(r, 1, 1), "00");
  }
  EXPECT_EQ(RowBytes(1) + RowBytes(2) + RowBytes(3), top);
  EXPECT_EQ(RowBytes(23) + RowBytes(24) + RowBytes(25), bottom);
  EXPECT_EQ(AttrAt(1, 3), 0x78);
  // The expected pause total is written as 30 ms times 20 plus 500 ms, 1100 ms in all.
  EXPECT_EQ(host.pausedMs, 30 * 20 + 500);
}
}  // namespace
