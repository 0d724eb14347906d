/*
 * Tests the configuration form that RunConfigSetup draws. Each case writes KALOR.CFG into a
 * temporary folder, scripts keystrokes on the host and runs the form. It then checks screen cells,
 * TheConfig and the file left on disk. The fixture joins ScriptedTest's scripted host and screen
 * readers with a TempFolder, and its helpers read form rows and find the highlighted option by the
 * attribute at two columns. Each script ends with keys that close the form and answer its save
 * question, so the run returns. The last two cases go through RunKalor with /c and /C to check the
 * console lines printed around the form.
 */
#include "config/setup_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config.h"
#include "frame/kalor_run.h"
#include "frame/screen_frame.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/keyboard.h"
#include "textui/run_error.h"
#include "textui/screen.h"

namespace {

// Shift raises the plain cursor codes. The wrap cases expect a raised key to move like the plain
// one: two ShiftUp presses from option 1 land on 5.
constexpr int ShiftUp = Key::Up + Key::ShiftRaise;
constexpr int ShiftDown = Key::Down + Key::ShiftRaise;

class SetupScreenTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder dir;
  // Six CRLF-ended lines in the order of the form's rows: BBS, KALOR, TXTFILES and message paths,
  // then reminder days and BBS type.
  static constexpr const char* kCfg = "G:\\RA\\\r\nG:\\RA\\UTILS\\KALOR\\\r\nG:\\RA\\TXTFILES\\\r\nG:\\RA\\\r\n07\r\nRA\r\n";

