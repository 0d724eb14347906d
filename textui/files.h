// Files with DOS habits on a POSIX file system. Names are built DOS style (a
// configured folder followed directly by a file name); every "\" becomes "/",
// and each path component that does not exist under its exact name is matched
// case-insensitively in its folder. Any failure ends the run with a RunError
// carrying the DOS error number.
#pragma once
#include <cstdint>
#include <string>

// The host path of a DOS-style name, resolved case-insensitively where the exact
// name does not exist. Components that exist in no case stay as given.
std::string HostPath(const std::string& dosName);
// True when an entry of that name exists (any kind).
bool FileExists(const std::string& name);
// Path + "\" unless it is empty or ends in ":" or "\".
std::string WithTrailingBackslash(const std::string& path);

// The whole content of a file. Throws RunError on failure.
std::string ReadFileBytes(const std::string& name);
// As ReadFileBytes, but false instead of an error when the file cannot be opened.
bool TryReadFileBytes(const std::string& name, std::string& content);

// Reading a text file: CR LF, LF alone and CR alone each end a line; the first
// Ctrl-Z (0x1A) ends the file as its physical end does.
class TextReader {
 public:
  explicit TextReader(std::string bytes);
  static TextReader Open(const std::string& name);
  bool Eof() const { return pos_ >= data_.size(); }
  bool Eoln() const { return Eof() || data_[pos_] == '\r' || data_[pos_] == '\n'; }
  // Up to max characters, stopping before a line end (which stays unread).
  std::string ReadChars(int max);
  // The rest of the line and its line end.
  void SkipLine();
  // ReadChars(max) then SkipLine: one line of at most max characters.
  std::string ReadLine(int max = 255);
  // Skips bytes of value 0x20 or below (line ends included), then takes the
  // bytes up to the next such byte. Empty at the end of the file.
  std::string ReadWord();

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

// A file created (truncated) and written in place.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();
  void Create(const std::string& name);
  void Write(const std::string& bytes);
  // text + CR LF
  void WriteLine(const std::string& text);
  // Appends the bytes of another file up to, not including, its first stopByte.
  void AppendFileUpTo(const std::string& sourceName, char stopByte);
  void Close();

 protected:
  void Flush();
  int fd_ = -1;
  std::string name_;
  std::string buffer_;
};

// A file replaced safely: written to a scratch file beside it, flushed and renamed
// over it by Commit. Until then the old file stays whole; a replacement that is
// dropped without Commit removes its scratch file.
class ReplacementFile : public OutputFile {
 public:
  ~ReplacementFile();
  void Begin(const std::string& name);
  void Commit();

 private:
  std::string target_;
  std::string scratch_;
};

// A file of fixed-size records, opened for reading only.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();
  void Open(const std::string& name, int recordSize);
  // Whole records in the file.
  long Count() const { return count_; }
  // Record index (0-based) into buffer; error 100 when the file has no such record.
  void Read(long index, std::uint8_t* buffer);
  void Close();

 private:
  int fd_ = -1;
  int size_ = 0;
  long count_ = 0;
  std::string name_;
};
