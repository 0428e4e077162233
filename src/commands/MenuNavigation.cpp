/*
 * Follows the links between menus: LinkedMenu turns a command's data into a menu name, a load
 * replaces the document, and session.menuStack keeps the names to come back to. The first
 * menuStackDepth entries of the stack are in use. Gosub and return change the stack after a
 * successful load, so a refused load leaves the way back as it was; GotoMenu empties it
 * beforehand.
 */
#include "commands/MenuNavigation.h"

#include <optional>
#include <string>

#include "commands/MenuLoading.h"
#include "dos/DosPath.h"
#include "session/DocumentFiles.h"
#include "ui/ErrorBox.h"

namespace kestrel {
std::optional<std::string> LinkedMenu(Session& session, const std::string& data) {
  if (data.find_first_of("\\/:") == std::string::npos) return data;
  if (!EnterMenuDirectory(session)) return std::nullopt;
  auto confined = session.dos.Confine(data);
  if (!confined) {
    ErrorBox(session.ui, confined.error());
    return std::nullopt;
  }
  return *confined;
}

bool IsMenuLink(CommandType type) {
  return type == kGotoMenuType || type == kGosubMenuType || type == kClearGosubGotoType;
}

void GosubMenu(Session& session, const MenuCommand& command) {
  if (!IsMenuLink(command.type) || session.menuStackDepth >= kMenuStackSize) return;
  const auto name = LinkedMenu(session, command.data);
  // The menu left is the document's name before the load, or the name the
  // save question wrote it under.
  if (name && LoadMenu(session, *name)) session.menuStack[session.menuStackDepth++] = session.doc.previousFileName;
}

void ReturnFromMenu(Session& session) {
  if (session.menuStackDepth <= 0) return;
  // A reference into the stack, not a copy: the name is cleared after the load has used it.
  std::string& top = session.menuStack[session.menuStackDepth - 1];
  if (!LoadKeptMenu(session, top)) return;
  top.clear();
  --session.menuStackDepth;
}

void GotoMenu(Session& session, const MenuCommand& command) {
  if (!IsMenuLink(command.type)) return;
  session.menuStackDepth = 0;
  if (const auto name = LinkedMenu(session, command.data)) LoadMenu(session, *name);
}

void NavigateByHotKey(Session& session, std::uint8_t key) {
  const MenuDocument& doc = session.doc;
  for (int j = 1; j <= doc.commandCount; ++j) {
    // The first match ends the search, even when its type does nothing here, so a later command
    // with the same key is not reached.
    if (AsciiUpper(static_cast<char>(doc.Command(j).hotKey)) != AsciiUpper(static_cast<char>(key))) continue;
    const MenuCommand command = doc.Command(j);  // the load replaces the document
    if (IsMenuLink(command.type)) {
      GosubMenu(session, command);
    } else if (command.type == kReturnFromGosubType) {
      ReturnFromMenu(session);
    }
    return;
  }
}

}  // namespace kestrel
