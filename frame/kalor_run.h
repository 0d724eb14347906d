// KALOR's main program: start-up, dispatch of the one switch, shut-down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "textui/screen.h"

// What --version prints.
inline constexpr const char* KalorVersionLine = "KALOR 1.02";

extern std::string CommandSwitch;
extern int StartRow;
extern SavedScreen StartScreen;
extern std::uint16_t TodayYear, TodayMonth, TodayDay, TodayWeekday;

// Reads today's date into the Today fields.
void ReadToday();

// The console line of the frame: byte 0xFE, then the text.
std::string SquareLine(const std::string& text);

// One whole run with the given parameters (--help, -h, -? and /? ask for the
// parameter list, as no parameter does) (program name excluded), on the host
// already installed with SetHost; the cursor stands where the run starts. Returns
// the exit status: 0 when the run did its job; a DOS error number for a file
// error; 2 for a mode asked for without KALOR.CFG or a parameter that names no
// mode; 1 for a full-screen mode the terminal cannot show, or keyboard input ended.
int RunKalor(const std::vector<std::string>& parameters);

// Every global of KALOR back to its state before start-up (tests start from here).
void ResetKalorState();
