#include "textui/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>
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
    case ENXIO:  // a socket, or a FIFO without a reader
      return DosError::AccessDenied;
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

namespace {

// HostPath, telling also whether an entry of that name exists (so the test that
// found it need not be made again).
std::string ResolveHostPath(const std::string& dosName, bool& exists) {
  // The host's names end at a NUL byte: a name holding one would quietly name a
  // shorter path (a folder "T\0XT\" would make every file in it the file "T").
  if (dosName.find('\0') != std::string::npos) FailRun(DosError::PathNotFound, dosName);
  std::string path = dosName;
  for (char& c : path)
    if (c == '\\') c = '/';
  exists = false;
  if (path.empty()) return path;
  if (Exists(path)) {
    exists = true;
    return path;
  }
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
  exists = matching && Exists(resolved);
  return resolved;
}

}  // namespace

std::string HostPath(const std::string& dosName) {
  bool exists;
  return ResolveHostPath(dosName, exists);
}

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  bool exists;
  ResolveHostPath(name, exists);
  return exists;
}

std::string WithTrailingBackslash(const std::string& path) {
  if (path.empty() || path.back() == ':' || path.back() == '\\') return path;
  return path + "\\";
}

bool IsRegularFile(const std::string& name) {
  if (name.empty()) return false;
  struct stat st;
  return stat(HostPath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// How much one read takes from a file.
constexpr std::size_t kBlockSize = 65536;

enum class OpenResult { Opened, Failed, NotRegular };

// Opens a host path for reading without waiting on it: a FIFO without a writer
// would block open() for ever, and a device or a socket never ends. Only a
// regular file is kept open; a folder fails with EISDIR.
OpenResult OpenForReading(const std::string& hostPath, int& fd) {
  fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENXIO ? OpenResult::NotRegular : OpenResult::Failed;
  struct stat st;
  OpenResult result = OpenResult::Opened;
  if (fstat(fd, &st) != 0) {
    result = OpenResult::Failed;
  } else if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    result = OpenResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    result = OpenResult::NotRegular;
  }
  if (result != OpenResult::Opened) {
    int err = errno;
    ::close(fd);
    fd = -1;
    errno = err;
    return result;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return result;
}

// A regular file opened for reading, or the run ends with the open's error.
int OpenForReadingOrFail(const std::string& name) {
  std::string host = HostPath(name);
  int fd = -1;
  switch (OpenForReading(host, fd)) {
    case OpenResult::Opened: return fd;
    case OpenResult::NotRegular: FailRun(DosError::AccessDenied, name);
    case OpenResult::Failed: break;
  }
  FailOpen(name, host);
}

// One read, EINTR retried; a failure ends the run with error 100.
std::size_t ReadSome(int fd, char* buffer, std::size_t size, const std::string& name) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) FailRun(DosError::DiskRead, name);
  }
}

}  // namespace

std::string ReadFileUpTo(const std::string& name, char stopByte, std::size_t limit, bool& cut) {
  const FileDescriptor fd(OpenForReadingOrFail(name));
  std::string content;
  cut = false;
  char block[kBlockSize];
  for (;;) {
    // One byte beyond the limit tells whether the file goes on.
    std::size_t want = std::min(sizeof block, limit + 1 - content.size());
    std::size_t n = ReadSome(fd.Get(), block, want, name);
    if (n == 0) break;
    const void* stop = std::memchr(block, stopByte, n);
    std::size_t keep = stop ? static_cast<std::size_t>(static_cast<const char*>(stop) - block) : n;
    content.append(block, keep);
    if (content.size() > limit) {
      content.resize(limit);
      cut = true;
      break;
    }
    if (stop) break;
  }
  return content;
}

// ---- FileDescriptor

void FileDescriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

// ---- TextReader

TextReader::TextReader(std::string bytes) : data_(std::move(bytes)) {
  std::size_t eof = data_.find('\x1A');
  if (eof != std::string::npos) data_.resize(eof);
}

void TextReader::Close() {
  fd_.Reset();
  ended_ = true;
}

TextReader TextReader::Open(const std::string& name, std::int64_t budget) {
  TextReader reader;
  reader.fd_.Reset(OpenForReadingOrFail(name));
  reader.name_ = name;
  reader.budgetLeft_ = budget;
  reader.ended_ = false;
  return reader;
}

bool TextReader::TryOpen(const std::string& name, TextReader& reader, std::int64_t budget) {
  int fd = -1;
  switch (OpenForReading(HostPath(name), fd)) {
    case OpenResult::Failed: return false;
    case OpenResult::NotRegular: FailRun(DosError::AccessDenied, name);
    case OpenResult::Opened: break;
  }
  TextReader opened;
  opened.fd_.Reset(fd);
  opened.name_ = name;
  opened.budgetLeft_ = budget;
  opened.ended_ = false;
  reader = std::move(opened);
  return true;
}

