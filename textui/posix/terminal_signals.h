// Signals during a terminal session. The handlers only record what came (flags
// and a byte on a self-pipe that wakes the wait loop); the wait loop acts on it.
// Crash signals are the one exception: they restore the terminal once, then the
// signal takes its earlier course.
#pragma once
#include <termios.h>

struct RecordedSignals {
  bool resized = false;        // SIGWINCH
  bool resumed = false;        // SIGCONT
  bool stopRequested = false;  // SIGTSTP
  int endSignal = 0;           // SIGTERM or SIGHUP
};

// Handlers for SIGWINCH, SIGCONT, SIGTSTP, SIGTERM, SIGHUP and the crash signals;
// SIGINT and SIGPIPE ignored. Remove puts every earlier disposition back.
void InstallSessionSignals();
void RemoveSessionSignals();
// Readable whenever a signal has been recorded.
int SignalWakeFd();
// What was recorded since the last call (and the self-pipe emptied).
RecordedSignals TakeRecordedSignals();
// A recorded SIGTERM/SIGHUP that no wait loop has acted on yet.
int PendingEndSignal();

// Armed while the terminal is in raw mode: a crash signal, or a second SIGTERM or
// SIGHUP before the first was acted on, writes these bytes to outFd and puts the
// saved modes back on terminalFd (once) before the process dies.
void ArmEmergencyRestore(int terminalFd, const termios& saved, int outFd, const char* bytes);
void DisarmEmergencyRestore();

// Ends the process by this signal's default action (the status a shell expects).
[[noreturn]] void DieBySignal(int signalNumber);
// Stops the process as SIGTSTP's default action would; returns once continued.
void StopProcess();
