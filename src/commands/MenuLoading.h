// MenuLoading: replacing the document by another menu file, the way the
// command list shows it: the save question first, then the list drawn anew
// on the first command.
#pragma once

#include <optional>
#include <string>

#include "session/Session.h"
#include "ui/Dialogs.h"  // MenuFileName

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

// Opens the menu file `name` of the current directory for reading. A menu
// that is not there is no news unless `sayMissing` is set; one that is
// there but cannot be read (a directory, a dangling link, a loop of links)
// is told in the error box.
std::optional<OpenedFile> OpenMenuFile(Session& session, const std::string& name, bool sayMissing);

// Reads an opened menu file into `doc` (whose name the caller sets); what
// is wrong with a damaged file is told in the error box, and a read that
// fails too (false, `doc` unchanged).
bool ReadOpenedMenu(Session& session, const OpenedFile& file, MenuDocument& doc);


}  // namespace kestrel
