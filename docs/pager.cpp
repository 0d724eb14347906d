#include "docs/pager.h"

// Not built yet: the mode does nothing.
void ShowDocumentation() {}
