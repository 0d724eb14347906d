// The crunched-screen format: a run-length colour picture painted straight into
// the 4000-byte text screen. Codes: 0x00-0x0F foreground, 0x10-0x17 background,
// 0x18 next row (from where the line started), 0x19 n: n + 1 spaces,
// 0x1A n c: n + 1 copies of c, 0x1B blink toggle, 0x1C-0x1F ignored, 0x20-0xFF
// the character itself.
#pragma once
#include <cstdint>

// Decodes length bytes of source into the 4000-byte screen buffer destination.
// Never writes outside the buffer and never reads past length.
void DecodeCrunchedScreen(const std::uint8_t* source, std::uint8_t* destination, std::uint16_t length);
