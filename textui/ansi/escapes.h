// The terminal's vocabulary: the control sequences the screen writer sends and
// the ANSI interpreter reads, and the colour numbering between the PC's
// attributes and SGR. Pure functions, no I/O.
#pragma once
#include <cstdint>
#include <string>

namespace Ansi {

inline constexpr char Esc = '\x1B';
// Control Sequence Introducer: ESC [.
inline constexpr const char* Csi = "\x1B[";

// ESC [ n final (a parameter, then the final byte).
inline std::string CsiSequence(int n, char final) { return Csi + std::to_string(n) + final; }

// A relative cursor move (final A, B, C or D): nothing for 0, the short form for 1.
inline std::string CursorStep(int n, char final) {
  return n == 0 ? std::string() : n == 1 ? Csi + std::string(1, final) : CsiSequence(n, final);
}

// ESC [ row ; column H in its shortest form (ESC [ H for the home position).
inline std::string CursorPosition(int row, int column) {
  if (row == 1 && column == 1) return std::string(Csi) + "H";
  if (column == 1) return CsiSequence(row, 'H');
  return Csi + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// ESC [ row ; column H with both parameters always written, as files for
// other terminals (the bulletins) carry it.
inline std::string CursorPositionFull(int row, int column) {
  return Csi + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Erase in display, the whole screen: ESC [ 2 J. Where the cursor goes after it
// differs between terminals; a caller that needs it homed sends a position.
inline constexpr const char* ClearScreen = "\x1B[2J";

// PC colour numbers (0-7, 1 blue, 4 red) and ANSI's (0-7, 1 red, 4 blue) differ
// by the order of the red and blue bits, so one table turns either into the
// other: SGR 30 + ColourOrder[pc] sets PC colour pc, SGR 30 + a sets PC colour
// ColourOrder[a].
inline constexpr std::uint8_t ColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace Ansi
