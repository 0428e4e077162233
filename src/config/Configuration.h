// Configuration: Kestrel's settings, from its setup file KESTREL.CTL in the
// start directory, and the QuickBBS configuration they lead to; the
// " SET UP " dialog that edits them.
#pragma once

#include <optional>
#include <string>

#include "dos/Environment.h"
#include "session/Session.h"

namespace kestrel {

inline constexpr const char* kSetupFileName = "KESTREL.CTL";

// The setup file's settings; fails when it cannot be read or is shorter
// than its one record (the message names the file and the problem).
Result<SetupConfig> ReadSetupFile(Dos& dos, const std::string& startDirectory);
Result<void> WriteSetupFile(Dos& dos, const std::string& startDirectory, const SetupConfig& setup);

// The editor the host's environment names for the operator: $VISUAL, else
// $EDITOR, each only when it is set, not empty and fits a setup field.
std::string HostEditor(const EnvironmentLookup& environment);

// What ended the program at start-up: the QuickBBS files are missing.
struct ConfigurationEnd {
  std::string message;
};

// At start-up: the setup file (the first-run dialog when there is none),
// then the QuickBBS files. With `setupFirst` (--setup) the SET UP dialog
// opens on the setup file's settings before the QuickBBS files are read.
// Returns the end of the program when they are missing; its message says
// on its second line where they were looked for and how to change that.
std::optional<ConfigurationEnd> InitialiseConfiguration(Session& session, bool setupFirst = false);

// Reads the setup file and the QuickBBS files again, and sets the command
// list's layout from the setup. At start-up (`startingUp`) missing QuickBBS
// files end the program; later the operator is told and the BBS
// configuration in use stays.
std::optional<ConfigurationEnd> LoadConfiguration(Session& session, bool startingUp);

// Where the " SET UP " dialog is opened from: the first run (every field is
// offered and the file is always written), the start with --setup over a
// setup file, or the main menu (in these two, Escape skips the rest and
// writes nothing). Missing QuickBBS files end the program afterwards, except
// from the main menu.
enum class SetupOpened { FirstRun, AtStart, FromMenu };

// The dialog; then the configuration is loaded again.
std::optional<ConfigurationEnd> RunSetupDialog(Session& session, SetupOpened opened);

// The QuickBBS directory to use: the setup's, taken from the start
// directory when it is relative (empty: the start directory itself).
std::string QuickBbsDirectory(const Session& session);

}  // namespace kestrel
