// DumpListings: the lines of the three printed listings, as pure functions
// of the menu (and of the related files' lines). Every listing ends with a
// line holding a form feed.
#pragma once

#include <string>
#include <vector>

#include "menu/MenuDocument.h"

namespace kestrel {

inline constexpr char kFormFeed[] = "\f";

// One command of the menu dump (79 characters):
//   |  TT  | DATA............ | KEY |  SEC | AAAAAAAA BBBBBBBB CCCCCCCC DDDDDDDD |
// the data cut at 16, the key "Auto" for character 1 and its code for one
// that does not print, the security signed.
std::string MenuDumpLine(const MenuCommand& command);

// The table of all commands; no lines for a menu without commands.
std::vector<std::string> MenuDumpLines(const MenuDocument& doc, const std::string& shownName);

// The display lines up to the last one that is not empty, as QuickBBS shows
// them: the highlight marks "^" dropped, a line that ends in ";" joined to
// the next one without it.
std::vector<std::string> InnerTextDumpLines(const MenuDocument& doc, const std::string& shownName);

// One related text file (its base name, the lines read from it).
std::vector<std::string> RelatedTextDumpLines(const std::string& baseName, const std::vector<std::string>& lines);

}  // namespace kestrel