  // The row of the form from the label column to the box's right edge.
  static std::string OptionRow(int row) {
    // Columns 18 to 64 run from the label to just inside the box edge at 65. On an all-blank row
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    std::string text = RowBytes(row, 18, 64);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // A whole console line, trailing blanks cut.
  static std::string Line(int row) {
    std::string text = RowBytes(row);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The highlighted option row (1..6), 0 when none is.
  static int HighlightedOption() {
    int found = 0;
    for (int option = 1; option <= 6; ++option)
      if (AttrAt(34, 10 + option) == 0x0F && AttrAt(63, 10 + option) == 0x0F) found = found ? -1 : option;
    return found;
  }
};

TEST_F(SetupScreenTest, FormShowsTheSixOptionsInTheBoxAndGlowsWhileWaiting) {
  dir.Write("KALOR.CFG", kCfg);
  // One glow step of idle time passes before Esc. 'n' declines the save, so the file must come
  // back as written.
  host.IdleFor(GlowStepMs).Keys({Key::Esc, 'n'});
  RunConfigSetup();

  EXPECT_NE(RowBytes(2).find("KALOR 1.02 - CONFIGURATION SETUP"), std::string::npos);
  EXPECT_NE(RowBytes(24).find("PRESS [F2] TO SAVE/EXIT CONFIGURATION SETUP"), std::string::npos);
  // The top edge is 50 columns wide: columns 16 to 65 hold a corner byte, 48 fill bytes and a
  // closing corner byte.
  EXPECT_EQ(RowBytes(8, 16, 65), "\xDA" + std::string(48, '\xC4') + "\xBF");
  EXPECT_EQ(RowBytes(9, 29, 51), "SELECT OPTION TO CHANGE");
  EXPECT_EQ(AttrAt(29, 9), 0x7E);
  // Row 10 is the separator under the heading; row 17 starts the bottom edge.
  EXPECT_EQ(RowBytes(10, 16, 17), "\xC3\xC4");
  EXPECT_EQ(RowBytes(17, 16, 16), "\xC0");
  EXPECT_EQ(AttrAt(16, 8), 0x78);
  EXPECT_EQ(AttrAt(40, 16), 0x78) << "the box's inside is light grey";

  const std::vector<std::string> rows = {
      "BBS PATH      :  G:\\RA\\",  "KALOR PATH    :  G:\\RA\\UTILS\\KALOR\\",
      "TXTFILES PATH :  G:\\RA\\TXTFILES\\", "MESSAGE PATH  :  G:\\RA\\",
      "REMINDER DAYS :  07",       "BBS TYPE      :  RA",
  };
  for (int option = 1; option <= 6; ++option) {
    EXPECT_EQ(OptionRow(10 + option), rows[option - 1]) << ScreenDump();
    EXPECT_EQ(AttrAt(18, 10 + option), 0x70);
  }
  EXPECT_EQ(HighlightedOption(), 1);
  // Column 1 of row 5 lies outside the box, so it shows what the form leaves around itself.
  EXPECT_EQ(CharAt(1, 5), 0x00) << "the screen around the form is cleared to zero bytes";
  EXPECT_EQ(AttrAt(1, 5), 0x00);

  EXPECT_EQ(GlowStep, 2) << "the status row glowed while the form waited";
  EXPECT_FALSE(GlowEnabled) << "and stops glowing when the form closes";
  EXPECT_NE(RowBytes(21).find("Save Updated Configuration? [Y/N]"), std::string::npos);
  // Declining the save must leave the file byte for byte.
  EXPECT_EQ(dir.Read("KALOR.CFG"), kCfg);
}

TEST_F(SetupScreenTest, CursorKeysChooseTheOptionAndWrapAround) {
  // Each case starts on option 1. Up wraps to 6, and six Downs wrap back to 1. The last case uses
  // keys the form ignores, so option 1 stays highlighted.
  const struct {
    std::initializer_list<int> keys;
    int highlighted;
  } cases[] = {
      {{}, 1},
      {{Key::Up}, 6},
      {{Key::Up, Key::Down}, 1},
      {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, 6},
      {{Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down}, 1},
      {{ShiftUp, ShiftUp}, 5},
      {{ShiftDown}, 2},
      {{'x', Key::F1, Key::Left, Key::PgDn, Key::Tab}, 1},
  };
  for (const auto& c : cases) {
    // Esc and 'n' are appended so each case closes without saving. ScriptDone then shows that no
    // key was left unread.
    host.Keys(c.keys).Keys({Key::Esc, 'n'});
    RunConfigSetup();
    EXPECT_EQ(HighlightedOption(), c.highlighted) << "after " << c.keys.size() << " keys\n" << ScreenDump();
    EXPECT_TRUE(host.ScriptDone());
  }
}

TEST_F(SetupScreenTest, TypedPathIsUpperCasedAndGetsItsBackslashWithEnterOrEsc) {
  // Enter opens option 1. Whichever key ends the edit, the typed text is kept, upper-cased and
  // given a backslash. F2 and 'y' then save it, so only line one of the file changes.
  for (int endKey : {Key::Enter, Key::Esc}) {
    dir.Write("KALOR.CFG", kCfg);
    host.Keys({Key::Enter}).Type("g:\\bbs").Keys({endKey, Key::F2, 'y'});
    RunConfigSetup();
    EXPECT_EQ(TheConfig.BbsPath, "G:\\BBS\\");
    EXPECT_EQ(OptionRow(11), "BBS PATH      :  G:\\BBS\\") << ScreenDump();
    EXPECT_EQ(dir.Read("KALOR.CFG"),
              "G:\\BBS\\\r\nG:\\RA\\UTILS\\KALOR\\\r\nG:\\RA\\TXTFILES\\\r\nG:\\RA\\\r\n07\r\nRA\r\n");
  }
}

// The backslash rule: nothing is added to an empty value or to one ending in ':', '\' or '/'. Any
// other value gets one '\' appended.
TEST_F(SetupScreenTest, PathEndingsDecideTheBackslash) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"", ""},                    // an emptied path stays empty
      {"d:", "D:"},                // a bare drive
      {"txt\\", "TXT\\"},          // already ends in a backslash
      {"/srv/bbs/", "/SRV/BBS/"},  // a Linux folder that already ends in a separator
      {"/srv/bbs", "/SRV/BBS\\"},
  };
  for (const auto& c : cases) {
    // Two Downs select option 3. Alt+D clears the field before typing. Esc and 'n' leave without
    // saving, so only TheConfig is checked.
    host.Keys({Key::Down, Key::Down, Key::Enter, Key::AltD}).Type(c.typed).Keys({Key::Enter, Key::Esc, 'n'});
    RunConfigSetup();
    EXPECT_EQ(TheConfig.TextFilesPath, c.stored) << "typed \"" << c.typed << '"';
  }
}

TEST_F(SetupScreenTest, ReminderDaysKeepDigitsOnlyAndAreClamped) {
  // Only a value made purely of digits is taken, clamped to 3..10: "15" becomes 10, while "1" and
  // the empty value become 3. "05" keeps its zero. Any letter, space or sign drops the typed
  // value, leaving kCfg's 07.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"15", "10"}, {"1", "3"}, {"", "3"}, {"05", "05"}, {"x5", "07"}, {"5 ", "07"}, {"-4", "07"},
  };
  for (const auto& c : cases) {
    dir.Write("KALOR.CFG", kCfg);
    // Four Downs select option 5, REMINDER DAYS.
    host.Keys({Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter, Key::AltD})
        .Type(c.typed)
        .Keys({Key::Enter, Key::Esc, 'n'});
    RunConfigSetup();
    EXPECT_EQ(TheConfig.ReminderDays, c.stored) << "typed \"" << c.typed << '"';
    EXPECT_EQ(OptionRow(15), std::string("REMINDER DAYS :  ") + c.stored);
  }
}

