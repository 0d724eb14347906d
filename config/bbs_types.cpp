/*
 * Finds board types by exact name, defaulting to the first entry, and blanks code characters in
 * callers' names.
 */
#include "config/bbs_types.h"

#include <cstring>

#include "textui/text.h"

namespace {
int IndexOf(const std::string& name) {
  for (int i = 0; i < BbsTypeCount; ++i)
    if (name == BbsTypes[i].name) return i;
  return -1;
}
}  // namespace

const BbsType& BbsTypeOf(const std::string& name) {
  const int i = IndexOf(name);
  return BbsTypes[i < 0 ? 0 : i];
}

std::string NextBbsType(const std::string& name) {
  const int i = IndexOf(name);
  // MYSTIC, at index 4, wraps to (4 + 1) % 5 = 0, which is QBBS.
  return BbsTypes[i < 0 ? 0 : (i + 1) % BbsTypeCount].name;
}

std::string NameSafeFor(const BbsType& type, const std::string& name) {
  std::string safe = BlankControlBytes(name);
  // strchr also matches the string's terminator, so '\0' is tested apart.
  for (char& c : safe)
    if (c != '\0' && std::strchr(type.codeCharacters, c) != nullptr) c = ' ';
  return safe;
}
