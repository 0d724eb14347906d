// Terminal input bytes to PC key codes. A pure object: bytes and the time they
// arrived go in, key codes come out; no system calls. A character key gives its
// code page 437 byte, an extended key 256 + its BIOS scan code (Key:: in
// textui/keyboard.h), with the cursor-pad raises for Alt, Shift and Ctrl.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

// Terminals that disagree about a sequence are told apart by the family TERM names.
enum class TerminalFamily : std::uint8_t { Xterm, Tmux, Rxvt, LinuxConsole };

// "linux" is the Linux console, "rxvt*" and "Eterm*" rxvt, "screen*" and "tmux*"
// tmux/screen; everything else (unset included) speaks xterm.
TerminalFamily FamilyOfTerm(std::string_view term);

// The answer to a cursor-position query (ESC [6n): ESC [ row ; column R.
struct CursorReport {
  int row = 0;
  int column = 0;
};

class KeyDecoder {
 public:
  // A lone ESC with nothing after it for this long is the Esc key.
  static constexpr int EscTimeoutMs = 50;

  explicit KeyDecoder(TerminalFamily family = TerminalFamily::Xterm) : family_(family) {}

  // Bytes read from the terminal at nowMs (a monotonic clock in milliseconds).
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // The next decoded key, or nothing yet. A sequence left unfinished for
  // EscTimeoutMs is decided here: a lone ESC becomes Esc (27), ESC O Alt+O,
  // anything else is dropped.
  std::optional<int> NextKey(std::int64_t nowMs);
  // The input has ended: whatever is half-received is decided now.
  void Finish();
  // Milliseconds until a half-received sequence is decided; nothing when none waits.
  std::optional<int> MsUntilDecided(std::int64_t nowMs) const;
  bool HasPendingBytes() const { return !pending_.empty(); }

  // While a cursor-position report is expected, ESC [ r ; c R is taken as that
  // report (outside that time it is a modified F3). It stays expected until it
  // arrives, so a late answer is swallowed rather than read as a key.
  void ExpectCursorReport() { expectReport_ = true; }
  bool CursorReportExpected() const { return expectReport_; }
  std::optional<CursorReport> TakeCursorReport();

 private:
  enum class Parse { Incomplete, Done };
  void Decode(bool decideNow);
  Parse DecodeOne(bool decideNow);
  Parse DecodeEscape(bool decideNow);
  Parse DecodeUtf8(bool decideNow);
  // A sequence that starts at pending_[at] with "[" or "O"; sets length and key
  // (nothing for an unknown sequence).
  Parse ParseSequence(std::size_t at, std::size_t& length, std::optional<int>& key);
  std::optional<int> KeyOfSequence(char introducer, std::string_view params, char final);
  void Drop(std::size_t count) { pending_.erase(0, count); }

  TerminalFamily family_;
  std::string pending_;
  std::deque<int> keys_;
  std::int64_t lastByteMs_ = 0;
  bool skippingSequence_ = false;  // inside an over-long unknown sequence
  // When the last byte decoded was a CR: the time it arrived.
  std::optional<std::int64_t> crMs_;
  bool expectReport_ = false;
  std::optional<CursorReport> report_;
};

// Alt + a letter (either case): 256 + the letter key's scan code (Alt+D is 288).
int AltLetterKey(char letter);
