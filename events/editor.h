// The database editor (/E): the full-screen editor of the event table. It loads
// KALOR.DAT (or installs the defaults), lets the user page, edit, add, delete,
// initialise, import, view an event's screen and call up help, and saves only
// when asked at the end.
#pragma once

// The whole mode, between the console line of the start-up and its screen restore.
void RunDatabaseEditor();
// The key loop; returns once Esc or F2 has been pressed.
void EditEvents();
// Editor state as at program start (no exit asked, no saved view screen).
void ResetEditor();
