#include "textui/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "textui/run_error.h"

namespace {

int ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& e) {
    return e.code;
  }
  return 0;
}

TEST(FilesTest, DosNamesReachHostPathsInAnyCase) {
  TempFolder dir;
  dir.Write("srv/bbs/users.bbs", "x");
  EXPECT_TRUE(FileExists("SRV\\BBS\\USERS.BBS"));
  EXPECT_TRUE(FileExists("srv/BBS/Users.Bbs"));
  EXPECT_EQ(HostPath("SRV\\BBS\\USERS.BBS"), "srv/bbs/users.bbs");
  EXPECT_EQ(HostPath(dir.path() + "/SRV/Bbs/NEW.ANS"), dir.path() + "/srv/bbs/NEW.ANS")
      << "a file that exists in no case keeps the name as given";
  EXPECT_FALSE(FileExists("SRV\\BBS\\USERSXI.BBS"));
  EXPECT_FALSE(FileExists(""));
}

TEST(FilesTest, OutputReplacesAnExistingFileInAnotherCase) {
  TempFolder dir;
  dir.Write("txt/kalor.ans", "old");
  OutputFile f;
  f.Create("TXT\\KALOR.ANS");
  f.WriteLine("new");
  f.Close();
  EXPECT_EQ(dir.Read("txt/kalor.ans"), "new\r\n");
  EXPECT_FALSE(dir.Exists("txt/KALOR.ANS"));
}

TEST(FilesTest, TextReaderLineEndsAndCtrlZ) {
  TextReader r(std::string("one\r\ntwo\nthree\rfour\x1A" "five\r\n"));
  EXPECT_EQ(r.ReadLine(), "one");
  EXPECT_EQ(r.ReadLine(), "two");
  EXPECT_EQ(r.ReadLine(), "three");
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.ReadLine(), "four");
  EXPECT_TRUE(r.Eof()) << "Ctrl-Z ends the file";
  EXPECT_EQ(r.ReadLine(), "");
}

TEST(FilesTest, TextReaderReadsAtMost255CharactersAndSkipsTheRest) {
  TextReader r(std::string(300, 'a') + "\r\nb\r\n");
  EXPECT_EQ(r.ReadLine(255), std::string(255, 'a'));
  EXPECT_EQ(r.ReadLine(255), "b");
  TextReader words("  12\r\n\t-7x next");
  EXPECT_EQ(words.ReadWord(), "12");
  EXPECT_EQ(words.ReadWord(), "-7x");
  EXPECT_EQ(words.ReadWord(), "next");
  EXPECT_EQ(words.ReadWord(), "");
}

TEST(FilesTest, FailuresCarryTheirDosNumbers) {
  TempFolder dir;
  dir.Write("readonly.dat", "keep");
  chmod("readonly.dat", 0444);
  std::filesystem::create_directory("adir");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("MISSING.DAT"); }), DosError::FileNotFound);
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("NOWHERE\\MISSING.DAT"); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("ADIR"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("NOWHERE\\KALOR.ANS"); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("adir"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { ReplacementFile f; f.Begin("READONLY.DAT"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("READONLY.DAT"); }), DosError::AccessDenied);
  EXPECT_EQ(dir.Read("readonly.dat"), "keep");
  std::filesystem::create_directory("locked");
  chmod("locked", 0555);
  EXPECT_EQ(ErrorOf([] { ReplacementFile f; f.Begin("LOCKED\\KALOR.CFG"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("LOCKED\\KALOR.ANS"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { ReplacementFile f; f.Begin("GONE\\KALOR.CFG"); }), DosError::PathNotFound);
  RecordFile records;
  dir.Write("USERS.BBS", std::string(10, 'x'));
  records.Open("users.bbs", 4);
  EXPECT_EQ(records.Count(), 2);
  std::uint8_t buf[4];
  EXPECT_EQ(ErrorOf([&] { records.Read(2, buf); }), DosError::DiskRead) << "the cut third record is not there";
}

TEST(FilesTest, ReplacementLeavesTheOldFileWholeUntilCommitted) {
  TempFolder dir;
  dir.Write("KALOR.DAT", "old content\r\n");
  {
    ReplacementFile f;
    f.Begin("KALOR.DAT");
    f.WriteLine("new content");
    EXPECT_EQ(dir.Read("KALOR.DAT"), "old content\r\n");
    // dropped without Commit: an interrupted save
  }
  EXPECT_EQ(dir.Read("KALOR.DAT"), "old content\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
      << "no scratch file is left behind";
  ReplacementFile f;
  f.Begin("kalor.dat");
  f.WriteLine("new content");
  f.Commit();
  EXPECT_EQ(dir.Read("KALOR.DAT"), "new content\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

TEST(FilesTest, AppendStopsBeforeTheFirstStopByte) {
  TempFolder dir;
  dir.Write("S.ANS", std::string("art\x1BSAUCE", 9).insert(3, "\x1A"));
  dir.Write("NOEOF.ANS", "plain");
  OutputFile f;
  f.Create("OUT");
  f.AppendFileUpTo("s.ans", '\x1A');
  f.AppendFileUpTo("noeof.ans", '\x1A');
  f.Close();
  EXPECT_EQ(dir.Read("OUT"), "artplain");
}

TEST(FilesTest, TrailingBackslash) {
  EXPECT_EQ(WithTrailingBackslash("G:\\BBS"), "G:\\BBS\\");
  EXPECT_EQ(WithTrailingBackslash("G:\\BBS\\"), "G:\\BBS\\");
  EXPECT_EQ(WithTrailingBackslash("G:"), "G:");
  EXPECT_EQ(WithTrailingBackslash(""), "");
}

}  // namespace
