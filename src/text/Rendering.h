// Rendering: a menu's text and prompt as QuickBBS shows them to a caller of
// a given security level. Everything is written at the cursor of the output
// window the way a terminal writes: characters left to right in the current
// colour, a line break to column 1 of the next row, the window scrolling at
// its bottom. Display lines go character by character through the screen
// layer, which interprets no sequences; the display files of automatic
// commands go through the console device (TypeMenuFile), which does, and
// leave the cursor where the file ended, so that the next line goes on there.
#pragma once

#include <cstdint>
#include <string_view>

#include "session/Session.h"

namespace kestrel {

// The hot key of an automatic command, which the rendering carries out by
// itself when it reaches the command's line.
inline constexpr std::uint8_t kAutomaticHotKey = 0x01;

// Writes the lines of `menu` that a caller of `level` sees, then a line
// break, then the prompt in its colours; reads one key, writes it after the
// prompt in upper case (not Escape, nor an extended key) and returns it.
// After every line a key that is waiting ends the lines (the key stays for
// the prompt). A line of an automatic command is never written: a display
// command (types 5 and 40) shows its file, data + `extension` (".ANS" or
// ".ASC"), in its place; a link (types 1 to 4) ends the rendering at once,
// without prompt or key, and is named by Session::autoJumpCommand (else 0);
// the result is then not Escape. A display file that is there but cannot be
// read shows nothing either and is named in Session::unshownFiles.
Key RenderMenuText(Session& session, const MenuDocument& menu, int level, std::string_view extension);
// The same for the document being edited.
Key RenderMenuText(Session& session, int level, std::string_view extension);

// The document's text as a caller of Session::simulationLevel sees it, on a
// blank full-screen window with the normal cursor; the screen beneath comes
// back after the prompt's key. A rendering that ends on an automatic link
// shows no prompt: its screen then stays until a key all the same. A display
// file that is there but could not be shown is named in the error box
// afterwards.
void ShowMenuText(Session& session, std::string_view extension);
// The same for `menu`.
void ShowMenuText(Session& session, const MenuDocument& menu, std::string_view extension);

}  // namespace kestrel
