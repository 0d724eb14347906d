/*
 * Decodes a crunched screen byte by byte, with the current attribute, the write offset and the
 * start of the current row as its only state.
 */
#include "frame/crunched_screen.h"

#include "textui/screen.h"

void DecodeCrunchedScreen(const std::uint8_t* source, std::uint8_t* destination, std::uint16_t length) {
  std::uint8_t attr = 0;
  long next = 0;       // byte offset of the next cell
  long lineStart = 0;  // byte offset where the current line began
  auto put = [&](std::uint8_t ch) {
    // Cells outside the buffer are skipped, but next still advances by one cell.
    if (next >= 0 && next + 1 < ScreenBytes) {
      destination[next] = ch;
      destination[next + 1] = attr;
    }
    next += 2;
  };
  std::uint32_t i = 0;
  while (i < length) {
    std::uint8_t b = source[i++];
    if (b >= 0x20) {
      put(b);
    } else if (b <= 0x0F) {
      attr = static_cast<std::uint8_t>((attr & 0xF0) | b);
    } else if (b <= 0x17) {
      attr = static_cast<std::uint8_t>((attr & 0x8F) | ((b - 0x10) << 4));
    } else if (b == 0x18) {
      // Row steps count from lineStart, not from next, so a short row and a full one both move on
      // to the same next row start.
      lineStart += ScreenRowBytes;
      next = lineStart;
    } else if (b == 0x19) {
      if (i >= length) break;
      int n = source[i++] + 1;
      while (n-- > 0) put(' ');
    } else if (b == 0x1A) {
      if (i + 1 >= length) break;
      int n = source[i++] + 1;
      std::uint8_t c = source[i++];
      while (n-- > 0) put(c);
    } else if (b == 0x1B) {
      attr ^= 0x80;
    }
    // 0x1C-0x1F: consumed, nothing happens.
  }
}
