// TerminalTerminfo: questions to the terminfo database asked before ncurses
// starts. Kept apart because <term.h> defines a macro for every capability.
#pragma once

namespace kestrel {

// Whether terminfo describes the terminal `type` (nullptr: $TERM).
bool TerminfoHasEntry(const char* type, int fd);

}  // namespace kestrel
