/*
 * Builds the pull-down main menu as one nested table and turns the operator's choice in it into a
 * command code. BuildMainMenu only describes the menu; ChooseCommand runs the one kept in the
 * session, and returns only when it has a code other than 0 to hand back.
 */
#include "app/MainMenu.h"

namespace kestrel {
namespace {

constexpr MenuColours kStandard{0x17, 0x70, 0x1B, 0x5E, 0x1E, 0x0F};
constexpr MenuColours kQbbsSimulateColours{0x17, 0x1E, 0x1B, 0x5E, 0x1E, 0x70};
constexpr MenuColours kSimulateTextColours{0x17, 0x2E, 0x1E, 0x5E, 0x1E, 0x0E};
constexpr MenuColours kImportColours{0x17, 0x5E, 0x1B, 0x5E, 0x1E, 0x0F};
// Used for the Dump list alone; its Text dump sub-menu goes back to kStandard, since each Open
// names its own colours.
constexpr MenuColours kDumpColours{0x17, 0x70, 0x17, 0x5E, 0x1E, 0x0F};

// For the lists that hang from the bar; everything nested deeper takes kSubMenu.
constexpr FrameStyle kDropDown = FrameStyle::Hanging;
constexpr FrameStyle kSubMenu = FrameStyle::Double;

}  // namespace

// The menu as a table: entries with their place and code; Open hangs a
// sub-menu with its top-left corner at the given place from the entry just
// added. Every entry's selection letter is its first.
PullDownMenu BuildMainMenu() {
  using namespace code;
  // Each Open needs its own Close before the next entry of the outer menu, or that entry lands in
  // the sub-menu; the indentation follows this nesting. Bar entries count along the bar with their
  // first number, list entries count down the rows with it. A list under the bar opens one column
  // past its entry's number (File at 2 opens at 3, Dump at 45 at 46), so the two have to be moved
  // together. Code 0 marks an entry that only leads to a sub-menu; Import text has a sub-menu and
  // a code of its own, the same as its Text file entry.
  return MenuBuilder(MenuOrientation::Bar, 2, 2, FrameStyle::Double, kStandard)
      .Item("File", 2, 1, 0).Open(3, 4, kDropDown, kStandard)
          .Item("Load", 1, 1, kLoad)
          .Item("View text", 2, 1, kViewText)
          .Item("New", 3, 1, kNew)
          .Item("Save", 4, 1, kSave)
          .Item("Write to", 5, 1, kWriteTo)
          .Item("Directory", 6, 1, kDirectory)
          .Item("Copy", 7, 1, 0).Open(9, 13, kSubMenu, kStandard)
              .Item("Menu file", 1, 1, kCopyMenuFile)
              .Item("Text file", 2, 1, kCopyTextFile)
          .Close()
          .Item("Rename", 8, 1, 0).Open(9, 14, kSubMenu, kStandard)
              .Item("Menu file", 1, 1, kRenameMenuFile)
              .Item("Text file", 2, 1, kRenameTextFile)
          .Close()
          .Item("Os shell", 9, 1, kOsShell)
          .Item("Quit", 10, 1, kQuit)
      .Close()
      .Item("Commands", 11, 1, 0).Open(12, 4, kDropDown, kStandard)
          .Item("Edit", 1, 1, kEdit)
          .Item("Data replace", 2, 1, kDataReplace)
          .Item("Flags replace", 3, 1, kFlagsReplace)
          .Item("Security replace", 4, 1, kSecurityReplace)
          .Item("QBBS simulate", 5, 1, 0).Open(21, 10, kSubMenu, kQbbsSimulateColours)
              .Item("ANSI menus", 1, 1, kSimulateMenusAnsi)
              .Item("ASCII menus", 2, 1, kSimulateMenusAscii)
          .Close()
      .Close()
      .Item("Text", 24, 1, 0).Open(25, 4, kDropDown, kStandard)
          .Item("Text Edit", 1, 1, kTextEdit)
          .Item("Simulate text", 2, 1, 0).Open(33, 7, kSubMenu, kSimulateTextColours)
              .Item("ANSI menus", 1, 1, kSimulateTextAnsi)
              .Item("ASCII menus", 2, 1, kSimulateTextAscii)
          .Close()
          .Item("Import text", 3, 1, kImportText).Open(33, 8, kSubMenu, kImportColours)
              .Item("Text file", 1, 1, kImportText)
              .Item("Color file", 2, 1, kImportColor)
          .Close()
          .Item("Export text", 4, 1, 0).Open(33, 9, kSubMenu, kStandard)
              .Item("Text file", 1, 1, kExportText)
              .Item("Color file", 2, 1, kExportColor)
          .Close()
          .Item("Clear text", 5, 1, kClearText)
          .Item("Run editor", 6, 1, 0).Open(34, 11, kSubMenu, kStandard)
              .Item("Edit related text", 1, 1, 0).Open(44, 13, kSubMenu, kStandard)
                  .Item("ANSI file", 1, 1, kEditAnsiFile)
                  .Item("ASCII file", 2, 1, kEditAsciiFile)
              .Close()
              .Item("No text name", 2, 1, kNoTextName)
          .Close()
      .Close()
      .Item("Prompt", 33, 1, 0).Open(34, 4, kDropDown, kStandard)
          .Item("Line edit", 1, 1, kPromptLine)
          .Item("Colors edit", 2, 1, kPromptColors)
      .Close()
      .Item("Dump", 45, 1, 0).Open(46, 4, kDropDown, kDumpColours)
          .Item("Menu dump", 1, 1, kMenuDump)
          .Item("Text dump", 2, 1, 0).Open(52, 7, kSubMenu, kStandard)
              .Item("Inner text", 1, 1, kInnerTextDump)
              .Item("Related text", 2, 1, kRelatedTextDump)
          .Close()
      .Close()
      .Item("Setup  ", 55, 1, kSetup)
      .Build();
}

// Asks again until there is a real command, so callers never receive 0.
int ChooseCommand(Session& session) {
  for (;;) {
    const PullDownMenu::Choice choice = session.mainMenu.Choose(session.ui);
    // Leaving the menu with Escape counts as choosing Edit, so it takes the same path as the menu
    // entry, including the erase below.
    const int picked = choice.Escaped() ? code::kEdit : choice.code;
    // An entry that only holds a sub-menu carries no command, so the menu is run once more.
    if (picked == 0) continue;
    // Only Edit takes the menu off the screen here; for any other code it is left as Choose left
    // it.
    if (picked == code::kEdit) session.mainMenu.Erase(session.ui);
    return picked;
  }
}

}  // namespace kestrel
