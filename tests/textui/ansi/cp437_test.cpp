#include "textui/ansi/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Text and typed keys share one strict decoder: what it refuses is dropped from
// text just as the key decoder drops it (tests/textui/ansi/key_decoder_test.cpp).
TEST(Cp437, TextFromUtf8KeepsCharactersAndDropsWhatIsNoCharacter) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},
      {"\xE2\x96\x91\xE2\x94\x80", "\xB0\xC4"},
      {"a\xE2\x82\xAC" "b", "ab"},           // the euro sign has no CP437 byte
      {"a\x80\xBF" "b", "ab"},               // stray continuation bytes
      {"a\xC0\xAF" "b", "ab"},               // overlong "/"
      {"a\xE0\x80\xAF" "b", "ab"},           // overlong "/" in three bytes
      {"a\xED\xA0\x80" "b", "ab"},           // a surrogate
      {"a\xF4\x90\x80\x80" "b", "ab"},       // past U+10FFFF
      {"a\xC3" "b", "ab"},                   // a sequence broken by a new character
      {"ab\xE2\x96", "ab"},                  // cut off at the end
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(Cp437, EveryGlyphComesBackAsItsByte) {
  for (int b = 0x20; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << b;
  }
}

}  // namespace
