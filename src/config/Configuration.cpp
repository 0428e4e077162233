#include "config/Configuration.h"

#include <cctype>

#include "config/BbsConfigReader.h"
#include "config/SetupRecord.h"
#include "screen/FieldEntry.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

std::string SetupFilePath(const std::string& startDirectory) {
  return startDirectory + "/" + kSetupFileName;
}

constexpr Attr kDialogAttr = 0x0B;  // light cyan on black
constexpr Attr kFrameAttr = 0x0E;   // yellow on black
constexpr Attr kLabelAttr = 0x0F;   // white on black
constexpr Attr kValueAttr = 0x0D;   // light magenta on black
constexpr Attr kFieldAttr = 0x1F;   // white on blue
// The labels are padded to meet their values: 17 characters from column 14 end where 31 begins,
// and the 34 of the questions end where 48 begins.
constexpr int kLabelCol = 14, kValueCol = 31, kAnswerCol = 48;
constexpr int kShownWidth = 37;

// Pads to one cell more than the shown width, so that a shorter value wipes what stood in columns
// 31 to 68.
void ShowString(TextScreen& s, int row, const std::string& value) {
  std::string shown = value.substr(0, kShownWidth);
  shown.resize(kShownWidth + 1, ' ');
  s.Write(kValueCol, row, shown, kValueAttr);
}

// The separator a directory ends with: the one its own text uses.
char SeparatorFor(const std::string& directory) {
  // C:/QBBS also gets a backslash, for its drive letter; /srv/qbbs gets a slash.
  const bool dosLike = directory.find('\\') != std::string::npos ||
                       (directory.size() >= 2 && directory[1] == ':');
  return dosLike ? '\\' : '/';
}

// The end of a start without the QuickBBS files: its message with, on the
// line after the first, where they were looked for, that the setup file
// says so, and how to change it.
std::string WithWhereLookedFor(const Session& session, const std::string& message) {
  const std::string& stored = session.setup.quickBbsDirectory;
  const std::string setupFile = SetupFilePath(session.startDirectory);
  // Said of the setup file, which the first run's dialog may have failed to write.
  const std::string source = session.dos.Exists(setupFile) ? setupFile : std::string("the SET UP dialog");
  std::string where;
  if (stored.empty()) {
    where = "They were looked for in the start directory " + session.startDirectory + ", as " + source +
            " names no QuickBBS directory.";
  } else {
    where = "They were looked for in " + stored;
    std::string_view plain = stored;
    if (plain.size() > 1 && (plain.back() == '\\' || plain.back() == '/')) plain.remove_suffix(1);
    const auto host = session.dos.Resolve(QuickBbsDirectory(session));
    if (host && *host != plain) where += " (" + *host + ")";
    where += ", the QuickBBS directory that " + source + " names.";
  }
  where += " To change it, start kestrel --setup: the SET UP dialog opens before anything else is read.";
  const size_t lineEnd = message.find('\n');
  if (lineEnd == std::string::npos) return message + "\n" + where;
  return message.substr(0, lineEnd) + "\n" + where + message.substr(lineEnd);
}

}  // namespace

Result<SetupConfig> ReadSetupFile(Dos& dos, const std::string& startDirectory) {
  const std::string path = SetupFilePath(startDirectory);
  // Reads at most 203 bytes, so a longer file passes and its tail is ignored; a 150-byte one fails
  // with "150 of 203 bytes".
  auto bytes = dos.ReadFile(path, kSetupRecordSize);
  if (!bytes) return Error{bytes.error()};
  if (bytes->size() < kSetupRecordSize)
    return Error{std::string(kSetupFileName) + " in " + startDirectory + " is shorter than its one record (" +
                 std::to_string(bytes->size()) + " of " + std::to_string(kSetupRecordSize) + " bytes)"};
  return DecodeSetupRecord(*bytes);
}

Result<void> WriteSetupFile(Dos& dos, const std::string& startDirectory, const SetupConfig& setup) {
  return dos.WriteFileAtomic(SetupFilePath(startDirectory), EncodeSetupRecord(setup));
}

std::string HostEditor(const EnvironmentLookup& environment) {
  for (const std::optional<std::string>& value : {environment("VISUAL"), environment("EDITOR")}) {
    // A command too long for the field is passed over, never cut short.
    if (value && !value->empty() && value->size() <= kSetupStringRoom) return *value;
  }
  return std::string();
}

std::string QuickBbsDirectory(const Session& session) {
  return AgainstStartDirectory(session.setup.quickBbsDirectory, session.startDirectory);
}

std::optional<ConfigurationEnd> LoadConfiguration(Session& session, bool startingUp) {
  Dos& dos = session.dos;
  (void)dos.SetCurrentDirectory(session.startDirectory);
  // Without a setup file (its first write failed) the settings in memory stay.
  if (dos.CanRead(SetupFilePath(session.startDirectory))) {
    auto read = ReadSetupFile(dos, session.startDirectory);
    if (read) {
      session.setup = *read;
    } else {
      ErrorBox(session.ui, read.error() + " - the settings in use stay.");
    }
  }
  session.list.flagsMode = session.setup.flagsEditModeDefault == 'Y';

  BbsReadOutcome bbs = ReadBbsConfiguration(dos, session.setup.quickBbsDirectory, session.startDirectory);
  switch (bbs.failure) {
    case BbsReadOutcome::Failure::None:
      session.bbs = std::move(bbs.config);
      for (const std::string& note : bbs.notes) NoticeBox(session.ui, note);  // what to know, no failure
      break;
    case BbsReadOutcome::Failure::ConfigMissing:
    case BbsReadOutcome::Failure::LimitsMissing:
      if (startingUp) return ConfigurationEnd{WithWhereLookedFor(session, bbs.message)};
      ErrorBox(session.ui, bbs.message + " The QuickBBS configuration in use stays.");
      break;
    case BbsReadOutcome::Failure::Unusable:
      ErrorBox(session.ui, bbs.message + " The QuickBBS configuration in use stays.");
      break;
  }
  (void)dos.SetCurrentDirectory(session.startDirectory);
  return std::nullopt;
}

