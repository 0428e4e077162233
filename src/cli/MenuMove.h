// MenuMove: work on the whole menu tree at once. Who links to a menu
// (kestrel refs), and a menu renamed with every link to it rewritten
// (kestrel mv), all or nothing. Links are found as check finds them (the
// tree of MenuTree.h: plain names from the directory's listing, paths held
// to the mapped drives).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Installation.h"

namespace kestrel {

// A command that names the menu (or, for a move with its screens, the
// menu's display files).
struct MenuReference {
  std::string file;  // the host path of the menu that holds it (before a move)
  int command = 0;   // 1..50
  CommandType type = 0;
  std::uint8_t hotKey = ' ';
  std::int16_t security = 0;
  std::string data;     // as the command holds it, PC characters
  std::string newData;  // what a move makes of it
};

struct ReferenceList {
  std::string menu;                  // the host path of the menu linked to
  std::vector<MenuReference> links;  // by menu (in the tree's order), then by command
  std::vector<std::string> unread;   // the menus that could not be read, and why: their links are not known
};

// Every Goto, Gosub and Clear Gosub and Goto in the tree that leads to the
// menu named (taken as the editor takes a menu named on its command line).
// Fails when the menu is not there or the menu directory cannot be read.
Result<ReferenceList> FindReferences(Installation& installation, const std::string& menu);

struct MoveOptions {
  bool dryRun = false;       // find and check everything, change nothing
  bool withScreens = false;  // OLD.ANS and OLD.ASC move too, and the commands that show them follow
  // For tests: FileTransaction::beforeRename of the move's transaction.
  std::function<void(int)> beforeRename;
};

// A file that gets a new name: host paths.
struct FileMove {
  std::string from, to;
};

struct MovePlan {
  std::vector<MenuReference> changes;  // every command whose data is rewritten, as FindReferences orders them
  std::vector<FileMove> moves;         // the display files, then the menu itself
};

// Renames the menu `oldMenu` of the menu directory to `newName` (a menu
// name, with or without .MNU) and rewrites every link to it, keeping each
// link's form: its path, its extension or none, and the case of its name
// (a name written all in lower case gets the new name in lower case, one
// all in upper case in upper case, any other the new name as given; the
// file is named so too, after the old file's name). Everything is written
// first and put into place together (FileTransaction), the menu renamed
// last. Refused, with nothing changed, when the new name is no menu name
// or is taken, the old menu is not there, a menu that must change is
// damaged or cannot be read, a new data would not fit the command's 80
// characters, or a file to change is open in the editor. With a dry run
// the plan comes back and nothing is written.
Result<MovePlan> MoveMenu(Installation& installation, const std::string& oldMenu, const std::string& newName,
                          const MoveOptions& options);

// A link's data (PC characters, as a command holds it) with the menu name
// in it replaced by `newName`, the rest as written: the path before it, and
// after it ".MNU" or whatever the editor cuts off (everything from the
// first full stop of the last part on); the name in the case it had (see
// MoveMenu). The editor finds NEWNAME.MNU by the result, at the place the
// data's path leads to.
std::string RelinkedData(const std::string& data, const std::string& newName);

// "FILE:COMMAND: Gosub New Menu, hot key M, security 10", FILE as a path
// from `fromDirectory`.
std::string ReferenceLine(const MenuReference& reference, const std::string& fromDirectory);
// The references as one JSON object: {"menu", "links": [...]}.
void WriteReferencesJson(const ReferenceList& list, const std::string& fromDirectory, std::ostream& out);
// A line per change, the reference's line and ": OLD -> NEW", then one per
// file renamed, "FROM: renamed to TO".
void WriteMoveLines(const MovePlan& plan, const std::string& fromDirectory, std::ostream& out);

}  // namespace kestrel
