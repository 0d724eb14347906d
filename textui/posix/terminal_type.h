// What TERM tells about the terminal: whether it shows colour, how it is told
// the cursor's shape, which family's key sequences it sends.
#pragma once
#include <string_view>

#include "textui/ansi/key_decoder.h"
#include "textui/ansi/screen_writer.h"

// False when TERM is unset, "dumb", or names a terminal without colour (vt100,
// xterm-mono, ...); true for the colour terminals and anything that says so.
bool TermHasColour(std::string_view term);

CursorShapeStyle CursorShapeStyleOfTerm(std::string_view term);
