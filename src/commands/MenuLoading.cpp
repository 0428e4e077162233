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
  std::optional<OpenedFile> opened = OpenMenuFile(session, newName, interactive);
  if (!opened) return false;
  std::string savedAs = doc.previousFileName;
  const SaveOutcome saved = SaveIfModified(session, doc.previousFileName, 15, 6, &savedAs);
  if (saved == SaveOutcome::Cancelled) return false;
  // The save may have replaced this very file (the same menu loaded again):
  // what is read is what is there now.
  if (saved == SaveOutcome::Saved) {
    opened = OpenMenuFile(session, newName, true);
    if (!opened) return false;
  }

  MenuDocument loaded;
  loaded.text = doc.text;  // lines the file leaves empty keep their colours
  loaded.fileName = newName;
  if (!ReadOpenedMenu(session, *opened, loaded)) return false;
  loaded.previousFileName = savedAs;
  doc = std::move(loaded);
  HoldMenuLock(session);

  if (interactive) session.mainMenu.Erase(session.ui);
  DrawListAnew(session);
  if (!interactive) ShowNameOnBottomLine(session);
  RedrawListRows(session);
  return true;
}

}  // namespace

std::optional<OpenedFile> OpenMenuFile(Session& session, const std::string& name, bool sayMissing) {
  auto opened = session.dos.Open(name);
  if (opened) return std::move(*opened);
  if (sayMissing || session.dos.Exists(name)) ErrorBox(session.ui, opened.error() + " - the menu was not loaded.");
  return std::nullopt;
}

bool ReadOpenedMenu(Session& session, const OpenedFile& file, MenuDocument& doc) {
  const auto read = ReadMenuFile(file, doc);
  if (!read) {
    ErrorBox(session.ui, read.error());
    return false;
  }
  for (const std::string& note : *read) ErrorBox(session.ui, note);
  return true;
}


bool LoadMenu(Session& session) {
  HideFileNameBox(session);
  const bool loaded = Load(session, nullptr);
  ShowFileNameBox(session);
  return loaded;
}

bool LoadMenu(Session& session, const std::string& name) { return Load(session, &name); }

}  // namespace kestrel
