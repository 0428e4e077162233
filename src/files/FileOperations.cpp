#include "files/FileOperations.h"

#include "commands/CommandList.h"
#include "dos/HostNames.h"
#include "files/FilePicker.h"
#include "files/TypeFile.h"
#include "menu/MenuFile.h"
#include "session/DocumentFiles.h"
#include "session/DocumentHistory.h"
#include "session/FileNameBox.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// What a copy reads at the most: far more than any menu or screen file.
constexpr std::size_t kCopyBytesMax = 16u << 20;

// Menu files or display files: where they live, how they are picked and
// named, and where the boxes of Copy and Rename stand.
struct FileKind {
  bool menu;
  int copyRow;    // the copy name box; its overwrite question 5 right, 2 down
  int renameRow;  // the new name box
};
constexpr FileKind kMenuFiles{true, 15, 16};
constexpr FileKind kTextFiles{false, 16, 17};

bool EnterKindDirectory(Session& session, const FileKind& kind) {
  return kind.menu ? EnterMenuDirectory(session) : EnterTextDirectory(session);
}

// A file picked in the kind's directory (made current first), or nothing
// (for a text file: a name that holds the cancel marker, as Copy and Rename
// test it).
std::optional<PickedFile> PickOfKind(Session& session, const FileKind& kind) {
  if (!EnterKindDirectory(session, kind)) return std::nullopt;
  const PickedFile picked = kind.menu ? PickFile(session.ui, session.dos, "*.MNU", PickMode::BaseNames)
                                      : PickFile(session.ui, session.dos, "*.A??", PickMode::FullNames);
  if (kind.menu ? picked.Cancelled() : picked.name.find(kPickCancelled) != std::string::npos) return std::nullopt;
  return picked;
}

// A name typed for the kind: a menu's gets the extension MNU.
std::string KindName(const FileKind& kind, const std::string& typed) {
  return kind.menu ? ForceExtension(typed, "MNU") : typed;
}

EntryBoxOptions NameBox(int row, const std::string& title, const std::string& initial) {
  EntryBoxOptions box;
  box.col = 15;
  box.row = row;
  box.width = 25;
  box.title = title;
  box.initial = initial;
  box.maxLength = kHostPathMax;
  box.close = false;  // it stays while the question is asked and the file copied
  box.upperCase = true;
  return box;
}

// The source's bytes (a menu's whole records) in a new file `target`,
// written beside it and renamed into place: a failure leaves both files as
// they were. An existing target is replaced only when `replace` says so.
Result<void> CopyContents(Session& session, const FileKind& kind, const std::string& source,
                          const std::string& target, bool replace) {
  auto bytes = session.dos.ReadFile(source, kCopyBytesMax + 1);
  if (!bytes) return Error{bytes.error()};
  if (bytes->size() > kCopyBytesMax) return Error{"cannot copy " + source + ": it is larger than 16 MB"};
  const std::string_view copied = kind.menu ? WholeRecords(*bytes) : std::string_view(*bytes);
  return session.dos.WriteFileAtomic(target, copied, replace ? IfExists::Replace : IfExists::Fail);
}

void CopyOfKind(Session& session, const FileKind& kind) {
  const auto source = PickOfKind(session, kind);
  if (!source) return;
  Ui& ui = session.ui;
  const EntryBoxOptions box = NameBox(kind.copyRow, " Copy File Name ", "");
  for (;;) {
    const std::string typed = EntryBox(ui, box);
    if (IsEscape(typed)) {
      ui.windows.Close();
      return;
    }
    const std::string target = KindName(kind, typed);
    const bool exists = session.dos.CanRead(target);
    if (!exists || ConfirmOverwrite(ui, box.col + 5, box.row + 2)) {
      const Result<void> copied = CopyContents(session, kind, source->file, target, exists);
      ui.windows.Close();
      if (!copied) ErrorBox(ui, copied.error() + " - nothing was copied.");
      return;
    }
    ui.windows.Close();  // another name, then
  }
}

// A menu file renamed that is the document's own takes the document with
// it, so that the next save writes the new name; the file-name box shows it.
void RenameOfKind(Session& session, const FileKind& kind) {
  const auto old = PickOfKind(session, kind);
  if (!old) return;
  Ui& ui = session.ui;
  const std::string typed = EntryBox(ui, NameBox(kind.renameRow, " New File Name ", PcName(old->file)));
  bool followed = false;
  if (!IsEscape(typed)) {
    // Onto a name that is there already nothing is renamed.
    const std::string target = KindName(kind, typed);
    if (!session.dos.CanRead(target)) {
      const auto oldHost = session.dos.Resolve(old->file);
      if (auto renamed = session.dos.Rename(old->file, target); !renamed) {
        ui.windows.Close();
        ErrorBox(ui, renamed.error());
        return;
      }
      followed = kind.menu && oldHost && FollowRenamedMenu(session, *oldHost, target);
    }
  }
  ui.windows.Close();
  if (followed && session.fileNameBox) {
    HideFileNameBox(session);
    ShowFileNameBox(session);
  }
}

// The start of what the Os shell shows: a word on EXIT, and for a shell
// that EXIT does not leave, the word that does.
std::vector<std::string> ShellGreeting(const Shell& shell) {
  std::vector<std::string> lines{"Type `EXIT` to return to kestrel"};
  if (!shell.TakesExitWord()) {
    const std::string& interpreter = shell.Interpreter();
    lines.push_back("(in " + interpreter.substr(interpreter.find_last_of('/') + 1) + ", type exit)");
  }
  return lines;
}

}  // namespace

