/*
 * Waits for keys through the current host while an optional idle procedure runs between them.
 * WaitKey repaints, reads with a timeout taken from the idle deadline, stores any key for LastKey,
 * and calls the idle procedure after each wait that brings none. SetIdleHook and ResetKeyboard
 * share the three globals with it.
 */
#include "textui/keyboard.h"

#include <algorithm>

#include "textui/host.h"

namespace {
IdleProcedure gIdle = nullptr;
IdleDeadline gIdleDeadline = nullptr;
int gLastKey = 0;
constexpr int kForever = -1;

// How long the next key wait may last: until the idle procedure's deadline.
int WaitBudgetMs(Host& host) {
  if (!gIdle || !gIdleDeadline) return kForever;
  std::optional<std::int64_t> due = gIdleDeadline();
  if (!due) return kForever;
  const std::int64_t left = *due - host.MonotonicMs();
  // A past deadline gives 0, so the read returns at once; the wait is capped at one hour. Example:
  // due 5000, now 4800 gives 200 ms.
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 60 * 60 * 1000));
}
}  // namespace

void SetIdleHook(IdleProcedure hook, IdleDeadline deadline) {
  gIdle = hook;
  gIdleDeadline = deadline;
}

void WaitKey() {
  Host& host = CurrentHost();
  for (;;) {
    host.Update();
    int key = host.ReadKey(WaitBudgetMs(host));
    if (key >= 0) {
      gLastKey = key;
      return;
    }
    // Any negative result other than the end of input only means no key came in time.
    if (key == KeyInputEnded) throw InputEndedError{};
    if (gIdle) gIdle();
  }
}

void KeepResponsive() { CurrentHost().Update(); }

void WaitEnter() {
  do {
    WaitKey();
  } while (gLastKey != Key::Enter);
}

int LastKey() { return gLastKey; }

void SetFastKeyRepeat() { CurrentHost().SetFastKeyRepeat(); }

void ResetKeyboard() {
  gIdle = nullptr;
  gIdleDeadline = nullptr;
  gLastKey = 0;
}
