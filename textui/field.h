// One-line input fields at a fixed place: a plain field of a width, or a picture
// field of a mask. One field exists at a time. Both kinds share one editor.
// Editing ends on Enter or Esc and keeps the typed text either way (LastKey tells
// which ended it).
#pragma once
#include <string>

enum class FieldCase { AsTyped, Upper };

// A plain field of width columns at (column, row).
void InitTextField(int column, int row, int width);
// A picture field: "#", "!", "*" and "@" are input positions, every other mask
// character is a literal shown unchanged and skipped by the cursor.
void InitMaskField(int column, int row, const std::string& mask);
void SetFieldText(const std::string& text);
void SetFieldCase(FieldCase fieldCase);
// On: letters turn into the field's case as they are typed.
void SetFieldCaseLive(bool live);
void EditField();
// The typed characters only (no literals, no fill).
std::string FieldText();
// Releases the field; its drawing stays on the screen.
void DoneField();
