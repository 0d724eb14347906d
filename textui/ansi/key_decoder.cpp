#include "textui/ansi/key_decoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "textui/ansi/cp437.h"
#include "textui/ansi/escapes.h"
#include "textui/keyboard.h"

namespace {

// Introducer, parameters and final byte as the table spells a sequence (built by
// appending: GCC 12's Release build misreads "x" + string as overlapping copies).
std::string SequenceText(char introducer, std::string_view params, char final) {
  std::string text(1, introducer);
  text += params;
  text += final;
  return text;
}

// Which terminal families send a row of the table.
constexpr std::uint8_t kXterm = 1, kTmux = 2, kRxvt = 4, kLinux = 8, kAll = kXterm | kTmux | kRxvt | kLinux;

constexpr std::uint8_t FamilyBit(TerminalFamily family) {
  switch (family) {
    case TerminalFamily::Tmux: return kTmux;
    case TerminalFamily::Rxvt: return kRxvt;
    case TerminalFamily::LinuxConsole: return kLinux;
    case TerminalFamily::Xterm: break;
  }
  return kXterm;
}

struct KeySequence {
  const char* bytes;  // what follows ESC
  int key;
  std::uint8_t families;
};

// Every sequence the terminals send for the keys KALOR knows. Modified forms
// (CSI 1;m A, CSI 5;m ~, rxvt's CSI 5$ / CSI 5^) are folded onto these rows by
// KeyOfSequence; only sequences that carry a modifier in their own shape are
// listed with their raised codes.
constexpr KeySequence kSequences[] = {
    // Arrows: CSI in normal mode (all), SS3 in application mode (xterm family).
    {"[A", Key::Up, kAll},
    {"[B", Key::Down, kAll},
    {"[C", Key::Right, kAll},
    {"[D", Key::Left, kAll},
    {"OA", Key::Up, kAll},
    {"OB", Key::Down, kAll},
    {"OC", Key::Right, kAll},
    {"OD", Key::Left, kAll},
    // Shifted arrows as rxvt/urxvt sends them.
    {"[a", Key::Up + Key::ShiftRaise, kAll},
    {"[b", Key::Down + Key::ShiftRaise, kAll},
    {"[c", Key::Right + Key::ShiftRaise, kAll},
    {"[d", Key::Left + Key::ShiftRaise, kAll},
    // Ctrl+arrows as rxvt/urxvt sends them.
    {"Oa", Key::Up + Key::CtrlRaise, kAll},
    {"Ob", Key::Down + Key::CtrlRaise, kAll},
    {"Oc", Key::Right + Key::CtrlRaise, kAll},
    {"Od", Key::Left + Key::CtrlRaise, kAll},
    // Home/End: xterm family CSI H/F and SS3 H/F; tmux/screen and the Linux
    // console CSI 1~/4~; rxvt/urxvt CSI 7~/8~.
    {"[H", Key::Home, kAll},
    {"[F", Key::End, kAll},
    {"OH", Key::Home, kAll},
    {"OF", Key::End, kAll},
    {"[1~", Key::Home, kAll},
    {"[4~", Key::End, kAll},
    {"[7~", Key::Home, kAll},
    {"[8~", Key::End, kAll},
    // PgUp, PgDn, Ins, Del: the same in every family.
    {"[5~", Key::PgUp, kAll},
    {"[6~", Key::PgDn, kAll},
    {"[2~", Key::Ins, kAll},
    {"[3~", Key::Del, kAll},
    // F1-F4: SS3 P..S (xterm family, tmux/screen); CSI 11~..14~ (rxvt/urxvt, old xterm).
    {"OP", Key::F1, kAll},
    {"OQ", Key::F2, kAll},
    {"OR", Key::F3, kAll},
    {"OS", Key::F4, kAll},
    {"[11~", Key::F1, kAll},
    {"[12~", Key::F2, kAll},
    {"[13~", Key::F3, kAll},
    {"[14~", Key::F4, kAll},
    // F1-F5 on the Linux console.
    {"[[A", Key::F1, kAll},
    {"[[B", Key::F2, kAll},
    {"[[C", Key::F3, kAll},
    {"[[D", Key::F4, kAll},
    {"[[E", Key::F5, kAll},
    // F5-F10: the same in every family.
    {"[15~", Key::F5, kAll},
    {"[17~", Key::F6, kAll},
    {"[18~", Key::F7, kAll},
    {"[19~", Key::F8, kAll},
    {"[20~", Key::F9, kAll},
    {"[21~", Key::F10, kAll},
    // CSI 23~/24~: F11/F12 in the xterm family and tmux/screen, Shift+F1/F2 on
    // rxvt/urxvt and the Linux console (which send Shift+Fn as F(n+10)).
    {"[23~", Key::F11, kXterm | kTmux},
    {"[24~", Key::F12, kXterm | kTmux},
    {"[23~", Key::ShiftF1, kRxvt | kLinux},
    {"[24~", Key::ShiftF2, kRxvt | kLinux},
    // Shift+F3-F10 as F13-F20 (rxvt/urxvt, the Linux console, VT220-style xterm).
    {"[25~", Key::ShiftF3, kAll},
    {"[26~", Key::ShiftF4, kAll},
    {"[28~", Key::ShiftF5, kAll},
    {"[29~", Key::ShiftF6, kAll},
    {"[31~", Key::ShiftF7, kAll},
    {"[32~", Key::ShiftF8, kAll},
    {"[33~", Key::ShiftF9, kAll},
    {"[34~", Key::ShiftF10, kAll},
    // Shift+Tab (back tab): xterm family, tmux/screen, rxvt.
    {"[Z", Key::ShiftTab, kAll},
    // The keypad in application mode (xterm family, rxvt), left there by another program.
    {"OM", Key::Enter, kAll},
    {"Oj", '*', kAll},
    {"Ok", '+', kAll},
    {"Ol", ',', kAll},
    {"Om", '-', kAll},
    {"On", '.', kAll},
    {"Oo", '/', kAll},
    {"Op", '0', kAll},
    {"Oq", '1', kAll},
    {"Or", '2', kAll},
    {"Os", '3', kAll},
    {"Ot", '4', kAll},
    {"Ou", '5', kAll},
    {"Ov", '6', kAll},
    {"Ow", '7', kAll},
    {"Ox", '8', kAll},
    {"Oy", '9', kAll},
};

// BIOS scan codes of the letter keys A..Z (what Alt+letter reports).
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// xterm's modifier parameter m = 1 + the sum of these.
constexpr int kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsParameterByte(unsigned char c) { return c >= 0x20 && c <= 0x3F && c != '$'; }
bool IsFinalByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }

// A sequence longer than this with no final byte is unknown; the rest of it is skipped.
constexpr std::size_t kLongestSequence = 32;

// A parameter text of digits only (empty allowed), its value.
std::optional<int> NumberOf(std::string_view digits) {
  if (digits.size() > 4) return std::nullopt;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The PC code of a key held with modifiers: the cursor pad raised by 80 for Alt,
// else 100 for Shift, else 120 for Ctrl; F1-F10 moved to their Alt (+45), Shift
// (+25) or Ctrl (+35) codes in the same order. Other keys stay as they are.
int WithModifiers(int key, int modifiers) {
  bool alt = modifiers & (kModAlt | kModMeta), shift = modifiers & kModShift, ctrl = modifiers & kModCtrl;
  if (key >= Key::Home && key <= Key::Del) {
    if (alt) return key + Key::AltRaise;
    if (shift) return key + Key::ShiftRaise;
    if (ctrl) return key + Key::CtrlRaise;
  } else if (key >= Key::F1 && key <= Key::F10) {
    if (alt) return key + Key::AltFRaise;
    if (shift) return key + Key::ShiftFRaise;
    if (ctrl) return key + Key::CtrlFRaise;
  }
  return key;
}

}  // namespace

TerminalFamily FamilyOfTerm(std::string_view term) {
  auto startsWith = [&](std::string_view prefix) { return term.substr(0, prefix.size()) == prefix; };
  if (term == "linux" || startsWith("linux-")) return TerminalFamily::LinuxConsole;
  if (startsWith("rxvt") || startsWith("Eterm")) return TerminalFamily::Rxvt;
  if (startsWith("screen") || startsWith("tmux")) return TerminalFamily::Tmux;
  return TerminalFamily::Xterm;
}

int AltLetterKey(char letter) {
  int index = (letter >= 'a' && letter <= 'z') ? letter - 'a' : letter - 'A';
  return 256 + kLetterScanCodes[static_cast<std::size_t>(index)];
}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  Decode(false);
}

