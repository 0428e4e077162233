// CallerScreen: a menu drawn as a caller of a security level sees it, the
// way the text simulation draws it (display lines filtered by security,
// highlights, joined lines, the display files of automatic commands
// through the ANSI console, the prompt), on an 80x25 screen that starts
// blank, for a caller who types nothing; kept as the cells of every row
// shown, the rows that scrolled off the top first. "kestrel render" writes
// them out, "kestrel site" makes its pages of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/Installation.h"
#include "render/CellRows.h"

namespace kestrel {

struct CallerScreen {
  CellRows rows;
  // The command whose automatic link ended the rendering (no prompt was
  // shown), 0 when none did.
  int autoJumpCommand = 0;
  // Display files that are there but could not be shown, in words.
  std::vector<std::string> unshownFiles;
};

// `extension` is ".ANS" or ".ASC", for the display files.
CallerScreen DrawForCaller(Installation& installation, const MenuDocument& menu, int level,
                           std::string_view extension);

}  // namespace kestrel
