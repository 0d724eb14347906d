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

// Select Graphic Rendition: ESC [ codes m, the codes joined by ';' (ESC [ 0 m resets).
inline std::string Sgr(const std::string& codes) { return Csi + codes + "m"; }
inline constexpr const char* SgrReset = "\x1B[0m";

// Erase in display from the cursor to the end of the screen: ESC [ J.
inline constexpr const char* EraseBelow = "\x1B[J";

// The scroll region (DECSTBM): rows top to bottom, and back to the whole terminal.
inline std::string ScrollRegion(int top, int bottom) {
  return Csi + std::to_string(top) + ";" + std::to_string(bottom) + "r";
}
inline constexpr const char* ScrollRegionReset = "\x1B[r";
// Reverse index: the cursor up one row, the region scrolled down at its top.
inline constexpr const char* ReverseIndex = "\x1BM";

// The alternate screen with the main screen's cursor saved, and back.
inline constexpr const char* AlternateScreenOn = "\x1B[?1049h";
inline constexpr const char* AlternateScreenOff = "\x1B[?1049l";

// The cursor shown and hidden (DECTCEM).
inline constexpr const char* CursorShow = "\x1B[?25h";
inline constexpr const char* CursorHide = "\x1B[?25l";

// The cursor's shape on the Linux console: ESC [ ? n c, n 0 the default,
// 2 underline, 4 lower half, 6 full block.
inline std::string LinuxCursorSize(int n) { return Csi + std::string("?") + std::to_string(n) + "c"; }
// The cursor's style elsewhere (DECSCUSR): ESC [ n SP q, n 0 the default,
// 1 blinking block, 3 blinking underline, 5 blinking bar.
inline std::string CursorStyle(int n) { return Csi + std::to_string(n) + " q"; }

// Device status report 6: the terminal answers with the cursor's place
// (ESC [ row ; column R, read by the key decoder).
inline constexpr const char* CursorPositionRequest = "\x1B[6n";
// Ask the terminal window to resize to rows x columns (xterm's window operation 8).
inline std::string ResizeWindow(int rows, int columns) {
  return Csi + std::string("8;") + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// The terminal given back in one piece, when nothing else may be done (a crash
// or a second SIGTERM, from the signal handler): colours reset, the cursor's
// shape set back to the default, the cursor shown, a new line.
inline constexpr const char* EmergencyGiveBackLinuxConsole = "\x1B[0m\x1B[?0c\x1B[?25h\r\n";
inline constexpr const char* EmergencyGiveBack = "\x1B[0m\x1B[0 q\x1B[?25h\r\n";

// PC colour numbers (0-7, 1 blue, 4 red) and ANSI's (0-7, 1 red, 4 blue) differ
// by the order of the red and blue bits, so one table turns either into the
// other: SGR 30 + ColourOrder[pc] sets PC colour pc, SGR 30 + a sets PC colour
// ColourOrder[a].
inline constexpr std::uint8_t ColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace Ansi
