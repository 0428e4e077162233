// Pictures: the three full-screen pictures kept inside the program (the
// title and the two quick-reference help screens), and how they are shown.
// Their bytes are made from the readable sources in ui/pictures/ by
// kestrel_make_pictures (see tools/PictureSource.h).
#pragma once

#include <string_view>

#include "screen/Ui.h"

namespace kestrel {

enum class Picture { Title, CommandHelp, TextHelp };

// The picture's stored bytes (CrunchedScreen.h).
std::string_view PictureBytes(Picture which);

// Clears the screen and draws the picture. A help picture then says how to
// get back on the bottom row and waits for a key with the cursor hidden.
// The cursor comes back where it was; after the text-editing help it is
// the normal cursor, since the text editor works with a visible one.
void ShowPicture(Ui& ui, Picture which);

// A help picture over the current screen, which is put back after the key.
void ShowHelp(Ui& ui, Picture which);

}  // namespace kestrel
