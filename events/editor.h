// The database editor (/E): the full-screen editor of the event table.
#pragma once

void RunDatabaseEditor();