TEST_F(SetupScreenTest, BbsTypeCyclesAndFiveStepsComeBack) {
  // The cycle is QBBS, RA, SBBS, SYNCHRONET, MYSTIC, then back to QBBS, so five steps return to
  // the start. An empty, unknown or lower-case type goes to QBBS on its first step, so its fifth
  // step lands on MYSTIC.
  const struct {
    const char* start;
    const char* afterOne;
    const char* afterFive;
  } cases[] = {
      {"QBBS", "RA", "QBBS"},
      {"RA", "SBBS", "RA"},
      {"SBBS", "SYNCHRONET", "SBBS"},
      {"SYNCHRONET", "MYSTIC", "SYNCHRONET"},
      {"MYSTIC", "QBBS", "MYSTIC"},
      {"", "QBBS", "MYSTIC"},
      {"WILDCAT-STYLE", "QBBS", "MYSTIC"},
      {"ra", "QBBS", "MYSTIC"},
      {"synchronet", "QBBS", "MYSTIC"},
  };
  for (const auto& c : cases) {
    for (int steps : {1, 5}) {
      dir.Write("KALOR.CFG", std::string("A\\\r\nB\\\r\nC\\\r\nD\\\r\n3\r\n") + c.start + "\r\n");
      // Up wraps from option 1 to option 6, BBS TYPE. Each Enter advances the type by one step.
      host.Keys({Key::Up});
      for (int i = 0; i < steps; ++i) host.Keys({Key::Enter});
      host.Keys({Key::Esc, 'n'});
      RunConfigSetup();
      const std::string expected = steps == 1 ? c.afterOne : c.afterFive;
      EXPECT_EQ(TheConfig.BbsType, expected) << c.start << ", " << steps << " steps";
      // The row must show just the new name. A shorter name has to blank the tail of a longer one
      // that was shown before.
      EXPECT_EQ(OptionRow(16), "BBS TYPE      :  " + expected) << "no remains of the longer type\n" << ScreenDump();
    }
  }
}

TEST_F(SetupScreenTest, TheNewTypesAreSavedOnLineSixAndReadBack) {
  for (const char* type : {"SYNCHRONET", "MYSTIC"}) {
    // Line one has no backslash but ends in '/', so it is saved unchanged.
    dir.Write("KALOR.CFG", "/sbbs/data/\r\nB\\\r\nC\\\r\nD\\\r\n3\r\nSBBS\r\n");
    host.Keys({Key::Up, Key::Enter});
    // From SBBS, one step gives SYNCHRONET and two give MYSTIC.
    if (std::string(type) == "MYSTIC") host.Keys({Key::Enter});
    host.Keys({Key::F2, 'y'});
    RunConfigSetup();
    EXPECT_EQ(dir.Read("KALOR.CFG"), std::string("/sbbs/data/\r\nB\\\r\nC\\\r\nD\\\r\n3\r\n") + type + "\r\n");
    EXPECT_EQ(OptionRow(16), std::string("BBS TYPE      :  ") + type);
    // The config is reset and loaded again, so the value comes from the file just written.
    ResetConfig();
    LoadConfig();
    EXPECT_EQ(TheConfig.BbsType, type);
  }
  // Back to the short names: nothing of "SYNCHRONET" stays on the row.
  dir.Write("KALOR.CFG", "A\\\r\nB\\\r\nC\\\r\nD\\\r\n3\r\nSYNCHRONET\r\n");
  // Two steps from SYNCHRONET pass MYSTIC and reach QBBS.
  host.Keys({Key::Up, Key::Enter, Key::Enter, Key::Esc, 'n'});
  RunConfigSetup();
  EXPECT_EQ(OptionRow(16), "BBS TYPE      :  QBBS");
}

