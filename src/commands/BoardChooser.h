// BoardChooser: the list of message boards a message-area command can name,
// in a window of `rows` rows, with movement keys, Alt+letter search, a typed
// text box and in-place editing of a name (Ctrl+E).
#pragma once

#include <string>
#include <vector>

#include "config/BbsConfig.h"
#include "screen/Ui.h"

namespace kestrel {

inline constexpr int kNoBoardChosen = 255;

// Runs the chooser on `boards` with entry `initial` highlighted (1-based; 0:
// none). Returns the board number of the highlighted entry when the operator
// chose one (Enter) or typed a text, and kNoBoardChosen on Escape, or on
// Enter while no entry is highlighted. `typed` is the text the operator
// typed or edited, empty otherwise.
int ChooseBoard(Ui& ui, const std::string& title, int initial, int nameWidth, int rows,
                const std::vector<BoardEntry>& boards, std::string& typed);

}  // namespace kestrel
