// Dispatch: whether a command line is for the editor or for a subcommand.
// The first word that is no option decides. A subcommand's name selects
// it, and the options before it go to it when it takes them too
// ("kestrel --drive C=DIR check", as git takes -C before its command); an
// option of the editor alone there is refused. Any other word is the
// editor's start-up menu, unless it looks like a mistyped subcommand
// ("kestrel exprot top") and names no menu: that is refused with the
// subcommand meant, rather than opening an empty menu. A menu named like a
// subcommand opens with "kestrel -- NAME" or "kestrel NAME.MNU".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/Subcommand.h"

namespace kestrel {

struct Dispatch {
  enum class To { Editor, Subcommand, Refused };
  To to = To::Editor;
  std::vector<std::string> subcommand;  // To::Subcommand: its name, the options before it, the rest
  std::string refusal;                  // To::Refused: what to say, its lines ending in '\n'
};

// Whether the editor would open `word` as its start-up menu, with the
// drives of these --drive values.
using StartupMenuFinder = std::function<bool(const std::string& word, const std::vector<std::string>& drives)>;

// Asks `isMenu` only of a word that looks like a mistyped subcommand.
Dispatch DispatchCommandLine(const std::vector<std::string>& args, const StartupMenuFinder& isMenu);

// The finder of a real start: the menu named `word` in the menu directory
// the settings lead to, found as the editor finds it. No menu is there
// when the settings cannot be read.
bool IsStartupMenu(const std::string& word, const std::vector<std::string>& drives, const SubcommandStart& start);

}  // namespace kestrel
