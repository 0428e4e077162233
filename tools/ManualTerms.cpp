// kestrel_manual_terms: what the manual page must name, read from the
// tables the program itself uses, one tab-separated line each:
//   option      -h, --help                   (the editor's options, as --help names them)
//   subcommand  check  --drive --menus ...   (each subcommand and its options)
//   keys        F1 .. F10  Alt-1 .. Alt-9, Alt-0   (the keys terminals keep, and what else gives them)
//   note        An Alt key is Escape ...
//   added       Alt-U or Alt-Backspace  undo ...  (the keys beyond the PC program's)
//   mouse       In the command list  a click moves ...  (what the mouse does)
//   note        Kestrel takes the mouse ...
// tests/packaging/manual.sh holds the built page to them.
#include <iostream>

#include "app/CommandLine.h"
#include "cli/Subcommand.h"
#include "screen/KeyDecoder.h"

int main() {
  using namespace kestrel;
  for (const EditorOptionRow& row : EditorOptions()) std::cout << "option\t" << OptionNames(row) << "\n";
  for (const SubcommandEntry& entry : SubcommandTable()) {
    std::cout << "subcommand\t" << entry.name;
    for (const std::string& option : SubcommandOptionNames(entry)) std::cout << "\t" << option;
    std::cout << "\n";
  }
  for (const KeyAlternative& row : KeyAlternatives()) std::cout << "keys\t" << row.keys << "\t" << row.also << "\n";
  std::cout << "note\t" << kAltKeyNote << "\n";
  for (const AddedKeys& table : AddedKeyTables())
    for (const KeyHelp& row : table.keys) std::cout << "added\t" << row.keys << "\t" << row.does << "\n";
  for (const KeyHelp& row : MouseHelp()) std::cout << "mouse\t" << row.keys << "\t" << row.does << "\n";
  std::cout << "note\t" << kMouseNote << "\n";
  return 0;
}
