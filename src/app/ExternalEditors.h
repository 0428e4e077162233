// ExternalEditors: the Run editor commands of the Text menu, which start the
// setup's ANSI or ASCII editor in the QuickBBS text directory.
#pragma once

#include "session/Session.h"

namespace kestrel {

// Edit related text: the ANSI editor on the related text file with ".ANS"
// (code 28), or the ASCII editor with ".ASC" (code 29).
void EditRelatedText(Session& session, bool ansi);
// No text name (code 39): the ASCII editor on no file.
void RunAsciiEditor(Session& session);

}  // namespace kestrel
