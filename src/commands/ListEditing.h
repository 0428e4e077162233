// ListEditing: what the command list does beyond the PC design, on keys it
// leaves free: undo and redo of the menu's changes, a marked range of
// commands (Shift-Up, Shift-Down), moving commands, the clipboard of the
// run (copy, cut, paste) and finding a text. As with Ins and Del, the
// display lines stay where they are: they belong to the screen's rows, not
// to the commands.
#pragma once

#include <string_view>

#include "session/Session.h"

namespace kestrel {

// Commands first..last; empty when last < first.
struct CommandRange {
  int first = 1;
  int last = 0;
  int Size() const { return last - first + 1; }
  bool Empty() const { return last < first; }
};

// The marked commands: from the mark's other end to the cursor, the add row
// left out; empty without a mark.
CommandRange MarkedRange(const ListState& list, int commandCount);
bool IsMarked(const ListState& list, int index, int commandCount);
// The mark taken away, its rows drawn again.
void ClearListMark(Session& session);
// Shift-Up (-1), Shift-Down (+1): the cursor moves as with Up and Down, and
// the range from where the mark began to the cursor is marked.
void ExtendMark(Session& session, int step);

// Alt-Up (-1), Alt-Down (+1): the marked commands, or the one under the
// cursor, move one place; the command beside them takes their other end,
// and the cursor and the mark go with them. At the first or the last
// command nothing moves.
void MoveCommands(Session& session, int step);

// Alt-C: the marked commands, or the one under the cursor, become the
// clipboard (the mark stays).
void CopyCommands(Session& session);
// Alt-K: the same, and they leave the menu (no question: undo brings them
// back).
void CutCommands(Session& session);
// Alt-V: the clipboard before the cursor row (on the add row: after the
// last command), the cursor on the first of them. A paste that would take
// the menu past 50 commands pastes nothing and says why.
void PasteCommands(Session& session);

// Alt-F: asks for a text in a " Find " window (the replace windows' style)
// and moves the cursor to the next command whose data, type name or hot
// key holds it, in any case, past the end round to the first; "not found"
// on the bottom line.
void FindCommand(Session& session);
// Alt-N: the next command with the text found last (asks first when none
// was asked for yet).
void FindNextCommand(Session& session);
// Whether a command's data, type name or hot key holds `text`, in any case.
bool CommandHolds(const MenuCommand& command, std::string_view text);

// Alt-U (and Alt-Backspace), Alt-R: the last change undone, the last undo
// done again; the cursor goes where the change was, and the bottom line
// says what it was ("undone: erase command 4") until the next key.
void UndoInList(Session& session);
void RedoInList(Session& session);

}  // namespace kestrel
