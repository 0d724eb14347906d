/*
 * Reads terminal capabilities from a TERM name with plain string tests: fixed tables of prefixes,
 * marks and suffixes decide colour, and the family FamilyOfTerm returns decides the cursor-shape
 * style and, together with the dumb and vt cases, the alternate screen.
 */
#include "textui/posix/terminal_type.h"

namespace {

// Terminal names (prefixes) of terminals without colour.
constexpr std::string_view kMonochromePrefixes[] = {
    "dumb", "unknown", "vt", "hp", "wy", "adm", "tvi", "glasstty", "lpr",
};
// Marks in a terminal name that promise colour whatever its prefix.
constexpr std::string_view kColourMarks[] = {"color", "colour", "256", "direct", "truecolor"};
// Marks that take it away.
constexpr std::string_view kMonochromeMarks[] = {"mono"};
constexpr std::string_view kMonochromeSuffixes[] = {"-m", "-nc"};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool StartsWith(std::string_view text, std::string_view part) { return text.substr(0, part.size()) == part; }
bool EndsWith(std::string_view text, std::string_view part) {
  // The size test must come first: with a longer part the subtraction would wrap, and substr would
  // throw std::out_of_range.
  return text.size() >= part.size() && text.substr(text.size() - part.size()) == part;
}

}  // namespace

// The order of the tests settles conflicts: a monochrome mark or suffix beats everything, and a
// colour mark then beats a monochrome prefix. So "xterm-mono" is false, "vt100" false,
// "vt340-color" true, and an unlisted "linux" true.
bool TermHasColour(std::string_view term) {
  if (term.empty()) return false;
  for (auto mark : kMonochromeMarks)
    if (Contains(term, mark)) return false;
  for (auto suffix : kMonochromeSuffixes)
    if (EndsWith(term, suffix)) return false;
  for (auto mark : kColourMarks)
    if (Contains(term, mark)) return true;
  for (auto prefix : kMonochromePrefixes)
    if (StartsWith(term, prefix)) return false;
  return true;
}

CursorShapeStyle CursorShapeStyleOfTerm(std::string_view term) {
  return FamilyOfTerm(term) == TerminalFamily::LinuxConsole ? CursorShapeStyle::LinuxConsole
                                                            : CursorShapeStyle::Decscusr;
}

bool TermIsDumb(std::string_view term) { return term == "dumb"; }

bool TermHasAlternateScreen(std::string_view term) {
  if (term.empty() || TermIsDumb(term) || StartsWith(term, "vt")) return false;
  return FamilyOfTerm(term) != TerminalFamily::LinuxConsole;
}
