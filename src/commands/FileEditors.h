// FileEditors: F5 and F6 of the command list, which start the setup's
// ASCII or ANSI editor on the file that the command under the cursor names
// (a file area's FILES.BBS, a display file, a questionnaire).
#pragma once

#include "session/Session.h"

namespace kestrel {

// Does nothing on the add row and for a command whose data names no such
// file. The directory it enters stays current.
void EditCommandFile(Session& session, bool ansi);

}  // namespace kestrel
