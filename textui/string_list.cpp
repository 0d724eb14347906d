#include "textui/string_list.h"

#include <algorithm>

void StringList::Sort() {
  // Byte by byte as unsigned values; a prefix sorts first. Equal lines both stay.
  std::stable_sort(lines_.begin(), lines_.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
  });
}
