// The Linux console's speaker and keyboard repeat. Elsewhere (a terminal
// emulator, no permission) every call does nothing and says so.
#pragma once

// Starts a tone of hz on the console's speaker, 0 stops it; false when the
// terminal has no speaker that may be used.
bool ConsoleTone(int terminalFd, int hz);

// The keyboard repeat of the console: 250 ms delay, 30 repeats a second. Returns
// false where it cannot be set; else the earlier setting is kept for Put back.
class ConsoleKeyRepeat {
 public:
  bool SetFast(int terminalFd);
  void PutBack();

 private:
  int fd_ = -1;
  int delayMs_ = 0, periodMs_ = 0;
};
