#include "config/setup_screen.h"

// Not built yet: the mode does nothing.
void RunConfigSetup() {}
