/*
 * Holds the information program's fixed texts and hands them out. PlainInfoLine converts one line
 * of the plain first page from its UTF-8 source to code page 437 on each call. SitesPageLines
 * gives the second page's rows with their colours; the site rows among them are views taken from
 * DistributionSiteTable. The plain page is an array of exactly PlainInfoLineCount views, so a line
 * number maps straight to an entry. The sites page's row numbers run from 3 to 25 with gaps, and
 * no entry stands for the rows in between.
 */
#include "info/info_pages.h"

#include "textui/ansi/cp437.h"

namespace {

// Kept in UTF-8 so that the picture reads as it shows; every glyph is in code
// page 437. Rows 2-9 are the QRX logo between its shaded borders.
constexpr std::string_view kPlainPage[PlainInfoLineCount] = {
    "  ═══════════════════════════════════════════════════════════════════════════",
    "              ░░▒▒▓▓ ┌─────────┐  ┌────────┐  ┌──┐   ┌──┐ ▓▓▒▒░░",
    "              ░░▒▒▓▓ │ ┌─────┐ │  │ ┌────┐ │  └┐ └┐ ┌┘ ┌┘ ▓▓▒▒░░",
    "              ░░▒▒▓▓ │ │     │ │  │ │    │ │   └┐ └─┘ ┌┘  ▓▓▒▒░░",
    "              ░░▒▒▓▓ │ │     │ │  │ └────┘ │    └┐   ┌┘   ▓▓▒▒░░",
    "              ░░▒▒▓▓ │ │     │ │  │ ┌──┐ ┌─┘    ┌┘   └┐   ▓▓▒▒░░",
    "              ░░▒▒▓▓ │ └─────┘ │  │ │  │ └─┐   ┌┘ ┌─┐ └┐  ▓▓▒▒░░",
    "             ░░▒▒▓▓  └─────┐   └┐ │ │  └┐  └┐ ┌┘ ┌┘ └┐ └┐  ▓▓▒▒░░",
    "             ░░▒▒▓▓        └────┘ └─┘   └───┘ └──┘   └──┘  ▓▓▒▒░░",
    "                     QUORIX - The Programmers' Association",
    "                                   Since 1992",
    "                 Founded by the programmers of the ZV Division",
    "  ═══════════════════════════════════════════════════════════════════════════",
    "",
    "       This quality program was tested and distributed through QUORIX,",
    "       the new organisation of programmers in our region.  The newest",
    "       version of this program is always available at the many support",
    "       and distribution sites around the world.  To get more information",
    "       about QRX, you can contact any support sites in your district, or",
    "       call the QRX headquarters board direct at FidoNet node 6:600/100.",
    "",
    "  ═══════════════════════════════════════════════════════════════════════════",
    "                       Press [ENTER/RETURN] to Continue:",
};

// The only four colours the second page's lines use.
constexpr std::uint8_t kYellowOnRed = 78, kLightGreen = 10, kYellow = 14, kGrey = 7;

}  // namespace

// Defined outside the anonymous namespace because the header declares it extern. The trailing
// spaces give every line the same length, so centring each line starts it in the same column and
// the two site columns line up down the page.
const std::array<std::string_view, 8> DistributionSiteTable = {
    "QRX Headquarters   - 6:600/100        Ivory Tower BBS    - 6:600/101 ",
    "Harbour Lights     - 6:600/102        Night Owl's Nest   - 6:600/103 ",
    "Monsoon Express    - 6:600/104        Silicon Paddy      - 6:600/105 ",
    "Orchid Garden BBS  - 6:600/106        Lantern Light      - 6:600/107 ",
    "The Jade Palace    - 6:601/200        Copper Kettle      - 6:601/201 ",
    "Starfruit Line     - 6:601/202        Midnight Oil BBS   - 6:601/203 ",
    "Tidewater Point    - 6:602/300.1      Sandpiper BBS      - 6:602/301 ",
    "The Last Stop      - 6:602/302                                       ",
};

namespace {
// Defined after DistributionSiteTable in the same file, so the table's views exist before these
// entries take them.
const TypedLine kSitesPage[] = {
    {3, kYellowOnRed, "QUORIX [QRX] DISTRIBUTION SITES"},
    {6, kLightGreen, "This quality program is supported by the following BBS (no order):"},
    {8, kYellow, DistributionSiteTable[0]},
    {9, kYellow, DistributionSiteTable[1]},
    {10, kYellow, DistributionSiteTable[2]},
    {11, kYellow, DistributionSiteTable[3]},
    {12, kYellow, DistributionSiteTable[4]},
    {13, kYellow, DistributionSiteTable[5]},
    {14, kYellow, DistributionSiteTable[6]},
    {15, kYellow, DistributionSiteTable[7]},
    {18, kLightGreen, "We are currently actively seeking new programmers, musicians,"},
    {19, kLightGreen, "artists and support/distribution sites. Contact us ASAP."},
    {22, kYellowOnRed, "QUORIX - DEALER QUALITY SOFTWARE!"},
    {25, kGrey, "Press [ENTER/RETURN] to Continue:"},
};
}  // namespace

std::string PlainInfoLine(int line) {
  if (line < 1 || line > PlainInfoLineCount) return {};
  // Converted anew on each call, so each box-drawing or shading glyph, stored here as several
  // UTF-8 bytes, comes back as its single code page 437 byte.
  return Utf8ToCp437(std::string(kPlainPage[line - 1]));
}

// A span over the static array, valid for the whole program, with no copying.
std::span<const TypedLine> SitesPageLines() { return kSitesPage; }
