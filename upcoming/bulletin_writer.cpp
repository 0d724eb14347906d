#include "upcoming/bulletin_writer.h"

// Not built yet: the mode does nothing.
void WriteBulletins() {}
