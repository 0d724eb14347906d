/*
 * Tests the one-line edit field through a scripted host that queues keys, counts bells and reports
 * idle time. Each test sets up a field with InitMaskField or InitTextField (column, row, then mask
 * or width) and seeds it with SetFieldText. It then queues keys ending in Enter or Esc, runs
 * EditField until that key and reads FieldText; DoneField closes the field before another is set
 * up. An idle hook copies one screen row, its attributes and the cursor into the global Snapshot,
 * so tests can see the field mid-edit.
 */
#include "textui/field.h"

#include <gtest/gtest.h>

#include <random>

#include "support/scripted_host.h"
#include "textui/keyboard.h"
#include "textui/screen.h"

namespace {

// What the screen showed the last time the field waited for a key.
struct Snapshot {
  std::string row;
  std::string attrs;
  int cursorColumn = 0;
  CursorShape shape = CursorShape::Hidden;
};
// These are globals because the idle hook is a plain function with no arguments; gSnapRow selects
// the row it copies.
Snapshot gSeen;
int gSnapRow = 0;

void TakeSnapshot() {
  gSeen.row = RowBytes(gSnapRow);
  // Each attribute comes as two hex digits and a separator, so column c starts at offset (c - 1) *
  // 3.
  gSeen.attrs = RowAttrs(gSnapRow, 1, 80);
  gSeen.cursorColumn = CursorColumn();
  gSeen.shape = Screen().cursorShape;
}

class FieldTest : public ScriptedTest, public ::testing::Test {
 protected:
  // Keys, then one idle call that records the screen, then Enter.
  void EditSeeing(std::initializer_list<int> keys, int row) {
    gSnapRow = row;
    SetIdleHook(TakeSnapshot);
    // The idle step comes after the last test key, so the snapshot shows the field just before
    // Enter ends the edit.
    host.Keys(keys).Idle(1).Keys({Key::Enter});
    EditField();
    EXPECT_TRUE(host.ScriptDone());
  }
};

struct MaskCase {
  const char* mask;
  const char* start;
  std::vector<int> keys;  // Enter is added
  const char* expected;
  int bells;
};

TEST_F(FieldTest, MaskedFieldEditingRules) {
  // '#' takes digits, '-' and '.'; '!' upper-cases letters; '@' refuses a digit; '*' takes any
  // byte. Each refusal rings once, so 1, 2, a, / and space give 12 with three bells. Literal
  // slashes are not stored, so the six input positions hold 760107.
  const MaskCase cases[] = {
      // accepted characters of each mask kind
      {"##/##/##", "", {'1', '-', '.', '2', '.', '3'}, "1-.2.3", 0},
      {"##/##/##", "", {'1', '2', 'a', '/', ' '}, "12", 3},
      {"!!!!!!!!", "", {'x', 'm', 'a', 's', '1'}, "XMAS1", 0},
      {"@@@@@", "", {'a', '1', ',', ':', ';', '.'}, "a,:;.", 1},
      {"***", "", {0x82, '~', 0xFF}, "\x82~\xFF", 0},
      // overwrite from the first position; typing behind the last refuses
      {"##/##/##", "760107", {Key::Right, Key::Right, '9', '9'}, "769907", 0},
      {"#", "2", {'4'}, "4", 0},
      {"#", "2", {Key::End, '5'}, "2", 1},
      {"#", "", {'4', '5'}, "4", 1},
      // insert mode, and a full field refuses in it
      {"##/##/##", "7601", {Key::Ins, '0'}, "07601", 0},
      {"##/##/##", "760107", {Key::Ins, '1'}, "760107", 1},
      {"##/##/##", "760107", {Key::Ins, Key::Ins, '1'}, "160107", 0},
      // deleting
      {"##/##/##", "12", {Key::Backspace}, "12", 0},
      {"##/##/##", "123456", {Key::Right, Key::Backspace}, "23456", 0},
      {"##/##/##", "123456", {Key::Del}, "23456", 0},
      {"##/##/##", "12", {Key::End, Key::Del}, "12", 0},
      // deleting always works, even where a character the mask refuses moves on
      // (a stored date "1225  ", a lower-case screen name from a hand-edited file)
      {"##/##/##", "1225  ", {Key::Del}, "225  ", 0},
      {"##/##/##", "1225  ", {Key::End, Key::Backspace, Key::Backspace, Key::Backspace}, "122", 0},
      {"##/##/##", "12 5", {Key::Right, Key::Backspace}, "2 5", 0},
      {"!!!!!!!!", "xmasday", {Key::Del, Key::Del}, "asday", 0},
      {"##/##/##", "760107", {Key::AltD, '1'}, "1", 0},
      // moving: Right stops behind the last typed character, Home and End
      {"##/##/##", "12", {Key::Right, Key::Right, Key::Right, Key::Right, '3'}, "123", 0},
      {"##/##/##", "12", {Key::End, Key::Home, '9'}, "92", 0},
      {"##/##/##", "12", {Key::Left, '9'}, "92", 0},
      // keys that mean nothing in a field
      {"#", "1", {Key::F1, Key::Up, Key::PgDn, Key::Tab, 3}, "1", 0},
      // a starting text longer than the field is cut to its input positions
      {"##", "12345", {}, "12", 0},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(std::string("mask ") + c.mask + ", start " + c.start);
    // The bell count carries over between cases, so it is reset before each one.
    host.bells = 0;
    InitMaskField(10, 5, c.mask);
    SetFieldText(c.start);
    for (int k : c.keys) host.Keys({k});
    host.Keys({Key::Enter});
    EditField();
    EXPECT_EQ(FieldText(), c.expected);
    EXPECT_EQ(host.bells, c.bells);
    EXPECT_TRUE(host.ScriptDone());
    DoneField();
  }
}

TEST_F(FieldTest, MaskedFieldDrawingCursorAndLiterals) {
  InitMaskField(8, 12, "##/##/##");
  SetFieldText("0001");
  EditSeeing({}, 12);
  // Columns 8 to 15: 0001 fills four input positions, the two empty ones show 0xB0, and the
  // slashes come from the mask.
  EXPECT_EQ(gSeen.row.substr(7, 8), "00/01/\xB0\xB0");
  // Input positions use 1F and literals 17; 8 * 3 - 1 drops the separator after the last cell.
  EXPECT_EQ(gSeen.attrs.substr(7 * 3, 8 * 3 - 1), "1F 1F 17 1F 1F 17 1F 1F");
  EXPECT_EQ(gSeen.cursorColumn, 8) << "the edit starts on the first input position";
  EXPECT_EQ(gSeen.shape, CursorShape::Normal) << "overwrite mode shows the thin cursor";
  // once the edit has ended the field is drawn in black on cyan
  EXPECT_EQ(RowAttrs(12, 8, 15), "30 30 30 30 30 30 30 30");
  EXPECT_EQ(RowBytes(12, 7, 16), " 00/01/\xB0\xB0 ") << "nothing outside the field is touched";

  InitMaskField(8, 12, "##/##/##");
  SetFieldText("0001");
  EditSeeing({Key::End, Key::Ins}, 12);
  // Input positions are columns 8, 9, 11, 12, 14 and 15, so the fifth is 14.
  EXPECT_EQ(gSeen.cursorColumn, 14) << "behind 0001 the cursor skips the slash";
  EXPECT_EQ(gSeen.shape, CursorShape::HalfBlock) << "insert mode shows the half block";

  InitMaskField(8, 12, "##/##/##");
  SetFieldText("000101");
  EditSeeing({Key::End}, 12);
  EXPECT_EQ(gSeen.cursorColumn, 16) << "one place behind the last input position";
}

TEST_F(FieldTest, EscEndsTheEditAndKeepsTheText) {
  InitMaskField(1, 1, "##/##/##");
  host.Type("12").Keys({Key::Esc});
  EditField();
  EXPECT_EQ(FieldText(), "12");
  EXPECT_EQ(LastKey(), Key::Esc);
}

TEST_F(FieldTest, PlainFieldTurnsTypedLettersUpperAtOnce) {
  for (int end : {Key::Enter, Key::Esc}) {
    InitTextField(35, 11, 28);
    SetFieldText("G:\\RA\\");
    SetFieldCase(FieldCase::Upper);
    SetFieldCaseLive(true);
    gSnapRow = 11;
    SetIdleHook(TakeSnapshot);
    host.Type("g:\\b").Idle(1).Type("bs").Keys({end});
    EditField();
    EXPECT_EQ(gSeen.row.substr(34, 7), "G:\\BA\\\xB0") << "letters are capitals as soon as they are typed";
    EXPECT_EQ(FieldText(), "G:\\BBS");
    DoneField();
  }
}

TEST_F(FieldTest, PlainFieldCaseWithoutLiveTurnsTheTextAtTheEnd) {
  InitTextField(1, 1, 10);
  SetFieldCase(FieldCase::Upper);
  host.Type("abc").Keys({Key::Enter});
  EditField();
  EXPECT_EQ(FieldText(), "ABC");
}

TEST_F(FieldTest, PlainFieldTakesItsWidthOrItsLongerStartingText) {
  InitTextField(1, 1, 4);
  host.Type("abcdef").Keys({Key::Enter});
  EditField();
  EXPECT_EQ(FieldText(), "abcd");
  EXPECT_EQ(host.bells, 2);

  InitTextField(1, 1, 4);
  SetFieldText("abcdef");
  host.Type("xyz").Keys({Key::Enter});
  EditField();
  // A starting text longer than the width sets the field length, so xyz overwrites only the first
  // three of six characters.
  EXPECT_EQ(FieldText(), "xyzdef");
  EXPECT_EQ(host.bells, 2);
}

TEST_F(FieldTest, LongValueScrollsInsideThePlainFieldAndComesBackUnchanged) {
  // 46 bytes, longer than the 28-column field, with lower-case letters and bytes 0x01 and 0xFF
  // that must come back untouched when nothing is typed.
  const std::string longPath = "/srv/bbs/a-very-long-folder-name/\x01\xFFtext/files/";
  InitTextField(35, 11, 28);
  SetFieldText(longPath);
  SetFieldCase(FieldCase::Upper);
  SetFieldCaseLive(true);
  EditSeeing({}, 11);
  EXPECT_EQ(gSeen.row.substr(34, 28), longPath.substr(0, 28));
  EXPECT_EQ(gSeen.row.substr(62, 1), " ") << "nothing is drawn past the field";
  EXPECT_EQ(FieldText(), longPath) << "an unchanged value comes back byte for byte";
  EXPECT_EQ(RowBytes(11, 35, 62), longPath.substr(0, 28)) << "the ended field shows the start";
  DoneField();

  InitTextField(35, 11, 28);
  SetFieldText(longPath);
  EditSeeing({Key::End}, 11);
  const int n = static_cast<int>(longPath.size());
  EXPECT_EQ(gSeen.row.substr(34, 28), longPath.substr(n - 28)) << "End scrolls to the tail";
  // The field spans columns 35 to 62, so one place past it is 63.
  EXPECT_EQ(gSeen.cursorColumn, 63) << "behind a full field, one place past it";
  DoneField();

  InitTextField(35, 11, 28);
  SetFieldText(longPath);
  EditSeeing({Key::End, Key::Backspace, Key::Home, Key::Del}, 11);
  // Backspace at the end removes the last byte and Del after Home the first, leaving n - 2 bytes.
  EXPECT_EQ(FieldText(), longPath.substr(1, n - 2));
  EXPECT_EQ(gSeen.cursorColumn, 35);
}

TEST_F(FieldTest, RandomKeysKeepTheMaskedTextValid) {
  std::mt19937 random(1234);
  const int keys[] = {'1', '9', '-', '.', 'a', ' ', 0x82, Key::Backspace, Key::Del, Key::Left, Key::Right,
                      Key::Home, Key::End, Key::Ins, Key::AltD, Key::F5};
  for (int round = 0; round < 200; ++round) {
    InitMaskField(75, 25, "##/##/##");
    SetFieldText("760107");
    for (int i = 0; i < 40; ++i) host.Keys({keys[random() % std::size(keys)]});
    host.Keys({Key::Enter});
    EditField();
    const std::string text = FieldText();
    ASSERT_LE(text.size(), 6u);
    for (char c : text) ASSERT_NE(std::string("0123456789-.").find(c), std::string::npos) << text;
    // The cursor may never stand left of the field's first column, 75.
    ASSERT_GE(CursorColumn(), 75);
    DoneField();
  }
}

}  // namespace
