#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "textui/host.h"

namespace {

// Answers every question with Y, up to 64 keys a run, on a fixed day.
class FuzzHost final : public NullHost {
 public:
  int ReadKey(int) override { return ++reads_ > 64 ? KeyInputEnded : 'Y'; }
  void Restart() { reads_ = 0; }
  DateTime Now() override { return DateTime{1993, 2, 26, 5, 9, 5, 33}; }

 private:
  long reads_ = 0;
};

FuzzHost gHost;
std::string gFolder;

void RemoveScratchFolder() {
  std::error_code ignored;
  if (!gFolder.empty()) std::filesystem::remove_all(gFolder, ignored);
}

}  // namespace

void InstallFuzzHost() {
  gHost.Restart();
  SetHost(&gHost);
}

void EnterScratchFolder() {
  // In memory where the machine has it: a save flushes its file and folder to
  // the disk, which would make every run wait on the disk.
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  if (access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  std::string pattern = base + "/kalor-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
    std::perror("kalor fuzz: scratch folder");
    std::abort();
  }
  gFolder = pattern;
  std::atexit(RemoveScratchFolder);
}

void WriteWholeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  Check(static_cast<bool>(out), "the scratch file is written");
}

void WriteWholeFile(const std::string& name, const std::string& bytes) {
  WriteWholeFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "kalor fuzz: broken: %s\n", what);
  std::abort();
}
