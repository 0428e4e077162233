// Installation: the BBS a subcommand works on, found the way the editor
// finds it: Kestrel's setup file KESTREL.CTL in the directory the command
// runs in names the QuickBBS directory, whose CONFIG.BBS and LIMITS.CTL
// give the menu and text directories, the boards and the security levels.
// Nothing here asks anything: what is wrong comes back as words.
#pragma once

#include <string>
#include <vector>

#include "config/BbsConfig.h"
#include "dos/Dos.h"
#include "menu/MenuDocument.h"
#include "dos/Environment.h"
#include "dos/Result.h"

namespace kestrel {

// The options every subcommand takes.
struct SharedOptions {
  std::vector<std::string> drives;  // "C=DIR" values of --drive, in order
  std::string menus;                // --menus: the menu directory instead of CONFIG.BBS's
  std::string text;                 // --text: the text directory instead of CONFIG.BBS's
};

struct Installation {
  Dos dos;
  std::string startDirectory;     // where the command runs (a host path)
  std::string quickBbsDirectory;  // as used: relative ones taken from the start directory
  BbsConfig bbs;                  // its directories as --menus and --text say, when given
  std::vector<std::string> notes; // what the operator should know (no setup file, a drive taken from the files)
  EnvironmentLookup environment;  // the variables the command runs with (PATH, for the programs it may start)
};

// Reads the setup file (without one, the QuickBBS files are looked for in
// the start directory, as the editor's first run does) and the QuickBBS
// files. Fails when a drive option is wrong, the setup file is damaged, or
// CONFIG.BBS or LIMITS.CTL cannot be read.
Result<Installation> OpenInstallation(const SharedOptions& options, const std::string& startDirectory,
                                      const EnvironmentLookup& environment);

// The menu directory's menu files (*.MNU, found ignoring case).
struct MenuDirectoryListing {
  std::string directory;           // its host path
  std::vector<std::string> names;  // the files' names as on disk, sorted
};
Result<MenuDirectoryListing> ListMenuDirectory(Installation& installation);

// "MAIN.MNU" (any case) becomes "MAIN"; other names stay as they are.
std::string WithoutMenuExtension(std::string name);

// A menu named on the command line. A plain name is taken as the editor
// takes its start-up menu: extension MNU, upper case, from the menu
// directory. A path (with a '/' or '\\') is taken from the directory the
// command runs in, as shells and scripts give them, with the extension MNU.
// Either is found ignoring case. The host path, whether or not the file
// exists.
Result<std::string> MenuArgumentPath(Installation& installation, const std::string& argument);
// The same for a menu that must be there: fails, naming the file looked
// for, when it is not.
Result<std::string> ExistingMenuPath(Installation& installation, const std::string& argument);

struct NamedMenu {
  std::string hostPath;
  std::string bytes;  // as far as a menu reaches (see ReadMenuBytes)
  std::uintmax_t fileSize = 0;
};
// The bytes of a menu named on the command line.
Result<NamedMenu> ReadMenuArgument(Installation& installation, const std::string& argument);

// The menu named on the command line as the editor holds it in memory, its
// fileName the file's own name in PC characters; what the operator should
// know of a damaged file goes to `notes`.
Result<MenuDocument> ReadMenuDocumentArgument(Installation& installation, const std::string& argument,
                                              std::vector<std::string>& notes);

}  // namespace kestrel
