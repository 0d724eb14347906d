// The local reminder (/L): the next events in a box below a console heading.
#pragma once

void ShowReminder();