std::optional<ConfigurationEnd> InitialiseConfiguration(Session& session, bool setupFirst) {
  Dos& dos = session.dos;
  (void)dos.SetCurrentDirectory(session.startDirectory);
  const std::string path = SetupFilePath(session.startDirectory);
  if (!dos.Exists(path)) {
    session.setup = SetupConfig{};
    session.setup.asciiEditor = session.setup.ansiEditor = session.hostEditor;
    return RunSetupDialog(session, SetupOpened::FirstRun);
  }
  auto read = ReadSetupFile(dos, session.startDirectory);
  if (!read) {
    // A setup file that cannot be used is made anew as on the first run,
    // from what could be read of it; it is replaced only when the new one
    // is whole.
    ErrorBox(session.ui, read.error() + " - the SET UP dialog opens to make it anew.");
    auto bytes = dos.ReadFile(path, kSetupRecordSize);
    session.setup = bytes ? DecodeSetupPrefix(*bytes) : SetupConfig{};
    return RunSetupDialog(session, SetupOpened::FirstRun);
  }
  if (setupFirst) {
    session.setup = *read;
    return RunSetupDialog(session, SetupOpened::AtStart);
  }
  return LoadConfiguration(session, true);
}

std::optional<ConfigurationEnd> RunSetupDialog(Session& session, SetupOpened opened) {
  const bool escapeEnds = opened != SetupOpened::FirstRun;
  TextScreen& s = session.ui.screen;
  WindowSpec box;
  box.rect = Rect{11, 7, 70, 16};
  box.insideAttr = kDialogAttr;
  box.frameAttr = kFrameAttr;
  box.titleAttr = kDialogAttr;
  box.title = " SET UP ";
  box.frame = FrameStyle::Double;
  ScopedWindow window(session.ui.windows, box);
  s.SetCursorShape(CursorShape::Normal);

  SetupConfig& setup = session.setup;
  struct StringField {
    int row;
    const char* label;
    std::string* value;
  };
  const StringField strings[] = {{9, "QuickBBS Path :  ", &setup.quickBbsDirectory},
                                 {10, "ASCII Editor  :  ", &setup.asciiEditor},
                                 {11, "ANSI Editor   :  ", &setup.ansiEditor}};
  struct AnswerField {
    int row;
    const char* label;
    char* value;
  };
  const AnswerField answers[] = {{13, "Write Directly to Screen buffer ? ", &setup.directVideo},
                                 {14, "Use Flags Edit Mode as default ?  ", &setup.flagsEditModeDefault}};
  for (const auto& f : strings) {
    s.Write(kLabelCol, f.row, f.label, kLabelAttr);
    s.Write(kValueCol, f.row, f.value->substr(0, kShownWidth), kValueAttr);
  }
  for (const auto& f : answers) {
    s.Write(kLabelCol, f.row, f.label, kLabelAttr);
    s.Put(kAnswerCol, f.row, static_cast<std::uint8_t>(*f.value), kValueAttr);
  }

  // From the menu (and with --setup), Escape anywhere skips everything after
  // it and keeps the file as it is; at the first run it only leaves the
  // field at hand.
  bool escaped = false;
  for (const auto& f : strings) {
    if (!escaped) {
      FieldOptions field;
      field.col = kValueCol;
      field.row = f.row;
      field.maxLength = 66;
      field.width = kShownWidth;
      field.promptAttr = field.fieldAttr = field.doneAttr = kFieldAttr;
      field.cursorAtEnd = false;
      const FieldResult result = EditField(session.ui, field, *f.value);
      if (result.escaped) {
        escaped = escapeEnds;
      } else {
        *f.value = result.text;
      }
    }
    ShowString(s, f.row, *f.value);  // as typed: commands and paths keep their case
    if (f.value == &setup.quickBbsDirectory && !f.value->empty() && f.value->back() != '\\' && f.value->back() != '/')
      *f.value += SeparatorFor(*f.value);
  }
  for (const auto& f : answers) {
    if (escaped) break;
    char shown = *f.value;
    for (;;) {
      s.Put(kAnswerCol, f.row, static_cast<std::uint8_t>(shown), kFieldAttr);
      s.SetCursor(kAnswerCol, f.row);
      const Key key = session.ui.console.ReadKey();
      if (key == keys::Enter) break;
      if (key == keys::Escape) {
        escaped = escapeEnds;
        break;
      }
      const char typed = static_cast<char>(std::toupper(key.Character()));
      if (key.IsChar() && (typed == 'Y' || typed == 'N')) shown = typed;
    }
    *f.value = static_cast<char>(std::toupper(static_cast<unsigned char>(shown)));
    s.Put(kAnswerCol, f.row, static_cast<std::uint8_t>(*f.value), kValueAttr);
  }

  if (!escaped) {
    if (auto written = WriteSetupFile(session.dos, session.startDirectory, setup); !written)
      ErrorBox(session.ui, written.error() + " - the settings are kept for this run only.");
  }
  std::optional<ConfigurationEnd> end = LoadConfiguration(session, opened != SetupOpened::FromMenu);
  window.Close();
  s.SetCursorShape(CursorShape::Hidden);
  return end;
}

}  // namespace kestrel
