// Graph: the menu tree as a Graphviz DOT graph, for `kestrel graph | dot
// -Tsvg > menus.svg`. A node per menu (its name and number of commands,
// the start-up menu drawn bold with a double frame), an edge per Goto,
// Gosub (dashed) or Goto-with-clear command labelled with its hot key and
// security, a red node for each missing menu a link names, and the menus
// no chain of links from the start-up menu reaches in grey. With a level,
// only what a caller of that level can reach. The output is the same for
// the same menus: nodes in name order, edges in command order.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/MenuTree.h"

namespace kestrel {

// `nodeUrl`, where given, names the page of a menu (by its index in the
// tree), which its node links to (empty: no link).
std::string MenuGraphDot(const MenuTree& tree, std::optional<int> level,
                         const std::function<std::string(int menu)>& nodeUrl = {});

}  // namespace kestrel
