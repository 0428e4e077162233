// Dumps: the Dump menu's listings, printed to the printer destination. A
// printer that fails is told in the error box; the document is never
// touched. A printing command still running once it has its listing is left
// to run: its end is looked at before each print and at each pass of the
// main loop (TellEndedPrints), and at the end of the program. An ending
// signal that comes while a print waits ends the program as at a key.
#pragma once

#include "session/Session.h"

namespace kestrel {

void PrintMenuDump(Session& session);         // code 51: the table of commands
void PrintInnerTextDump(Session& session);    // code 52: the display lines
void PrintRelatedTextDump(Session& session);  // code 53: the .ASC files of the type-40 commands

// Tells in the error box how the printing commands that have ended since
// the last look failed, if they did; never waits.
void TellEndedPrints(Session& session);

}  // namespace kestrel
