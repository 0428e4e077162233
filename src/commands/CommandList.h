// CommandList: the program's home screen, one row per command of the menu.
#pragma once

#include "session/Session.h"

namespace kestrel {

// Clears the screen and draws the frame of the current layout.
void DrawListFrame(Session& session);
// Draws the visible rows (only the cursor row when nothing moved).
void RedrawListRows(Session& session);
// Runs the list until the operator leaves it.
void EditCommandList(Session& session);

}  // namespace kestrel
