// The key decoder: any bytes, arriving in any pieces at any times, give key
// codes in range, a wait that never runs past the lone-Esc time, and nothing
// left half-received once the input has ended.
//
// Input: the first byte picks the terminal family; then pieces, each a header
// byte (low 4 bits: the piece's length, 0-15; bit 4: a cursor report is
// expected from now on; high 3 bits: the time since the last piece, in steps of
// 20 ms) followed by its bytes. Keys are taken after every piece.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_support.h"
#include "textui/ansi/key_decoder.h"

namespace {

void TakeKeys(KeyDecoder& decoder, std::int64_t now) {
  for (int guard = 0; guard < 100000; ++guard) {
    const std::optional<int> key = decoder.NextKey(now);
    if (!key) return;
    // A character (0-255) or 256 + a scan code below 256.
    Check(*key >= 0 && *key < 512, "a key code is a character or 256 + a scan code");
  }
  Check(false, "a piece of at most 15 bytes gives a bounded number of keys");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static constexpr TerminalFamily kFamilies[] = {TerminalFamily::Xterm, TerminalFamily::Tmux, TerminalFamily::Rxvt,
                                                 TerminalFamily::LinuxConsole};
  KeyDecoder decoder(kFamilies[data[0] % 4]);
  std::int64_t now = 1000;
  std::size_t at = 1;
  while (at < size) {
    const std::uint8_t header = data[at++];
    const std::size_t length = std::min<std::size_t>(header & 0x0F, size - at);
    if (header & 0x10) decoder.ExpectCursorReport();
    now += (header >> 5) * 20;
    TakeKeys(decoder, now);
    if (const std::optional<int> wait = decoder.MsUntilDecided(now))
      Check(*wait >= 0 && *wait <= KeyDecoder::EscTimeoutMs, "a half-received sequence is decided within the Esc time");
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
    at += length;
    TakeKeys(decoder, now);
    if (const std::optional<CursorReport> report = decoder.TakeCursorReport())
      Check(report->row >= 0 && report->column >= 0, "a cursor report has no negative place");
  }
  decoder.Finish();
  TakeKeys(decoder, now);
  Check(!decoder.HasPendingBytes(), "nothing stays half-received after the input ended");
  return 0;
}
