#include "textui/ansi/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/key_names.h"
#include "textui/keyboard.h"

namespace {

using Family = TerminalFamily;

// Feeds all bytes at once and takes every key, long after the Esc timeout.
std::vector<int> DecodeAll(Family family, const std::string& bytes) {
  KeyDecoder decoder(family);
  decoder.Feed(bytes, 0);
  std::vector<int> keys;
  while (auto key = decoder.NextKey(1000)) keys.push_back(*key);
  return keys;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) out += "ESC";
    else if (c < 0x20 || c >= 0x7F) out += "\\x" + std::to_string(c);
    else out += static_cast<char>(c);
  }
  return out;
}

constexpr Family kFamilies[] = {Family::Xterm, Family::Tmux, Family::Rxvt, Family::LinuxConsole};
const char* Name(Family f) {
  switch (f) {
    case Family::Xterm: return "xterm";
    case Family::Tmux: return "tmux";
    case Family::Rxvt: return "rxvt";
    case Family::LinuxConsole: return "linux";
  }
  return "?";
}

struct SequenceCase {
  std::string bytes;
  std::vector<int> keys;
};

// What every family reads the same way.
const SequenceCase kCommonCases[] = {
    // F-keys as xterm/tmux (SS3), rxvt (CSI 11~..14~) and the Linux console (CSI [A..E) send them.
    {"\x1BOP", {Key::F1}},
    {"\x1BOS", {Key::F4}},
    {"\x1B[11~", {Key::F1}},
    {"\x1B[14~", {Key::F4}},
    {"\x1B[[A", {Key::F1}},
    {"\x1B[[E", {Key::F5}},
    {"\x1B[15~", {Key::F5}},
    {"\x1B[17~", {Key::F6}},
    {"\x1B[21~", {Key::F10}},
    // Shift+F-keys: xterm's modified forms and the F13-F20 codes.
    {"\x1B[1;2P", {Key::ShiftF1}},
    {"\x1B[1;2S", {Key::ShiftF4}},
    {"\x1BO2Q", {Key::ShiftF2}},
    {"\x1B[15;2~", {Key::ShiftF5}},
    {"\x1B[17;2~", {Key::ShiftF6}},
    {"\x1B[21;2~", {Key::ShiftF10}},
    {"\x1B[25~", {Key::ShiftF3}},
    {"\x1B[28~", {Key::ShiftF5}},
    {"\x1B[29~", {Key::ShiftF6}},
    {"\x1B[34~", {Key::ShiftF10}},
    // Other modifiers on F-keys take the PC's Ctrl and Alt codes.
    {"\x1B[1;5P", {Key::F1 + Key::CtrlFRaise}},
    {"\x1B[15;3~", {Key::F5 + Key::AltFRaise}},
    // The cursor pad, plain and with the raises: Alt 80, else Shift 100, else Ctrl 120.
    {"\x1B[A", {Key::Up}},
    {"\x1BOB", {Key::Down}},
    {"\x1B[C", {Key::Right}},
    {"\x1BOD", {Key::Left}},
    {"\x1B[1;2A", {Key::Up + Key::ShiftRaise}},
    {"\x1B[1;2B", {Key::Down + Key::ShiftRaise}},
    {"\x1B[1;5C", {Key::Right + Key::CtrlRaise}},
    {"\x1B[1;3D", {Key::Left + Key::AltRaise}},
    {"\x1B[1;4A", {Key::Up + Key::AltRaise}},  // Alt+Shift: Alt wins
    {"\x1B[1;6A", {Key::Up + Key::ShiftRaise}},  // Ctrl+Shift: Shift wins
    {"\x1B[a", {Key::Up + Key::ShiftRaise}},
    {"\x1B[d", {Key::Left + Key::ShiftRaise}},
    {"\x1BOa", {Key::Up + Key::CtrlRaise}},
    {"\x1B\x1B[A", {Key::Up + Key::AltRaise}},  // rxvt's Alt: ESC before the sequence
    {"\x1B[H", {Key::Home}},
    {"\x1BOH", {Key::Home}},
    {"\x1B[1~", {Key::Home}},
    {"\x1B[7~", {Key::Home}},
    {"\x1B[F", {Key::End}},
    {"\x1BOF", {Key::End}},
    {"\x1B[4~", {Key::End}},
    {"\x1B[8~", {Key::End}},
    {"\x1B[1;2H", {Key::Home + Key::ShiftRaise}},
    {"\x1B[7$", {Key::Home + Key::ShiftRaise}},
    {"\x1B[8^", {Key::End + Key::CtrlRaise}},
    {"\x1B[5~", {Key::PgUp}},
    {"\x1B[6~", {Key::PgDn}},
    {"\x1B[5;2~", {Key::PgUp + Key::ShiftRaise}},
    {"\x1B[6$", {Key::PgDn + Key::ShiftRaise}},
    {"\x1B[5^", {Key::PgUp + Key::CtrlRaise}},
    {"\x1B[2~", {Key::Ins}},
    {"\x1B[3~", {Key::Del}},
    {"\x1B[3;2~", {Key::Del + Key::ShiftRaise}},
    {"\x1B[2$", {Key::Ins + Key::ShiftRaise}},
    {"\x1B[Z", {Key::ShiftTab}},
    // Keypad in application mode.
    {"\x1BOM", {Key::Enter}},
    {"\x1BOq\x1BOk", {'1', '+'}},
    // Single bytes: Enter is CR or LF, Backspace DEL or BS, Ctrl-C is only a key.
    {"\r", {Key::Enter}},
    {"\n", {Key::Enter}},
    // CR LF in one burst (newline mode, a pasted line) is one Enter.
    {"\r\n", {Key::Enter}},
    {"a\r\nb\r\n", {'a', Key::Enter, 'b', Key::Enter}},
    {"\r\r", {Key::Enter, Key::Enter}},
    {"\n\r", {Key::Enter, Key::Enter}},
    {"\r\n\n", {Key::Enter, Key::Enter}},
    {"\rx\n", {Key::Enter, 'x', Key::Enter}},
    {"\x7F", {Key::Backspace}},
    {"\x08", {Key::Backspace}},
    {"\t", {Key::Tab}},
    {"\x03", {3}},
    {std::string("a\0b", 3), {'a', 'b'}},  // NUL (Ctrl+Space) has no code
    {"Az 9~", {'A', 'z', ' ', '9', '~'}},
    // Alt+letter: ESC and the letter, either case; the PC's scan codes.
    {"\x1B" "d", {Key::AltD}},
    {"\x1B" "D", {Key::AltD}},
    {"\x1B" "a", {256 + 30}},
    {"\x1B" "q", {256 + 16}},
    {"\x1B" "m", {256 + 50}},
    {"\x1B" "z", {256 + 44}},
    // ESC before something that is neither letter nor sequence: Esc, then that.
    {"\x1B" "1", {Key::Esc, '1'}},
    {"\x1B\r", {Key::Esc, Key::Enter}},
    {"\x1B\x1B", {Key::Esc, Key::Esc}},
    // Typed UTF-8 to CP437; characters CP437 lacks, and glyphs of its control
    // range (which would act as keys), are dropped.
    {"\xC3\xA9", {0x82}},
    {"\xC3\x9F", {0xE1}},
    {"\xE2\x96\x91", {0xB0}},
    {"\xE2\x82\xAC", {}},
    {"\xE2\x99\xAA", {}},
    {"\xE2\x8C\x82", {}},
    {"x\xF0\x9F\x98\x80y", {'x', 'y'}},
    // Malformed UTF-8: stray continuation bytes, overlong forms, a cut sequence.
    {"\x80\xBFq", {'q'}},
    {"\xC0\xAFq", {'q'}},
    {"\xE0\x80\xAFq", {'q'}},
    {"\xC3q", {'q'}},
    {"\xED\xA0\x80q", {'q'}},
    // Unknown sequences are swallowed whole, the keys around them kept.
    {"a\x1B[99~b", {'a', 'b'}},
    {"\x1B[?1;2c", {}},
    {"\x1B[200~x\x1B[201~", {'x'}},
    {"\x1B[[Z", {}},
    {"\x1B[1;99A", {}},
    {"\x1B[5;;2~", {}},
    {"\x1BOz", {}},
    {"\x1B[1\rq", {Key::Enter, 'q'}},  // a control byte cuts a sequence short
    // Outside the cursor query, CSI 1;2R is Shift+F3 and CSI 5;1R no key.
    {"\x1B[1;2R", {Key::ShiftF3}},
    {"\x1B[5;1R", {}},
    {"ab\x1B[Ac\x1BOP", {'a', 'b', Key::Up, 'c', Key::F1}},
};

