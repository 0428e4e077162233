// DataField: the one-line editor of a command's data, in place in the data
// cell of the command list. It starts in insert mode with the cursor on the
// first character, and the first character typed replaces the whole text
// (unless a key that edits or moves came first). Typing at the end grows the
// text to 78 characters, inserting inside it to 79.
#pragma once

#include <functional>
#include <string>

#include "screen/Ui.h"

namespace kestrel {

struct DataFieldResult {
  std::string text;   // the edited text; the text as it was after Escape
  bool escaped = false;
};

// Edits `text` in the cells from `col` of `row`, `width` + 1 characters
// shown. The cells are put back as they were when the edit ends, after
// `whileShown` (when given) has run with the result: a question about the
// data is asked with the field still showing what was entered.
DataFieldResult EditDataField(Ui& ui, int col, int row, int width, const std::string& text,
                              const std::function<void(const DataFieldResult&)>& whileShown = {});

}  // namespace kestrel
