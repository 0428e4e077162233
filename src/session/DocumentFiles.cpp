#include "session/DocumentFiles.h"

#include <vector>

#include "dos/HostNames.h"
#include "menu/MenuFile.h"
#include "session/DocumentHistory.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {

namespace {

// The menu file's own name, without its directory.
std::string LeafName(const std::string& name) { return name.substr(name.find_last_of(":\\/") + 1); }

}  // namespace

namespace {

// The write of WriteMenu, which joins the display lines into the commands
// whether or not it writes.
bool WriteMenuAsked(Session& session, const std::string& name) {
  MenuDocument& doc = session.doc;
  auto written = WriteMenuFile(session.dos, doc, name, session.bbs.menuDirectory);
  if (written && written->changedOnDisk) {
    // Another program (another Kestrel, a copy) wrote the file since it was
    // read: replacing it would lose that, unless the operator says so.
    const char answer = WarningQuestion(session.ui, ShownName(LeafName(name)) + " changed on disk since it was read.",
                                        "Overwrite ? (Y/N)", "YyNn\x1B");
    if (answer != 'Y' && answer != 'y') return false;
    written = WriteMenuFile(session.dos, doc, name, session.bbs.menuDirectory, IfChanged::Overwrite);
  }
  if (!written) {
    ErrorBox(session.ui, written.error() + " - the menu was not saved.");
    return false;
  }
  return true;
}

}  // namespace

bool WriteMenu(Session& session, const std::string& name, bool rename) {
  // What the document went through before is a step of its own, which the
  // joined display lines do not become part of.
  const EditPlace here = ListPlace(session);
  RecordChanges(session, here, here);
  const bool written = WriteMenuAsked(session, name);
  if (!written) {
    RecordEquivalent(session);
    return false;
  }
  MenuDocument& doc = session.doc;
  if (rename) {
    doc.fileName = session.dos.DosForm(name);  // C:\QBBS\MENUS\NEW.MNU for a host path on drive C:
    doc.previousFileName = doc.fileName;
  }
  RecordWritten(session);
  HoldMenuLock(session);
  return true;
}

bool LoadDocument(Session& session, const std::string& name, bool sayMissing) {
  MenuDocument& doc = session.doc;
  doc.previousFileName = doc.fileName;
  if (!EnterMenuDirectory(session)) return false;
  // The name is found once: opened now, read after the save question.
  std::optional<OpenedFile> opened = OpenMenuFile(session, name, sayMissing);
  if (!opened) return false;
  std::string savedAs = doc.previousFileName;
  const SaveOutcome saved = SaveIfModified(session, doc.previousFileName, 15, 6, &savedAs);
  if (saved == SaveOutcome::Cancelled) return false;
  // The save may have replaced this very file (the same menu loaded again):
  // what is read is what is there now.
  if (saved == SaveOutcome::Saved) {
    opened = OpenMenuFile(session, name, true);
    if (!opened) return false;
  }

  MenuDocument loaded;
  loaded.text = doc.text;  // lines the file leaves empty keep their colours
  loaded.fileName = session.dos.DosForm(name);  // C:\QBBS\MENUS\SUB\INNER.MNU for a host path on drive C:
  if (!ReadOpenedMenu(session, *opened, loaded)) return false;
  loaded.previousFileName = savedAs;
  doc = std::move(loaded);
  StartHistory(session);
  HoldMenuLock(session);
  return true;
}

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

void HoldMenuLock(Session& session) {
  const std::optional<FileOnDisk>& file = session.doc.onDisk;
  if (!file) {
    session.menuLock.Release();
    return;
  }
  if (session.menuLock.Held() && session.menuLock.File() == file->hostPath) return;
  session.menuLock.Release();
  LockAttempt attempt = LockForEditing(file->hostPath);
  session.menuLock = std::move(attempt.lock);
  if (attempt.heldBy == 0) return;
  std::string note = ShownName(LeafName(session.doc.fileName)) + " is open in another Kestrel";
  if (attempt.heldBy > 0) note += " (process " + std::to_string(attempt.heldBy) + ")";
  AddListNotice(session.list, note);
}

