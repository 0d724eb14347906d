// One-line input fields at a fixed place: a plain field of a width, or a picture
// field of a mask. One field exists at a time. Both kinds share one editor.
// Editing ends on Enter or Esc and keeps the typed text either way (LastKey tells
// which ended it).
//
// Keys inside a field: characters 32-255 are typed at the cursor (overwrite mode
// at the start, a thin cursor; Ins toggles insert mode, a half-height cursor);
// Backspace deletes before the cursor, Del at it; Left, Right, Home and End move
// (Right and End at most behind the last typed character); Alt+D clears the
// field. A refused character rings the bell and changes nothing. While editing,
// the field shows in 0x1F with literals in 0x17 and unfilled positions as 0xB0;
// when the edit ends it is drawn again in 0x30.
#pragma once
#include <string>

enum class FieldCase { AsTyped, Upper };

// A plain field of width columns at (column, row). It takes width characters,
// or as many as its starting text has when that is longer (at most 255); a text
// longer than the field scrolls inside it.
void InitTextField(int column, int row, int width);
// A picture field: "#", "!", "*" and "@" are input positions, every other mask
// character is a literal shown unchanged and skipped by the cursor.
//   "#" digits, "-" and "."; "@" letters, space, comma, full stop, colon and
//   semicolon; "!" any character, turned to upper case; "*" any character.
void InitMaskField(int column, int row, const std::string& mask);
// The starting text; a plain field grows its capacity to hold it (up to 255).
void SetFieldText(const std::string& text);
// The most characters a plain field takes (1..255), however narrow it is: a
// longer text scrolls inside it. Masked fields take as many as they have input
// positions.
void SetFieldMaxLength(int maxLength);
void SetFieldCase(FieldCase fieldCase);
// On: letters turn into the field's case as they are typed. Off: the whole text
// is turned into the field's case when the edit ends.
void SetFieldCaseLive(bool live);
void EditField();
// The typed characters only (no literals, no fill).
std::string FieldText();
// Releases the field; its drawing stays on the screen.
void DoneField();
