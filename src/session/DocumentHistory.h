// DocumentHistory: the one way a change of the document is recorded, undone
// and redone (the states themselves are Session::history, menu/MenuHistory).
// Whatever changes the document says so at once with MarkChanged: the menu
// is unsaved from then on, so that an end of the program in the middle of
// a change keeps it. The key loops (the command list's and the text
// editor's after each key, the main loop's after each command) then call
// RecordChanges, which makes whatever the document went through since the
// last step one step, named by the first MarkChanged since then. A change
// that forgot to say so is recorded all the same (as "change"), so that no
// edit escapes undo.
#pragma once

#include <optional>
#include <string_view>

#include "menu/MenuHistory.h"
#include "session/Session.h"

namespace kestrel {

// The document was replaced (read from a file, New, the start): its history
// starts anew, and it stands at the state last read or written.
void StartHistory(Session& session);
// A screen that records changes starts the history where nothing did.
void EnsureHistory(Session& session);

// The document changes now, by `what` ("erase command 4"), which names the
// step unless an earlier MarkChanged since the last step named it.
void MarkChanged(Session& session, std::string_view what);
// The menu counts as changed though nothing in it is (yet): opening the text
// editor does this, whatever is done in it. Undoing to the state last read
// or written makes it saved again.
void MarkUnsaved(Session& session);

// Where the command list stands, as a place of a step.
EditPlace ListPlace(const Session& session);

// What the document went through since the last step becomes a step, begun
// at `before` and ended at `after`; nothing when it is as it was. With
// `extendsLast` the newest step takes it instead, when it still can (see
// MenuHistory::Record).
void RecordChanges(Session& session, const EditPlace& before, const EditPlace& after, bool extendsLast = false);
// The document changed in a way that a menu file does not show (a write
// joined the display lines into the commands): the state it stands at
// takes the change, without a step of its own.
void RecordEquivalent(Session& session);
// The document was just written: it stands at the state last written.
void RecordWritten(Session& session);

// The last step undone (what is not recorded yet is recorded first): the
// document as before it, saved when that is the state last read or
// written. Nothing when there is nothing to undo.
std::optional<MenuHistory::Step> UndoChange(Session& session);
// The step undone last done again; nothing when there is none.
std::optional<MenuHistory::Step> RedoChange(Session& session);

}  // namespace kestrel