TEST_F(SetupScreenTest, OnlyTheFourLettersAnswerTheSaveQuestion) {
  // The days value 12 is above the maximum, and a seventh line follows. A save writes six lines
  // with the days clamped to 10 and drops line seven. Not saving leaves the file untouched.
  const std::string odd = "X:\\\r\nY\\\r\nZ\\\r\nW\\\r\n12\r\nRA\r\nline seven\r\n";
  const struct {
    std::initializer_list<int> keys;
    bool saved;
  } cases[] = {
      {{Key::Esc, Key::Enter, Key::Esc, 'x', 'N'}, false},
      {{Key::Esc, 'n'}, false},
      {{Key::F2, Key::F2, 'y'}, true},
      {{Key::ShiftF2, ' ', 'Y'}, true},
  };
  for (const auto& c : cases) {
    dir.Write("KALOR.CFG", odd);
    host.Keys(c.keys);
    RunConfigSetup();
    EXPECT_TRUE(host.ScriptDone());
    EXPECT_EQ(dir.Read("KALOR.CFG"), c.saved ? "X:\\\r\nY\\\r\nZ\\\r\nW\\\r\n10\r\nRA\r\n" : odd);
  }
}

TEST_F(SetupScreenTest, ValueLongerThanTheFieldIsShownCutAndSavedWhole) {
  // The value is longer than the 28-column field and ends in no separator.
  const std::string longPath = "/srv/boards/the-first-board-of-the-city/data";  // 44 characters, no backslash
  dir.Write("KALOR.CFG", longPath + "\r\nB\\\r\nC\\\r\n" + std::string(80, 'M') + "\r\n3\r\nRA\r\n");

  host.Keys({Key::F2, 'y'});
  RunConfigSetup();
  EXPECT_EQ(dir.Read("KALOR.CFG"), longPath + "\r\nB\\\r\nC\\\r\n" + std::string(80, 'M') + "\r\n3\r\nRA\r\n")
      << "values nobody edited are saved byte for byte";
  // Columns 35 to 62 show the first 27 characters, then a marker byte in the 28th column when the
  // value runs on.
  EXPECT_EQ(RowBytes(11, 35, 62), longPath.substr(0, 27) + "\xAF");
  EXPECT_EQ(RowBytes(14, 35, 62), std::string(27, 'M') + "\xAF");
  for (int row = 11; row <= 16; ++row) {
    // Columns 63 and 64 stay blank and 65 keeps the edge, so a long value never spills past the
    // box.
    EXPECT_EQ(RowBytes(row, 63, 64), "  ") << "row " << row << " ends inside the box\n" << ScreenDump();
    EXPECT_EQ(CharAt(65, row), 0xB3) << "the box's right edge stands";
  }
  EXPECT_EQ(RowBytes(17, 16, 65), "\xC0" + std::string(48, '\xC4') + "\xD9");

  // Opened and left with Enter: the whole path comes back, with its backslash.
  host.Keys({Key::Enter, Key::Enter, Key::Esc, 'n'});
  RunConfigSetup();
  EXPECT_EQ(TheConfig.BbsPath, longPath + "\\");

  // Typed at its end: the path grows and keeps its untyped letters.
  host.Keys({Key::Enter, Key::End, 'x', Key::Left, 'z', Key::Enter, Key::Esc, 'n'});
  RunConfigSetup();
  EXPECT_EQ(TheConfig.BbsPath, longPath + "Z\\");
  EXPECT_EQ(RowBytes(11, 35, 62), longPath.substr(0, 27) + "\xAF");
}

TEST_F(SetupScreenTest, LongPasteKeepsWhatFitsAndTheFormGoesOn) {
  // 300 letters arrive. The field takes 254, and each of the other 46 rings the bell. Enter
  // appends the backslash, and Down moving to option 2 shows the form still answers.
  host.Keys({Key::Enter, Key::AltD}).Type(std::string(300, 'a')).Keys({Key::Enter, Key::Down, Key::F2, 'y'});
  RunConfigSetup();
  // 254 letters plus the separator make 255 characters.
  EXPECT_EQ(TheConfig.BbsPath, std::string(254, 'A') + "\\") << "254 typed, and the separator";
  EXPECT_EQ(host.bells, 46) << "each character that did not fit was refused with a beep";
  EXPECT_EQ(HighlightedOption(), 2);
  EXPECT_TRUE(host.ScriptDone());
  // LoadConfig reads back the saved 255-character line without cutting it.
  LoadConfig();
  EXPECT_EQ(TheConfig.BbsPath, std::string(254, 'A') + "\\") << "the saved line is read back whole";
}

// A folder longer than the 28 columns of its field is typed in full, scrolling
// in the field as a hand-written one does.
TEST_F(SetupScreenTest, ALongFolderIsTypedWhole) {
  const std::string folder = "/home/sysop/bbs/ra/textfiles/bulletins/";
  // The 39-character folder ends in '/', so no backslash is added and every character fits without
  // a bell.
  host.Keys({Key::Down, Key::Down, Key::Enter, Key::AltD}).Type(folder).Keys({Key::Enter, Key::F2, 'y'});
  RunConfigSetup();
  EXPECT_EQ(TheConfig.TextFilesPath, "/HOME/SYSOP/BBS/RA/TEXTFILES/BULLETINS/");
  EXPECT_EQ(host.bells, 0);
  EXPECT_EQ(RowBytes(13, 35, 62), std::string("/HOME/SYSOP/BBS/RA/TEXTFILE") + "\xAF");
}

