// MenuTree: the menus of the menu directory, each read once, and the links
// between them (Goto, Gosub and Goto-with-clear commands) resolved the way
// the editor follows them: the command's data with the extension MNU, in
// upper case, looked for in the menu directory ignoring case; a path in the
// data is held to the mapped drives (Dos::Confine). A link that leads out
// of the menu directory to a menu that is there brings that menu in too.
//
// Names without a path, nearly all of them, are looked up in the listing
// of the directory, so that a tree of thousands of menus is read in little
// more time than its bytes take.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Installation.h"
#include "menu/MenuDocument.h"

namespace kestrel {

struct MenuLink {
  int command = 0;           // 1..50
  CommandType type = 0;      // 1, 2 or 4
  std::uint8_t hotKey = ' ';
  std::int16_t security = 0;
  std::string data;          // as the command holds it
  std::string fileName;      // what the editor looks for: the data, extension MNU, upper case
  int target = -1;           // the menu it leads to; -1 when there is none
  std::string problem;       // why not, when it is more than a missing file (a refused path)
};

struct TreeMenu {
  std::string hostPath;
  std::string name;          // for people: the file name less ".MNU" (outside the directory: its path from it)
  bool inDirectory = true;
  std::string readError;     // why it could not be read; empty when it was
  std::uintmax_t fileSize = 0;
  int commandCount = 0;
  std::vector<MenuLink> links;
};

struct MenuTree {
  std::string menuDirectory;  // a host path
  std::vector<TreeMenu> menus;  // the directory's, by name; then the ones links brought in from outside it
  int start = -1;               // TOP.MNU, where callers start; -1 when it is missing
};

inline constexpr const char* kStartMenu = "TOP.MNU";

// Called once for every menu that was read, with its bytes and the
// document they make, after its links are resolved.
using MenuVisitor =
    std::function<void(int index, const TreeMenu& menu, std::string_view bytes, const MenuDocument& doc)>;

// Reads the tree, and the menus of `alsoRead` (host paths) where the
// directory does not hold them. Fails only when the menu directory cannot
// be listed.
Result<MenuTree> ReadMenuTree(Installation& installation, const MenuVisitor& visit = {},
                              const std::vector<std::string>& alsoRead = {});

// Which menus a chain of links from the start-up menu reaches (the start
// itself included); with `level`, only along links whose security is at
// most that level.
std::vector<bool> ReachedFromStart(const MenuTree& tree, std::optional<int> level = std::nullopt);

// Whether a name from a menu is a plain file name, which the listing of a
// directory answers: no drive, no directory.
bool IsPlainName(std::string_view name);

// The index key of a file name: upper case (a-z only, as DOS folds), PC
// characters. The editor finds names ignoring case the same way.
std::string NameKey(std::string_view pcName);

}  // namespace kestrel
