/*
 * Turns key codes into readable names for test messages. KeyName tries, in order, the single keys,
 * each pad key plain or with an Alt, Shift or Ctrl raise, F1..F10 under each F-key raise,
 * Alt+letter scan codes and printable ASCII, and falls back to a byte or key number; KeyNames
 * joins those names.
 */
#include "support/key_names.h"

#include <array>
#include <cstddef>

#include "textui/keyboard.h"

namespace {

struct Named {
  int key;
  const char* name;
};

constexpr Named kPad[] = {
    {Key::Home, "Home"}, {Key::Up, "Up"},     {Key::PgUp, "PgUp"}, {Key::Left, "Left"}, {Key::Right, "Right"},
    {Key::End, "End"},   {Key::Down, "Down"}, {Key::PgDn, "PgDn"}, {Key::Ins, "Ins"},   {Key::Del, "Del"},
};

constexpr Named kSingle[] = {
    {Key::Backspace, "Backspace"}, {Key::Tab, "Tab"}, {Key::Enter, "Enter"}, {Key::Esc, "Esc"},
    {Key::ShiftTab, "Shift+Tab"},  {Key::F11, "F11"}, {Key::F12, "F12"},
};

// The letter of each scan code Alt+letter reports (16..50).
constexpr std::array<char, 35> kScanLetters = {
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0,   0,   0,   0,   'A', 'S', 'D', 'F',
    'G', 'H', 'J', 'K', 'L', 0,   0,   0,   0,   0,   'Z', 'X', 'C', 'V', 'B', 'N', 'M',
};

}  // namespace

std::string KeyName(int key) {
  for (const Named& n : kSingle)
    if (key == n.key) return n.name;
  for (const Named& n : kPad) {
    if (key == n.key) return n.name;
    if (key == n.key + Key::AltRaise) return std::string("Alt+") + n.name;
    if (key == n.key + Key::ShiftRaise) return std::string("Shift+") + n.name;
    if (key == n.key + Key::CtrlRaise) return std::string("Ctrl+") + n.name;
  }
  if (key >= Key::F1 && key <= Key::F10 + Key::AltFRaise) {
    struct Raise {
      int by;
      const char* prefix;
    };
    // Raise 0 is tried first, so a plain F key gets no prefix; the first raise that brings the
    // code into F1..F10 wins, and F1 plus the Shift raise reads "Shift+F1".
    for (Raise r : {Raise{0, ""}, Raise{Key::ShiftFRaise, "Shift+"}, Raise{Key::CtrlFRaise, "Ctrl+"},
                    Raise{Key::AltFRaise, "Alt+"}})
      if (key - r.by >= Key::F1 && key - r.by <= Key::F10)
        return r.prefix + std::string("F") + std::to_string(key - r.by - Key::F1 + 1);
  }
  // Alt+letter codes are 256 plus the scan code, and the table starts at scan 16, so 272 maps to
  // index 0 ('Q'); a zero entry has no letter, and the code falls through to the number forms.
  if (key >= 256 + 16 && key < 256 + 16 + static_cast<int>(kScanLetters.size()) &&
      kScanLetters[static_cast<std::size_t>(key - 256 - 16)] != 0)
    return std::string("Alt+") + kScanLetters[static_cast<std::size_t>(key - 256 - 16)];
  if (key >= 0x20 && key < 0x7F) return std::string("'") + static_cast<char>(key) + "'";
  if (key < 256) return "byte " + std::to_string(key);
  return "key " + std::to_string(key);
}

std::string KeyNames(const std::vector<int>& keys) {
  std::string names;
  for (int key : keys) names += (names.empty() ? "" : ", ") + KeyName(key);
  // An empty list reads "(no key)" rather than an empty string.
  return names.empty() ? "(no key)" : names;
}
