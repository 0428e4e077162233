/*
 * Lets the operator confirm a command line and then runs it through the session's shell with the
 * console suspended. An editor start first turns the menu's file name into a host name, then puts
 * a full-screen save around the confirmation and the run, so closing it brings the screen back.
 * The file travels in two forms: the shown one is edited in the box, and the host one replaces it
 * as a separate argument if it still ends the line.
 */
#include "session/CommandBox.h"

#include <algorithm>

#include "dos/HostNames.h"
#include "screen/FieldEntry.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// Columns 11 to 69 lie inside the frame; the field starts at 12, so its 58 cells end exactly at
// 69.
constexpr Rect kBox{10, 11, 70, 13};
constexpr int kFieldWidth = 58;
constexpr int kNotFound = 127;  // the interpreter's status for a command it did not find

// The line as the operator confirmed it, or nothing after Escape.
std::optional<std::string> ConfirmLine(Ui& ui, const std::string& offered) {
  WindowSpec box;
  box.rect = kBox;
  box.insideAttr = box.frameAttr = box.titleAttr = 0x1E;
  box.frame = FrameStyle::Double;
  // Closes on both returns, so the box is gone before the command runs or an error is shown.
  ScopedWindow window(ui.windows, box);
  FieldOptions field;
  field.col = 12;
  field.row = 12;
  // A longer line than the box shows scrolls in it rather than being cut.
  field.maxLength = std::max(kFieldWidth, static_cast<int>(offered.size()));
  field.width = kFieldWidth;
  field.fieldAttr = field.doneAttr = 0x1F;
  field.cursorAtEnd = false;
  field.firstKeyReplaces = false;
  const FieldResult edited = EditField(ui, field, offered);
  if (edited.escaped) return std::nullopt;
  return edited.text;
}

}  // namespace

void RunCommandBox(Session& session, const std::string& commandLine, const std::optional<CommandFile>& file,
                   std::string_view missing) {
  const std::string offered = file ? commandLine + " " + file->shown : commandLine;
  const std::optional<std::string> line = ConfirmLine(session.ui, offered);
  if (!line) return;

  std::string command = *line;
  std::vector<std::string> arguments;
  // The blank before the name keeps a longer word that merely ends alike from matching. With A.TXT
  // as the file, "vim A.TXT" becomes the command "vim" and one argument, while "vim XA.TXT" is
  // passed on as typed.
  if (file && (command == file->shown || command.ends_with(" " + file->shown))) {
    command.resize(command.size() - file->shown.size());
    while (!command.empty() && command.back() == ' ') command.pop_back();
    arguments.push_back(file->host);
  }
  // Tested after the name was cut off, so a line holding just the file's name counts as having no
  // command.
  if (command.find_first_not_of(' ') == std::string::npos && !missing.empty()) {
    ErrorBox(session.ui, std::string(missing));
    return;
  }
  if (line->empty()) return;
  session.ui.console.Suspend();
  const Result<int> ran = session.shell.Run(session.dos.CurrentDirectory(), command, arguments);
  // Comes before the error boxes, which need the console back for drawing and keys.
  session.ui.console.Resume();
  if (!ran) {
    ErrorBox(session.ui, ran.error());
  } else if (*ran == kNotFound) {
    ErrorBox(session.ui, "The command was not found: " + (command.empty() ? *line : command));
  }
}

Result<CommandFile> MenuFileForCommand(const Dos& dos, const std::string& name) {
  auto confined = dos.Confine(name);
  if (!confined) return Error{confined.error()};
  auto host = dos.Resolve(*confined);
  if (!host) return Error{host.error()};
  const std::string& here = dos.CurrentDirectory();
  const std::string inside = here == "/" ? here : here + "/";
  std::string passed = host->starts_with(inside) ? host->substr(inside.size()) : *host;
  // A name from a menu that begins like an option ("-x", "+!cmd", which
  // vim runs) is given as a path, so that no editor takes it for one.
  if (passed.starts_with('-') || passed.starts_with('+')) passed = "./" + passed;
  return CommandFile{ShownName(passed), passed};
}

void RunEditor(Session& session, Editor editor, const std::optional<std::string>& fileName) {
  const bool ansi = editor == Editor::Ansi;
  const std::string& commandLine = ansi ? session.setup.ansiEditor : session.setup.asciiEditor;
  const std::string missing =
      commandLine.find_first_not_of(' ') == std::string::npos
          ? std::string("No ") + (ansi ? "ANSI" : "ASCII") + " editor is set up (Setup)"
          : std::string();
  std::optional<CommandFile> file;
  if (fileName) {
    auto found = MenuFileForCommand(session.dos, *fileName);
    if (!found) {
      ErrorBox(session.ui, found.error());
      return;
    }
    file = *found;
  }
  TextScreen& s = session.ui.screen;
  {
    // Nothing is cleared, so the old screen stays visible behind the box. The inner block ends
    // this save before the cursor is hidden; the cursor's shape is not among the things a window
    // restores.
    ScopedWindow whole(session.ui.windows, FullScreenSave(false));
    s.SetCursorShape(CursorShape::Normal);
    RunCommandBox(session, commandLine, file, missing);
  }
  s.SetCursorShape(CursorShape::Hidden);
}

}  // namespace kestrel