TEST(KeyDecoder, EveryFamilyReadsTheSharedSequencesAlike) {
  for (Family family : kFamilies)
    for (const SequenceCase& c : kCommonCases)
      EXPECT_EQ(KeyNames(DecodeAll(family, c.bytes)), KeyNames(c.keys)) << Name(family) << ": " << Printable(c.bytes);
}

TEST(KeyDecoder, CsiTwentyThreeAndFourDependOnTheFamily) {
  struct Case {
    Family family;
    const char* bytes;
    int key;
  };
  const Case cases[] = {
      {Family::Xterm, "\x1B[23~", Key::F11}, {Family::Xterm, "\x1B[24~", Key::F12},
      {Family::Tmux, "\x1B[23~", Key::F11},  {Family::Rxvt, "\x1B[23~", Key::ShiftF1},
      {Family::Rxvt, "\x1B[24~", Key::ShiftF2}, {Family::LinuxConsole, "\x1B[23~", Key::ShiftF1},
      {Family::LinuxConsole, "\x1B[24~", Key::ShiftF2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyNames(DecodeAll(c.family, c.bytes)), KeyName(c.key)) << Name(c.family) << ": " << Printable(c.bytes);
}

TEST(KeyDecoder, FamilyComesFromTerm) {
  struct Case {
    const char* term;
    Family family;
  };
  const Case cases[] = {
      {"", Family::Xterm},           {"xterm-256color", Family::Xterm},     {"alacritty", Family::Xterm},
      {"screen", Family::Tmux},      {"screen.xterm-256color", Family::Tmux}, {"tmux-256color", Family::Tmux},
      {"rxvt-unicode-256color", Family::Rxvt}, {"Eterm", Family::Rxvt},     {"linux", Family::LinuxConsole},
  };
  for (const Case& c : cases) EXPECT_EQ(FamilyOfTerm(c.term), c.family) << c.term;
}

TEST(KeyDecoder, LoneEscCountsAfterFiftyMilliseconds) {
  KeyDecoder decoder;
  decoder.Feed("\x1B", 1000);
  EXPECT_EQ(decoder.MsUntilDecided(1000), 50);
  EXPECT_FALSE(decoder.NextKey(1049));
  EXPECT_EQ(decoder.MsUntilDecided(1049), 1);
  EXPECT_EQ(decoder.NextKey(1050), Key::Esc);
  EXPECT_FALSE(decoder.MsUntilDecided(1050));
  EXPECT_FALSE(decoder.NextKey(5000));
}

TEST(KeyDecoder, AnLfWithinTheWaitAfterACrIsPartOfItsEnter) {
  for (const auto& [lfMs, enters] : {std::pair{1050, 1}, std::pair{1051, 2}}) {
    KeyDecoder decoder;
    decoder.Feed("\r", 1000);
    EXPECT_EQ(decoder.NextKey(1000), Key::Enter);
    decoder.Feed("\n", lfMs);
    int keys = 1;
    while (auto key = decoder.NextKey(lfMs + 100)) {
      EXPECT_EQ(*key, Key::Enter);
      ++keys;
    }
    EXPECT_EQ(keys, enters) << "LF " << lfMs - 1000 << " ms after the CR";
  }
}

TEST(KeyDecoder, ASequenceInPiecesWithinTheTimeoutIsOneKey) {
  KeyDecoder decoder;
  decoder.Feed("\x1B", 0);
  EXPECT_FALSE(decoder.NextKey(30));
  decoder.Feed("[1;", 30);
  EXPECT_FALSE(decoder.NextKey(70));  // the clock runs from the last byte
  decoder.Feed("2B", 75);
  EXPECT_EQ(decoder.NextKey(75), Key::Down + Key::ShiftRaise);
  EXPECT_FALSE(decoder.NextKey(1000));
}

TEST(KeyDecoder, UnfinishedSequencesAreDecidedAtTheTimeout) {
  struct Case {
    const char* bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"\x1BO", {AltLetterKey('O')}},  // Alt+O, not an SS3 that never came
      {"\x1B[1;", {}},                 // a cut-off sequence is dropped whole
      {"\x1B[", {}},
      {"\x1B\x1B", {Key::Esc, Key::Esc}},
      {"\xE2\x96", {}},                // half a character
      {"k\x1B", {'k', Key::Esc}},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes, 0);
    std::vector<int> early;
    while (auto key = decoder.NextKey(49)) early.push_back(*key);
    while (auto key = decoder.NextKey(50)) early.push_back(*key);
    EXPECT_EQ(KeyNames(early), KeyNames(c.keys)) << Printable(c.bytes);
    EXPECT_FALSE(decoder.HasPendingBytes()) << Printable(c.bytes);
  }
}

