#include "upcoming/bulletin_writer.h"

#include "config/bbs_types.h"
#include "config/config.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "textui/ansi/escapes.h"
#include "textui/dates.h"
#include "textui/files.h"
#include "textui/screen.h"
#include "textui/text.h"
#include "upcoming/author_birthday_screen.h"
#include "upcoming/event_cells.h"
#include "upcoming/select_upcoming.h"

namespace {

// The bulletin's cursor positions, column first as the screen counts them,
// always written with both numbers.
std::string CursorAt(int column, int row) { return Ansi::CursorPositionFull(row, column); }

constexpr const char* kTitle = "KALOR 1.02 - The Special Events Viewer";
// The plain bulletin has always said it this way.
constexpr const char* kPlainTitle = "KALOR 1.02 - The Special Viewer";
constexpr const char* kNotice = "(C) 1993-2026 The KALOR Team. Free for every sysop.";
constexpr const char* kPrompt = "Press [ENTER/RETURN] to Continue:";

// The configured board's display codes (config/bbs_types.h). Only the bytes
// KALOR writes itself carry them; an attached event screen is copied as it is.
const BbsType& Board() { return BbsTypeOf(TheConfig.BbsType); }

// The weekday, date and time line, its blanks as for every board.
std::string DateLine() {
  const BbsType& board = Board();
  // Day numbers count from a Monday: day number + 1 is a Sunday's multiple of 7.
  const std::string weekday = board.weekday ? board.weekday : WeekdayName[(TodayDayNumber() + 1) % 7];
  return "          Today's Date : " + weekday + ", " + board.date + "     Current Time : " + board.time + " Hours";
}

// The prompt centred as it is with the one-byte pause code, then the board's
// pause code in that byte's place: 23 blanks stay on each side.
std::string Prompt() {
  const std::string line = PadCentre(std::string(kPrompt) + "\x01", 80);
  const std::size_t at = line.find('\x01');
  return line.substr(0, at) + Board().pause + line.substr(at + 1);
}

// The table head in nine pieces, frame and caption by turns.
struct HeadPiece {
  bool caption;
  const char* bytes;
};
constexpr HeadPiece kHead[] = {
    {false, "\xDA\xB4"},
    {true, " Date "},
    {false, "\xC3\xC2\xC4\xC4\xB4"},
    {true, "  Name of Special Events  "},
    {false, "\xC3\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xB4"},
    {true, " Types "},
    {false, "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xB4"},
    {true, " Days "},
    {false, "\xC3\xC4\xBF"},
};

// The table's bottom line: tees under the three column separators.
std::string BottomLine() {
  std::string line(76, '\xC4');
  line.front() = '\xC0';
  line[9] = line[42] = line[64] = '\xC1';
  line.back() = '\xD9';
  return line;
}
constexpr const char* kColumn = "\xB3 ";

std::string Colour(const Config::ColourPair& pair) { return AnsiColour(pair.foreground, pair.background); }

// The four cells of a row. A name may hold a caller's text: every control byte
// and the board's code characters become blanks, so no BBS code or escape
// sequence reaches the callers. The type cell is always 20 characters (a type
// other than 1-3 shows blanks).
struct RowCells {
  std::string date, name, type, days;
};
RowCells CellsOf(const UpcomingRow& row) {
  return {DateCell(Events, row) + " ", NameSafeFor(Board(), PadRight(Events.Name[row.event], NameWidth)) + " ",
          PadRight(TypeText(Events, row) + " ", 20), DaysCell(row)};
}

// The screen file of today's event, or nothing: that of the last of today's
// rows whose event names a screen (eight blanks name none), so a caller born on
// a holiday, listed after it, does not hide the holiday's screen.
std::string TodaysScreenName(const UpcomingList& list) {
  std::string name;
  for (int r = 0; r < list.count; ++r) {
    if (list.rows[r].days != 0) continue;
    const std::string& screen = Events.ScreenName[list.rows[r].event];
    const std::size_t end = screen.find_last_not_of(' ');
    if (end != std::string::npos) name = screen.substr(0, end + 1);
  }
  return name;
}

void WriteTitleAndDateLine(OutputFile& ans, OutputFile& asc) {
  ans.Write(std::string(Board().noAbort) + "\r\n");
  asc.Write(std::string(Board().noAbort) + "\r\n");
  // ESC[2J homes the cursor only on the DOS console; terminals that follow
  // ECMA-48 leave it where it was (row 2, after the line end above), so the
  // ANSI file homes it itself and the title stands on rows 1-2 everywhere.
  ans.Write(std::string(Ansi::ClearScreen) + CursorAt(1, 1));
  asc.Write(Ansi::ClearScreen);
  ans.Write(Colour(Config::BulletinTitleColour) + PadCentre(kTitle, 80) + PadCentre(kNotice, 80));
  asc.WriteLine(PadCentre(kPlainTitle, 80) + PadCentre(kNotice, 80));
  ans.WriteLine(CursorAt(1, 4) + AnsiColour(11, 0) + DateLine());
  asc.WriteLine(DateLine());
  asc.WriteLine("");
}

void WriteTable(OutputFile& ans, OutputFile& asc, const UpcomingList& list) {
  const std::string heading = PadCentre("The Next " + TheConfig.ReminderDays + " Events:", 80);
  ans.Write(AnsiColour(14, 0) + CursorAt(1, 6) + heading);
  asc.WriteLine(heading);

  const std::string frame = Colour(Config::BulletinFrameColour);
  const std::string caption = Colour(Config::BulletinHeadColour);
  ans.Write(AnsiColour(0, 0) + CursorAt(3, 8));
  std::string plainHead = "   ";
  for (const HeadPiece& piece : kHead) {
    ans.Write((piece.caption ? caption : frame) + piece.bytes);
    plainHead += piece.bytes;
  }
  asc.WriteLine(plainHead);

  for (int r = 0; r < list.count; ++r) {
    const UpcomingRow& row = list.rows[r];
    const RowCells cells = CellsOf(row);
    const Config::ColourPair& textColour = Config::BulletinTextColour;
    // A row of today's event blinks: its background is raised by 8.
    const std::string text = AnsiColour(textColour.foreground, textColour.background + (row.days == 0 ? 8 : 0));
    ans.Write(CursorAt(3, r + 9) + frame + kColumn + text + cells.date + frame + kColumn + text + cells.name +
              frame + kColumn + text + cells.type + frame + kColumn + text + cells.days + " " + frame + "\xB3" +
              AnsiColour(0, 0));
    asc.WriteLine(std::string("   ") + kColumn + cells.date + kColumn + cells.name + kColumn + cells.type +
                  kColumn + cells.days + " \xB3");
  }

  ans.Write(CursorAt(3, list.count + 9) + frame + BottomLine());
  asc.WriteLine("   " + BottomLine());
  const std::string prompt = Prompt();
  ans.WriteLine(CursorAt(1, list.count + 11) + AnsiColour(14, 0) + prompt + AnsiColour(7, 0));
  asc.WriteLine("");
  asc.WriteLine(prompt);
}

void AttachTodaysScreen(OutputFile& ans, const UpcomingList& list) {
  const std::string screenName = TodaysScreenName(list);
  if (screenName.empty()) return;
  const std::string file = TheConfig.KalorPath + screenName + ".ANS";
  // A FIFO, a device or a socket of that name counts as missing.
  if (!IsRegularFile(file)) return;
  PutScrolledLine(SquareLine(" Attaching " + screenName + ".ANS..."));
  // Homed as at the start of the bulletin: a terminal's ESC[2J leaves the
  // cursor where the bulletin ended.
  ans.Write(std::string(Ansi::ClearScreen) + CursorAt(1, 1));
  if (ans.AppendFileUpTo(file, '\x1A', EventScreenLimit))
    PutScrolledLine(SquareLine(" Only the First MB of " + screenName + ".ANS Attached!"));
  ans.Write(Board().pause);
}

void AttachAuthorBirthdayScreen(OutputFile& ans) {
  if (LeftChars(5, DateText(TodayDayNumber(), DateFormat::DDMMYY_Slashed)) != "07/01") return;
  PutScrolledLine(SquareLine(" Attaching Author's Birthday Screen..."));
  std::string_view greeting = AuthorBirthdayScreen;
  // The greeting ends with the DOS boards' pause; the board's own takes its place.
  if (!greeting.empty() && greeting.back() == AuthorBirthdayPause) greeting.remove_suffix(1);
  ans.Write(std::string(greeting) + Board().pause);
}

}  // namespace

