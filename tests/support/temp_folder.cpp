/*
 * Creates a private folder under the system temp directory and moves the process's working
 * directory into it on construction. On destruction it moves back, gives the owner full
 * permissions on everything inside and deletes the folder. Write, Read and Exists resolve names
 * against path_ rather than the current directory.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "kalor-test-XXXXXX").string();
  // mkdtemp fills in the six X characters in place, which is why the pattern is a mutable string.
  // A null return means no folder exists, so the constructor throws before changing directory.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
  fs::current_path(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The folder is left before it is removed so the process does not end up in a deleted directory.
  // Every call reports into ec, so no failure can throw out of the destructor.
  fs::current_path(previous_, ec);
  // Give back write permission that a test may have taken away, then remove.
  for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator(); ++it)
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  // The iterator does not visit the folder itself, so its permissions are restored separately
  // before remove_all.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }
