// QRXINFO's first page on colour displays, a crunched screen made at build time
// from its picture, info/images/info_screen.screen (edit the picture). Rows 14,
// 21, 24 and 25 are left untouched.
#pragma once
#include <cstdint>

extern const std::uint8_t InfoScreenImage[];
extern const std::uint16_t InfoScreenImageLength;
