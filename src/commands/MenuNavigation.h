// MenuNavigation: following the links between menus from the command list
// the way a caller would. F1 goes down into the menu a Goto, Gosub or
// "Clear Gosub and Goto" command names, keeping the way back on the gosub
// stack (Session::menuStack); F2 comes back; F3 goes to the menu and
// forgets the way back; any other character key follows the command whose
// hot key it is. Every move offers to save unsaved changes first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "menu/MenuDocument.h"
#include "session/Session.h"

namespace kestrel {

// Types 1, 2 and 4: the command's data names a menu.
bool IsMenuLink(CommandType type);

// The menu a link's data names. A plain name stays as it is; a path is held
// to the mapped drives, from the menu directory (Dos::Confine), so that no
// menu file leads outside them; a path that would lead out is told in the
// error box and gives nothing.
std::optional<std::string> LinkedMenu(Session& session, const std::string& data);

// Down into the menu that `command` links to; the menu left goes on the
// stack (50 at the most).
void GosubMenu(Session& session, const MenuCommand& command);
// Back to the menu on top of the stack.
void ReturnFromMenu(Session& session);
// To the menu that `command` links to, with the stack emptied.
void GotoMenu(Session& session, const MenuCommand& command);
// The first command whose hot key is `key` (either case): a link is
// followed as by F1, a "Return from Gosub" as F2; anything else does nothing.
void NavigateByHotKey(Session& session, std::uint8_t key);

}  // namespace kestrel
