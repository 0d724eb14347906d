// Key input: WaitKey waits for one key, calling the idle procedure while none is
// waiting; LastKey is its code (a character, or 256 + BIOS scan code).
#pragma once
#include <cstdint>
#include <optional>

using IdleProcedure = void (*)();
// When the idle procedure next has work to do, in milliseconds of the host's
// monotonic clock; nothing when it has none until a key comes.
using IdleDeadline = std::optional<std::int64_t> (*)();

// WaitKey sleeps until a key, a signal or the idle procedure's deadline; each
// wait that ends without a key calls the idle procedure once. Without a
// deadline procedure it sleeps until a key or a signal.
void SetIdleHook(IdleProcedure hook, IdleDeadline deadline = nullptr);
void WaitKey();
// Reads keys until Enter; the idle procedure runs meanwhile.
void WaitEnter();
// Brings the display up to date and acts on what the platform recorded since
// (a terminating signal ends the run with the terminal given back, a resize
// repaints). Long work that waits for no key calls it every so often.
void KeepResponsive();
int LastKey();
void SetFastKeyRepeat();
// Forget the last key and the idle hook (a fresh run).
void ResetKeyboard();

// Thrown by WaitKey when standard input has ended; main reports it and exits 1.
struct InputEndedError {};

namespace Key {
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
inline constexpr int ShiftTab = 271;
inline constexpr int AltD = 288;
inline constexpr int F1 = 315, F2 = 316, F3 = 317, F4 = 318, F5 = 319, F6 = 320, F7 = 321, F8 = 322, F9 = 323,
                     F10 = 324;
inline constexpr int F11 = 389, F12 = 390;
inline constexpr int ShiftF1 = 340, ShiftF2 = 341, ShiftF3 = 342, ShiftF4 = 343, ShiftF5 = 344, ShiftF6 = 345,
                     ShiftF7 = 346, ShiftF8 = 347, ShiftF9 = 348, ShiftF10 = 349;
inline constexpr int Home = 327, Up = 328, PgUp = 329, Left = 331, Right = 333, End = 335, Down = 336, PgDn = 337,
                     Ins = 338, Del = 339;
// Cursor-pad raises while a modifier is held (Home..Del).
inline constexpr int AltRaise = 80, ShiftRaise = 100, CtrlRaise = 120;
// F1-F10 raises while a modifier is held (ShiftF1 is F1 + ShiftFRaise).
inline constexpr int ShiftFRaise = 25, CtrlFRaise = 35, AltFRaise = 45;
}  // namespace Key
