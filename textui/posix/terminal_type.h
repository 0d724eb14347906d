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

// True for the terminal families with an alternate screen (xterm and its kin,
// tmux/screen, rxvt); false for the Linux console, the vt terminals, "dumb" and
// an unset TERM.
bool TermHasAlternateScreen(std::string_view term);

// TERM=dumb: a terminal that takes plain lines only (no cursor addressing, no
// clearing, no colour).
bool TermIsDumb(std::string_view term);
