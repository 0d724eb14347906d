#include "textui/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "textui/run_error.h"

namespace {

bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The folder part of a host path ("." when there is none).
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// DOS error number of a failed open, create or test of a host path.
int DosErrorOfErrno(int err, const std::string& hostPath) {
  switch (err) {
    case ENOENT:
      return IsFolder(FolderOf(hostPath)) ? DosError::FileNotFound : DosError::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DosError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return DosError::AccessDenied;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DosError::DiskWrite;
    default:
      return DosError::DiskRead;
  }
}

// Whether an existing entry may be written: its write bit (the DOS read-only
// attribute) and the process's right, so a read-only file is refused even to root.
bool MayWrite(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return true;
  return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

[[noreturn]] void FailOpen(const std::string& name, const std::string& hostPath) {
  FailRun(DosErrorOfErrno(errno, hostPath), name);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string HostPath(const std::string& dosName) {
  std::string path = dosName;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || Exists(path)) return path;
  // Walk the components, matching each missing one case-insensitively in its folder.
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t start = path[0] == '/' ? 1 : 0;
  bool matching = true;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty()) {
      std::string candidate = resolved + part;
      if (matching && !Exists(candidate) && part != "." && part != "..") {
        bool found = false;
        if (DIR* dir = opendir(resolved.empty() ? "." : resolved.c_str())) {
          while (dirent* entry = readdir(dir)) {
            if (SameIgnoringCase(part, entry->d_name)) {
              candidate = resolved + entry->d_name;
              found = true;
              break;
            }
          }
          closedir(dir);
        }
        if (!found) matching = false;
      }
      resolved = candidate;
    }
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

bool FileExists(const std::string& name) { return !name.empty() && Exists(HostPath(name)); }

std::string WithTrailingBackslash(const std::string& path) {
  if (path.empty() || path.back() == ':' || path.back() == '\\') return path;
  return path + "\\";
}

bool TryReadFileBytes(const std::string& name, std::string& content) {
  std::string host = HostPath(name);
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  content.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      FailRun(DosError::DiskRead, name);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

std::string ReadFileBytes(const std::string& name) {
  std::string content;
  if (!TryReadFileBytes(name, content)) {
    std::string host = HostPath(name);
    int err = IsFolder(host) ? EISDIR : errno;
    FailRun(DosErrorOfErrno(err, host), name);
  }
  return content;
}

// ---- TextReader

TextReader::TextReader(std::string bytes) : data_(std::move(bytes)) {
  std::size_t eof = data_.find('\x1A');
  if (eof != std::string::npos) data_.resize(eof);
}

TextReader TextReader::Open(const std::string& name) { return TextReader(ReadFileBytes(name)); }

std::string TextReader::ReadChars(int max) {
  std::string out;
  while (static_cast<int>(out.size()) < max && !Eoln()) out += data_[pos_++];
  return out;
}

void TextReader::SkipLine() {
  while (!Eoln()) ++pos_;
  if (Eof()) return;
  if (data_[pos_] == '\r') {
    ++pos_;
    if (!Eof() && data_[pos_] == '\n') ++pos_;
  } else {
    ++pos_;
  }
}

std::string TextReader::ReadLine(int max) {
  std::string line = ReadChars(max);
  SkipLine();
  return line;
}

std::string TextReader::ReadWord() {
  while (!Eof() && static_cast<unsigned char>(data_[pos_]) <= 0x20) ++pos_;
  std::string word;
  while (!Eof() && static_cast<unsigned char>(data_[pos_]) > 0x20) word += data_[pos_++];
  return word;
}

// ---- OutputFile

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Create(const std::string& name) {
  if (fd_ >= 0) Close();
  name_ = name;
  buffer_.clear();
  std::string host = HostPath(name);
  if (!IsFolder(host) && !MayWrite(host)) FailRun(DosError::AccessDenied, name);
  if (!Exists(host) && IsFolder(FolderOf(host)) && !MayWrite(FolderOf(host))) FailRun(DosError::AccessDenied, name);
  fd_ = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) FailOpen(name, host);
}

void OutputFile::Write(const std::string& bytes) {
  if (fd_ < 0) FailRun(DosError::FileNotOpen, name_);
  buffer_ += bytes;
  if (buffer_.size() >= 65536) Flush();
}

void OutputFile::WriteLine(const std::string& text) { Write(text + "\r\n"); }

void OutputFile::Flush() {
  if (buffer_.empty()) return;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size())) FailRun(DosError::DiskWrite, name_);
  buffer_.clear();
}

