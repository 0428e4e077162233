// ListEditing: the range, the moves, the clipboard, find, undo and redo of
// the command list. Each change says what it is (MarkChanged); the list's
// key loop makes it a step of the history.
#include "commands/ListEditing.h"

#include <algorithm>
#include <optional>

#include "commands/BulkReplace.h"
#include "commands/CommandList.h"
#include "menu/CommandTypes.h"
#include "session/DocumentHistory.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {

// The marked commands, or the one under the cursor; nothing on the add row.
CommandRange Chosen(const Session& session) {
  const CommandRange marked = MarkedRange(session.list, session.doc.commandCount);
  if (!marked.Empty()) return marked;
  const int cursor = session.list.listCursor;
  if (cursor <= session.doc.commandCount) return {cursor, cursor};
  return {};
}

// "command 4", "3 commands".
std::string Named(const CommandRange& range) {
  return range.Size() == 1 ? "command " + std::to_string(range.first) : std::to_string(range.Size()) + " commands";
}

// "1 command", "3 commands".
std::string Counted(int n) { return std::to_string(n) + (n == 1 ? " command" : " commands"); }

// The cursor on `index`, brought into view as the replace walk does, and
// the page drawn again.
void ShowPageAt(Session& session, int index) {
  BringIntoView(session.list, index, session.doc.commandCount);
  DrawListPage(session);
}

void TakeIntoClipboard(Session& session, const CommandRange& range) {
  session.clipboard.clear();
  for (int j = range.first; j <= range.last; ++j) session.clipboard.push_back(session.doc.Command(j));
}

// From the command after the cursor on, round past the end to the cursor's
// own: the first command that holds the text found last.
void FindOn(Session& session) {
  const int count = session.doc.commandCount;
  const std::string& text = *session.list.findText;
  int i = std::min(session.list.listCursor, count);
  for (int n = 0; n < count; ++n) {
    i = i % count + 1;
    if (!CommandHolds(session.doc.Command(i), text)) continue;
    DrawListRow(session, session.list.listCursor, false);
    BringIntoView(session.list, i, count);
    RedrawListRows(session);
    return;
  }
  SayInFreeColumns(session.list, "not found");
}

// After an undo or a redo: the cursor where the change began (undo) or
// ended (redo), within the list as it is now, and the page drawn again.
void ShowHistoryMove(Session& session, const std::optional<MenuHistory::Step>& step, bool undone) {
  ListState& list = session.list;
  if (!step) {
    SayInFreeColumns(list, undone ? "nothing to undo" : "nothing to redo");
    return;
  }
  const EditPlace& place = undone ? step->before : step->after;
  list.listCursor = std::clamp(place.listCursor, 1, session.doc.commandCount + 1);
  list.listTop = std::clamp(place.listTop, std::max(1, list.listCursor - 22), list.listCursor);
  DrawListPage(session);
  SayInFreeColumns(list, (undone ? "undone: " : "redone: ") + step->what);
}

}  // namespace

CommandRange MarkedRange(const ListState& list, int commandCount) {
  if (list.markFrom == 0) return {};
  return {std::min(list.markFrom, list.listCursor), std::min(std::max(list.markFrom, list.listCursor), commandCount)};
}

bool IsMarked(const ListState& list, int index, int commandCount) {
  const CommandRange range = MarkedRange(list, commandCount);
  return index >= range.first && index <= range.last;
}

void ClearListMark(Session& session) {
  ListState& list = session.list;
  if (list.markFrom == 0) return;
  const CommandRange range = MarkedRange(list, session.doc.commandCount);
  list.markFrom = 0;
  for (int i = range.first; i <= range.last; ++i) DrawListRow(session, i, i == list.listCursor);
}

void ExtendMark(Session& session, int step) {
  ListState& list = session.list;
  const int count = session.doc.commandCount;
  if (count == 0) return;
  // The mark covers commands: from the add row it begins on the last one,
  // and it never reaches the add row.
  if (list.markFrom == 0) list.markFrom = std::min(list.listCursor, count);
  if (step > 0 && list.listCursor >= count) {
    DrawListRow(session, list.listCursor, true);
    return;
  }
  StepListCursor(session, step);
}