TEST(KeyDecoder, FinishDecidesAtOnceWhenInputEnds) {
  KeyDecoder decoder;
  decoder.Feed("x\x1B", 0);
  decoder.Finish();
  EXPECT_EQ(decoder.NextKey(0), 'x');
  EXPECT_EQ(decoder.NextKey(0), Key::Esc);
}

TEST(KeyDecoder, CursorReportIsTakenOnlyWhileExpected) {
  KeyDecoder decoder;
  decoder.ExpectCursorReport();
  decoder.Feed("x\x1B[12;40Ry", 0);
  auto report = decoder.TakeCursorReport();
  ASSERT_TRUE(report);
  EXPECT_EQ(report->row, 12);
  EXPECT_EQ(report->column, 40);
  EXPECT_FALSE(decoder.CursorReportExpected());
  EXPECT_EQ(decoder.NextKey(0), 'x');  // keys typed around the answer are kept
  EXPECT_EQ(decoder.NextKey(0), 'y');
  // Once answered, the same shape is Shift+F3 again.
  decoder.Feed("\x1B[1;2R", 0);
  EXPECT_EQ(decoder.NextKey(0), Key::ShiftF3);
  EXPECT_FALSE(decoder.TakeCursorReport());
}

TEST(KeyDecoder, ALateCursorReportIsSwallowedNotTyped) {
  KeyDecoder decoder;
  decoder.ExpectCursorReport();
  decoder.Feed("\x1B[A", 0);
  EXPECT_EQ(decoder.NextKey(0), Key::Up);
  decoder.Feed("\x1B[25;1R", 5000);
  EXPECT_FALSE(decoder.NextKey(9000));
  EXPECT_TRUE(decoder.TakeCursorReport());
}

