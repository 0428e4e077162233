// MainMenu: the pull-down main menu, its command codes, and the choosing of
// a command.
#pragma once

#include "screen/PullDownMenu.h"
#include "session/Session.h"

namespace kestrel {

// Command codes of the main menu.
namespace code {
inline constexpr int kLoad = 1, kViewText = 2, kNew = 3, kSave = 4, kWriteTo = 5, kDirectory = 6;
inline constexpr int kOsShell = 10;
inline constexpr int kEdit = 21, kDataReplace = 22;
inline constexpr int kEditAnsiFile = 28, kEditAsciiFile = 29;
inline constexpr int kTextEdit = 31, kImportText = 33, kImportColor = 34, kExportText = 35,
                     kExportColor = 36, kClearText = 37, kNoTextName = 39;
inline constexpr int kPromptLine = 41, kPromptColors = 42, kFlagsReplace = 43, kSecurityReplace = 44;
inline constexpr int kMenuDump = 51, kInnerTextDump = 52, kRelatedTextDump = 53;
inline constexpr int kSetup = 60, kQuit = 62;
inline constexpr int kCopyMenuFile = 81, kCopyTextFile = 82, kRenameMenuFile = 91, kRenameTextFile = 92;
inline constexpr int kSimulateTextAnsi = 321, kSimulateTextAscii = 322, kSimulateMenusAnsi = 323,
                     kSimulateMenusAscii = 324;
inline constexpr int kNone = 255;
}  // namespace code

PullDownMenu BuildMainMenu();

// Shows the main menu and returns the code of the item picked; Escape at
// its top level is Edit. Edit takes the menu off the screen; for every
// other code it stays drawn under the handler's windows.
int ChooseCommand(Session& session);

}  // namespace kestrel
