#include "session/DocumentFiles.h"

#include "menu/MenuFile.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {

bool WriteMenu(Session& session, const std::string& name, bool rename) {
  MenuDocument& doc = session.doc;
  const Result<void> written = WriteMenuFile(session.dos, doc, name, session.bbs.menuDirectory);
  if (!written) {
    ErrorBox(session.ui, written.error() + " - the menu was not saved.");
    return false;
  }
  if (rename) {
    doc.fileName = name;
    doc.previousFileName = name;
  }
  doc.saved = true;
  return true;
}

std::optional<std::string> AskSaveName(Session& session, int col, int row) {
  EntryBoxOptions box;
  box.col = col;
  box.row = row;
  box.width = 25;
  box.title = "Save Name";
  box.initial = "NONAME.MNU";
  box.upperCase = true;
  const std::string entered = EntryBox(session.ui, box);
  if (IsEscape(entered)) return std::nullopt;
  return ForceExtension(entered, "MNU");
}

SaveOutcome SaveIfModified(Session& session, const std::string& name, int col, int row) {
  if (name.empty() || session.doc.saved) return SaveOutcome::NothingToSave;
  const char answer = QuestionBox(session.ui, col, row, "Save menu " + name + " (Y/N)", "YyNn\x1B");
  if (answer == kEscapeChar) return SaveOutcome::Cancelled;
  if (answer == 'N' || answer == 'n') return SaveOutcome::NotSaved;
  std::string target = name;
  if (name.find("NONAME") != std::string::npos) {
    auto entered = AskSaveName(session, col, row);
    if (!entered) return SaveOutcome::NotSaved;
    target = *entered;
  }
  return WriteMenu(session, target, false) ? SaveOutcome::Saved : SaveOutcome::Cancelled;
}

}  // namespace kestrel
