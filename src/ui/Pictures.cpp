#include "ui/Pictures.h"

#include "ui/CrunchedScreen.h"

namespace kestrel {

void ShowPicture(Ui& ui, Picture which) {
  TextScreen& s = ui.screen;
  const int col = s.CursorColumn(), row = s.CursorRow();
  const CursorShape shape = s.GetCursorShape();
  s.Fill(TextScreen::kWhole, kPictureBlank);
  DrawCrunchedScreen(PictureBytes(which), s);
  if (which != Picture::Title) {
    s.Write(1, 25, "Press any key to return to Kestrel", 0x0C);
    s.SetCursorShape(CursorShape::Hidden);
    ui.console.ReadKey();
  }
  s.SetCursor(col, row);
  s.SetCursorShape(which == Picture::TextHelp ? CursorShape::Normal : shape);
}

void ShowHelp(Ui& ui, Picture which) {
  // Opening a window moves the cursor, and putting the screen back writes
  // its last row: the editor's place and its work row are kept here (a
  // terminal of 24 rows shows the rows around the work row).
  const int col = ui.screen.CursorColumn(), row = ui.screen.CursorRow();
  const int workRow = ui.screen.LastWrittenRow();
  {
    ScopedWindow whole(ui.windows, FullScreenSave(false));
    ui.screen.SetWindow(TextScreen::kWhole);
    ShowPicture(ui, which);
  }
  ui.screen.SetCursor(col, row);
  ui.screen.NoteWorkRow(workRow);
}

}  // namespace kestrel
