// The crunched-screen decoder: any bytes decode inside the 4000-byte screen and
// never read past their length (both buffers are exactly their size on the heap,
// so AddressSanitizer sees any step outside).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/crunched_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t length = std::min<std::size_t>(size, 0xFFFF);
  std::vector<std::uint8_t> source(data, data + length);
  std::vector<std::uint8_t> screen(4000, 0);
  DecodeCrunchedScreen(source.data(), screen.data(), static_cast<std::uint16_t>(length));
  return 0;
}
