// TerminalText: the program's words for a UTF-8 terminal or pipe. Messages
// mix PC characters (names from menu files, typed on the PC screen) and
// host names (UTF-8, from the disk); both come out as UTF-8.
#pragma once

#include <string>

#include "dos/Environment.h"

namespace kestrel {

// Each line of `message` as the names in it are written (HostTextAsUtf8:
// valid UTF-8, no control characters); line breaks stay line breaks.
std::string TerminalText(const std::string& message);

// Whether output to a terminal is coloured when the command line does not
// say: not when it is no terminal, nor when NO_COLOR holds something (an
// empty NO_COLOR asks nothing, as the editor's screen takes it) or TERM is
// "dumb", as compilers take them.
bool ColorsByDefault(bool outputIsTerminal, const EnvironmentLookup& environment);

}  // namespace kestrel
