// TextFileCommands: the Text menu's import, export and clear of the display
// lines. Files live in the text directory; the name last used for each kind
// is remembered for the run (Session::textFileName, colorFileName) and
// offered by the exports. An import that fails says why and leaves the
// buffer as it was; an export is written beside its target and renamed into
// place, so a failure leaves an existing file whole. An import and a clear
// change the menu (Quit asks before they are lost); an export does not.
#pragma once

#include "session/Session.h"

namespace kestrel {

void ImportTextFile(Session& session);   // 33: lines 1.. from a text file, colours kept
void ImportColorFile(Session& session);  // 34: lines 1.. and their colours from a .CBT file
void ExportTextFile(Session& session);   // 35: the lines as a text file
void ExportColorFile(Session& session);  // 36: the lines and colours as a .CBT file
void ClearText(Session& session);        // 37: every line empty in 7 on 0, after a question

}  // namespace kestrel
