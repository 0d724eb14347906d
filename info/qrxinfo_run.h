// QRXINFO: two information pages about the Quorix association, each closed with
// Enter, then a farewell line on a cleared screen.
#pragma once
#include <string>

// What --version prints: the version of KALOR, which QRXINFO comes with.
inline constexpr const char* QrxInfoVersionLine = "KALOR 1.02";

// One whole run on the host installed with SetHost; the cursor stands where the
// run starts. Returns the exit status: 0, or 1 when the terminal cannot show the
// pages or keyboard input ended.
int RunQrxInfo();

// The first page: the picture on colour displays, else the plain page written as
// console lines from the cursor's row. Ends on Enter.
void ShowAssociationScreen();
// The second page with its typed lines. Ends on Enter.
void ShowSitesScreen();
// Types text one character at a time on row in colour, from column
// 1 + (80 - length) div 2, with a click of the speaker per character and the
// block cursor while typing.
void TypeCentredLine(int row, std::uint8_t colour, const std::string& text);

// Every global QRXINFO uses back to its state before start-up (tests start here).
void ResetQrxInfo();
