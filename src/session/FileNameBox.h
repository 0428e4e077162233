// FileNameBox: the small box in the middle of the screen that shows the
// menu's file name and its related text file while the main menu is up.
#pragma once

#include "session/Session.h"

namespace kestrel {

// Shows nothing for "NONAME.MNU" or an empty name.
void ShowFileNameBox(Session& session);
void HideFileNameBox(Session& session);

}  // namespace kestrel
