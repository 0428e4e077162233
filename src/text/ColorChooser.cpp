// ColorChooser: the window from column 14, row 3 to column 70, row 23: the
// column heading on row 5, the sample of foreground f on background b at
// column 17 + 3f, row 7 + 2b, the row labels from column 66, and the marker,
// a light grey ring of blanks about the sample of the current pair.
#include "text/ColorChooser.h"

#include <optional>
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

// The sample on a cell: its two characters.
std::optional<ColorPair> SampleAt(int col, int row) {
  const int f = (col - SampleCol(0)) / 3, b = (row - SampleRow(0)) / 2;
  if (col < SampleCol(0) || row < SampleRow(0) || f > kMaxForeground || b > kMaxBackground) return std::nullopt;
  if (col > SampleCol(f) + 1 || row != SampleRow(b)) return std::nullopt;
  return ColorPair{static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(b)};
}

// The marker loop. A pair from a file may lie outside the grid (a blinking
// foreground above 15, a background above 7): the marker then stands on the
// sample the pair shows as, and the pair itself is kept until an arrow or a
// click moves the marker. A click on a sample moves the marker there; a
// double click on the marked one chooses it, as Enter does. Returns false
// on Escape.
bool PickPair(Ui& ui, ColorPair& pair) {
  TextScreen& s = ui.screen;
  int f = pair.foreground % 16, b = pair.background % 8;
  DrawMarker(s, f, b, kMarkerAttr);
  for (;;) {
    const InputEvent event = ui.console.ReadEvent();
    int toF = f, toB = b;
    if (event.mouse) {
      const std::optional<ColorPair> sample =
          event.mouse->IsClick() ? SampleAt(event.mouse->column, event.mouse->row) : std::nullopt;
      if (!sample) continue;
      if (sample->foreground == f && sample->background == b) {
        if (event.mouse->IsDoubleClick()) return true;
        continue;
      }
      toF = sample->foreground;
      toB = sample->background;
    } else {
      const Key key = event.key;
      if (key == keys::Enter) return true;
      if (key == keys::Escape) return false;
      if (!key.IsExtended()) continue;
      if (key == keys::Up && b > 0) --toB;
      if (key == keys::Down && b < kMaxBackground) ++toB;
      if (key == keys::Left && f > 0) --toF;
      if (key == keys::Right && f < kMaxForeground) ++toF;
    }
    // The marker is taken away and drawn anew after every extended key,
    // and moves with a click.
    DrawMarker(s, f, b, kWindowAttr);
    if (toF != f || toB != b) pair = ColorPair{static_cast<std::uint8_t>(toF), static_cast<std::uint8_t>(toB)};
    f = toF;
    b = toB;
    DrawMarker(s, f, b, kMarkerAttr);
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