void OutputFile::AppendFileUpTo(const std::string& sourceName, char stopByte) {
  std::string host = HostPath(sourceName);
  int in = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) FailOpen(sourceName, host);
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(in, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(in);
      FailRun(errno == EISDIR ? DosError::AccessDenied : DosError::DiskRead, sourceName);
    }
    if (n == 0) break;
    const char* stop = static_cast<const char*>(std::memchr(chunk, stopByte, static_cast<std::size_t>(n)));
    Write(std::string(chunk, stop ? static_cast<std::size_t>(stop - chunk) : static_cast<std::size_t>(n)));
    if (stop) break;
  }
  ::close(in);
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  Flush();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) FailRun(DosError::DiskWrite, name_);
}

// ---- ReplacementFile

ReplacementFile::~ReplacementFile() {
  if (!scratch_.empty()) {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    ::unlink(scratch_.c_str());
  }
}

void ReplacementFile::Begin(const std::string& name) {
  name_ = name;
  buffer_.clear();
  target_ = HostPath(name);
  // A file that may not be written fails as it would when opened for writing.
  std::string folder = FolderOf(target_);
  if (IsFolder(target_) || !MayWrite(target_)) FailRun(DosError::AccessDenied, name);
  if (!IsFolder(folder)) FailRun(DosError::PathNotFound, name);
  if (!MayWrite(folder)) FailRun(DosError::AccessDenied, name);
  std::string base = target_.substr(target_.find_last_of('/') == std::string::npos ? 0 : target_.find_last_of('/') + 1);
  std::string pattern = (folder == "." && target_.find('/') == std::string::npos ? std::string() : folder + "/") +
                        "." + base + ".new-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  if (fd_ < 0) FailOpen(name, target_);
  scratch_ = buf.data();
  // Keep the old file's permissions where there is one.
  struct stat st;
  if (stat(target_.c_str(), &st) == 0)
    fchmod(fd_, st.st_mode & 07777);
  else
    fchmod(fd_, 0666 & ~[] { mode_t m = umask(0); umask(m); return m; }());
}

void ReplacementFile::Commit() {
  Flush();
  if (::fsync(fd_) != 0 && errno != EINVAL) FailRun(DosError::DiskWrite, name_);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) FailRun(DosError::DiskWrite, name_);
  if (::rename(scratch_.c_str(), target_.c_str()) != 0) FailOpen(name_, target_);
  scratch_.clear();
}

// ---- RecordFile

RecordFile::~RecordFile() { Close(); }

void RecordFile::Open(const std::string& name, int recordSize) {
  Close();
  name_ = name;
  size_ = recordSize;
  std::string host = HostPath(name);
  fd_ = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) FailOpen(name, host);
  struct stat st;
  if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    Close();
    FailRun(DosError::AccessDenied, name);
  }
  count_ = static_cast<long>(st.st_size / recordSize);
}

void RecordFile::Read(long index, std::uint8_t* buffer) {
  if (fd_ < 0) FailRun(DosError::FileNotOpen, name_);
  if (index < 0 || index >= count_) FailRun(DosError::DiskRead, name_);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(size_)) {
    ssize_t n = ::pread(fd_, buffer + done, size_ - done, static_cast<off_t>(index) * size_ + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FailRun(DosError::DiskRead, name_);
    done += static_cast<std::size_t>(n);
  }
}

void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
