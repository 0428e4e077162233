// CommandBox: the box in which every external command is confirmed before
// it runs, and the external editors started through it (from the main menu
// on the related text file, and from the command list on a command's file).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/Session.h"

namespace kestrel {

// A file handed to a command: its name as the box shows it, and as the
// command gets it.
struct CommandFile {
  std::string shown;  // PC characters
  std::string host;   // the host's name, relative to the current directory where it lies there
};

// Offers `commandLine`, followed by a blank and the file's name when there
// is a file, for the operator to confirm or change in a box across the
// middle of the screen (case as typed). Enter runs the line in the current
// directory with the terminal handed over and waits; Escape runs nothing.
// The file comes from a menu: while the line still ends with its name, the
// name goes to the command as one quoted word, so that nothing in it is
// taken as a command; a line the operator changed there is theirs. The
// command's exit status is not looked at, but a command that could not be
// started (or that the interpreter did not find) is told in the error box.
// A line confirmed without a command of its own (nothing, or the file's
// name alone) runs nothing when `missing` says why: that is told instead.
void RunCommandBox(Session& session, const std::string& commandLine,
                   const std::optional<CommandFile>& file = std::nullopt, std::string_view missing = {});

// The file of a menu's data (a DOS name, held to the mapped drives) as
// the host finds it from the current directory.
Result<CommandFile> MenuFileForCommand(const Dos& dos, const std::string& name);

// The setup's two editors.
enum class Editor { Ascii, Ansi };

// An external editor (the setup's command line) on `fileName`, a name from
// the menu, in the current directory; without a name the editor alone. The
// screen stays in view around the box and is put back afterwards. When the
// setup has no command for the editor, the box still offers the name, and
// a line confirmed without a command says "No ANSI editor is set up
// (Setup)" instead of running the file's name.
void RunEditor(Session& session, Editor editor, const std::optional<std::string>& fileName);

}  // namespace kestrel
