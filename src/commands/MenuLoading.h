// MenuLoading: replacing the document by another menu file, the way the
// command list shows it: the save question first, then the list drawn anew
// on the first command.
#pragma once

#include <string>

#include "session/Session.h"

namespace kestrel {

// Loads `name` (its extension forced to MNU, upper-cased) from the menu
// directory without dialogs, after offering to save unsaved changes.
// Returns whether a menu was loaded; otherwise the document, its name and
// the list stay as they were.
bool LoadMenuByName(Session& session, const std::string& name);

}  // namespace kestrel
