// ColorChooser: the one window in which a colour pair is picked from a grid
// of all 128 foreground/background samples. It serves three callers: a
// display line's colours and the highlight colours in the text editor, and
// the prompt's colours.
#pragma once

#include "menu/MenuDocument.h"
#include "screen/Ui.h"

namespace kestrel {

enum class ColorMode { Line = 1, Highlight = 2, Prompt = 3 };

// The pairs the chooser reads and writes (the text editor keeps its own).
struct ColorWork {
  ColorPair workingColor{7, 0};     // handed in and back (line and prompt modes)
  ColorPair editorHighlight{0, 7};  // the editor's copy of the menu's highlight pair
  ColorPair* cursorLine = nullptr;  // line mode: the pair of the editor's cursor line
};

// Where the text editor's status line shows the word "HighLight", which the
// highlight mode redraws in the pair it leaves.
inline constexpr int kHighlightWordCol = 70;
inline constexpr int kHighlightWordRow = 1;
inline constexpr const char* kHighlightWord = "HighLight";

// Lets the operator move the marker with the arrows and take the pair with
// Enter; Escape keeps every pair as it was. Line mode stores the pair in
// *cursorLine, highlight mode in editorHighlight (and redraws the word),
// prompt mode leaves it in workingColor. Ends with the normal cursor shown.
void ChooseColor(Ui& ui, ColorMode mode, ColorWork& work);

}  // namespace kestrel
