#include "commands/CommandList.h"

namespace kestrel {

void DrawListFrame(Session& session) {
  TextScreen& s = session.ui.screen;
  s.SetWindow(TextScreen::kWhole);
  s.SetTextAttr(0x0F);
  s.ClearWindow();
}

void RedrawListRows(Session& session) {
  session.list.lastDrawnTop = session.list.listTop;
  session.list.redrawAll = false;
}

void EditCommandList(Session& session) {
  TextScreen& s = session.ui.screen;
  s.Write(2, 12, "The command list of " + session.doc.fileName + " - Escape for the main menu", 0x0F);
  while (session.ui.console.ReadKey() != keys::Escape) {
  }
  s.Write(2, 12, std::string(78, ' '), 0x0F);
}

}  // namespace kestrel