bool TextReader::Fill() {
  if (pos_ < data_.size()) return true;
  data_.clear();
  pos_ = 0;
  nextCr_ = nextLf_ = std::string::npos;  // a new block: its line ends are not known
  if (ended_) return false;
  if (budgetLeft_ <= 0) {
    // The budget is spent: the end of the file, cut short when it goes on.
    char probe;
    cut_ = ReadSome(fd_.Get(), &probe, 1, name_) == 1 && probe != '\x1A';
    Close();
    return false;
  }
  // Read into a block that is never cleared first (64 KB of zeros for a file of
  // 36 bytes cost more than reading it), then keep what came.
  if (!block_) block_.reset(new char[kBlockSize]);
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, budgetLeft_));
  std::size_t n = ReadSome(fd_.Get(), block_.get(), want, name_);
  data_.assign(block_.get(), n);
  budgetLeft_ -= static_cast<std::int64_t>(n);
  if (n == 0) {
    Close();
    return false;
  }
  std::size_t eof = data_.find('\x1A');
  if (eof != std::string::npos) {
    data_.resize(eof);
    Close();
  }
  return !data_.empty();
}

bool TextReader::Eof() { return !Fill(); }

bool TextReader::Eoln() { return !Fill() || data_[pos_] == '\r' || data_[pos_] == '\n'; }

std::string TextReader::ReadChars(int max) {
  std::string out;
  ReadChars(out, max);
  return out;
}

void TextReader::ReadChars(std::string& out, int max) {
  out.clear();
  std::size_t left = max > 0 ? static_cast<std::size_t>(max) : 0;
  while (left > 0 && Fill()) {
    const std::size_t available = std::min(data_.size() - pos_, left);
    const std::size_t n = std::min(LineEndInBlock() - pos_, available);
    out.append(data_, pos_, n);
    pos_ += n;
    left -= n;
    if (n < available) break;  // a line end
  }
}

std::size_t TextReader::LineEndInBlock() {
  // Each search runs from where the last one stopped, so a block is searched once
  // for each kind of line end however many fields its lines hold.
  const char* const base = data_.data();
  const std::size_t size = data_.size();
  auto next = [&](std::size_t& cached, char c) {
    if (cached >= pos_ && cached <= size) return;
    const void* found = std::memchr(base + pos_, c, size - pos_);
    cached = found ? static_cast<std::size_t>(static_cast<const char*>(found) - base) : size;
  };
  next(nextCr_, '\r');
  next(nextLf_, '\n');
  return std::min(nextCr_, nextLf_);
}

void TextReader::TakeLineEnd() {
  const char c = data_[pos_++];
  ++lineEnds_;
  if (c == '\r' && Fill() && data_[pos_] == '\n') ++pos_;
}

void TextReader::SkipLine() {
  while (Fill()) {
    const std::size_t end = LineEndInBlock();
    if (end == data_.size()) {
      pos_ = data_.size();
      continue;
    }
    pos_ = end;
    TakeLineEnd();
    return;
  }
}

std::string TextReader::ReadLine(int max) {
  std::string line = ReadChars(max);
  SkipLine();
  return line;
}

std::string TextReader::ReadWord(int max) {
  wordCut_ = false;
  while (Fill()) {
    const unsigned char c = static_cast<unsigned char>(data_[pos_]);
    if (c > 0x20) break;
    if (c == '\r' || c == '\n')
      TakeLineEnd();
    else
      ++pos_;
  }
  std::string word;
  while (Fill()) {
    const char* begin = data_.data() + pos_;
    const std::size_t available = data_.size() - pos_;
    std::size_t n = 0;
    while (n < available && static_cast<unsigned char>(begin[n]) > 0x20) ++n;
    const std::size_t room = static_cast<std::size_t>(max) - word.size();
    if (n > room) wordCut_ = true;
    word.append(begin, std::min(n, room));
    pos_ += n;
    if (n < available) break;  // the byte that ends the word
  }
  return word;
}

// ---- OutputFile

void OutputFile::Create(const std::string& name) {
  if (fd_.IsOpen()) Close();
  name_ = name;
  buffer_.clear();
  bool exists;
  std::string host = ResolveHostPath(name, exists);
  // An existing entry that is no folder must be writable (a folder fails at the
  // open below); a new one needs a writable folder.
  struct stat target;
  if (stat(host.c_str(), &target) == 0) {
    if (!S_ISDIR(target.st_mode) && !((target.st_mode & S_IWUSR) && ::access(host.c_str(), W_OK) == 0))
      FailRun(DosError::AccessDenied, name);
  } else if (!exists && IsFolder(FolderOf(host)) && !MayWrite(FolderOf(host))) {
    FailRun(DosError::AccessDenied, name);
  }
  // Without waiting on a FIFO; only a regular file is written.
  fd_.Reset(::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!fd_.IsOpen()) FailOpen(name, host);
  struct stat st;
  if (fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fd_.Reset();
    FailRun(DosError::AccessDenied, name);
  }
  fcntl(fd_.Get(), F_SETFL, fcntl(fd_.Get(), F_GETFL) & ~O_NONBLOCK);
}

void OutputFile::Write(const std::string& bytes) {
  if (!fd_.IsOpen()) FailRun(DosError::FileNotOpen, name_);
  buffer_ += bytes;
  if (buffer_.size() >= 65536) Flush();
}

