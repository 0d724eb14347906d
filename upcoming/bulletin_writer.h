// The daily bulletin writer (/B): KALOR.ANS and KALOR.ASC for the board's callers.
#pragma once
#include <string>

void WriteBulletins();

// The ANSI colour sequence of a PC colour pair: a background above 7 blinks, a
// foreground above 7 is bright ("ESC[0;1;33;42m" for yellow on green).
std::string AnsiColour(int foreground, int background);
