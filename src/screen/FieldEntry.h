// FieldEntry: the one-line string editor and the number editor. A field has
// a maximum length and a visible width (longer text scrolls sideways), three
// attributes (prompt, field while editing, field once done) and options.
// Enter ends the edit; Escape is reported, with the text as it stood.
#pragma once

#include <string>

#include "screen/Ui.h"

namespace kestrel {

struct FieldOptions {
  int col = 1, row = 1;        // where the prompt (or, without one, the field) starts
  std::string prompt;          // written before the field; the field follows it
  int maxLength = 255;
  int width = 0;               // visible width; 0 = maxLength
  Attr promptAttr = 0x07;
  Attr fieldAttr = 0x1F;       // while editing
  Attr doneAttr = 0x1F;        // the field is redrawn in it when the edit ends
  bool upperCase = false;      // letters a..z typed as A..Z
  bool cursorAtEnd = true;     // false: the cursor starts on the first character
  bool firstKeyReplaces = true;  // a printable first key replaces the whole text
  bool trim = true;            // leading and trailing blanks removed on Enter
  bool insert = false;         // start in insert mode (Ins switches)
};

struct FieldResult {
  std::string text;  // the edited text, also after Escape
  bool escaped = false;
};

FieldResult EditField(Ui& ui, const FieldOptions& options, const std::string& initial);

struct NumberOptions {
  FieldOptions field;          // maxLength is the number of places
  long minimum = 0, maximum = 32000;
  // When set, a refused entry shows "Invalid number. Press any key..."
  // and waits for a key; otherwise it beeps. Either way the field reopens.
  bool sayInvalid = false;
};

struct NumberResult {
  long value = 0;
  bool escaped = false;
};

// A whole number: an optional sign and decimal digits, nothing else.
bool ParseWholeNumber(const std::string& text, long& value);

NumberResult EditNumber(Ui& ui, const NumberOptions& options, long initial);

}  // namespace kestrel
