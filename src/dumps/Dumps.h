// Dumps: the Dump menu's listings, printed to the printer destination. A
// printer that fails is told in the error box; the document is never
// touched.
#pragma once

#include "session/Session.h"

namespace kestrel {

void PrintMenuDump(Session& session);         // code 51: the table of commands
void PrintInnerTextDump(Session& session);    // code 52: the display lines
void PrintRelatedTextDump(Session& session);  // code 53: the .ASC files of the type-40 commands

}  // namespace kestrel
