// Rendering: the current menu's text and prompt as QuickBBS shows them to a
// caller of a given security level.
#pragma once

#include <string_view>

#include "session/Session.h"

namespace kestrel {

// Writes the menu's lines and prompt at the cursor of the output window,
// reads one key and returns it. `extension` (".ANS" or ".ASC") names the
// display files that automatic commands show.
//
// NOT BUILT YET: this renders nothing. It only reads the one key that the
// prompt will read and returns it, so that its callers (Alt-S in the text
// editor) already run their whole course: the level box, the blank screen,
// the key, the screen back. The rendering replaces this body.
Key RenderMenuText(Session& session, int level, std::string_view extension);

}  // namespace kestrel
