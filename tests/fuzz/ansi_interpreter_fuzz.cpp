// The ANSI interpreter (F5's event screens): any bytes draw inside the 4000-byte
// screen, the cursor stays on it, and drawing the bytes in pieces (as a screen
// read in blocks would be) gives what drawing them whole gives.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "textui/ansi/ansi_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte sets the length of the pieces (1 to 256).
  const std::size_t piece = std::size_t{data[0]} + 1;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // Exactly the screen's size on the heap, so a stray write is caught.
  std::vector<std::uint8_t> whole(4000, 0), pieces(4000, 0);
  AnsiInterpreter a(whole.data()), b(pieces.data());
  a.Draw(bytes);
  for (std::size_t at = 0; at < bytes.size(); at += piece) b.Draw(bytes.substr(at, piece));
  Check(a.CursorColumn() >= 1 && a.CursorColumn() <= 80 && a.CursorRow() >= 1 && a.CursorRow() <= 25,
        "the cursor stays on the screen");
  Check(whole == pieces, "the screen drawn in pieces is the screen drawn whole");
  Check(a.CursorColumn() == b.CursorColumn() && a.CursorRow() == b.CursorRow() && a.Attribute() == b.Attribute() &&
            a.Bells() == b.Bells(),
        "the cursor, the colours and the bells drawn in pieces are those drawn whole");
  return 0;
}
