// PromptLine: the Prompt menu: the prompt's text and its colours, kept in
// the menu's header.
#pragma once

#include "session/Session.h"

namespace kestrel {

// 41: the prompt edited in the " Prompt " box, blanks at either end kept.
// The menu counts as changed afterwards, also when the edit was cancelled.
void EditPromptLine(Session& session);
// 42: the prompt's colours picked in the colour chooser; Escape keeps them.
// Other colours than before count as a change of the menu.
void EditPromptColors(Session& session);

}  // namespace kestrel
