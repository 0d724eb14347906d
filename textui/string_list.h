// An in-memory list of text lines, sorted byte by byte as unsigned values.
#pragma once
#include <string>
#include <vector>

class StringList {
 public:
  void Add(const std::string& line) { lines_.push_back(line); }
  void Sort();
  int Count() const { return static_cast<int>(lines_.size()); }
  // Position 1..Count.
  const std::string& At(int position) const { return lines_[position - 1]; }

 private:
  std::vector<std::string> lines_;
};
