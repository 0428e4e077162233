// MenuLoading: replacing the document by another menu file by its name
// (start-up, menu navigation), the way the command list shows it: the save
// question first, then the list drawn anew on the first command.
#pragma once

#include <string>

#include "session/Session.h"
#include "ui/Dialogs.h"  // MenuFileName

namespace kestrel {

// Loads `name` from the menu directory without dialogs but the save
// question (LoadDocument): its extension becomes MNU (a name that has it
// already stays whole: "a.b.mnu"), upper-cased. Returns whether a menu was
// loaded; otherwise the document, its name and the list stay as they were.
// After a load the file name stands on the list's bottom line.
bool LoadMenu(Session& session, const std::string& name);
// The same for a name the program kept (an entry of the gosub stack): taken
// as it is, so that of sub/ and SUB/ (or dup.mnu and DUP.MNU) the menu comes
// from the one it was found in.
bool LoadKeptMenu(Session& session, const std::string& name);

}  // namespace kestrel
