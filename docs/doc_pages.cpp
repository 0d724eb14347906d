/*
 * Holds the built-in documentation as seven constant tables of lines, each line paired with the
 * screen row it goes on, and hands out one table per page number. A skipped row number leaves a
 * blank row between paragraphs, because the pager moves the cursor down to each line's row. kPages
 * lists the tables in the order they are shown, and DocPage maps a 1-based page number onto it.
 */
#include "docs/doc_pages.h"

#include <array>

namespace {

// Byte 0xFE, the small square that starts a feature line, and the other CP437
// bytes the pages use, kept apart so that no letter after them reads as a hex digit.
#define SQUARE "\xFE"
// Each of these is a one-byte literal and so takes one screen column, which the 22-column history
// alignment below counts on.
#define BETA "\xE1"
#define OPEN_ARROWS "\xAF"
#define CLOSE_ARROWS "\xAE"

// The 22 blanks that line a continuation up under its version's first change.
#define HISTORY_INDENT "                      "

// Rows run from 5 to 21, the whole page; the missing rows 8, 14 and 18 are the blank rows between
// paragraphs.
constexpr DocLine kLicence[] = {
    {5, "  [LICENCE/DISCLAIMER]"},
    {6, "  KALOR 1.02 is free software for sysops.  You may use it on as many"},
    {7, "  boards and machines as you like, at no charge and for as long as you like."},
    {9, "  You may copy KALOR and give it away, on a BBS, on a disk or over a"},
    {10, "  network, as long as you pass it on whole and unchanged: both programs"},
    {11, "  (kalor and qrxinfo), KALOR.DOC and the kalor(1) manual page.  Nobody"},
    {12, "  may charge money for KALOR itself; a fee for the disk or for the line"},
    {13, "  it travels on is fine."},
    {15, "  KALOR reads your BBS user base but never writes to it.  It writes only"},
    {16, "  KALOR.CFG, KALOR.DAT, KALOR.TMP and the two bulletin files, and it"},
    {17, "  replaces KALOR.CFG and KALOR.DAT safely: a failed save keeps the old."},
    {19, "  KALOR is provided as is, without warranty of any kind.  You use it at"},
    {20, "  your own risk; its authors are not liable for any loss or damage that"},
    {21, "  comes from using it or from being unable to use it."},
};

// Wrapped text starts with four blanks, the width of the two blanks, square and blank before each
// feature, so it lines up under the feature's words.
constexpr DocLine kFeatures[] = {
    {5, "  [KALOR FEATURES]"},
    {6, "  This program has the following features:"},
    {8, "  " SQUARE " Up to 1000 Special Events Entries in DataBase."},
    {9, "  " SQUARE " Imports Users Birthdays from QBBS/RA/SBBS UserBase."},
    {10, "  " SQUARE " Creates Colourful ANSI/ASCII BBS Screens."},
    {11, "  " SQUARE " Full-Featured DataBase Editor."},
    {12, "  " SQUARE " Local Reminder for Local Use (Eg. AUTOEXEC.BAT)."},
    {13, "  " SQUARE " Displays 3 up to 10 Upcoming Events, configurable."},
    {14, "  " SQUARE " Different Types of Events : Birthdays, Holidays and Self-Defined."},
    {15, "  " SQUARE " Easy to use; many executable files combined in one single executable"},
    {16, "    file, which can be executed by using different parameters."},
    {18, "  " SQUARE " "},
};

// The parameters are split over two pages, marked 1/2 and 2/2, so each page stays inside rows 5 to
// 21.
constexpr DocLine kParameters1[] = {
    {5, "  [PARAMETERS 1/2]"},
    {6, "  KALOR can be run with the following parameters:"},
    {8, "  /B [Create Daily BBS Bulletins]"},
    {9, "     Creates your daily bulletin [ANS/ASC] files, filename as defined in"},
    {10, "     your configuration setup.  Automatically waits for a [CR]."},
    {12, "  /C [Configuration Setup]"},
    {13, "     Create/Edit KALOR.CFG configuration file.  Define paths and other"},
    {14, "     basic variables.  This file is compulsory."},
    {16, "  /E [Special Events DataBase Editor]"},
    {17, "     Edit KALOR.DAT DataBase file, allows you to add, edit, and delete"},
    {18, "     special events records."},
};

constexpr DocLine kParameters2[] = {
    {5, "  [PARAMETERS 2/2]"},
    {6, "  KALOR can be run with the following parameters:"},
    {8, "  /H [Display Documentation/History]"},
    {9, "     Displays this current documentation."},
    {11, "  /L [Local Special Events Reminder]"},
    {12, "     Local reminder of Special Events for the next 3-10 events as"},
    {13, "     defined in the configuration setup."},
};

// Two headings share this page, at rows 5 and 13; rows 8, 12 and 16 stay blank.
constexpr DocLine kCredits[] = {
    {5, "  [CREDITS/THANKS]"},
    {6, "  Tested by the KALOR Team in xterm, VTE terminals, tmux, rxvt and on the"},
    {7, "  Linux console, in 80x25 and on terminals of 24 rows."},
    {9, "  Thanks to every sysop who keeps a board running for its callers, to"},
    {10, "  the artists who draw ANSI screens for the holidays, and to everyone"},
    {11, "  who takes the time to report a bug or a holiday that is missing."},
    {13, "  [BUG REPORTS/SUGGESTIONS]"},
    {14, "  Report bugs and ideas through the issue tracker of the KALOR project;"},
    {15, "  KALOR has no support telephone line and no support board of its own."},
    {17, "  Have you drawn an ANSI screen for a holiday or a birthday?  Send it in"},
    {18, "  with your ideas: good screens may ship with the next version, ready for"},
    {19, "  every sysop to attach to the daily bulletin."},
};

// HISTORY_INDENT matches each version's prefix: two blanks, the five-character version, three
// blanks (or BETA and two), the ten-character bracketed field and two blanks make 22 columns.
constexpr DocLine kHistory[] = {
    {5, "  [REVISIONS/BUGS HISTORY]"},
    {6, "  v1.02   [26/02/93]  First Public Release."},
    {7, HISTORY_INDENT "Full offline documentation introduced."},
    {8, HISTORY_INDENT "Forced Uppercase in Configuration Setup."},
    {9, HISTORY_INDENT "Avoid Null Record Input in Editor."},
    {11, "  v1.01" BETA "  [15/02/93]  Name changed to KALOR for convenience."},
    {12, HISTORY_INDENT "Zero days will now show as \"" OPEN_ARROWS "Today!" CLOSE_ARROWS "\"."},
    {13, HISTORY_INDENT "Event Type is now added."},
    {14, HISTORY_INDENT "QBBS/SBBS support added."},
    {15, HISTORY_INDENT "ANSI Screens can now be displayed inside the Editor."},
    {16, HISTORY_INDENT "Minor enhancements & bug-fixes in screen display."},
    {18, "  v1.00" BETA "  [10/02/93]  First beta release, for the testing team only."},
};

constexpr DocLine kClosing[] = {
    {5, "  [END OF DOCUMENT]"},
    {6, "  KALOR 1.02 - (C) 1993-2026 The KALOR Team - Free for every sysop."},
    {7, "      "},
    {9, "  [LAST NOTE]"},
    {10, "  Send us your name, your birthday and an ANSI screen you drew, and we"},
    {11, "  will build them into the next KALOR as its 7 January screen is built."},
    {12, "  Everything else is in KALOR.DOC, the full offline manual (man kalor)."},
};

#undef SQUARE
#undef BETA
#undef OPEN_ARROWS
#undef CLOSE_ARROWS
#undef HISTORY_INDENT

// Each array converts to a span of its own length. With DocPageCount fixed at 7, an eighth
// initializer would not compile, while a missing one would leave an empty span, a page without
// lines.
constexpr std::array<std::span<const DocLine>, DocPageCount> kPages = {
    kLicence, kFeatures, kParameters1, kParameters2, kCredits, kHistory, kClosing,
};

}  // namespace

// Pages count from 1 and kPages from 0: page 1 gives kPages[0], the licence, and page 7 gives
// kPages[6], the closing page.
std::span<const DocLine> DocPage(int page) {
  // Any other number, such as 0 or 8, gives an empty span, so a loop over the result writes
  // nothing.
  if (page < 1 || page > DocPageCount) return {};
  return kPages[page - 1];
}
