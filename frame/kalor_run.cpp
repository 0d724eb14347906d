#include "frame/kalor_run.h"

#include "config/config.h"
#include "config/setup_screen.h"
#include "docs/pager.h"
#include "events/editor.h"
#include "events/events_page.h"
#include "events/event_table.h"
#include "frame/screen_frame.h"
#include "textui/dates.h"
#include "textui/files.h"
#include "textui/host.h"
#include "textui/keyboard.h"
#include "textui/pause.h"
#include "textui/run_error.h"
#include "textui/run_guard.h"
#include "textui/text.h"
#include "upcoming/bulletin_writer.h"
#include "upcoming/reminder.h"

std::string CommandSwitch;
int StartRow = 1;
SavedScreen StartScreen;
std::uint16_t TodayYear = 0, TodayMonth = 0, TodayDay = 0, TodayWeekday = 0;

namespace {

constexpr const char* kParameterList[] = {
    "  /B - Create Daily BBS Bulletins",
    "  /C - Configuration Setup",
    "  /E - Events DataBase Editor",
    "  /H - Display Online Documentation",
    "  /L - Local Events Reminder",
};

constexpr const char* kMakersNotice = "(C) 1993-2026 The KALOR Team. Free for every sysop; see KALOR /H.";

// The run's exit status: 0 while every step does its job, else the first
// failure's (see FailWith).
int RunStatus = 0;

// A failure that does not end the run at once still decides its exit status:
// 1 for a full-screen mode refused by the terminal, 2 (as DOS's "file not
// found") for a mode asked for without KALOR.CFG and for a parameter that names
// no mode. The first failure counts.
void FailWith(int status) {
  if (RunStatus == 0) RunStatus = status;
}

bool SwitchIs(char letter) {
  return CommandSwitch.size() == 2 && CommandSwitch[0] == '/' &&
         (CommandSwitch[1] == letter || CommandSwitch[1] == letter - 'A' + 'a');
}

bool SwitchNamesAMode() {
  for (char letter : {'B', 'C', 'E', 'H', 'L'})
    if (SwitchIs(letter)) return true;
  return false;
}

// " Firing Up at 9:05:33 a.m. on Fri, 26-Feb-1993" and the like.
std::string ClockLine(const std::string& what) {
  return SquareLine(" " + what + " at " + TimeOfDayText() + " on " + WeekdayAbbrev[TodayWeekday % 7] + ", " +
                    IntText(TodayDay) + "-" + MonthAbbrev[TodayMonth >= 1 && TodayMonth <= 12 ? TodayMonth : 0] +
                    "-" + IntText(TodayYear));
}

// Full-screen modes need an 80x25 terminal; when it cannot be had the mode does
// not run and a console line says why.
bool FullScreenAvailable() {
  std::string whyNot;
  if (CurrentHost().FitsFullScreen(whyNot)) return true;
  PutFailureLine(SquareLine(" " + whyNot));
  FailWith(1);
  return false;
}

void StartUp(bool noParameters) {
  ClearScreen(0x07, ' ');
  ConsoleAttr = 0x07;
  ResetFrame();
  ReadToday();
  PutScrolledLine("  KALOR; The Special Events Viewer, Version 1.02");
  PutScrolledLine(std::string(9, ' ') + kMakersNotice);
  PutScrolledLine("");
  PutScrolledLine(ClockLine("Firing Up"));
  if (noParameters) {
    PutScrolledLine(SquareLine(" Command-Line Parameters :"));
    PutScrolledLine("");
    for (const char* line : kParameterList) PutScrolledLine(line);
    PutScrolledLine("");
  }
  StartRow = CursorRow();
  InitSavedScreen(StartScreen);
  SaveScreen(StartScreen);
  SetFastKeyRepeat();
  MoveCursor(1, StartRow);
}

void Dispatch() {
  if (!CommandSwitch.empty() && !SwitchNamesAMode()) FailWith(2);
  if (SwitchIs('C')) {
    if (FullScreenAvailable()) {
      BeginFullScreen();
      RunConfigSetup();
      RestoreScreen(StartScreen);
      EndFullScreen();
      MoveCursor(1, StartRow);
      PutScrolledLine(SquareLine(" Entering Configuration Setup..."));
    }
  }
  if (!LoadConfig()) {
    const std::string notFound = SquareLine(" KALOR.CFG Not Found... Please Execute KALOR /C First!");
    if (SwitchNamesAMode() && !SwitchIs('C')) {
      PutFailureLine(notFound);
      FailWith(2);
    } else {
      PutScrolledLine(notFound);  // no mode needed it: the parameter list's reminder
    }
    CommandSwitch.clear();
  }
  if (SwitchIs('B')) WriteBulletins();
  if (SwitchIs('E') && FullScreenAvailable()) {
    MoveCursor(1, StartRow);
    PutScrolledLine(SquareLine(" Entering DataBase Editor..."));
    StartRow = CursorRow();
    ReleaseSavedScreen(StartScreen);
    SaveScreen(StartScreen);
    BeginFullScreen();
    RunDatabaseEditor();
    RestoreScreen(StartScreen);
    EndFullScreen();
    MoveCursor(1, StartRow);
  }
  if (SwitchIs('H') && FullScreenAvailable()) {
    BeginFullScreen();
    ShowDocumentation();
  }
  if (SwitchIs('L')) ShowReminder();
}

// A run that ends inside a full-screen mode leaves it as its normal end would
// (the console screen back, the alternate screen left) before its last line.
void LeaveFullScreenMode() {
  if (!InFullScreen()) return;
  RestoreScreen(StartScreen);
  MoveCursor(1, StartRow);
  EndFullScreen();
}

void ShutDown() {
  ReadToday();
  ConsoleAttr = 0x07;
  PutScrolledLine(ClockLine("Down"));
  PutScrolledLine(SquareLine(" Thanks for Using KALOR!"));
  ShowCursor();
  ReleaseSavedScreen(StartScreen);
}

}  // namespace

void ReadToday() {
  DateTime now = Now();
  TodayYear = static_cast<std::uint16_t>(now.year);
  TodayMonth = static_cast<std::uint16_t>(now.month);
  TodayDay = static_cast<std::uint16_t>(now.day);
  TodayWeekday = static_cast<std::uint16_t>(now.weekday);
}

std::string SquareLine(const std::string& text) { return "\xFE" + text; }

int RunKalor(const std::vector<std::string>& parameters) {
  CommandSwitch = parameters.empty() ? std::string() : parameters[0];
  // The ways every command-line tool is asked for help show the parameter list.
  const bool listWanted = parameters.empty() || CommandSwitch == "--help" || CommandSwitch == "-h" ||
                          CommandSwitch == "-?" || CommandSwitch == "/?";
  if (listWanted) CommandSwitch.clear();
  RunStatus = 0;
  RunEnding ending;
  ending.leaveModes = [] {
    LeaveFullScreenMode();
    ReleaseSavedScreen(StartScreen);
  };
  ending.inputEndedLine = SquareLine(" Keyboard input ended; KALOR stops here.");
  return RunGuarded(
      [listWanted] {
        StartUp(listWanted);
        Dispatch();
        ShutDown();
        return RunStatus;
      },
      ending);
}

void ResetKalorState() {
  ResetScreen();
  ResetKeyboard();
  ResetFrame();
  ResetConfig();
  ResetEvents();
  ResetEventsPage();
  ResetEditor();
  CommandSwitch.clear();
  RunStatus = 0;
  StartRow = 1;
  ReleaseSavedScreen(StartScreen);
  TodayYear = TodayMonth = TodayDay = TodayWeekday = 0;
}
