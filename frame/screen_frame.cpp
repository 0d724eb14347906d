/*
 * Draws and times the frame that the full-screen modes share. ShowBar paints a three-row bar,
 * ShowStatus centres text on the status row in the colour of the current glow step, and AskYesNo
 * and FadePause are prompts that wait for a key. StatusGlow is installed by ResetFrame as the idle
 * procedure and moves GlowStep on once every GlowStepMs, recolouring the status row.
 * StatusGlowDeadline sets GlowDueMs the first time it is asked while GlowEnabled is set and clears
 * it while the glow is off, so each time the glow comes back on its timing starts afresh.
 */
#include "frame/screen_frame.h"

#include "textui/host.h"
#include "textui/keyboard.h"
#include "textui/pause.h"
#include "textui/screen.h"

bool GlowEnabled = false;
std::optional<std::int64_t> GlowDueMs;
std::uint8_t GlowStep = 1;
bool LastAnswer = false;

const std::uint8_t GlowColours[21] = {0, 9, 2, 2, 11, 11, 14, 14, 15, 15, 15, 15, 15, 15, 14, 14, 11, 11, 2, 2, 9};
const std::uint8_t FadeColours[16] = {0, 15, 14, 11, 9, 3, 1, 3, 9, 11, 14, 11, 9, 3, 1, 0};

const char* const IdleStatusText = "KALOR 1.02 - Written by the KALOR Team - Keeps Your Board's Special Days";

namespace {
constexpr int kFadeStepMs = 20;
constexpr int kAfterFadeMs = 500;
constexpr int kFadeTop = 4, kFadeBottom = 22;
}  // namespace

void ResetFrame() {
  GlowEnabled = false;
  GlowDueMs.reset();
  GlowStep = 1;
  LastAnswer = false;
  // StatusGlowDeadline goes in with StatusGlow because it tells when StatusGlow next has work.
  SetIdleHook(StatusGlow, StatusGlowDeadline);
}

void ShowBar(bool atTop, const std::string& text) {
  // b is the bar's first row: rows 1-3 at the top, rows 23-25 at the bottom, with the text on the
  // middle row (2 or 24).
  int b = atTop ? 1 : 23;
  FillArea(1, b, ScreenColumns, b, 0x7F, 0xDF);
  FillArea(1, b + 1, ScreenColumns, b + 1, 0x07, 0xDB);
  FillArea(1, b + 2, ScreenColumns, b + 2, 0x78, 0xDC);
  PutCentred(b + 1, 0x70, text);
}

void ShowStatus(const std::string& text) {
  FillArea(1, StatusRow, ScreenColumns, StatusRow, 0x00, ' ');
  // FadeColours has 15 entries; while the glow stands on steps 16-20 the text takes
  // that step's glow colour, so it matches what the glow shows next.
  std::uint8_t attr = GlowStep <= 15 ? FadeColours[GlowStep] : GlowColours[GlowStep];
  PutCentred(StatusRow, attr, text);
}

bool AskYesNo() {
  for (;;) {
    WaitKey();
    int k = LastKey();
    if (k == 'Y' || k == 'y' || k == 'N' || k == 'n') {
      LastAnswer = (k == 'Y' || k == 'y');
      return LastAnswer;
    }
  }
}

void FadePause() {
  // Fades the area in 15 steps of 20 ms each way, running through FadeColours from index 15 down
  // to 1, and back up again after Enter.
  for (int i = 15; i >= 1; --i) {
    Delay(kFadeStepMs);
    PaintAttr(1, kFadeTop, ScreenColumns, kFadeBottom, FadeColours[i]);
  }
  WaitEnter();
  for (int i = 1; i <= 15; ++i) {
    Delay(kFadeStepMs);
    PaintAttr(1, kFadeTop, ScreenColumns, kFadeBottom, FadeColours[i]);
  }
  FillArea(1, kFadeTop, ScreenColumns, kFadeBottom, 0x00, ' ');
  Delay(kAfterFadeMs);
}

std::optional<std::int64_t> StatusGlowDeadline() {
  if (!GlowEnabled) {
    GlowDueMs.reset();
    return std::nullopt;
  }
  // Armed one step ahead of the first call that finds the glow on; a call at 10000 ms gives 10250.
  if (!GlowDueMs) GlowDueMs = CurrentHost().MonotonicMs() + GlowStepMs;
  return GlowDueMs;
}

void StatusGlow() {
  if (!StatusGlowDeadline()) return;
  const std::int64_t now = CurrentHost().MonotonicMs();
  if (now < *GlowDueMs) return;
  // One step however late the call (a stopped process steps once when resumed),
  // the next one a whole step later.
  GlowDueMs = *GlowDueMs + GlowStepMs;
  // Worked case: due at 10250, called at 11000; 10500 is still past, so the next step is due at
  // 11250 instead of several quick catch-up steps.
  if (*GlowDueMs <= now) GlowDueMs = now + GlowStepMs;
  // Wraps from 20 back to 1, so index 0 is never used.
  if (++GlowStep == 21) GlowStep = 1;
  PaintAttr(1, StatusRow, ScreenColumns, StatusRow, GlowColours[GlowStep]);
}
