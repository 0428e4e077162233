#include "commands/MenuLoading.h"

#include "commands/CommandList.h"
#include "dos/HostNames.h"
#include "session/DocumentFiles.h"

namespace kestrel {

bool LoadKeptMenu(Session& session, const std::string& name) {
  if (!LoadDocument(session, name, false)) return false;
  DrawListAnew(session);
  // The file name on the bottom line, where the list shows it.
  const int col = session.list.flagsMode ? 45 : 31;
  session.ui.screen.Write(col, 25, " " + ShownName(session.doc.fileName).substr(0, 30) + " ", 0x0E);
  RedrawListRows(session);
  return true;
}

bool LoadMenu(Session& session, const std::string& name) { return LoadKeptMenu(session, MenuFileName(name)); }

}  // namespace kestrel
