// CommandTypes: the catalogue of command types the editor knows (codes
// 0..45): the name the command list shows, the prompt under which a type's
// data is entered, and where the type sits in the type picker, the pull-down
// menu that groups the types by subject.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "menu/MenuDocument.h"
#include "screen/PullDownMenu.h"
#include "screen/Ui.h"

namespace kestrel {

inline constexpr int kCatalogueTypes = 46;  // codes 0..45
// The picker's "Text line" entry; the command is stored as a Text Line (0).
inline constexpr CommandType kPickerTextLine = 51;

// Data prompts, by their number in the prompt table.
enum DataPrompt : int {
  kNoData = 0,
  kMenuNamePrompt = 1,      // "Enter a Menu Name"
  kFilePathPrompt = 2,      // "Enter a File Path": a file area's directory
  kMessageAreaPrompt = 3,   // "Enter Message Area": a board number
  kProgramPrompt = 4,       // "Enter File Path,Name & Param"
  kDisplayFilePrompt = 5,   // "Enter Ans/Asc text file name"
  kPageSysopPrompt = 6,     // "Enter Page-Sysop prompt"
  kQuestionnairePrompt = 7, // "Enter Questionairre file name"
  kSelectionMenuPrompt = 8, // "Enter menu name"
};

// The type's 23-character name for the command list; 23 blanks for codes
// 46 and above (an empty slot, or a code no catalogue entry has).
const std::string& TypeName(CommandType code);
// The same without the blanks that fill it: empty for a code without a name
// (43, and 46 and above).
std::string_view CatalogueName(CommandType code);
// The number of the type's data prompt, 0 when it takes no data (and for
// every code from 46 up).
int TypePromptIndex(CommandType code);
// The prompt text of prompt 1..8.
const std::string& DataPromptText(int prompt);

struct PickerPosition {
  int topEntry = 0;  // 1..9; 0 when the type has no entry
  int subEntry = 0;  // inside the top entry's sub-menu; 0 for a direct entry
};
// Where code 0..45 stands in the picker.
PickerPosition TypePickerPosition(CommandType code);

// The type picker, built once for the run; it keeps its last selection.
PullDownMenu BuildTypePicker();

// Opens the picker on the type `current` (on its entry for a catalogue type,
// on the first entry for an empty slot, on the last selection otherwise)
// and returns the code picked ("Text line" as 0), or nothing on Escape.
// The picker is taken off the screen before it returns.
std::optional<CommandType> ChooseType(Ui& ui, PullDownMenu& picker, CommandType current);

}  // namespace kestrel
