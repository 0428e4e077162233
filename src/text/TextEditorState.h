// TextEditorState: where the text editor stands while it runs. Nothing of it
// outlives the run; the buffer it edits is the document's.
#pragma once

#include "text/ColorChooser.h"

namespace kestrel {

inline constexpr int kTextLines = 50;      // lines the editor reaches
inline constexpr int kLastUsedLine = 49;   // usedLines never goes past it
inline constexpr int kVisibleLines = 24;   // screen rows 2..25
inline constexpr int kFirstTextRow = 2;
inline constexpr int kTextColumnOffset = 4;  // buffer column c on screen column c + 4

struct TextEditorState {
  int cursorLine = 1;    // 1..50
  int cursorColumn = 1;  // 1..75
  int topLine = 1;       // the line on screen row 2
  // The last line in use (1..49): the cursor stands on lines
  // 1..usedLines + 1, and every line after usedLines is empty, but for line
  // 50 when usedLines is 49.
  int usedLines = 1;
  bool insertMode = true;
  int charSet = 1;  // 1..6
  ColorWork colors;  // workingColor and editorHighlight

  int LastVisibleLine() const { return topLine + kVisibleLines - 1; }
  // The screen row of `line`, 0 when it is off the page.
  int RowOf(int line) const {
    return line >= topLine && line <= LastVisibleLine() ? line - topLine + kFirstTextRow : 0;
  }
};

// usedLines at the start: the last line that holds text, 1 when none does;
// 49 when line 50 holds text.
int UsedLinesOf(const TextBuffer& text);

}  // namespace kestrel