TEST(KeyDecoder, AnEndlessSequenceIsSkippedWithBoundedMemory) {
  KeyDecoder decoder;
  decoder.Feed("\x1B[", 0);
  for (int i = 0; i < 10000; ++i) decoder.Feed("1;", 0);
  EXPECT_FALSE(decoder.NextKey(0));
  decoder.Feed("~z", 0);
  EXPECT_EQ(decoder.NextKey(0), 'z');
  EXPECT_FALSE(decoder.NextKey(1000));
  EXPECT_FALSE(decoder.HasPendingBytes());
}

TEST(KeyDecoder, AltLetterCodesFollowTheKeyboardRows) {
  const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const int firstScan[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r)
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      EXPECT_EQ(AltLetterKey(rows[r][i]), 256 + firstScan[r] + static_cast<int>(i)) << rows[r][i];
      std::string bytes = std::string("\x1B") + static_cast<char>(rows[r][i] - 'A' + 'a');
      EXPECT_EQ(DecodeAll(Family::Xterm, bytes), std::vector<int>{AltLetterKey(rows[r][i])});
    }
}

// Random bytes in random pieces at random times: the decoder never crashes, never
// loops, gives only key codes a PC keyboard has, and holds nothing after Finish.
TEST(KeyDecoder, RandomBytesGiveOnlyValidKeys) {
  std::mt19937 random(20260226);
  const std::string alphabet = "\x1B[O;~$^@0123456789ABCDHPRSabcdz\r\n\x7F";
  for (int round = 0; round < 400; ++round) {
    KeyDecoder decoder(kFamilies[round % 4]);
    if (round % 7 == 0) decoder.ExpectCursorReport();
    std::int64_t now = 0;
    for (int piece = 0; piece < 40; ++piece) {
      std::string bytes;
      int length = static_cast<int>(random() % 12);
      for (int i = 0; i < length; ++i)
        bytes += (random() % 3 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
      now += random() % 80;
      decoder.Feed(bytes, now);
      while (auto key = decoder.NextKey(now)) ASSERT_TRUE(*key >= 1 && *key <= 511) << *key;
    }
    decoder.Finish();
    while (auto key = decoder.NextKey(now)) ASSERT_TRUE(*key >= 1 && *key <= 511) << *key;
    EXPECT_FALSE(decoder.HasPendingBytes());
  }
}

}  // namespace