// A hand-written folder of the full 255 characters a line is read with gets no
// separator that the next load would cut off.
TEST_F(SetupScreenTest, AFolderOf255CharactersGetsNoSeparator) {
  // The value already has 255 characters. After End, 'x' is refused with one bell, and Enter
  // appends no separator, so the file keeps the line unchanged.
  const std::string longest(255, 'F');
  dir.Write("KALOR.CFG", longest + "\r\nB\\\r\nC\\\r\nD\\\r\n3\r\nRA\r\n");
  host.Keys({Key::Enter, Key::End, 'x', Key::Enter, Key::F2, 'y'});
  RunConfigSetup();
  EXPECT_EQ(TheConfig.BbsPath, longest);
  EXPECT_EQ(host.bells, 1) << "the full field takes no more";
  EXPECT_EQ(dir.Read("KALOR.CFG"), longest + "\r\nB\\\r\nC\\\r\nD\\\r\n3\r\nRA\r\n");
}

TEST_F(SetupScreenTest, SettingsFileThatCannotBeWrittenEndsWithAccessDenied) {
  for (bool readOnlyFolder : {false, true}) {
    dir.Write("KALOR.CFG", kCfg);
    // The first pass makes the file read-only (0444) in a writable folder. The second leaves the
    // file writable but makes the folder 0555. The relative names work because the temporary
    // folder is the working directory.
    chmod("KALOR.CFG", readOnlyFolder ? 0644 : 0444);
    if (readOnlyFolder) chmod(".", 0555);
    host.Keys({Key::Enter}).Type("x").Keys({Key::Enter, Key::F2, 'Y'});
    try {
      RunConfigSetup();
      ADD_FAILURE() << "the save must fail";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, DosError::AccessDenied);
    }
    // Permissions are restored before reading the file, and before the next pass writes it again.
    chmod(".", 0755);
    chmod("KALOR.CFG", 0644);
    EXPECT_EQ(dir.Read("KALOR.CFG"), kCfg) << "the old settings stay whole";
    int entries = 0;
    // The folder should hold only KALOR.CFG, so a leftover temporary file from the failed save
    // would raise the count to 2.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 1) << "no scratch file is left behind";
  }
}

TEST_F(SetupScreenTest, LeavingWithoutSavingReportsTheMissingFileAfterTheSetupLine) {
  // No KALOR.CFG is written and Esc and 'n' save nothing. The run therefore reports the missing
  // file after the Entering line, yet still exits with 0.
  MoveCursor(1, 2);
  host.Keys({Key::Esc, 'n'});
  EXPECT_EQ(RunKalor({"/c"}), 0);
  EXPECT_EQ(Line(6), "\xFE Entering Configuration Setup...") << ScreenDump();
  EXPECT_EQ(Line(7), "\xFE KALOR.CFG Not Found... Please Execute KALOR /C First!");
  EXPECT_EQ(Line(8), "\xFE Down at 9:05:33 a.m. on Fri, 26-Feb-1993");
  EXPECT_EQ(RowBytes(2, 1, 20), "  KALOR; The Special") << "the console screen came back";
  EXPECT_FALSE(dir.Exists("KALOR.CFG"));
}

TEST_F(SetupScreenTest, SavingWritesTheFileAndTheRunLoadsIt) {
  // With no file, the form starts from defaults: the kCfg paths, 3 days, and RA, the type one step
  // before SBBS. Up and Enter move the type once, and F2 and 'y' save it.
  host.Keys({Key::Up, Key::Enter, Key::F2, 'y'});
  EXPECT_EQ(RunKalor({"/C"}), 0);
  EXPECT_EQ(dir.Read("KALOR.CFG"), "G:\\RA\\\r\nG:\\RA\\UTILS\\KALOR\\\r\nG:\\RA\\TXTFILES\\\r\nG:\\RA\\\r\n3\r\nSBBS\r\n");
  EXPECT_EQ(TheConfig.BbsType, "SBBS");
  EXPECT_EQ(Line(5), "\xFE Entering Configuration Setup...") << ScreenDump();
  EXPECT_EQ(Line(6), "\xFE Down at 9:05:33 a.m. on Fri, 26-Feb-1993");
}

}  // namespace
