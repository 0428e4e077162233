// EditorHelp: Alt-F10 in the text editor, the quick reference of its keys
// over the editor's screen, until a key.
#pragma once

#include "screen/Ui.h"

namespace kestrel {

// NOT BUILT YET: the help picture itself. For now the full screen shows only
// its last line, "Press any key to return to Kestrel" in light red on black
// at column 1, row 25, waits for one key and gives the editor's screen
// back with the cursor where it was and shown. The picture replaces the
// blank screen here.
void ShowTextEditingHelp(Ui& ui);

}  // namespace kestrel
