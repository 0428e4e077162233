// ColorChooser: the window from column 14, row 3 to column 70, row 23: the
// column heading on row 5, the sample of foreground f on background b at
// column 17 + 3f, row 7 + 2b, the row labels from column 66, and the marker,
// a light grey ring of blanks about the sample of the current pair.
#include "text/ColorChooser.h"

#include <string>

#include "screen/Cp437Literal.h"

namespace kestrel {
namespace {

constexpr Attr kWindowAttr = 0x0F;  // white on black
constexpr Attr kLabelAttr = 0x70;   // black on light grey
constexpr Attr kMarkerAttr = 0x70;
constexpr int kMaxForeground = 15, kMaxBackground = 7;

const char* TitleOf(ColorMode mode) {
  switch (mode) {
    case ColorMode::Line: return " Choose Line Color ";
    case ColorMode::Highlight: return " Choose Highlight Color ";
    case ColorMode::Prompt: break;
  }
  return " Choose Prompt Color ";
}

int SampleCol(int f) { return 17 + 3 * f; }
int SampleRow(int b) { return 7 + 2 * b; }

void DrawGrid(TextScreen& s) {
  s.Write(17, 5, "00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15   /", kLabelAttr);
  for (int b = 0; b <= kMaxBackground; ++b) {
    for (int f = 0; f <= kMaxForeground; ++f) s.Write(SampleCol(f), SampleRow(b), "♦♦"_pc.View(), MakeAttr(f, b));
    s.Write(66, SampleRow(b) - 1, "  ", kLabelAttr);
    s.Write(66, SampleRow(b), "0" + std::to_string(b), kLabelAttr);
  }
}

// The ring: the row above and the row below the sample, four cells from the
// cell before it, and the cell on either side of it.
void DrawMarker(TextScreen& s, int f, int b, Attr attr) {
  const int col = SampleCol(f) - 1, row = SampleRow(b);
  s.Write(col, row - 1, "    ", attr);
  s.Put(col, row, ' ', attr);
  s.Put(col + 3, row, ' ', attr);
  s.Write(col, row + 1, "    ", attr);
}

// The marker loop. A pair from a file may lie outside the grid (a blinking
// foreground above 15, a background above 7): the marker then stands on the
// sample the pair shows as, and the pair itself is kept until an arrow moves
// the marker. Returns false on Escape.
bool PickPair(Ui& ui, ColorPair& pair) {
  TextScreen& s = ui.screen;
  int f = pair.foreground % 16, b = pair.background % 8;
  for (;;) {
    DrawMarker(s, f, b, kMarkerAttr);
    const Key key = ui.console.ReadKey();
    if (key == keys::Enter) return true;
    if (key == keys::Escape) return false;
    if (!key.IsExtended()) continue;
    DrawMarker(s, f, b, kWindowAttr);
    const int oldF = f, oldB = b;
    if (key == keys::Up && b > 0) --b;
    if (key == keys::Down && b < kMaxBackground) ++b;
    if (key == keys::Left && f > 0) --f;
    if (key == keys::Right && f < kMaxForeground) ++f;
    if (f != oldF || b != oldB) pair = ColorPair{static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(b)};
  }
}

}  // namespace

void ChooseColor(Ui& ui, ColorMode mode, ColorWork& work) {
  TextScreen& s = ui.screen;
  const ColorPair entry = work.workingColor;
  if (mode == ColorMode::Highlight) work.workingColor = work.editorHighlight;
  {
    WindowSpec box;
    box.rect = Rect{14, 3, 70, 23};
    box.insideAttr = box.frameAttr = box.titleAttr = kWindowAttr;
    box.title = TitleOf(mode);
    box.frame = FrameStyle::Double;
    ScopedWindow window(ui.windows, box);
    s.SetCursorShape(CursorShape::Hidden);
    DrawGrid(s);
    const ColorPair start = work.workingColor;
    if (!PickPair(ui, work.workingColor)) work.workingColor = start;
  }
  switch (mode) {
    case ColorMode::Highlight:
      s.Write(kHighlightWordCol, kHighlightWordRow, kHighlightWord,
              TextAttribute(work.workingColor.foreground, work.workingColor.background));
      work.editorHighlight = work.workingColor;
      work.workingColor = entry;
      break;
    case ColorMode::Line:
      if (work.cursorLine != nullptr) *work.cursorLine = work.workingColor;
      break;
    case ColorMode::Prompt:
      break;
  }
  s.SetCursorShape(CursorShape::Normal);
}

}  // namespace kestrel
