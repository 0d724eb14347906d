#include "textui/posix/console_devices.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

namespace {
// The PC timer's input clock: a tone of hz is this divided by hz.
constexpr long kPitClockHz = 1193180;
}  // namespace

bool ConsoleTone(int terminalFd, int hz) {
  if (terminalFd < 0) return false;
  long divisor = hz > 0 ? kPitClockHz / hz : 0;
  return ioctl(terminalFd, KIOCSOUND, divisor) == 0;
}

bool ConsoleKeyRepeat::SetFast(int terminalFd) {
  if (terminalFd < 0 || fd_ >= 0) return fd_ >= 0;
  kbd_repeat current{0, 0};  // 0: change nothing, report the setting
  if (ioctl(terminalFd, KDKBDREP, &current) != 0) return false;
  kbd_repeat fast{250, 1000 / 30};
  if (ioctl(terminalFd, KDKBDREP, &fast) != 0) return false;
  fd_ = terminalFd;
  delayMs_ = current.delay;
  periodMs_ = current.period;
  return true;
}

void ConsoleKeyRepeat::PutBack() {
  if (fd_ < 0) return;
  kbd_repeat earlier{delayMs_, periodMs_};
  ioctl(fd_, KDKBDREP, &earlier);
  fd_ = -1;
}