void MoveCommands(Session& session, int step) {
  MenuDocument& doc = session.doc;
  ListState& list = session.list;
  const CommandRange range = Chosen(session);
  if (range.Empty() || list.listCursor > doc.commandCount) return;
  if (step < 0 ? range.first == 1 : range.last == doc.commandCount) return;
  MarkChanged(session, "move " + Named(range));
  // The command beside the range goes round to its other end.
  if (step > 0) {
    const MenuCommand beside = doc.Command(range.last + 1);
    for (int j = range.last; j >= range.first; --j) doc.Command(j + 1) = doc.Command(j);
    doc.Command(range.first) = beside;
  } else {
    const MenuCommand beside = doc.Command(range.first - 1);
    for (int j = range.first; j <= range.last; ++j) doc.Command(j - 1) = doc.Command(j);
    doc.Command(range.last) = beside;
  }
  if (list.markFrom != 0) list.markFrom += step;
  const int from = step > 0 ? range.first : range.first - 1, to = step > 0 ? range.last + 1 : range.last;
  for (int i = from; i <= to; ++i)
    if (i != list.listCursor) DrawListRow(session, i, false);
  StepListCursor(session, step);
}

void CopyCommands(Session& session) {
  const CommandRange range = Chosen(session);
  if (range.Empty()) return;
  TakeIntoClipboard(session, range);
  SayInFreeColumns(session.list, Named(range) + " copied");
}

void CutCommands(Session& session) {
  MenuDocument& doc = session.doc;
  const CommandRange range = Chosen(session);
  if (range.Empty()) return;
  TakeIntoClipboard(session, range);
  MarkChanged(session, "cut " + Named(range));
  const int n = range.Size();
  for (int j = range.first; j + n <= doc.commandCount; ++j) doc.Command(j) = doc.Command(j + n);
  // The slots left behind are empty, as after Del.
  for (int j = doc.commandCount - n + 1; j <= doc.commandCount; ++j) EmptySlot(doc.Command(j));
  doc.commandCount -= n;
  session.list.markFrom = 0;
  ShowPageAt(session, range.first);
}

void PasteCommands(Session& session) {
  MenuDocument& doc = session.doc;
  ListState& list = session.list;
  const std::vector<MenuCommand>& clipboard = session.clipboard;
  const int n = static_cast<int>(clipboard.size());
  if (n == 0) {
    SayInFreeColumns(list, "nothing to paste");
    return;
  }
  if (doc.commandCount + n > kMaxCommands) {
    session.ui.console.Beep();
    SayInFreeColumns(list, "no room for " + Counted(n));
    return;
  }
  MarkChanged(session, "paste " + Counted(n));
  const int at = list.listCursor;
  for (int j = doc.commandCount; j >= at; --j) doc.Command(j + n) = doc.Command(j);
  for (int k = 0; k < n; ++k) doc.Command(at + k) = clipboard[static_cast<size_t>(k)];
  doc.commandCount += n;
  for (int i = at; i <= list.listTop + 22; ++i) DrawListRow(session, i, i == at);
}

bool CommandHolds(const MenuCommand& command, std::string_view text) {
  std::string_view type = TypeName(command.type);
  type = type.substr(0, type.find_last_not_of(' ') + 1);
  const char key = static_cast<char>(command.hotKey);
  return FindSubstring(text, command.data, false) != 0 || FindSubstring(text, type, false) != 0 ||
         FindSubstring(text, std::string_view(&key, 1), false) != 0;
}

void FindCommand(Session& session) {
  Ui& ui = session.ui;
  {
    ScopedWindow box(ui.windows, ReplaceWindow({23, 7, 51, 9}, " Find "));
    const FieldResult typed = EditReplaceText(ui, 25, 8, session.list.findText.value_or(""));
    if (typed.escaped) return;
    session.list.findText = typed.text;
  }
  FindOn(session);
}

void FindNextCommand(Session& session) {
  if (!session.list.findText) {
    FindCommand(session);
  } else {
    FindOn(session);
  }
}

void UndoInList(Session& session) { ShowHistoryMove(session, UndoChange(session), true); }
void RedoInList(Session& session) { ShowHistoryMove(session, RedoChange(session), false); }

}  // namespace kestrel
