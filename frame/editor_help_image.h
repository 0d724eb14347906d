// The database editor's instant help screen, a crunched screen made at build
// time from its picture, frame/images/editor_help.screen (edit the picture).
// Rows 1-4 and 22-25 are left untouched: the bars of the frame cover them.
#pragma once
#include <cstdint>

extern const std::uint8_t EditorHelpImage[];
extern const std::uint16_t EditorHelpImageLength;
