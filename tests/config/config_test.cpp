/*
 * Tests how KALOR.CFG is loaded and saved. Each test writes the file through its own TempFolder,
 * calls LoadConfig and checks the six values in TheConfig. The tests cover the defaults kept when
 * the file is missing, how the fifth line's reminder days are clamped, how short, over-long and
 * binary files are read, display constants that no file changes, a save-and-reload round trip, and
 * the error that ends the run when the file cannot be read.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/run_error.h"

namespace {

class ConfigTest : public ScriptedTest, public ::testing::Test {
 protected:
  // A fresh folder for each test, so a KALOR.CFG written in one test is never seen by the next.
  TempFolder dir;
};

// No file is written, so LoadConfig must keep the built-in defaults and raise nothing.
TEST_F(ConfigTest, MissingFileKeepsTheDefaults) {
  LoadConfig();
  EXPECT_EQ(TheConfig.BbsPath, "G:\\RA\\");
  EXPECT_EQ(TheConfig.KalorPath, "G:\\RA\\UTILS\\KALOR\\");
  EXPECT_EQ(TheConfig.TextFilesPath, "G:\\RA\\TXTFILES\\");
  EXPECT_EQ(TheConfig.MessagePath, "G:\\RA\\");
  EXPECT_EQ(TheConfig.ReminderDays, "3");
  EXPECT_EQ(TheConfig.BbsType, "RA");
  EXPECT_STREQ(Config::BulletinName, "KALOR");
}

TEST_F(ConfigTest, ReminderDaysAreClampedButKeptAsTyped) {
  // Above 10 loads as "10"; below 3, non-numeric, empty, with a leading space or negative loads as
  // "3"; values in range keep their text, so "07" stays "07".
  const struct {
    const char* line;
    const char* loaded;
  } cases[] = {{"12", "10"}, {"2", "3"}, {"0", "3"}, {"x", "3"}, {"", "3"},
               {"07", "07"}, {"10", "10"}, {"3", "3"}, {" 5", "3"}, {"-4", "3"}};
  for (const auto& c : cases) {
    // Four path lines come first so the value is the fifth line; the sixth line's check shows the
    // reader stays in step after a clamped line.
    dir.Write("KALOR.CFG", std::string("A\\\r\nB\\\r\nC\\\r\nD\\\r\n") + c.line + "\r\nSBBS\r\n");
    LoadConfig();
    EXPECT_EQ(TheConfig.ReminderDays, c.loaded) << "fifth line \"" << c.line << '"';
    EXPECT_EQ(TheConfig.BbsType, "SBBS");
  }
}

TEST_F(ConfigTest, ShortLongAndOddFiles) {
  // A lone LF and a lone CR each end a line here, and the 300-character second line is cut to 255;
  // the line after the sixth does not take BbsType's place.
  dir.Write("KALOR.CFG", "G:\\BBS\r\n" + std::string(300, 'p') + "\nTXT\rMSG\\\r\n5\r\nQBBS\r\nextra line\r\n");
  LoadConfig();
  EXPECT_EQ(TheConfig.BbsPath, "G:\\BBS") << "a path without a backslash is taken as it stands";
  EXPECT_EQ(TheConfig.KalorPath, std::string(255, 'p'));
  EXPECT_EQ(TheConfig.TextFilesPath, "TXT");
  EXPECT_EQ(TheConfig.MessagePath, "MSG\\");
  EXPECT_EQ(TheConfig.ReminderDays, "5");
  EXPECT_EQ(TheConfig.BbsType, "QBBS");

  // A one-line file leaves the missing paths and BbsType empty, while the reminder days fall back
  // to "3".
  dir.Write("KALOR.CFG", "ONLY\\\r\n");
  LoadConfig();
  EXPECT_EQ(TheConfig.BbsPath, "ONLY\\");
  EXPECT_EQ(TheConfig.KalorPath, "");
  EXPECT_EQ(TheConfig.ReminderDays, "3");
  EXPECT_EQ(TheConfig.BbsType, "");

  // With no line end, all seven bytes, NUL and escape included, are taken as the first value just
  // as they stand.
  dir.Write("KALOR.CFG", std::string("\x01\xFF\x00\x1B[2J", 7));  // binary, no line end
  LoadConfig();
  EXPECT_EQ(TheConfig.BbsPath, std::string("\x01\xFF\x00\x1B[2J", 7));
  EXPECT_EQ(TheConfig.ReminderDays, "3");
}

// These are Config statics, so a loaded file cannot change them.
TEST_F(ConfigTest, DisplayConstantsNeverChange) {
  dir.Write("KALOR.CFG", "A\r\nB\r\nC\r\nD\r\n9\r\nRA\r\n");
  LoadConfig();
  EXPECT_EQ(Config::ReminderBoxAttr, 0x19);
  EXPECT_EQ(Config::ReminderTextAttr, 0x1F);
  EXPECT_EQ(Config::ReminderFrameStyle, FrameStyle::Single);
  EXPECT_EQ(Config::ReminderHeadAttr, 0x4E);
  EXPECT_EQ(Config::BulletinTitleColour.foreground, 14);
  EXPECT_EQ(Config::BulletinTitleColour.background, 2);
  EXPECT_EQ(Config::BulletinFrameColour.foreground, 9);
  EXPECT_EQ(Config::BulletinTextColour.background, 1);
  EXPECT_EQ(Config::BulletinHeadColour.background, 4);
}

TEST_F(ConfigTest, SaveThenLoadGivesBackTheSixValues) {
  LoadConfig();
  TheConfig.BbsPath = "/srv/bbs/";
  TheConfig.KalorPath = "BBS\\KALOR\\";
  TheConfig.TextFilesPath = "TXT\\";
  TheConfig.MessagePath = "";
  TheConfig.ReminderDays = "07";
  TheConfig.BbsType = "SBBS";
  SaveConfig();
  // SaveConfig writes the six values in order, each ended by CR LF; the empty MessagePath becomes
  // an empty line.
  EXPECT_EQ(dir.Read("KALOR.CFG"), "/srv/bbs/\r\nBBS\\KALOR\\\r\nTXT\\\r\n\r\n07\r\nSBBS\r\n");
  Config saved = TheConfig;
  // Reset before reloading so that the values checked come from the file, not from what is left in
  // TheConfig.
  ResetConfig();
  LoadConfig();
  EXPECT_EQ(TheConfig.BbsPath, saved.BbsPath);
  EXPECT_EQ(TheConfig.KalorPath, saved.KalorPath);
  EXPECT_EQ(TheConfig.TextFilesPath, saved.TextFilesPath);
  EXPECT_EQ(TheConfig.MessagePath, saved.MessagePath);
  EXPECT_EQ(TheConfig.ReminderDays, "07");
  EXPECT_EQ(TheConfig.BbsType, "SBBS");
  EXPECT_STREQ(Config::BulletinName, "KALOR");
}

TEST_F(ConfigTest, UnreadableFileEndsTheRunWithItsNumber) {
  // A folder under the file's name exists but cannot be read as a file, so LoadConfig must throw
  // RunError with AccessDenied and the file's name.
  std::filesystem::create_directory("KALOR.CFG");
  try {
    LoadConfig();
    FAIL() << "a folder named KALOR.CFG cannot be read";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, DosError::AccessDenied);
    EXPECT_EQ(e.file, "KALOR.CFG");
  }
}

}  // namespace
