#include "textui/pause.h"

#include "textui/text.h"

DateTime Now() { return CurrentHost().Now(); }

void Delay(int ms) {
  Host& host = CurrentHost();
  host.Update();
  host.Pause(ms);
}

void Sound(int hz) { CurrentHost().Sound(hz); }
void NoSound() { CurrentHost().NoSound(); }
void Beep() { CurrentHost().Bell(); }

std::string TimeOfDayText(const DateTime& t) {
  int hour = t.hour % 12;
  if (hour == 0) hour = 12;
  std::string text = IntText(hour);
  // An afternoon hour of one digit gets a leading blank; a morning one does not.
  if (t.hour >= 12 && hour < 10) text.insert(0, 1, ' ');
  text.append(":").append(PadLeft(IntText(t.minute), 2, '0'));
  text.append(":").append(PadLeft(IntText(t.second), 2, '0'));
  text.append(t.hour < 12 ? " a.m." : " p.m.");
  return text;
}

std::string TimeOfDayText() { return TimeOfDayText(Now()); }
