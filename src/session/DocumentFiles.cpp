#include "session/DocumentFiles.h"

#include "dos/HostNames.h"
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

bool EnterDirectory(Session& session, const std::string& directory, std::string_view what) {
  if (directory.empty()) return true;
  auto entered = session.dos.SetCurrentDirectory(directory);
  if (!entered) ErrorBox(session.ui, std::string(what) + " cannot be entered: " + entered.error());
  return entered.ok();
}

std::optional<std::string> AskMenuName(Session& session, EntryBoxOptions box, const std::string& own) {
  Dos& dos = session.dos;
  for (;;) {
    const std::string entered = EntryBox(session.ui, box);
    if (IsEscape(entered)) {
      session.ui.windows.Close();
      return std::nullopt;
    }
    const std::string name = ForceExtension(entered, "MNU");
    // An existing menu is replaced only when the operator says so; any other
    // answer asks for the name again.
    const bool inMenuDirectory =
        session.bbs.menuDirectory.empty() || dos.SetCurrentDirectory(session.bbs.menuDirectory);
    auto ownFile = [&] {
      auto target = dos.Resolve(name), ours = dos.Resolve(own);
      return !own.empty() && target && ours && *target == *ours;
    };
    const bool taken = inMenuDirectory && dos.Exists(name) && !ownFile();
    const bool replace = !taken || ConfirmOverwrite(session.ui, box.col + 5, box.row + 2);
    session.ui.windows.Close();
    if (replace) return name;
    box.initial = entered;
  }
}

std::optional<std::string> AskSaveName(Session& session, int col, int row) {
  EntryBoxOptions box;
  box.col = col;
  box.row = row;
  box.width = 25;
  box.title = "Save Name";
  box.initial = "NONAME.MNU";
  box.upperCase = true;
  box.close = false;  // it stays while the overwrite question is asked
  return AskMenuName(session, box);
}

std::string EmergencyCopyName(const std::string& fileName) { return fileName + ".save"; }

Result<std::string> WriteEmergencyCopy(Session& session) {
  Dos& dos = session.dos;
  MenuDocument copy = session.doc;  // the document itself stays as it is
  JoinDisplayText(copy);
  const std::string bytes = EncodeMenu(copy);
  const std::string name = EmergencyCopyName(copy.fileName);
  // Beside the menu file first; in the start directory the copy goes
  // without the menu's own path.
  const struct {
    std::string directory;
    std::string target;
  } places[] = {{session.bbs.menuDirectory, name},
                {session.startDirectory, name.substr(name.find_last_of(":\\/") + 1)}};
  std::string firstProblem;
  for (const auto& place : places) {
    if (!place.directory.empty()) {
      if (auto entered = dos.SetCurrentDirectory(place.directory); !entered) {
        if (firstProblem.empty()) firstProblem = entered.error();
        continue;
      }
    }
    if (auto written = dos.WriteFileAtomic(place.target, bytes); !written) {
      if (firstProblem.empty()) firstProblem = written.error();
      continue;
    }
    auto host = dos.Resolve(place.target);
    return host ? *host : place.target;
  }
  return Error{firstProblem};
}

std::optional<std::string> NewerEmergencyCopy(Session& session) {
  Dos& dos = session.dos;
  if (!session.bbs.menuDirectory.empty() && !dos.SetCurrentDirectory(session.bbs.menuDirectory)) return std::nullopt;
  const std::string name = EmergencyCopyName(session.doc.fileName);
  auto copy = dos.ModificationTime(name);
  if (!copy) return std::nullopt;
  auto menu = dos.ModificationTime(session.doc.fileName);
  if (menu && *menu >= *copy) return std::nullopt;
  return name;
}

char AskSaveMenu(Ui& ui, int col, int row, const std::string& name) {
  const std::string before = "Save menu ", after = " (Y/N)";
  std::string shown = ShownName(name);
  // The box spans col .. col + prompt + 3, which must stay within column 80.
  const int room = TextScreen::kColumns - 3 - col - static_cast<int>(before.size() + after.size());
  if (room > 3 && static_cast<int>(shown.size()) > room) shown = "..." + shown.substr(shown.size() - static_cast<size_t>(room - 3));
  return QuestionBox(ui, col, row, before + shown + after, "YyNn\x1B");
}

SaveOutcome SaveIfModified(Session& session, const std::string& name, int col, int row,
                           std::string* savedAs) {
  if (name.empty() || session.doc.saved) return SaveOutcome::NothingToSave;
  const char answer = AskSaveMenu(session.ui, col, row, name);
  if (answer == kEscapeChar) return SaveOutcome::Cancelled;
  if (answer == 'N' || answer == 'n') return SaveOutcome::NotSaved;
  std::string target = name;
  if (name.find("NONAME") != std::string::npos) {
    auto entered = AskSaveName(session, col, row);
    if (!entered) return SaveOutcome::Cancelled;
    target = *entered;
  }
  if (!WriteMenu(session, target, false)) return SaveOutcome::Cancelled;
  if (savedAs != nullptr) *savedAs = target;
  return SaveOutcome::Saved;
}

}  // namespace kestrel