bool FollowRenamedMenu(Session& session, const std::string& from, const std::string& to) {
  MenuDocument& doc = session.doc;
  if (!doc.onDisk || doc.onDisk->hostPath != from) return false;
  auto host = session.dos.Resolve(to);
  if (!host) return false;
  doc.fileName = doc.previousFileName = to;
  doc.onDisk->hostPath = *host;  // a rename changes nothing that tells a file's state
  HoldMenuLock(session);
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
    // No name at all (blanks only, or a directory alone) would write a
    // hidden ".MNU": the box asks again.
    if (entered.substr(entered.find_last_of(":\\/") + 1).empty()) {
      session.ui.console.Beep();
      session.ui.windows.Close();
      continue;
    }
    const std::string name = WithMenuExtension(entered);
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

namespace {

// Where an emergency copy goes, in order: beside the menu file, then in the
// start directory (without the menu's own path).
struct CopyPlace {
  std::string directory;
  std::string target;
};
std::vector<CopyPlace> EmergencyCopyPlaces(const Session& session) {
  const std::string name = EmergencyCopyName(session.doc.fileName);
  return {{session.bbs.menuDirectory, name}, {session.startDirectory, name.substr(name.find_last_of(":\\/") + 1)}};
}

// The first of NAME.1, NAME.2, ... that is free.
std::optional<std::string> FreeName(const Dos& dos, const std::string& name) {
  for (int n = 1; n <= 99; ++n)
    if (const std::string candidate = name + "." + std::to_string(n); !dos.Exists(candidate)) return candidate;
  return std::nullopt;
}

// The name the copy is written under: NAME.save, after an earlier copy that
// nobody took back is moved aside to NAME.save.1, .2, ... (so that a second
// hang-up keeps it); when something else stands there (a link, a FIFO),
// which is never written through or replaced, the first free NAME.save.N.
std::optional<std::string> CopyTarget(const Dos& dos, const std::string& target) {
  if (dos.IsPlainFile(target)) {
    if (auto aside = FreeName(dos, target)) (void)dos.Rename(target, *aside);
  }
  if (!dos.Exists(target)) return target;
  return FreeName(dos, target);
}

}  // namespace

Result<std::string> WriteEmergencyCopy(Session& session) {
  Dos& dos = session.dos;
  MenuDocument copy = session.doc;  // the document itself stays as it is
  JoinDisplayText(copy);
  const std::string bytes = EncodeMenu(copy);
  std::string firstProblem;
  for (const CopyPlace& place : EmergencyCopyPlaces(session)) {
    if (!place.directory.empty()) {
      if (auto entered = dos.SetCurrentDirectory(place.directory); !entered) {
        if (firstProblem.empty()) firstProblem = entered.error();
        continue;
      }
    }
    const std::optional<std::string> target = CopyTarget(dos, place.target);
    if (!target) continue;
    // Never through a link or over anything: a name taken meanwhile sends
    // the copy to the next place.
    if (auto written = dos.WriteFileAtomic(*target, bytes, IfExists::Fail); !written) {
      if (firstProblem.empty()) firstProblem = written.error();
      continue;
    }
    auto host = dos.Resolve(*target);
    return host ? *host : *target;
  }
  return Error{firstProblem};
}

std::optional<std::string> NewerEmergencyCopy(Session& session) {
  Dos& dos = session.dos;
  std::optional<std::int64_t> menu;
  if (session.bbs.menuDirectory.empty() || dos.SetCurrentDirectory(session.bbs.menuDirectory)) {
    if (auto time = dos.ModificationTime(session.doc.fileName)) menu = *time;
  }
  const std::vector<CopyPlace> places = EmergencyCopyPlaces(session);
  for (size_t i = 0; i < places.size(); ++i) {
    const CopyPlace& place = places[i];
    if (!place.directory.empty() && !dos.SetCurrentDirectory(place.directory)) continue;
    if (!dos.IsPlainFile(place.target)) continue;  // a FIFO or a link there is no copy of ours
    auto copy = dos.ModificationTime(place.target);
    if (!copy || (menu && *menu >= *copy)) continue;
    return i == 0 ? "Unsaved changes of an earlier run were kept in " + ShownName(place.target) + "."
                  : "An earlier run's unsaved changes are in " + ShownName(place.target) + " in the start directory.";
  }
  return std::nullopt;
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
