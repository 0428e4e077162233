// DocumentFiles: writing the document from the screens that offer it, and
// the question that offers to save unsaved changes first. A write that
// fails is shown to the operator and leaves the document marked unsaved.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "session/Session.h"
#include "ui/Dialogs.h"

namespace kestrel {

// Writes the document under `name` into the menu directory. On success the
// document is saved (and its name, previousFileName too, is `name` when
// `rename` is set); on failure the error box tells why and nothing changes.
// When the file is the one the document was read from and another program
// changed it since, "NAME changed on disk since it was read." asks first
// whether to overwrite it; anything but Y keeps the file and the document
// unsaved.
bool WriteMenu(Session& session, const std::string& name, bool rename);

// Replaces the document by the menu file `name` of the menu directory,
// which it makes current: `name` is opened first, then the save question
// for the menu left is asked (at column 15, row 6), then the file is read
// and its edit lock held. A name that is not there is no news unless
// `sayMissing` is set; every other failure is told in the error box. Returns
// whether a menu was loaded; otherwise the document, its name and the list
// stay as they were. Either way `previousFileName` names the menu left
// (after a load, the name the save question wrote it under). Drawing the
// loaded menu is the caller's.
bool LoadDocument(Session& session, const std::string& name, bool sayMissing);

// Opens the menu file `name` of the current directory for reading. A menu
// that is not there is no news unless `sayMissing` is set; one that is
// there but cannot be read (a directory, a dangling link, a loop of links)
// is told in the error box.
std::optional<OpenedFile> OpenMenuFile(Session& session, const std::string& name, bool sayMissing);

// Reads an opened menu file into `doc` (whose name the caller sets); what
// is wrong with a damaged file is told in the error box, and a read that
// fails too (false, `doc` unchanged).
bool ReadOpenedMenu(Session& session, const OpenedFile& file, MenuDocument& doc);

// Holds the edit lock of the file the document was read from or written to
// (and lets go of any other). When another run holds it, the command list's
// bottom line says so at its next key: "TOP.MNU is open in another Kestrel
// (process 1234)".
void HoldMenuLock(Session& session);

// The menu file at host path `from` was renamed to `to` (a name as the
// menu directory takes it). When that file is the document's own, the
// document follows it: its name, the file a save holds it to, and the edit
// lock. Returns whether it did.
bool FollowRenamedMenu(Session& session, const std::string& from, const std::string& to);

// "Save menu NAME (Y/N)" in a question box at (col, row), accepting Y, y, N,
// n and Escape; a name too long for the screen is shown by its end, after
// "...", so that the question always ends on the screen.
char AskSaveMenu(Ui& ui, int col, int row, const std::string& name);

enum class SaveOutcome { NothingToSave, Saved, NotSaved, Cancelled };

// Offers to save unsaved changes to the menu `name` with the question box
// at (col, row). A new menu ("NONAME") asks for a name first; Escape there
// cancels as Escape in the question does (the operator wanted the menu
// kept). A write that fails counts as cancelled too, so that nothing
// replaces the document. `savedAs`, when given, gets the name written.
SaveOutcome SaveIfModified(Session& session, const std::string& name, int col, int row,
                           std::string* savedAs = nullptr);

// Makes `directory` current; when it cannot be entered the error box says
// so, naming it as `what` ("the menu directory"). An empty directory is the
// current one.
bool EnterDirectory(Session& session, const std::string& directory, std::string_view what);
inline bool EnterMenuDirectory(Session& session) {
  return EnterDirectory(session, session.bbs.menuDirectory, "The menu directory");
}
inline bool EnterTextDirectory(Session& session) {
  return EnterDirectory(session, session.bbs.textDirectory, "The text directory");
}

// The emergency copy, written when the program has to end with unsaved
// changes (a hang-up, SIGTERM): the document as a menu file named after it
// with ".save" added ("TOP.MNU.save"), beside the menu file in the menu
// directory, or in the start directory when that cannot be written. Returns
// the host path written; the message says why nothing could be.
Result<std::string> WriteEmergencyCopy(Session& session);

// The name of the emergency copy of the menu `fileName`.
std::string EmergencyCopyName(const std::string& fileName);

// Whether an emergency copy of the document's menu, newer than the menu
// file, waits where the copies go (the menu directory, then the start
// directory); what to say of it when one does.
std::optional<std::string> NewerEmergencyCopy(Session& session);

// A menu name asked for in the entry box `box` (which must leave the box
// open, close false); returns the name with its extension forced to MNU, or
// nothing on Escape. A name that exists in the menu directory is taken only
// after "File Exist.Overwrite ? (Y/N)" is answered Y (5 columns right, 2
// rows down of the box); any other answer asks for the name again. The
// file `own` (the document's own) is written over without a question.
std::optional<std::string> AskMenuName(Session& session, EntryBoxOptions box, const std::string& own = {});

// The " Save Name " entry box of the save questions at (col, row),
// pre-filled with NONAME.MNU (AskMenuName).
std::optional<std::string> AskSaveName(Session& session, int col, int row);

}  // namespace kestrel
