// FileOperations: the entries of the File menu but Quit. Menu files are
// listed, written, copied and renamed in the menu directory, display files
// (.ANS, .ASC) in the text directory; names typed are forced to upper case
// and a menu's get the extension MNU. Nothing is replaced without the
// operator's yes; every failure is shown in the error box and changes
// nothing else.
#pragma once

#include "session/Session.h"

namespace kestrel {

void FileLoad(Session& session);        // 1: a menu picked from the list; the gosub stack emptied
void FileViewText(Session& session);    // 2: a display file picked and shown full screen
void FileNew(Session& session);         // 3: the empty new menu, after the save question
void FileSave(Session& session);        // 4: under its name; a new menu asks for one
void FileWriteTo(Session& session);     // 5: under a name typed, which the document takes
void FileDirectory(Session& session);   // 6: any directory browsed with the picker
void FileCopyMenu(Session& session);    // 81
void FileCopyText(Session& session);    // 82
void FileRenameMenu(Session& session);  // 91
void FileRenameText(Session& session);  // 92
void FileOsShell(Session& session);     // 10: the command interpreter, until the operator leaves it

}  // namespace kestrel
