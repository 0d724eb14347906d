// Files with DOS habits on a POSIX file system. Names are built DOS style (a
// configured folder followed directly by a file name); every "\" becomes "/",
// and each path component that does not exist under its exact name is matched
// case-insensitively in its folder. Any failure ends the run with a RunError
// carrying the DOS error number.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

// The host path of a DOS-style name, resolved case-insensitively where the exact
// name does not exist. Components that exist in no case stay as given. A name
// holding a NUL byte is error 3 (path not found), for testing as for opening.
std::string HostPath(const std::string& dosName);
// True when an entry of that name exists (any kind).
bool FileExists(const std::string& name);
// True when the name is a regular file (a link is followed): only regular files
// are read, so a FIFO, a device or a socket counts as missing where a missing
// file is no error.
bool IsRegularFile(const std::string& name);
// Path + "\" unless it is empty or ends in ":" or "\".
std::string WithTrailingBackslash(const std::string& path);

// The bytes of a file up to, not including, its first stopByte, at most limit of
// them; cut tells whether the file held more. Only a regular file is read:
// anything else is error 5, as is a folder. Throws RunError on failure.
std::string ReadFileUpTo(const std::string& name, char stopByte, std::size_t limit, bool& cut);

// An open file descriptor that closes itself; -1 holds none. Move only.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~FileDescriptor() { Reset(); }
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closes the one held (its error unseen) and holds fd instead.
  void Reset(int fd = -1);
  // Hands the descriptor to a caller that closes it and wants close's result.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Reading a text file: CR LF, LF alone and CR alone each end a line; the first
// Ctrl-Z (0x1A) ends the file as its physical end does. A file is read in one
// pass through a fixed buffer, and at most a budget of bytes is taken from it:
// the budget's end counts as the end of the file (Cut() then says so), so no
// file, however large, holds the program for long or fills its memory.
class TextReader {
 public:
  // Far above any KALOR.DAT or KALOR.CFG (a full KALOR.DAT is under 50 KB).
  static constexpr std::int64_t DefaultBudget = std::int64_t{16} << 20;

  // A reader of bytes in memory.
  explicit TextReader(std::string bytes);
  // Move only (its descriptor closes with it); a reader moved from is not used again.
  TextReader(TextReader&& other) noexcept = default;
  TextReader& operator=(TextReader&& other) noexcept = default;
  // A regular file; anything else, or a file that cannot be opened, ends the run
  // with its error (5 for a FIFO, a device, a socket or a folder).
  static TextReader Open(const std::string& name, std::int64_t budget = DefaultBudget);
  // As Open, but false instead of an error when the file cannot be opened or is
  // a folder. A FIFO, a device or a socket is still error 5.
  static bool TryOpen(const std::string& name, TextReader& reader, std::int64_t budget = DefaultBudget);

  bool Eof();
  bool Eoln();
  // Up to max characters, stopping before a line end (which stays unread).
  std::string ReadChars(int max);
  // The same into out (its room is used again).
  void ReadChars(std::string& out, int max);
  // The rest of the line and its line end.
  void SkipLine();
  // ReadChars(max) then SkipLine: one line of at most max characters.
  std::string ReadLine(int max = 255);
  // Skips bytes of value 0x20 or below (line ends included), then takes the
  // bytes up to the next such byte, keeping at most max of them (WordCut() tells
  // whether there were more). Empty at the end of the file.
  std::string ReadWord(int max = 255);
  bool WordCut() const { return wordCut_; }
  // The budget ended the reading before the file did.
  bool Cut() const { return cut_; }
  // The line the reader stands in, counted from 1.
  int LineNumber() const { return lineEnds_ + 1; }

 private:
  TextReader() = default;
  // Makes a byte available at pos_ when the file has one more (reading the next
  // block when the buffer is used up); false at the end of the file.
  bool Fill();
  void Close();
  // Consumes the line end at pos_ (CR LF, CR or LF).
  void TakeLineEnd();
  // The first CR or LF at or after pos_ in the block (its size when there is none).
  std::size_t LineEndInBlock();

  FileDescriptor fd_;
  std::string name_;
  std::string data_;
  std::unique_ptr<char[]> block_;  // what each read fills
  std::size_t pos_ = 0;
  std::int64_t budgetLeft_ = 0;
  bool ended_ = true;  // nothing more comes from the file
  bool cut_ = false;
  bool wordCut_ = false;
  int lineEnds_ = 0;
  // Where the last searches found the next CR and the next LF (npos: not searched
  // in this block); valid while they do not lie before pos_.
  std::size_t nextCr_ = std::string::npos, nextLf_ = std::string::npos;
};

// A file created (truncated) and written in place. Its descriptor closes with
// it; what is still buffered then is dropped (Close writes it).
class OutputFile {
 public:
  void Create(const std::string& name);
  void Write(const std::string& bytes);
  // text + CR LF
  void WriteLine(const std::string& text);
  // Appends the bytes of another file up to, not including, its first stopByte,
  // at most limit of them (ReadFileUpTo); true when the file was cut there.
  bool AppendFileUpTo(const std::string& sourceName, char stopByte, std::size_t limit);
  void Close();

 protected:
  void Flush();
  FileDescriptor fd_;
  std::string name_;
  std::string buffer_;
};

// A file replaced safely: written to a scratch file beside it, flushed and renamed
// over it by Commit (the folder flushed after). Until then the old file stays
// whole; a replacement that is dropped without Commit removes its scratch file.
// The new file keeps the old one's mode and, as far as the system allows, its
// owner. Through a symbolic link the regular file it points to is replaced and
// the link kept; a link to anything else (a device, /dev/null), or such an entry
// itself, is error 5.
class ReplacementFile : public OutputFile {
 public:
  ~ReplacementFile();
  void Begin(const std::string& name);
  void Commit();

 private:
  std::string target_;
  std::string scratch_;
};

// A file of fixed-size records, opened for reading only; closed with it.
class RecordFile {
 public:
  void Open(const std::string& name, int recordSize);
  // Whole records in the file.
  long Count() const { return count_; }
  // True when the file ends inside a record (its size is no multiple of the record size).
  bool EndsInsideARecord() const { return partial_; }
  // Record index (0-based) into buffer; error 100 when the file has no such record.
  void Read(long index, std::uint8_t* buffer);
  void Close();

 private:
  FileDescriptor fd_;
  int size_ = 0;
  long count_ = 0;
  bool partial_ = false;
  std::string name_;
};
