#include "commands/MenuLoading.h"

#include "commands/CommandList.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "files/FilePicker.h"
#include "menu/MenuFile.h"
#include "session/DocumentFiles.h"
#include "session/FileNameBox.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// The file name on the bottom line, where the list shows it.
void ShowNameOnBottomLine(Session& session) {
  const int col = session.list.flagsMode ? 45 : 31;
  session.ui.screen.Write(col, 25, " " + ShownName(session.doc.fileName).substr(0, 30) + " ", 0x0E);
}

// Both forms: `name` is null for the picker's.
bool Load(Session& session, const std::string* name) {
  const bool interactive = name == nullptr;
  MenuDocument& doc = session.doc;
  doc.previousFileName = doc.fileName;
  if (!EnterMenuDirectory(session)) return false;
  const std::string newName = interactive
                                  ? PickFile(session.ui, session.dos, "*.MNU", PickMode::BaseNames) + ".MNU"
                                  : MenuFileName(*name);
  if (newName == std::string(kPickCancelled) + ".MNU") return false;
  // The name is found once: opened now, read after the save question.
  auto opened = session.dos.Open(newName);
  if (!opened) {
    // A menu that is not there is no news; one that is there but cannot be
    // read (a directory, a dangling link, a loop of links) is.
    if (interactive || session.dos.Exists(newName)) ErrorBox(session.ui, opened.error() + " - the menu was not loaded.");
    return false;
  }
  std::string savedAs = doc.previousFileName;
  const SaveOutcome saved = SaveIfModified(session, doc.previousFileName, 15, 6, &savedAs);
  if (saved == SaveOutcome::Cancelled) return false;
  // The save may have replaced this very file (the same menu loaded again):
  // what is read is what is there now.
  if (saved == SaveOutcome::Saved) opened = session.dos.Open(newName);
  if (!opened) {
    ErrorBox(session.ui, opened.error());
    return false;
  }

  MenuDocument loaded;
  loaded.text = doc.text;  // lines the file leaves empty keep their colours
  loaded.fileName = newName;
  const auto read = ReadMenuFile(*opened, loaded);
  if (!read) {
    ErrorBox(session.ui, read.error());
    return false;
  }
  loaded.previousFileName = savedAs;
  doc = std::move(loaded);
  for (const std::string& note : *read) ErrorBox(session.ui, note);

  if (interactive) session.mainMenu.Erase(session.ui);
  DrawListAnew(session);
  if (!interactive) ShowNameOnBottomLine(session);
  RedrawListRows(session);
  return true;
}

}  // namespace

std::string MenuFileName(const std::string& name) {
  const bool hasIt = name.size() >= 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".MNU");
  return UpperCase(hasIt ? name : ForceExtension(name, "MNU"));
}

bool LoadMenu(Session& session) {
  HideFileNameBox(session);
  const bool loaded = Load(session, nullptr);
  ShowFileNameBox(session);
  return loaded;
}

bool LoadMenu(Session& session, const std::string& name) { return Load(session, &name); }

}  // namespace kestrel
