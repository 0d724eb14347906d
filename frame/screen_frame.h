// The frame every full-screen mode shares: the grey bars at the top and bottom,
// the status row (row 21) with its glow, and the small prompts built on it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "textui/keyboard.h"  // WaitEnter

extern bool GlowEnabled;
// When the glow takes its next step, on the host's monotonic clock (ms); unset
// while the glow is off, set a step's time ahead when it comes on.
extern std::optional<std::int64_t> GlowDueMs;
extern std::uint8_t GlowStep;   // 1..20, position in GlowColours
extern bool LastAnswer;         // the answer AskYesNo last returned

// Index 1..20 (entry 0 unused).
extern const std::uint8_t GlowColours[21];
// Index 1..15 (entry 0 unused): white through blue shades to black.
extern const std::uint8_t FadeColours[16];

// The maker's notice, shown on the status row when a mode is idle.
extern const char* const IdleStatusText;

inline constexpr int StatusRow = 21;

// Frame state as at start-up, with StatusGlow installed as the idle procedure.
void ResetFrame();
void ShowBar(bool atTop, const std::string& text);
void ShowStatus(const std::string& text);
// Reads keys until Y or N (either case): true for Y. LastAnswer keeps it too.
bool AskYesNo();
void FadePause();
// The idle procedure: the next glow step once its time has come.
void StatusGlow();
// When StatusGlow next has work: the next step's time, or nothing while the glow is off.
std::optional<std::int64_t> StatusGlowDeadline();
// Time between two glow steps.
inline constexpr int GlowStepMs = 250;
