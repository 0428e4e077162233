#include "text/TextFileCommands.h"

#include "dos/HostNames.h"
#include "files/FilePicker.h"
#include "session/DocumentFiles.h"
#include "session/DocumentHistory.h"
#include "text/TextFiles.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// What an import of a text file reads at the most: far more than 50 lines
// of any length a screen line has.
constexpr std::size_t kTextFileBytesMax = Dos::kTextBytes;

// The two kinds of file: which name they remember, what the picker lists,
// where the export's name box stands.
struct FileKind {
  std::string Session::*remembered;
  const char* pattern;
  int exportRow;  // the name box; its overwrite question 7 right, 2 down
  bool color;
};
const FileKind kTextFiles{&Session::textFileName, "*.*", 11, false};
const FileKind kColorFiles{&Session::colorFileName, "*.CBT", 12, true};

// Whether the name an export would write under names no file of its own:
// nothing typed (or a directory alone), or for a colour file nothing before
// the extension it gets, which would make a hidden ".CBT".
bool NamesNoFile(const FileKind& kind, std::string_view name) {
  const std::string_view file = FileNamePart(name);
  return file.empty() || (kind.color && file.front() == '.');
}

// The operator's word on a text file that was UTF-8.
std::string ConvertedNotice(const std::string& name, std::size_t unmatched) {
  std::string notice = name + " is UTF-8 text: its characters were taken in their PC forms.";
  if (unmatched == 1) notice += " 1 character has none and became \"?\".";
  if (unmatched > 1) notice += " " + std::to_string(unmatched) + " characters have none and became \"?\".";
  return notice;
}

// The file `name` into the buffer, which then counts as a change of the
// menu (an empty colour file puts nothing there); what the operator should
// be told after it, if anything.
Result<std::string> ReadIntoBuffer(Session& session, const FileKind& kind, const std::string& name) {
  MenuDocument& doc = session.doc;
  if (kind.color) {
    auto bytes = session.dos.ReadFile(name, kFileLinesMax * kColorRecordSize);
    if (!bytes) return Error{bytes.error()};
    const std::vector<ColorFileRecord> records = DecodeColorFile(*bytes);
    PutColorRecords(doc.text, records);
    if (!records.empty()) MarkChanged(session, "import colours");
    return std::string();
  }
  auto bytes = session.dos.ReadFile(name, kTextFileBytesMax + 1);
  if (!bytes) return Error{bytes.error()};
  if (bytes->size() > kTextFileBytesMax) return Error{"cannot import " + name + ": it is larger than 1 MB"};
  const TextFileLines read = DecodeTextFile(*bytes);
  PutTextLines(doc.text, read.lines);
  MarkChanged(session, "import text");
  return read.fromUtf8 ? ConvertedNotice(name, read.unmatched) : std::string();
}

void Import(Session& session, const FileKind& kind) {
  Ui& ui = session.ui;
  if (!EnterTextDirectory(session)) return;
  const PickedFile picked = PickFile(ui, session.dos, kind.pattern, PickMode::FullNames);
  if (picked.Cancelled()) return;
  // Read and remembered as the disk spells it: of notes.txt and NOTES.TXT,
  // the one picked.
  const std::string& name = picked.file;
  session.*kind.remembered = name;
  ScopedWindow screen(ui.windows, FullScreenSave(true));
  const Result<std::string> read = ReadIntoBuffer(session, kind, name);
  screen.Close();
  if (!read) {
    ErrorBox(ui, read.error() + " - the text was left as it was.");
  } else if (!read->empty()) {
    NoticeBox(ui, *read);
  }
}

// Asks for the name in a box that stays while the overwrite question is
// asked; a declined overwrite asks again, with the name typed. Escape gives
// back the name to fall back on: for a colour file the one remembered
// before the command, for a text file the one at the start of this pass
// (after a declined overwrite, the name typed then).
void Export(Session& session, const FileKind& kind) {
  Ui& ui = session.ui;
  std::string& remembered = session.*kind.remembered;
  std::string before = remembered;
  EntryBoxOptions box;
  box.col = 39;
  box.row = kind.exportRow;
  box.width = 25;
  box.title = "Text Save Name";
  box.close = false;
  box.upperCase = true;
  for (;;) {
    if (!kind.color) before = remembered;
    box.initial = ShownName(remembered);  // a picked name is the host's
    const std::string typed = EntryBox(ui, box);
    if (IsEscape(typed)) {
      remembered = before;
      ui.windows.Close();
      return;
    }
    const std::string name = kind.color ? ForceExtension(typed, "CBT") : typed;
    if (NamesNoFile(kind, name)) {
      ui.windows.Close();
      continue;
    }
    remembered = name;
    if (!EnterTextDirectory(session)) {
      ui.windows.Close();
      return;
    }
    const bool exists = session.dos.Exists(name);
    if (exists && !ConfirmOverwrite(ui, box.col + 7, box.row + 2)) {
      ui.windows.Close();
      continue;
    }
    const TextBuffer& text = session.doc.text;
    const std::string bytes = kind.color ? EncodeColorFile(text) : EncodeTextFile(text);
    const Result<void> written =
        session.dos.WriteFileAtomic(name, bytes, exists ? IfExists::Replace : IfExists::Fail);
    ui.windows.Close();
    if (!written) ErrorBox(ui, written.error() + " - nothing was written.");
    return;
  }
}

}  // namespace

void ImportTextFile(Session& session) { Import(session, kTextFiles); }
void ImportColorFile(Session& session) { Import(session, kColorFiles); }
void ExportTextFile(Session& session) { Export(session, kTextFiles); }
void ExportColorFile(Session& session) { Export(session, kColorFiles); }

void ClearText(Session& session) {
  const char answer = QuestionBox(session.ui, 34, 10, "Are you sure ? (Y/N)", "YyNn\x1B");
  if (answer != 'Y' && answer != 'y') return;
  for (int i = 1; i <= kMaxCommands; ++i) session.doc.text.Line(i) = TextLine{};
  MarkChanged(session, "clear text");
  session.textFileName.clear();
  session.colorFileName.clear();
}

}  // namespace kestrel
