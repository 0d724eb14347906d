#include "textui/host.h"

namespace {
// Until a real host is installed: no display, no keys, a fixed clock, no sound.
class NullHost final : public Host {
 public:
  void Update() override {}
  int ReadKey(int) override { return KeyInputEnded; }
  std::int64_t MonotonicMs() override { return 0; }
  void Pause(int) override {}
  DateTime Now() override { return DateTime{}; }
  void Sound(int) override {}
  void NoSound() override {}
  void Bell() override {}
  void SetFastKeyRepeat() override {}
  bool IsColourTerminal() override { return true; }
  bool FitsFullScreen(std::string&) override { return true; }
};
NullHost gNullHost;
Host* gHost = &gNullHost;
}  // namespace

void SetHost(Host* host) { gHost = host ? host : &gNullHost; }
Host& CurrentHost() { return *gHost; }
