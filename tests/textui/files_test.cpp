/*
 * Tests the DOS-style file layer. Names written with backslashes and in any letter case are
 * matched to existing host entries, and failures come back as a RunError carrying a DOS error
 * number, which ErrorOf pulls out. TextReader is checked over bytes in memory and over files for
 * line ends, Ctrl-Z, length limits and read budgets. OutputFile, ReplacementFile and RecordFile
 * are checked for where they write and what they refuse. The tests make a TempFolder and then use
 * relative names, which the relative chmod, mkfifo and directory_iterator(".") calls treat as
 * inside that folder.
 */
#include "textui/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "textui/run_error.h"

namespace {

// Returns the code of a RunError the action throws, or 0 when the action returns normally; any
// other exception passes through and fails the test, so 0 means the call did not fail.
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
  // Create overwrites the existing lower-case file instead of making a second one spelled in
  // capitals, and WriteLine ends each line with CR LF.
  f.Create("TXT\\KALOR.ANS");
  f.WriteLine("new");
  f.Close();
  EXPECT_EQ(dir.Read("txt/kalor.ans"), "new\r\n");
  EXPECT_FALSE(dir.Exists("txt/KALOR.ANS"));
}

TEST(FilesTest, TextReaderLineEndsAndCtrlZ) {
  // Lines may end in CR LF, a lone LF or a lone CR; the Ctrl-Z after four ends the text, so five
  // is never read.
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
  // ReadLine(255) on 300 a's returns the first 255 and drops the other 45 along with the line end,
  // so the next call starts at b.
  TextReader r(std::string(300, 'a') + "\r\nb\r\n");
  EXPECT_EQ(r.ReadLine(255), std::string(255, 'a'));
  EXPECT_EQ(r.ReadLine(255), "b");
  // Blanks, tabs and line ends all split words, and any non-blank run is one word, so -7x is not
  // read as a number.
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
  EXPECT_EQ(ErrorOf([] { TextReader::Open("MISSING.DAT"); }), DosError::FileNotFound);
  EXPECT_EQ(ErrorOf([] { TextReader::Open("NOWHERE\\MISSING.DAT"); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([] { TextReader::Open("ADIR"); }), DosError::AccessDenied);
  // TryOpen reports a missing file or a folder by returning false instead of throwing; reader only
  // serves as its out parameter.
  TextReader reader("");
  EXPECT_FALSE(TextReader::TryOpen("MISSING.DAT", reader));
  EXPECT_FALSE(TextReader::TryOpen("ADIR", reader));
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("NOWHERE\\KALOR.ANS"); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("adir"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { ReplacementFile f; f.Begin("READONLY.DAT"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("READONLY.DAT"); }), DosError::AccessDenied);
  EXPECT_EQ(dir.Read("readonly.dat"), "keep");
  std::filesystem::create_directory("locked");
  // Without write permission on the folder no new entry can be made, so the replacement's scratch
  // file and a new output file are both refused.
  chmod("locked", 0555);
  EXPECT_EQ(ErrorOf([] { ReplacementFile f; f.Begin("LOCKED\\KALOR.CFG"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { OutputFile f; f.Create("LOCKED\\KALOR.ANS"); }), DosError::AccessDenied);
  EXPECT_EQ(ErrorOf([] { ReplacementFile f; f.Begin("GONE\\KALOR.CFG"); }), DosError::PathNotFound);
  RecordFile records;
  dir.Write("USERS.BBS", std::string(10, 'x'));
  // 10 bytes in 4-byte records give Count 10 / 4 = 2. Record 2, counted from 0, needs bytes 8 to
  // 11, but only two of those exist, so the read is DiskRead. The lower-case name still finds
  // USERS.BBS.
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
    // Begin writes to a scratch file, so the target keeps its old bytes until Commit. Destroying
    // the object without Commit removes the scratch file.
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

// A file linked into a shared folder: the file the link points to is replaced
// (its mode and owner kept), the link stays, and the scratch file is made beside
// the target so the rename never crosses file systems.
TEST(FilesTest, ReplacementThroughASymbolicLinkReplacesTheTargetAndKeepsTheLink) {
  namespace fs = std::filesystem;
  TempFolder dir;
  dir.Write("shared/kalor.dat", "old\r\n");
  ASSERT_EQ(chmod("shared/kalor.dat", 0640), 0);
  if (geteuid() == 0) {
    ASSERT_EQ(chown("shared/kalor.dat", 4321, 4321), 0);
  }
  fs::create_directory("board");
  fs::create_symlink("../shared/kalor.dat", "board/middle");  // relative, read from its own folder
  // KALOR.DAT reaches the file through two links. The first is absolute and points to middle,
  // whose relative target must be resolved from board, not from the working folder.
  fs::create_symlink(fs::absolute("board/middle"), "board/KALOR.DAT");
  // A dangling link: Commit makes the file it names, inside shared.
  fs::create_symlink("../shared/NEW.CFG", "board/KALOR.CFG");  // a link to a file not made yet
  for (const char* name : {"BOARD\\KALOR.DAT", "BOARD\\KALOR.CFG"}) {
    ReplacementFile f;
    f.Begin(name);
    f.WriteLine("new");
    f.Commit();
  }
  EXPECT_TRUE(fs::is_symlink("board/KALOR.DAT"));
  EXPECT_TRUE(fs::is_symlink("board/middle"));
  EXPECT_TRUE(fs::is_symlink("board/KALOR.CFG"));
  EXPECT_EQ(dir.Read("shared/kalor.dat"), "new\r\n");
  EXPECT_EQ(dir.Read("shared/NEW.CFG"), "new\r\n");
  struct stat st;
  ASSERT_EQ(stat("shared/kalor.dat", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (geteuid() == 0) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
  }
  // shared holds kalor.dat and the new NEW.CFG, and board holds middle and the two links, so a
  // scratch file left behind would raise either count.
  EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 2) << "no scratch file left";
  EXPECT_EQ(std::distance(fs::directory_iterator("board"), fs::directory_iterator()), 3);
}

// A link to a device, a FIFO or a folder names no file that a save may replace:
// error 5, and the link and what it points to stay as they are.
TEST(FilesTest, ReplacementThroughALinkToAnythingButARegularFileIsError5) {
  namespace fs = std::filesystem;
  TempFolder dir;
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  fs::create_directory("adir");
  fs::create_symlink("/dev/null", "NULL.DAT");
  fs::create_symlink("PIPE", "FIFO.DAT");
  fs::create_symlink("adir", "DIR.DAT");
  // A link to itself cannot be resolved, so it is path not found rather than access denied.
  fs::create_symlink("LOOP.DAT", "LOOP.DAT");
  for (const char* name : {"NULL.DAT", "FIFO.DAT", "DIR.DAT", "PIPE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorOf([&] { ReplacementFile f; f.Begin(name); }), DosError::AccessDenied);
  }
  EXPECT_EQ(ErrorOf([&] { ReplacementFile f; f.Begin("LOOP.DAT"); }), DosError::PathNotFound);
  EXPECT_TRUE(fs::is_symlink("NULL.DAT"));
  EXPECT_EQ(fs::read_symlink("NULL.DAT"), "/dev/null");
  EXPECT_TRUE(fs::is_fifo("PIPE"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 6);
}

TEST(FilesTest, AppendStopsBeforeTheFirstStopByteOrAtTheLimit) {
  TempFolder dir;
  dir.Write("S.ANS", std::string("art\x1BSAUCE", 9).insert(3, "\x1A"));
  dir.Write("NOEOF.ANS", "plain");
  dir.Write("BIG.ANS", "0123456789");
  OutputFile f;
  f.Create("OUT");
  // The call returns true only when the limit cut the file. The stop byte sits at offset 3 and the
  // limit is 3, so the same three bytes are copied either way and nothing counts as cut.
  EXPECT_FALSE(f.AppendFileUpTo("s.ans", '\x1A', 3)) << "the stop byte right at the limit cuts nothing";
  EXPECT_FALSE(f.AppendFileUpTo("noeof.ans", '\x1A', 5));
  // Ten bytes with a limit of 4: 0123 is copied and the cut is reported.
  EXPECT_TRUE(f.AppendFileUpTo("big.ans", '\x1A', 4));
  f.Close();
  EXPECT_EQ(dir.Read("OUT"), "artplain0123");
}

// A NUL byte would end the host's name early: "T\0XT\\KALOR.ANS" must never
// become the file "T".
TEST(FilesTest, ANameHoldingANulIsPathNotFoundEverywhere) {
  TempFolder dir;
  const std::string name("T\0XT\\KALOR.ANS", 13);
  EXPECT_EQ(ErrorOf([&] { HostPath(name); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([&] { FileExists(name); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([&] { TextReader::Open(name); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([&] { OutputFile f; f.Create(name); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([&] { ReplacementFile f; f.Begin(name); }), DosError::PathNotFound);
  EXPECT_EQ(ErrorOf([&] { RecordFile f; f.Open(name, 4); }), DosError::PathNotFound);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 0);
}

// A FIFO would block open() for ever and a device never ends: only regular
// files are read (or written in place), anything else is error 5 at once.
TEST(FilesTest, SpecialFilesAreRefusedWithoutWaiting) {
  TempFolder dir;
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  std::filesystem::create_symlink("/dev/zero", "ZERO");
  for (const char* name : {"PIPE", "ZERO"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsRegularFile(name));
    // These entries exist but are not regular files, so every opener refuses them with error 5.
    // Unlike a missing file or a folder, TryOpen throws here instead of returning false.
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(ErrorOf([&] { TextReader::Open(name); }), DosError::AccessDenied);
    EXPECT_EQ(ErrorOf([&] { TextReader r(""); TextReader::TryOpen(name, r); }), DosError::AccessDenied);
    EXPECT_EQ(ErrorOf([&] { RecordFile f; f.Open(name, 4); }), DosError::AccessDenied);
    EXPECT_EQ(ErrorOf([&] { bool cut; ReadFileUpTo(name, '\x1A', 100, cut); }), DosError::AccessDenied);
    EXPECT_EQ(ErrorOf([&] { OutputFile f; f.Create(name); }), DosError::AccessDenied);
  }
  dir.Write("PLAIN", "x");
  EXPECT_TRUE(IsRegularFile("plain"));
}

// Read from a file, the reader gives what it gives from memory, also where a
// line end, a word or a CR LF straddles two blocks of the read.
TEST(FilesTest, AFileReadsAsTheSameBytesInMemoryDo) {
  TempFolder dir;
  std::string bytes;
  const char* pieces[] = {"  12 ", "abc", "\r\n", "\r", "\n", "\t-7x", "xyz", "\x01"};
  // The fixed recurrence on i makes the same bytes every run. At i = 0 it adds 300 w's, longer
  // than a 255-character word; next, i = 12345 picks piece (12345 >> 16) % 8 = 0.
  for (unsigned i = 0; bytes.size() < 300000; i = i * 1103515245u + 12345u)
    bytes += i % 97 == 0 ? std::string(300, 'w') : std::string(pieces[(i >> 16) % 8]);
  dir.Write("BIG.TXT", bytes);
  TextReader file = TextReader::Open("BIG.TXT");
  TextReader memory(bytes);
  // Steps cycle through ReadChars(40), ReadWord and SkipLine so reads stop at varied offsets, and
  // after each step both readers must also agree on the line number.
  for (int step = 0; !memory.Eof(); ++step) {
    ASSERT_FALSE(file.Eof()) << step;
    switch (step % 3) {
      case 0: ASSERT_EQ(file.ReadChars(40), memory.ReadChars(40)) << step; break;
      case 1: ASSERT_EQ(file.ReadWord(), memory.ReadWord()) << step; break;
      default: file.SkipLine(); memory.SkipLine(); break;
    }
    ASSERT_EQ(file.LineNumber(), memory.LineNumber()) << step;
  }
  EXPECT_TRUE(file.Eof());
  EXPECT_FALSE(file.Cut());
}

TEST(FilesTest, TheBudgetEndsTheReadingAndSaysSo) {
  TempFolder dir;
  dir.Write("A.TXT", std::string(1000, 'a'));
  // With a budget of 100 bytes the reader sees only the first 100 a's, then reports both its end
  // and the cut.
  TextReader cut = TextReader::Open("A.TXT", 100);
  EXPECT_EQ(cut.ReadLine(255), std::string(100, 'a'));
  EXPECT_TRUE(cut.Eof());
  EXPECT_TRUE(cut.Cut());
  TextReader whole = TextReader::Open("A.TXT", 1000);
  EXPECT_EQ(whole.ReadLine(2000), std::string(1000, 'a'));
  EXPECT_FALSE(whole.Cut()) << "a file that ends right at the budget is whole";
  // Words share the 255-character limit: the rest of the long word is skipped and WordCut says so,
  // then WordCut clears for the next whole word.
  TextReader words(std::string(300, '1') + " 2");
  EXPECT_EQ(words.ReadWord(), std::string(255, '1'));
  EXPECT_TRUE(words.WordCut());
  EXPECT_EQ(words.ReadWord(), "2");
  EXPECT_FALSE(words.WordCut());
}

TEST(FilesTest, TrailingBackslash) {
  // A backslash is added only when missing, and never after a bare drive or to an empty name.
  EXPECT_EQ(WithTrailingBackslash("G:\\BBS"), "G:\\BBS\\");
  EXPECT_EQ(WithTrailingBackslash("G:\\BBS\\"), "G:\\BBS\\");
  EXPECT_EQ(WithTrailingBackslash("G:"), "G:");
  EXPECT_EQ(WithTrailingBackslash(""), "");
}

}  // namespace