void FileLoad(Session& session) {
  HideFileNameBox(session);
  session.doc.previousFileName = session.doc.fileName;
  if (EnterMenuDirectory(session)) {
    // The file the entry stands for, spelled as on the disk: of DUP.MNU and
    // dup.mnu, the one picked.
    const PickedFile picked = PickFile(session.ui, session.dos, "*.MNU", PickMode::BaseNames);
    if (!picked.Cancelled() && LoadDocument(session, picked.file, true)) {
      session.menuStackDepth = 0;
      session.mainMenu.Erase(session.ui);
      DrawListAnew(session);
      RedrawListRows(session);
    }
  }
  ShowFileNameBox(session);
}

void FileViewText(Session& session) {
  if (!EnterTextDirectory(session)) return;
  const PickedFile picked = PickFile(session.ui, session.dos, "*.a??", PickMode::FullNames);
  if (picked.Cancelled()) return;
  Ui& ui = session.ui;
  ScopedWindow screen(ui.windows, FullScreenSave(true));
  ui.screen.SetWindow(TextScreen::kWhole);
  SetColours(ui.screen, 15, 0);
  ui.screen.ClearWindow();
  if (auto typed = TypeFile(session, picked.file); !typed) {
    ErrorBox(ui, typed.error());
    return;
  }
  ui.console.ReadKey();
}

void FileNew(Session& session) {
  MenuDocument& doc = session.doc;
  if (SaveIfModified(session, doc.previousFileName, 10, 8) == SaveOutcome::Cancelled) {
    ShowFileNameBox(session);
    return;
  }
  ClearDocument(doc);
  StartHistory(session);
  HoldMenuLock(session);
  doc.previousFileName.clear();
  session.textFileName.clear();
  session.colorFileName.clear();
  session.mainMenu.Erase(session.ui);
  HideFileNameBox(session);
  DrawListAnew(session);
  RedrawListRows(session);
  ShowFileNameBox(session);
}

void FileSave(Session& session) {
  MenuDocument& doc = session.doc;
  HideFileNameBox(session);
  if (doc.fileName.find("NONAME") != std::string::npos) {
    doc.fileName = "NONAME.MNU";
    if (const auto name = AskSaveName(session, 10, 9)) WriteMenu(session, *name, true);
  } else if (!doc.saved) {
    WriteMenu(session, doc.fileName, true);
  }
  ShowFileNameBox(session);
}

void FileWriteTo(Session& session) {
  HideFileNameBox(session);
  EntryBoxOptions box;
  box.col = 10;
  box.row = 10;
  box.width = 25;
  box.title = "New Name";
  box.initial = PcName(session.doc.fileName);  // a host name in PC characters where it can be
  box.maxLength = kHostPathMax;
  box.close = false;  // it stays while the overwrite question is asked
  box.upperCase = true;
  if (const auto name = AskMenuName(session, box, session.doc.fileName)) WriteMenu(session, *name, true);
  ShowFileNameBox(session);
}

void FileDirectory(Session& session) {
  if (!EnterDirectory(session, session.startDirectory, "The start directory")) return;
  // C:\QBBS\*.* where a drive holds the directory, a host path where none does.
  const std::string here = session.dos.DosForm(session.dos.CurrentDirectory());
  const std::string separator = here.front() == '/' ? "/" : "\\";
  std::string pattern = here + separator + "*.*";
  const size_t doubled = pattern.find(separator + separator);  // at a root
  if (doubled != std::string::npos) pattern.erase(doubled, 1);
  EntryBoxOptions box;
  box.col = 10;
  box.row = 11;
  box.width = 25;
  box.title = "Path";
  box.initial = PcName(pattern);  // in PC characters where the path has them all
  box.maxLength = kHostPathMax;
  box.upperCase = true;
  const std::string typed = EntryBox(session.ui, box);
  if (!IsEscape(typed)) (void)PickFile(session.ui, session.dos, typed, PickMode::FullNames);  // to look only
}

void FileCopyMenu(Session& session) { CopyOfKind(session, kMenuFiles); }
void FileCopyText(Session& session) { CopyOfKind(session, kTextFiles); }
void FileRenameMenu(Session& session) { RenameOfKind(session, kMenuFiles); }
void FileRenameText(Session& session) { RenameOfKind(session, kTextFiles); }

void FileOsShell(Session& session) {
  if (!EnterDirectory(session, session.startDirectory, "The start directory")) return;
  Ui& ui = session.ui;
  TextScreen& s = ui.screen;
  ScopedWindow screen(ui.windows, FullScreenSave(true));
  s.SetWindow(TextScreen::kWhole);
  SetColours(s, 15, 0);
  s.ClearWindow();
  const std::vector<std::string> greeting = ShellGreeting(session.shell);
  for (const std::string& line : greeting) {
    s.Print(line);
    s.NewLine();
  }
  s.SetCursorShape(CursorShape::Normal);
  // The terminal goes to the shell, with the same words at its top.
  ui.console.Suspend();
  for (const std::string& line : greeting) ui.console.PrintLine(line);
  const Result<int> ran = session.shell.RunInteractive(session.dos.CurrentDirectory());
  ui.console.Resume();
  ui.console.FlushKeys();
  screen.Close();
  s.SetCursorShape(CursorShape::Hidden);
  if (!ran) ErrorBox(ui, ran.error());
}

}  // namespace kestrel
