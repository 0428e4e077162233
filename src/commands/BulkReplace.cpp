// BulkReplace: the three entry dialogs, and the walk they share. The walk
// works on a copy of one command at a time and stores it on Y.
#include "commands/BulkReplace.h"

#include <functional>
#include <optional>

#include "commands/CommandList.h"
#include "commands/FlagsMask.h"
#include "screen/FieldEntry.h"
#include "session/DocumentHistory.h"
#include "session/FileNameBox.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {

constexpr Attr kWindowAttr = 0x1E;  // yellow on blue
constexpr Attr kFieldAttr = 0x1F;   // white on blue
constexpr int kMaxSecurity = 32000;

struct Question {
  int col, row;
  const char* prompt;
  const char* change;  // the name of the walk's change, for undo
};

// The walk through commands 1..commandCount. `asks` says whether command i
// is a candidate (the others are passed over without a word); on Y `change`
// changes the copy, which is stored. The main menu and the file-name box
// are off the screen while it runs; the file-name box comes back after it.
void WalkCommands(Session& session, const Question& question, const std::function<bool(const MenuCommand&)>& asks,
                  const std::function<void(MenuCommand&)>& change) {
  MenuDocument& doc = session.doc;
  ListState& list = session.list;
  session.mainMenu.Erase(session.ui);
  HideFileNameBox(session);
  DrawListRow(session, list.listCursor, false);

  for (int i = 1; i <= doc.commandCount; ++i) {
    MenuCommand copy = doc.Command(i);
    if (!asks(copy)) continue;
    BringIntoView(list, i, doc.commandCount);
    RedrawListRows(session);
    const char answer = QuestionBox(session.ui, question.col, question.row, question.prompt, "YyNn\x1B");
    if (answer == 'Y' || answer == 'y') {
      MarkChanged(session, question.change);
      change(copy);
      doc.Command(i) = copy;
    }
    DrawListRow(session, list.listCursor, false);
    if (answer == kEscapeChar) break;
  }

  RedrawListRows(session);
  ShowFileNameBox(session);
}

}  // namespace

WindowSpec ReplaceWindow(const Rect& rect, const char* title) {
  WindowSpec box;
  box.rect = rect;
  box.insideAttr = box.frameAttr = box.titleAttr = kWindowAttr;
  box.title = title;
  box.frame = FrameStyle::Double;
  return box;
}

FieldResult EditReplaceText(Ui& ui, int col, int row, const std::string& text) {
  FieldOptions field;
  field.col = col;
  field.row = row;
  field.maxLength = kDataMax;
  field.width = 25;
  field.promptAttr = field.fieldAttr = field.doneAttr = kFieldAttr;
  field.cursorAtEnd = false;
  return EditField(ui, field, text);
}

std::string ReplaceFirst(std::string_view data, std::string_view search, std::string_view replacement,
                         bool caseSensitive) {
  std::string out(data);
  const int at = FindSubstring(search, data, caseSensitive);
  if (at == 0) return out;
  out.replace(static_cast<size_t>(at - 1), search.size(), replacement);
  if (out.size() > static_cast<size_t>(kDataMax)) out.resize(static_cast<size_t>(kDataMax));
  return out;
}

void BringIntoView(ListState& list, int index, int commandCount) {
  if (index < list.listTop) list.listTop = index - 5;
  if (index > list.listTop + 22) list.listTop = index - 17;
  list.listCursor = index;
  if (list.listTop + 22 > commandCount + 1) list.listTop = commandCount - 21;
  if (list.listTop < 1) list.listTop = 1;
}

void ReplaceData(Session& session) {
  Ui& ui = session.ui;
  ReplaceState& remembered = session.replace;
  {
    ScopedWindow searchBox(ui.windows, ReplaceWindow({23, 7, 51, 9}, " Search For "));
    const FieldResult search = EditReplaceText(ui, 25, 8, remembered.searchText);
    if (search.escaped) return;
    remembered.searchText = search.text;

    ScopedWindow replaceBox(ui.windows, ReplaceWindow({28, 9, 56, 11}, " Replace By "));
    const FieldResult replacement = EditReplaceText(ui, 30, 10, remembered.replacementText);
    if (replacement.escaped) return;  // the new search text stays
    remembered.replacementText = replacement.text;

    // Escape is no way out here: it asks for the stricter search.
    const char answer = QuestionBox(ui, 34, 11, "Upcase Sensitive (N/y)", "YyNn\x1B\r", FrameStyle::Double);
    remembered.caseSensitive = answer == 'Y' || answer == 'y' || answer == kEscapeChar;
  }

  const ReplaceState& r = remembered;
  WalkCommands(
      session, {35, 14, "Replace Data (Y/N/ESC) ?", "data replace"},
      [&r](const MenuCommand& c) { return FindSubstring(r.searchText, c.data, r.caseSensitive) != 0; },
      [&r](MenuCommand& c) { c.data = ReplaceFirst(c.data, r.searchText, r.replacementText, r.caseSensitive); });
}

void ReplaceFlags(Session& session) {
  Ui& ui = session.ui;
  std::optional<FlagSets> flags;
  {
    ScopedWindow window(ui.windows, ReplaceWindow({23, 8, 61, 10}, " Flags "));
    ui.screen.SetCursorShape(CursorShape::Normal);
    flags = EditFlagsMask(ui, 25, 9, kFieldAttr, session.replace.flagsTemplate);
    ui.screen.SetCursorShape(CursorShape::Hidden);
  }
  if (!flags) return;
  session.replace.flagsTemplate = *flags;

  const FlagSets given = *flags;
  WalkCommands(
      session, {20, 14, "Replace Flags (Y/N/ESC) ?", "flags replace"}, [](const MenuCommand&) { return true; },
      [given](MenuCommand& c) { c.SetFlags(given); });
}

void ReplaceSecurity(Session& session) {
  Ui& ui = session.ui;
  NumberResult entered;
  {
    ScopedWindow window(ui.windows, ReplaceWindow({23, 9, 39, 11}, " Security "));
    ui.screen.SetCursorShape(CursorShape::Normal);
    NumberOptions number;
    number.field.col = 25;
    number.field.row = 10;
    number.field.maxLength = number.field.width = 5;
    number.field.promptAttr = number.field.fieldAttr = number.field.doneAttr = kFieldAttr;
    number.minimum = 0;
    number.maximum = kMaxSecurity;
    entered = EditNumber(ui, number, session.replace.securityValue);
    ui.screen.SetCursorShape(CursorShape::Hidden);
  }
  if (entered.escaped) return;
  session.replace.securityValue = static_cast<std::int16_t>(entered.value);

  const std::int16_t given = session.replace.securityValue;
  WalkCommands(
      session, {12, 14, "Replace Security (Y/N/ESC) ?", "security replace"}, [](const MenuCommand&) { return true; },
      [given](MenuCommand& c) { c.security = given; });
}

}  // namespace kestrel
