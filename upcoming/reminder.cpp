#include "upcoming/reminder.h"

// Not built yet: the mode does nothing.
void ShowReminder() {}
