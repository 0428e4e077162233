// MenuLoading: replacing the document by another menu file, the way the
// command list shows it: the save question first, then the list drawn anew
// on the first command.
#pragma once

#include <string>

#include "session/Session.h"

namespace kestrel {

// Loads the menu the operator picks from the menu directory's list
// (File, Load), the file-name box hidden meanwhile and shown again.
bool LoadMenu(Session& session);
// Loads `name` from the menu directory without dialogs but the save
// question (start-up, menu navigation): its extension becomes MNU (a name
// that has it already stays whole: "a.b.mnu"), upper-cased.
// Both return whether a menu was loaded; otherwise the document, its name
// and the list stay as they were. After a load `previousFileName` names the
// menu left, or the name the save question wrote it under.
bool LoadMenu(Session& session, const std::string& name);

// `name` as a menu file name: with the extension MNU (ForceExtension),
// unless it ends in ".MNU" already (any case), upper-cased.
std::string MenuFileName(const std::string& name);

}  // namespace kestrel
