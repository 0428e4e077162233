// Simulation: the menus as a caller sees them, from the main menu. Text,
// Simulate text shows the current menu's text once; Commands, QBBS simulate
// walks through the BBS's menus from TOP.MNU, hot key by hot key, following
// the Goto, Gosub, Return and Clear Gosub and Goto commands as QuickBBS
// does. Each asks for the caller's security level first.
//
// The walk reads the menus it shows into a document of its own, with a
// gosub stack of its own: the document being edited (its unsaved changes
// and its name included), the command list and the navigation's gosub stack
// are as they were when the walk ends, however it ends.
#pragma once

#include <string_view>

#include "session/Session.h"

namespace kestrel {

// Codes 321 (ANSI) and 322 (ASCII): the level box, then the current menu's
// text and prompt on a blank screen until a key.
void SimulateText(Session& session, bool ansi);
// Codes 323 (ANSI) and 324 (ASCII): the level box, the question whether to
// save unsaved changes first (so that the walk shows them when it comes to
// this menu's file), then the walk.
void WalkMenus(Session& session, bool ansi);

// The walk from TOP.MNU in the menu directory for a caller of `level`,
// display files shown with `extension`, until Escape or a Logoff command.
// The menu directory stays current.
void SimulateMenus(Session& session, int level, std::string_view extension);

}  // namespace kestrel
