#include "events/editor.h"

#include "config/config.h"
#include "events/birthday_import.h"
#include "events/default_events.h"
#include "events/event_table.h"
#include "events/events_page.h"
#include "frame/crunched_screen.h"
#include "frame/editor_help_image.h"
#include "frame/screen_frame.h"
#include "textui/ansi/ansi_interpreter.h"
#include "textui/field.h"
#include "textui/files.h"
#include "textui/keyboard.h"
#include "textui/pause.h"
#include "textui/screen.h"
#include "textui/text.h"

namespace {

bool gExitRequested = false;
// The editor's screen while the help or an event screen covers it.
SavedScreen gCoveredScreen;

constexpr std::uint8_t kRecordLineAttr = 0x1D;

int CurrentRecord() { return TopRecord + PageRow - 1; }

int PageScreenRow() { return PageRow + FirstPageScreenRow - 1; }

// One masked field of a record row: the edit, then the typed text.
std::string AskField(const char* status, int column, int row, const std::string& mask, const std::string& start) {
  ShowStatus(status);
  InitMaskField(column, row, mask);
  SetFieldText(start);
  EditField();
  std::string text = FieldText();
  DoneField();
  return text;
}

constexpr const char* kDateStatus = "Date Format : [YY/MM/DD] - Enter [YY=00] for Holidays";
constexpr const char* kNameStatus = "Event Name";
constexpr const char* kTypeStatus = "Event Type [1=Birthday, 2=Holiday, 3=Self-Defined]";
constexpr const char* kScreenStatus = "ANSI Screen FileName [Default Extension = ANS]";
constexpr const char* kDateMask = "##/##/##";
constexpr const char* kTypeMask = "#";
constexpr const char* kScreenNameMask = "!!!!!!!!";

// Only 1, 2 and 3 are kept; anything else typed (0, 4-9, "-", ".", nothing) is a birthday.
EventType TypedType(const std::string& text) {
  const int t = TextInt(text);
  return t >= 1 && t <= 3 ? static_cast<EventType>(t) : BirthdayEvent;
}

// The four fields of record i at a screen row, in order; with paint, each
// finished field is painted in the highlight.
void AskRecordFields(int i, int row, bool paint) {
  Events.Date[i] = PadRight(AskField(kDateStatus, 8, row, kDateMask, Events.Date[i]), DateWidth);
  if (paint) PaintAttr(8, row, 16, row, PageCursorAttr);
  Events.Name[i] = PadRight(AskField(kNameStatus, 20, row, std::string(NameWidth, '*'), Events.Name[i]), NameWidth);
  if (paint) PaintAttr(20, row, 49, row, PageCursorAttr);
  Events.Type[i] = TypedType(AskField(kTypeStatus, 56, row, kTypeMask, IntText(Events.Type[i])));
  if (paint) PaintAttr(56, row, 56, row, PageCursorAttr);
  Events.ScreenName[i] =
      PadRight(AskField(kScreenStatus, 65, row, kScreenNameMask, Events.ScreenName[i]), ScreenNameWidth);
  if (paint) PaintAttr(65, row, 73, row, PageCursorAttr);
}

void EditCurrentRecord() {
  AskRecordFields(CurrentRecord(), PageScreenRow(), true);
  HideCursor();
  // Enter on an empty table makes record 1 the first record.
  if (Events.Count == 0) Events.Count = 1;
  ShowStatus(IdleStatusText);
  DrawEventsPage();
}


// The page state that puts the cursor on the last record (the last page, its last row).
void ShowLastRecord() {
  if (Events.Count >= PageRows) {
    TopRecord = static_cast<std::uint16_t>(Events.Count - PageStep);
    PageRow = PageRows;
  } else {
    TopRecord = 1;
    PageRow = Events.Count;
  }
}

void AddRecord() {
  if (Events.Count >= MaxEvents) {
    ShowStatus("DATABASE FULL - PRESS [ENTER/RETURN] TO CONTINUE:");
    WaitEnter();
    ShowStatus(IdleStatusText);
    return;
  }
  // The page is hidden and the last records shown again, with the new record's
  // row below them.
  PaintAttr(7, FirstPageScreenRow, 73, FirstPageScreenRow + PageRows - 1, PageHiddenAttr);
  const int first = Events.Count >= PageRows ? Events.Count - (PageRows - 2) : 1;
  int row = FirstPageScreenRow;
  for (int i = first; i <= Events.Count; ++i) PutEventRow(i, row++);

  // The new record's fields all start empty (the type too, not with a number).
  const int i = Events.Count + 1;
  Events.Date[i] = PadRight(AskField(kDateStatus, 8, row, kDateMask, ""), DateWidth);
  Events.Name[i] = PadRight(AskField(kNameStatus, 20, row, std::string(NameWidth, '*'), ""), NameWidth);
  Events.Type[i] = TypedType(AskField(kTypeStatus, 56, row, kTypeMask, ""));
  Events.ScreenName[i] = PadRight(AskField(kScreenStatus, 65, row, kScreenNameMask, ""), ScreenNameWidth);
  // A record left without a date is dropped, whatever the other fields hold.
  if (Events.Date[i] != std::string(DateWidth, ' ')) {
    ++Events.Count;
    ShowLastRecord();
  }
  DrawEventsPage();
  HideCursor();
  ShowStatus(IdleStatusText);
}

void DeleteCurrentRecord() {
  if (Events.Count == 0) {
    ShowStatus("No Entires to Delete - Press [ENTER/RETURN] to Continue:");
    WaitEnter();
  } else {
    ShowStatus("Delete Current Entry - Are You Sure? [Y/N]");
    if (AskYesNo()) {
      for (int i = CurrentRecord(); i < Events.Count; ++i) {
        Events.Date[i] = Events.Date[i + 1];
        Events.Name[i] = Events.Name[i + 1];
        Events.ScreenName[i] = Events.ScreenName[i + 1];
        Events.Type[i] = Events.Type[i + 1];
      }
      PaintPageRow(PageHiddenAttr);
      --Events.Count;
      TopRecord = 1;
      PageRow = 1;
      DrawEventsPage();
    }
  }
  ShowStatus(IdleStatusText);
}

void CoverEditorScreen() {
  GlowEnabled = false;
  InitSavedScreen(gCoveredScreen);
  SaveScreen(gCoveredScreen);
  ClearScreen(0x00, ' ');
}

void UncoverEditorScreen() {
  RestoreScreen(gCoveredScreen);
  ReleaseSavedScreen(gCoveredScreen);
  HideCursor();
  GlowEnabled = true;
}

void ShowHelpScreen() {
  CoverEditorScreen();
  DecodeCrunchedScreen(EditorHelpImage, Screen().cells, EditorHelpImageLength);
  ShowBar(true, "KALOR 1.02 - INSTANT HELP SCREEN");
  ShowBar(false, "PRESS [ENTER/RETURN] TO CONTINUE:");
  WaitEnter();
  UncoverEditorScreen();
}

std::string TrimmedRight(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The current record's screen file, drawn into the screen by the ANSI
// interpreter: no byte of the file reaches the terminal itself.
void ViewEventScreen() {
  const int n = CurrentRecord();
  const std::string base = n <= Events.Count ? TrimmedRight(Events.ScreenName[n]) : std::string();
  const std::string fileName = TheConfig.KalorPath + base + ".ANS";
  // A FIFO, a device or a socket of that name counts as missing.
  if (!base.empty() && IsRegularFile(fileName)) {
    CoverEditorScreen();
    // The screen ends at its first Ctrl-Z; what follows (a SAUCE record) is not drawn.
    bool cut = false;
    const std::string bytes = ReadFileUpTo(fileName, '\x1A', EventScreenLimit, cut);
    AnsiInterpreter console(Screen().cells);
    console.Draw(bytes);
    if (console.Bells() > 0) Beep();
    HideCursor();
    WaitKey();
    UncoverEditorScreen();
    if (cut) {
      ShowStatus("Only the First MB of the ANSI Screen Shown!");
      WaitKey();
    }
  } else {
    ShowStatus("ANSI Screen Not Available!");
    WaitKey();
  }
  ShowStatus(IdleStatusText);
  HideCursor();
}

void MoveUp() {
  if (Events.Count == 0) return;
  if (PageRow > 1) {
    PaintPageRow(PageTextAttr);
    --PageRow;
  } else if (TopRecord > 1) {
    --TopRecord;
    DrawEventsPage();
  }
  PaintPageRow(PageCursorAttr);
}

void MoveDown() {
  if (Events.Count == 0) return;
  const int lastRow = Events.Count >= PageRows ? PageRows : Events.Count;
  if (PageRow != lastRow) {
    PaintPageRow(PageTextAttr);
    ++PageRow;
  } else if (Events.Count >= PageRows && TopRecord != Events.Count - PageStep) {
    ++TopRecord;
    DrawEventsPage();
  }
  PaintPageRow(PageCursorAttr);
}

void PageUp() {
  PaintPageRow(PageHiddenAttr);
  if (PageRow != 1)
    PageRow = 1;
  else if (TopRecord > PageStep)
    TopRecord -= PageStep;
  else
    TopRecord = 1;
  DrawEventsPage();
}

void PageDown() {
  if (Events.Count == 0) return;
  PaintPageRow(PageHiddenAttr);
  if (Events.Count >= PageRows) {
    if (PageRow != PageRows)
      PageRow = PageRows;
    else if (TopRecord + PageStep + PageRows < Events.Count)
      TopRecord += PageStep;
    else
      TopRecord = static_cast<std::uint16_t>(Events.Count - PageStep);
  } else {
    PageRow = Events.Count;
  }
  DrawEventsPage();
}

void GoHome() {
  PaintPageRow(PageTextAttr);
  TopRecord = 1;
  PageRow = 1;
  DrawEventsPage();
}

void GoEnd() {
  if (Events.Count == 0) return;
  PaintPageRow(PageTextAttr);
  ShowLastRecord();
  DrawEventsPage();
}

void RequestExit() { gExitRequested = true; }

void AskAndInitialise() {
  ShowStatus("Initialize DataBase, Sure? [Y/N]");
  InitialiseEvents(AskYesNo());
}

// The editor's keys; every other key is ignored.
struct KeyAction {
  int key;
  void (*action)();
};
constexpr KeyAction kKeyTable[] = {
    {Key::Enter, EditCurrentRecord},
    {Key::Ins, AddRecord},
    {Key::Del, DeleteCurrentRecord},
    {Key::Up, MoveUp},
    {Key::Up + Key::ShiftRaise, MoveUp},
    {Key::Down, MoveDown},
    {Key::Down + Key::ShiftRaise, MoveDown},
    {Key::PgUp, PageUp},
    {Key::PgUp + Key::ShiftRaise, PageUp},
    {Key::PgDn, PageDown},
    {Key::PgDn + Key::ShiftRaise, PageDown},
    {Key::Home, GoHome},
    {Key::Home + Key::ShiftRaise, GoHome},
    {Key::End, GoEnd},
    {Key::End + Key::ShiftRaise, GoEnd},
    {Key::F1, ShowHelpScreen},
    {Key::ShiftF1, ShowHelpScreen},
    {Key::F2, RequestExit},
    {Key::ShiftF2, RequestExit},
    {Key::Esc, RequestExit},
    {Key::F3, AskAndInitialise},
    {Key::ShiftF3, AskAndInitialise},
    {Key::F4, ImportBirthdays},
    {Key::ShiftF4, ImportBirthdays},
    {Key::F5, ViewEventScreen},
    {Key::ShiftF5, ViewEventScreen},
    {Key::ShiftF6, ViewEventScreen},
};

void ActOnKey(int key) {
  for (const KeyAction& entry : kKeyTable)
    if (entry.key == key) return entry.action();
}

}  // namespace

void ResetEditor() {
  gExitRequested = false;
  ReleaseSavedScreen(gCoveredScreen);
}

void EditEvents() {
  gExitRequested = false;
  TopRecord = 1;
  PageRow = 1;
  DrawEventsPage();
  while (!gExitRequested) {
    PutText(8, 6, kRecordLineAttr,
            "Record: [" + IntText(CurrentRecord()) + "/" + IntText(Events.Count) + "]   ");
    WaitKey();
    ActOnKey(LastKey());
  }
}

void RunDatabaseEditor() {
  ClearScreen(0x00, ' ');
  HideCursor();
  ShowBar(true, "KALOR 1.02 - DATABASE EDITOR");
  ShowBar(false, "F1-HELP  F2-SAVE/EXIT  F3-INITIALIZE  F4-BBS IMPORT  F5-VIEW ANSI");
  DrawEventsBox();

  TextReader reader("");
  if (!TextReader::TryOpen(EventFileName, reader)) {
    ShowStatus("KALOR.DAT Error, Press [CR] to Initialize DataBase!");
    WaitEnter();
    InitialiseEvents(true);
  } else {
    ShowStatus("Please Wait!  Loading KALOR... ");
    LoadEvents(reader);
    ShowStatus(IdleStatusText);
    // Lines after the 1000th are not in the table; a save would lose them.
    if (Events.DroppedLines > 0)
      ShowStatus("KALOR.DAT: " + IntText(Events.DroppedLines) +
                 " Lines After the 1000th Left Out - Saving Would Lose Them!");
    // A file beyond the reader's budget is no KALOR.DAT the editor wrote.
    if (Events.ReadCut) ShowStatus("KALOR.DAT Over 16 MB: the Rest Left Out - Saving Would Lose It!");
  }

  GlowEnabled = true;
  EditEvents();
  ShowStatus("Save Updated Records? [Y/N]");
  if (AskYesNo()) {
    ShowStatus("Sorting/Saving Records... Please Wait!");
    SaveEvents();
  }
  GlowEnabled = false;
}
