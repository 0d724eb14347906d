#include "textui/keyboard.h"

#include "textui/host.h"

namespace {
IdleProcedure gIdle = nullptr;
int gLastKey = 0;
// The idle procedure runs about once a millisecond while no key is waiting.
constexpr int kIdlePollMs = 1;
}  // namespace

void SetIdleHook(IdleProcedure hook) { gIdle = hook; }

void WaitKey() {
  Host& host = CurrentHost();
  for (;;) {
    host.Update();
    int key = host.ReadKey(kIdlePollMs);
    if (key >= 0) {
      gLastKey = key;
      return;
    }
    if (key == KeyInputEnded) throw InputEndedError{};
    if (gIdle) gIdle();
  }
}

int LastKey() { return gLastKey; }

void SetFastKeyRepeat() { CurrentHost().SetFastKeyRepeat(); }

void ResetKeyboard() {
  gIdle = nullptr;
  gLastKey = 0;
}