void OutputFile::WriteLine(const std::string& text) { Write(text + "\r\n"); }

void OutputFile::Flush() {
  if (buffer_.empty()) return;
  if (!WriteAll(fd_.Get(), buffer_.data(), buffer_.size())) FailRun(DosError::DiskWrite, name_);
  buffer_.clear();
}

bool OutputFile::AppendFileUpTo(const std::string& sourceName, char stopByte, std::size_t limit) {
  bool cut = false;
  Write(ReadFileUpTo(sourceName, stopByte, limit, cut));
  return cut;
}

void OutputFile::Close() {
  if (!fd_.IsOpen()) return;
  Flush();
  const int fd = fd_.Release();
  if (::close(fd) != 0 && errno != EINTR) FailRun(DosError::DiskWrite, name_);
}

// ---- ReplacementFile

ReplacementFile::~ReplacementFile() {
  if (!scratch_.empty()) {
    fd_.Reset();
    ::unlink(scratch_.c_str());
  }
}

namespace {

// The file a replacement puts in place. A symbolic link (a KALOR.DAT or a
// bulletin linked into a shared folder) is followed to the end of its chain, so
// the file it points to is replaced and the link stays a link; a link that
// points to something other than a regular file (a device, /dev/null) is error
// 5, and so is such an entry itself. A link to a name that does not exist yet
// names the file to create.
std::string ReplacementTarget(const std::string& name, const std::string& hostPath) {
  std::string path = hostPath;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return path;
    if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return path;
    if (!S_ISLNK(st.st_mode)) FailRun(DosError::AccessDenied, name);
    // As the system does, a chain of more than 40 links names no file.
    if (hops == 40) FailRun(DosError::PathNotFound, name);
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) FailOpen(name, path);
    if (static_cast<std::size_t>(n) >= link.size()) FailRun(DosError::PathNotFound, name);
    std::string to(link.data(), static_cast<std::size_t>(n));
    // A relative link is read from the folder that holds it.
    if (to.empty() || to[0] != '/') {
      const std::string folder = FolderOf(path);
      to = (folder == "." && path.find('/') == std::string::npos ? std::string() : folder + "/") + to;
    }
    path = to;
  }
}

}  // namespace

void ReplacementFile::Begin(const std::string& name) {
  name_ = name;
  buffer_.clear();
  target_ = ReplacementTarget(name, HostPath(name));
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
  fd_.Reset(::mkstemp(buf.data()));
  if (!fd_.IsOpen()) FailOpen(name, target_);
  scratch_ = buf.data();
  // Keep the old file's owner and permissions where there is one. Only root
  // may give a file away; anyone may keep a group they belong to.
  struct stat st;
  if (stat(target_.c_str(), &st) == 0) {
    if (fchown(fd_.Get(), st.st_uid, st.st_gid) != 0 && fchown(fd_.Get(), static_cast<uid_t>(-1), st.st_gid) != 0) {
      // The new file stays the writer's own.
    }
    fchmod(fd_.Get(), st.st_mode & 07777);
  } else {
    fchmod(fd_.Get(), 0666 & ~[] { mode_t m = umask(0); umask(m); return m; }());
  }
}

void ReplacementFile::Commit() {
  Flush();
  if (::fsync(fd_.Get()) != 0 && errno != EINVAL) FailRun(DosError::DiskWrite, name_);
  const int fd = fd_.Release();
  if (::close(fd) != 0) FailRun(DosError::DiskWrite, name_);
  if (::rename(scratch_.c_str(), target_.c_str()) != 0) FailOpen(name_, target_);
  scratch_.clear();
  // The rename lives in the folder: flushed too, a crash right after the save
  // cannot bring the old file back. A folder that cannot be opened for reading
  // (write and search rights only) or a file system that keeps no folder
  // flushes is left as it is.
  const FileDescriptor folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.IsOpen() && ::fsync(folder.Get()) != 0 && errno != EINVAL && errno != EROFS)
    FailRun(DosError::DiskWrite, name_);
}

// ---- RecordFile

void RecordFile::Open(const std::string& name, int recordSize) {
  Close();
  name_ = name;
  size_ = recordSize;
  fd_.Reset(OpenForReadingOrFail(name));
  struct stat st;
  if (fstat(fd_.Get(), &st) != 0) {
    Close();
    FailRun(DosError::DiskRead, name);
  }
  count_ = static_cast<long>(st.st_size / recordSize);
  partial_ = st.st_size % recordSize != 0;
}

void RecordFile::Read(long index, std::uint8_t* buffer) {
  if (!fd_.IsOpen()) FailRun(DosError::FileNotOpen, name_);
  if (index < 0 || index >= count_) FailRun(DosError::DiskRead, name_);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(size_)) {
    ssize_t n = ::pread(fd_.Get(), buffer + done, size_ - done, static_cast<off_t>(index) * size_ + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FailRun(DosError::DiskRead, name_);
    done += static_cast<std::size_t>(n);
  }
}

void RecordFile::Close() {
  fd_.Reset();
}