std::string AnsiColour(int foreground, int background) {
  return Ansi::Sgr(std::string(background > 7 ? "5;" : "0;") + (foreground > 7 ? "1;" : "2;") +
                   IntText(30 + Ansi::ColourOrder[foreground % 8]) + ";" +
                   IntText(40 + Ansi::ColourOrder[background % 8]));
}

void WriteBulletins() {
  PutScrolledLine(SquareLine(" Creating ANS/ASC Files..."));
  const std::string base = TheConfig.TextFilesPath + Config::BulletinName;
  // Both bulletins are written beside the old ones and put in place only when
  // the whole run has succeeded: a run that fails (a bad KALOR.DAT, a full disk)
  // leaves the callers yesterday's bulletins, never a half-written one. The ANSI
  // bulletin goes first, so a failure between the two leaves two whole files.
  ReplacementFile ans, asc;
  ans.Begin(base + ".ANS");
  asc.Begin(base + ".ASC");
  WriteTitleAndDateLine(ans, asc);
  TextReader database = TextReader::Open(EventFileName);
  LoadEvents(database);
  const UpcomingList list = SelectUpcoming(Events, TextInt(TheConfig.ReminderDays), TodayYear);
  WriteTable(ans, asc, list);
  AttachTodaysScreen(ans, list);
  AttachAuthorBirthdayScreen(ans);
  ans.Commit();
  asc.Commit();
}
