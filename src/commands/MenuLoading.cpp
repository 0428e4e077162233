#include "commands/MenuLoading.h"

#include <sstream>

#include "commands/CommandList.h"
#include "dos/HostNames.h"
#include "menu/MenuFile.h"
#include "session/DocumentFiles.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// The file name on the bottom line, where the list shows it.
void ShowNameOnBottomLine(Session& session) {
  const int col = session.list.flagsMode ? 45 : 31;
  session.ui.screen.Write(col, 25, " " + ShownName(session.doc.fileName).substr(0, 30) + " ", 0x0E);
}

}  // namespace

bool LoadMenuByName(Session& session, const std::string& name) {
  MenuDocument& doc = session.doc;
  doc.previousFileName = doc.fileName;
  if (!session.bbs.menuDirectory.empty()) {
    if (auto entered = session.dos.SetCurrentDirectory(session.bbs.menuDirectory); !entered) {
      ErrorBox(session.ui, "The menu directory cannot be entered: " + entered.error());
      return false;
    }
  }
  const std::string newName = UpperCase(ForceExtension(name, "MNU"));
  // The name is found once: opened now, read after the save question.
  auto opened = session.dos.Open(newName);
  if (!opened) {
    // A menu that is not there is no news; one that is there but cannot be
    // read (a directory, a dangling link, a loop of links) is.
    if (session.dos.Exists(newName)) ErrorBox(session.ui, opened.error() + " - the menu was not loaded.");
    return false;
  }
  const SaveOutcome saved = SaveIfModified(session, doc.previousFileName, 15, 6);
  if (saved == SaveOutcome::Cancelled) return false;
  // The save may have replaced this very file (the same menu loaded again):
  // what is read is what is there now.
  if (saved == SaveOutcome::Saved) opened = session.dos.Open(newName);
  if (!opened) {
    ErrorBox(session.ui, opened.error());
    return false;
  }

  const std::string previous = doc.previousFileName;
  MenuDocument loaded;
  loaded.text = doc.text;  // lines the file leaves empty keep their colours
  loaded.fileName = newName;
  const auto read = ReadMenuFile(*opened, loaded);
  if (!read) {
    ErrorBox(session.ui, read.error());
    return false;
  }
  loaded.previousFileName = previous;
  doc = std::move(loaded);
  for (const std::string& note : *read) ErrorBox(session.ui, note);

  session.list.lastDrawnTop = -1;
  DrawListFrame(session);
  session.list.listCursor = session.list.listTop = 1;
  session.list.redrawAll = true;
  ShowNameOnBottomLine(session);
  RedrawListRows(session);
  return true;
}

}  // namespace kestrel
