// Time: the clock (through the host), millisecond pauses, the speaker and bell.
#pragma once
#include <string>

#include "textui/host.h"

// Local date and time.
DateTime Now();
// Brings the display up to date, then sleeps.
void Delay(int ms);
void Sound(int hz);
void NoSound();
void Beep();
// "h:mm:ss a.m." on the 12-hour clock; an afternoon hour of one digit gets a
// leading blank, a morning one does not.
std::string TimeOfDayText();
std::string TimeOfDayText(const DateTime& t);