std::optional<int> KeyDecoder::NextKey(std::int64_t nowMs) {
  if (keys_.empty() && !pending_.empty() && nowMs - lastByteMs_ >= EscTimeoutMs) Decode(true);
  if (keys_.empty()) return std::nullopt;
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Finish() { Decode(true); }

std::optional<int> KeyDecoder::MsUntilDecided(std::int64_t nowMs) const {
  if (pending_.empty()) return std::nullopt;
  return static_cast<int>(std::max<std::int64_t>(0, lastByteMs_ + EscTimeoutMs - nowMs));
}

std::optional<CursorReport> KeyDecoder::TakeCursorReport() {
  auto report = report_;
  report_.reset();
  return report;
}

void KeyDecoder::Decode(bool decideNow) {
  while (!pending_.empty()) {
    if (DecodeOne(decideNow) == Parse::Incomplete) return;
  }
}

KeyDecoder::Parse KeyDecoder::DecodeOne(bool decideNow) {
  unsigned char c = static_cast<unsigned char>(pending_[0]);
  if (skippingSequence_) {
    // The tail of an over-long sequence: parameters are dropped up to its final
    // byte; any other byte ends the skip and is read as itself.
    if (IsParameterByte(c)) {
      Drop(1);
      return Parse::Done;
    }
    skippingSequence_ = false;
    if (IsFinalByte(c)) Drop(1);
    return Parse::Done;
  }
  // A CR and the LF right behind it (a terminal in newline mode, a pasted line)
  // are one Enter: the LF is dropped when it came within the lone-Esc wait.
  const std::optional<std::int64_t> crMs = std::exchange(crMs_, std::nullopt);
  if (c == Ansi::Esc) return DecodeEscape(decideNow);
  if (c >= 0x80) return DecodeUtf8(decideNow);
  Drop(1);
  if (c == '\n' && crMs && lastByteMs_ - *crMs <= EscTimeoutMs) return Parse::Done;
  if (c == '\r') crMs_ = lastByteMs_;
  if (c == '\r' || c == '\n') {
    keys_.push_back(Key::Enter);
  } else if (c == 0x7F || c == 0x08) {
    keys_.push_back(Key::Backspace);
  } else if (c != 0x00) {  // NUL (Ctrl+Space) has no key code of its own
    keys_.push_back(c);
  }
  return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::DecodeEscape(bool decideNow) {
  if (pending_.size() == 1) {
    if (!decideNow) return Parse::Incomplete;
    Drop(1);
    keys_.push_back(Key::Esc);
    return Parse::Done;
  }
  char next = pending_[1];
  if (next == '[' || next == 'O') {
    std::size_t length = 0;
    std::optional<int> key;
    if (ParseSequence(1, length, key) == Parse::Incomplete) {
      if (!decideNow) return Parse::Incomplete;
      // Never finished: ESC O alone is Alt+O; a cut-off sequence is dropped whole.
      if (pending_.size() == 2 && next == 'O') keys_.push_back(AltLetterKey('O'));
      pending_.clear();
      return Parse::Done;
    }
    Drop(1 + length);
    if (key) keys_.push_back(*key);
    return Parse::Done;
  }
  if (next == Ansi::Esc) {
    // rxvt sends Alt+key as ESC before the key's own sequence.
    if (pending_.size() == 2 && !decideNow) return Parse::Incomplete;
    if (pending_.size() > 2 && (pending_[2] == '[' || pending_[2] == 'O')) {
      std::size_t length = 0;
      std::optional<int> key;
      Parse parse = ParseSequence(2, length, key);
      if (parse == Parse::Incomplete && !decideNow) return Parse::Incomplete;
      if (parse == Parse::Done) {
        Drop(2 + length);
        if (key) keys_.push_back(WithModifiers(*key, kModAlt));
        return Parse::Done;
      }
    }
    Drop(1);
    keys_.push_back(Key::Esc);
    return Parse::Done;
  }
  if (IsLetter(next)) {
    Drop(2);
    keys_.push_back(AltLetterKey(next));
    return Parse::Done;
  }
  // ESC before anything else: the Esc key, then that byte as itself.
  Drop(1);
  keys_.push_back(Key::Esc);
  return Parse::Done;
}

KeyDecoder::Parse KeyDecoder::ParseSequence(std::size_t at, std::size_t& length, std::optional<int>& key) {
  const char introducer = pending_[at];
  std::size_t i = at + 1;
  // The Linux console's F1-F5: CSI [ and one letter.
  if (introducer == '[' && i < pending_.size() && pending_[i] == '[') {
    if (i + 1 >= pending_.size()) return Parse::Incomplete;
    unsigned char final = static_cast<unsigned char>(pending_[i + 1]);
    length = i + 2 - at;
    key = (final >= 0x40 && final <= 0x7E) ? KeyOfSequence('[', "[", static_cast<char>(final)) : std::nullopt;
    return Parse::Done;
  }
  while (i < pending_.size()) {
    unsigned char c = static_cast<unsigned char>(pending_[i]);
    if (IsParameterByte(c)) {
      ++i;
      continue;
    }
    if (IsFinalByte(c)) {
      length = i + 1 - at;
      key = KeyOfSequence(introducer, std::string_view(pending_).substr(at + 1, i - at - 1), static_cast<char>(c));
      return Parse::Done;
    }
    // A control or non-ASCII byte cuts the sequence short: what came before is
    // dropped, the byte is read on its own.
    length = i - at;
    key.reset();
    return Parse::Done;
  }
  if (i - at > kLongestSequence) {
    length = i - at;
    key.reset();
    skippingSequence_ = true;
    return Parse::Done;
  }
  return Parse::Incomplete;
}

std::optional<int> KeyDecoder::KeyOfSequence(char introducer, std::string_view params, char final) {
  const std::uint8_t family = FamilyBit(family_);
  auto lookup = [&](const std::string& bytes) -> std::optional<int> {
    for (const KeySequence& row : kSequences)
      if ((row.families & family) && bytes == row.bytes) return row.key;
    return std::nullopt;
  };

  std::string_view first = params, second;
  bool twoParams = false;
  if (auto semicolon = params.find(';'); semicolon != std::string_view::npos) {
    first = params.substr(0, semicolon);
    second = params.substr(semicolon + 1);
    twoParams = true;
  }

  if (introducer == '[' && final == 'R' && twoParams && expectReport_) {
    auto row = NumberOf(first), column = NumberOf(second);
    if (row && column && *row > 0 && *column > 0) {
      report_ = CursorReport{*row, *column};
      expectReport_ = false;
      return std::nullopt;
    }
  }

  // rxvt marks modifiers with the final byte: $ Shift, ^ Ctrl, @ Ctrl+Shift.
  if (introducer == '[' && !twoParams && (final == '$' || final == '^' || final == '@')) {
    int modifiers = final == '$' ? kModShift : final == '^' ? kModCtrl : kModShift | kModCtrl;
    auto base = lookup(SequenceText('[', params, '~'));
    if (!base) return std::nullopt;
    return WithModifiers(*base, modifiers);
  }

  // xterm's modified keys: CSI 1;m X, CSI n;m ~, and SS3 m X or SS3 1;m X.
  std::optional<int> modifierParam;
  std::string_view keyParam = first;
  if (twoParams) {
    modifierParam = NumberOf(second);
  } else if (introducer == 'O' && !params.empty()) {
    modifierParam = NumberOf(params);
    keyParam = "";
  }
  if (modifierParam) {
    if (*modifierParam < 1 || *modifierParam > 16) return std::nullopt;
    int modifiers = *modifierParam - 1;
    std::optional<int> base;
    if (final == '~') {
      base = lookup(SequenceText('[', keyParam, '~'));
    } else if (keyParam.empty() || keyParam == "1") {
      base = lookup(std::string("O") + final);
      if (!base) base = lookup(std::string("[") + final);
    }
    if (!base) return std::nullopt;
    return WithModifiers(*base, modifiers);
  }
  if (twoParams) return std::nullopt;  // a second parameter that is not a number

  return lookup(SequenceText(introducer, params, final));
}

KeyDecoder::Parse KeyDecoder::DecodeUtf8(bool decideNow) {
  const Utf8Char c = DecodeUtf8Char(pending_);
  if (c.kind == Utf8Char::Kind::Incomplete) {
    if (!decideNow) return Parse::Incomplete;
    pending_.clear();  // cut short and never finished
    return Parse::Done;
  }
  Drop(c.length);  // a malformed start is dropped; a byte that broke it is read anew
  if (c.kind == Utf8Char::Kind::Malformed) return Parse::Done;
  const char32_t codePoint = c.codePoint;
  // A typed glyph of the control range (a note that is 0x0D, a house that is 0x7F)
  // would act as a control key; it is dropped like a character CP437 lacks.
  if (auto byte = UnicodeToCp437(codePoint); byte && *byte >= 0x20 && *byte != 0x7F) keys_.push_back(*byte);
  return Parse::Done;
}
