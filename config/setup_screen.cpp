#include "config/setup_screen.h"

#include <cstdint>
#include <string>

#include "config/bbs_types.h"
#include "config/config.h"
#include "frame/screen_frame.h"
#include "textui/field.h"
#include "textui/files.h"
#include "textui/keyboard.h"
#include "textui/screen.h"
#include "textui/text.h"

namespace {

struct SetupOption {
  const char* label;   // 17 characters, written at column 18
  const char* status;  // the status row while the option is selected
  std::string Config::*value;
};

// The six options in row order, rows 11 to 16.
constexpr SetupOption kOptions[] = {
    {"BBS PATH      :  ", "BBS System Files Path", &Config::BbsPath},
    {"KALOR PATH    :  ", "KALOR Files Path", &Config::KalorPath},
    {"TXTFILES PATH :  ", "AVT/ANS/ASC Files Path", &Config::TextFilesPath},
    {"MESSAGE PATH  :  ", "BBS Message Base Path", &Config::MessagePath},
    {"REMINDER DAYS :  ", "Set Default Reminder Days [Min 3 - Max 10]", &Config::ReminderDays},
    {"BBS TYPE      :  ", "Your BBS Type [QBBS/RA/SBBS]", &Config::BbsType},
};
constexpr int kOptionCount = 6;
constexpr int kReminderOption = 5;
constexpr int kTypeOption = 6;

constexpr int kFirstOptionRow = 11;
constexpr int kLabelColumn = 18;
constexpr int kValueColumn = 35;
constexpr int kPathWidth = 28;
constexpr int kReminderWidth = 2;
// The longest line of KALOR.CFG that is read back whole.
constexpr int kLongestSetting = 255;

constexpr std::uint8_t kRowAttr = 0x70;
constexpr std::uint8_t kHighlightAttr = 0x0F;
constexpr std::uint8_t kBoxAttr = 0x78;

// A value longer than the path field (a hand-written line of KALOR.CFG) is shown
// cut to the field's width with 0xAF (a small double arrow) in its last column,
// so the row never runs past the box; the value itself stays whole.
constexpr unsigned char kMoreMark = 0xAF;

int RowOf(int option) { return kFirstOptionRow + option - 1; }

std::string ShownValue(const std::string& value) {
  if (static_cast<int>(value.size()) <= kPathWidth) return value;
  return value.substr(0, kPathWidth - 1) + static_cast<char>(kMoreMark);
}

void DrawForm() {
  ClearScreen(0x00, 0x00);
  HideCursor();
  ShowBar(true, "KALOR 1.02 - CONFIGURATION SETUP");
  ShowBar(false, "PRESS [F2] TO SAVE/EXIT CONFIGURATION SETUP");
  DrawBox(16, 8, 65, 17, kBoxAttr, 0x7E, kBoxAttr, FrameStyle::Single, TitlePlace::Heading, "SELECT OPTION TO CHANGE");
}

void DrawOptionRows() {
  for (int option = 1; option <= kOptionCount; ++option) {
    std::string shown = ShownValue(TheConfig.*kOptions[option - 1].value);
    // The two blanks after the BBS type cover the rest of a longer earlier type.
    if (option == kTypeOption) shown += "  ";
    PutText(kLabelColumn, RowOf(option), kRowAttr, kOptions[option - 1].label + shown);
  }
}

void ClearValue(int option) { FillArea(34, RowOf(option), 64, RowOf(option), kRowAttr, ' '); }

// A path typed on Linux may end in "/" already; it needs no backslash after it.
// Nor does a path of the full 255 characters a line of KALOR.CFG is read with:
// a 256th would be cut off again by the next load.
std::string WithFolderEnd(const std::string& path) {
  if (!path.empty() && path.back() == '/') return path;
  if (static_cast<int>(path.size()) >= kLongestSetting) return path;
  return WithTrailingBackslash(path);
}

void EditPath(int option) {
  std::string& path = TheConfig.*kOptions[option - 1].value;
  // A folder is typed as long as it needs to be, scrolling in the field; one
  // character is left for the separator added behind it.
  InitTextField(kValueColumn, RowOf(option), kPathWidth);
  SetFieldMaxLength(kLongestSetting - 1);
  SetFieldText(path);
  SetFieldCase(FieldCase::Upper);
  SetFieldCaseLive(true);
  EditField();
  path = WithFolderEnd(FieldText());
  DoneField();
  ClearValue(option);
}

void EditReminderDays() {
  std::string& days = TheConfig.ReminderDays;
  InitTextField(kValueColumn, RowOf(kReminderOption), kReminderWidth);
  SetFieldText(days);
  EditField();
  // Anything but digits is dropped and the old value stays.
  if (IsDigitsText(FieldText())) days = FieldText();
  days = ClampReminderDays(days);
  DoneField();
  ClearValue(kReminderOption);
}

// QBBS, RA, SBBS, SYNCHRONET, MYSTIC and round again; any other text starts
// the cycle at QBBS.
void StepBbsType() {
  std::string& type = TheConfig.BbsType;
  const std::string old = type;
  type = NextBbsType(old);
  // A hand-written type longer than the two covering blanks is wiped first.
  if (old.size() > type.size() + 2) ClearValue(kTypeOption);
}

}  // namespace

void RunConfigSetup() {
  bool done = false;
  int option = 1;
  LoadConfig();
  GlowEnabled = true;
  DrawForm();
  while (!done) {
    DrawOptionRows();
    PaintAttr(34, RowOf(option), 63, RowOf(option), kHighlightAttr);
    ShowStatus(kOptions[option - 1].status);
    WaitKey();
    switch (LastKey()) {
      case Key::Enter:
        if (option == kReminderOption)
          EditReminderDays();
        else if (option == kTypeOption)
          StepBbsType();
        else
          EditPath(option);
        HideCursor();
        break;
      case Key::F2:
      case Key::ShiftF2:
      case Key::Esc:
        ShowStatus("Save Updated Configuration? [Y/N]");
        if (AskYesNo()) SaveConfig();
        done = true;
        break;
      case Key::Up:
      case Key::Up + Key::ShiftRaise:
        --option;
        PaintAttr(34, RowOf(1), 63, RowOf(kOptionCount), kBoxAttr);
        break;
      case Key::Down:
      case Key::Down + Key::ShiftRaise:
        ++option;
        PaintAttr(34, RowOf(1), 63, RowOf(kOptionCount), kBoxAttr);
        break;
      default:
        break;  // the form is drawn again
    }
    if (option == 0) option = kOptionCount;
    if (option == kOptionCount + 1) option = 1;
  }
  GlowEnabled = false;
}
