// Check: what is broken in a BBS's menus, found without the screen: files
// that are not whole menus, links to menus that do not exist, display files
// that are missing, boards CONFIG.BBS does not have, file areas whose
// directory is missing, commands nobody's level reaches, menus no chain of
// links from the start-up menu reaches. Reported the way compilers report,
// "FILE:COMMAND: error: text", or as JSON.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Installation.h"
#include "cli/NearestNames.h"

namespace kestrel {

enum class Severity { Error, Warning };

struct Finding {
  std::string file;        // the menu's host path (or where the start-up menu should be)
  int command = 0;         // 1..50; 0 for the menu as a whole or its header
  Severity severity = Severity::Error;
  std::string text;        // PC characters
  std::string suggestion;  // for a broken link: the nearest name of an existing menu, if one is near
};

struct CheckReport {
  int menusChecked = 0;
  std::vector<Finding> findings;  // by menu, then by command
  int Count(Severity severity) const;
};

// Checks every menu of the menu directory, or the ones `named` (taken as
// the editor takes a menu named on its command line); the whole tree is
// read all the same, to tell which menus the start-up menu reaches. Fails
// when the menu or text directory cannot be read or a named menu is not
// there.
Result<CheckReport> CheckMenus(Installation& installation, const std::vector<std::string>& named);

// How the text form looks.
struct CheckTextStyle {
  bool summary = true;  // the closing line with the counts (--quiet leaves it out)
  // Colours as compilers write them on a terminal: FILE:COMMAND: in bold,
  // "error:" in bold red, "warning:" in bold magenta.
  bool colors = false;
};

// One line per finding, FILE given as a path from `fromDirectory`, then
// the summary line.
void WriteCheckText(const CheckReport& report, const std::string& fromDirectory, std::ostream& out,
                    const CheckTextStyle& style = {});
// The same as one JSON object: {"menus", "errors", "warnings", "findings": [...]}.
void WriteCheckJson(const CheckReport& report, const std::string& fromDirectory, std::ostream& out);

}  // namespace kestrel
