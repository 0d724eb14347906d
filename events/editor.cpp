#include "events/editor.h"

// Not built yet: the mode does nothing.
void RunDatabaseEditor() {}
