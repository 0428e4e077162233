// TextEditor: the full-screen editor of the menu's display lines (the
// document's TextBuffer, 50 lines of at most 75 characters, each in its own
// colours) and of the menu's highlight colours.
#pragma once

#include <span>

#include "screen/Key.h"
#include "session/Session.h"

namespace kestrel {

// Runs the editor on the current document until Escape. Marks the menu
// changed on entry; writes the highlight pair into the header on the way
// out; puts back the screen it found.
void EditText(Session& session);

// Whether the editor has an action of its own for the extended key `key`.
bool EditorHandles(const Key& key);
// The keys the editor has beyond the PC design, for the help and the manual.
std::span<const KeyHelp> AddedEditorKeys();

}  // namespace kestrel
