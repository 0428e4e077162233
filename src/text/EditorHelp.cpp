// EditorHelp: a full-screen window over the editor, as a help picture
// needs, without the picture yet (see the header).
#include "text/EditorHelp.h"

namespace kestrel {

void ShowTextEditingHelp(Ui& ui) {
  TextScreen& s = ui.screen;
  const int col = s.CursorColumn(), row = s.CursorRow();
  ScopedWindow window(ui.windows, FullScreenSave(false));
  s.SetWindow(TextScreen::kWhole);
  s.SetTextAttr(0x07);
  s.ClearWindow();
  s.Write(1, 25, "Press any key to return to Kestrel", 0x0C);
  s.SetCursorShape(CursorShape::Hidden);
  ui.console.ReadKey();
  s.SetCursor(col, row);
  s.SetCursorShape(CursorShape::Normal);
}

}  // namespace kestrel
