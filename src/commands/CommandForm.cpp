// CommandForm: the steps in order, each only while the form is going; the
// cell under edit is light cyan, finished cells white.
#include "commands/CommandForm.h"

#include "commands/CommandData.h"
#include "commands/CommandList.h"
#include "menu/CommandTypes.h"
#include "screen/FieldEntry.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {

// Highest security level the form accepts. It fits a 16-bit signed integer, so the cast in
// SecurityStep loses nothing.
constexpr int kMaxSecurity = 32000;

// One run of the form, holding references to the session and to the working copy owned by
// EditCommand. The row is worked out once, on construction, so the list must not scroll and the
// cursor must not move while the steps run.
class FormRun {
 public:
  FormRun(Session& session, CommandForm& form)
      : s_(session), form_(form), layout_(LayoutOf(session.list)), row_(ListRowOf(session.list, session.list.listCursor)) {}

  // Besides picking the type, this step decides whether the command is new: with 7 commands and
  // the cursor on 8, appended is set and the count becomes 8. This happens even after Escape, and
  // EditCommand relies on it when it takes the count back.
  void TypeStep() {
    Show(layout_.typeCol, TypeCell(form_.workCommand, layout_), kEditCellAttr);
    if (auto picked = ChooseType(s_.ui, s_.typePicker, form_.workCommand.type)) {
      form_.workCommand.type = *picked;
    } else {
      form_.formGoing = false;
    }
    MenuDocument& doc = s_.doc;
    form_.appended = s_.list.listCursor > doc.commandCount;
    if (form_.appended) ++doc.commandCount;
  }

  void DataStep() {
    Show(layout_.typeCol, TypeCell(form_.workCommand, layout_), kRowAttr);
    Show(layout_.dataCol, DataCell(form_.workCommand, layout_), kEditCellAttr);
    EditCommandData(s_, form_);
  }

  // Keys change only a local candidate, shown at once; Enter takes it over, and Escape leaves the
  // hot key of the working copy as it was.
  void HotKeyStep() {
    Show(layout_.dataCol, DataCell(form_.workCommand, layout_), kRowAttr);
    Show(layout_.keyCol, KeyCell(form_.workCommand), kEditCellAttr);
    TextScreen& screen = s_.ui.screen;
    SetColours(screen, 11, 0);
    SetCursorShape(screen, 0, 6, 7);
    std::uint8_t candidate = form_.workCommand.hotKey;
    const int keyCol = layout_.keyCol + 1;
    for (;;) {
      screen.SetCursor(keyCol, row_);
      const Key key = s_.ui.console.ReadKey();
      if (key == keys::Escape) {
        form_.formGoing = false;
        break;
      }
      if (key == keys::Enter) {
        if (candidate != ' ') break;
        continue;  // a command cannot get a blank hot key here
      }
      // Every extended key is stored as the single value 2. Lower-case letters are folded, so 'q'
      // (113) becomes 113 - 97 + 65 = 81, 'Q'.
      std::uint8_t typed = key.IsExtended() ? 2 : key.Character();
      if (typed >= 'a' && typed <= 'z') typed = static_cast<std::uint8_t>(typed - 'a' + 'A');
      candidate = typed;
      screen.Put(keyCol, row_, candidate, kRowAttr);
    }
    if (form_.formGoing) form_.workCommand.hotKey = candidate;
    SetCursorShape(screen, 32, 0, 0);
  }

  void SecurityStep() {
    Show(layout_.keyCol, KeyCell(form_.workCommand), kRowAttr);
    s_.ui.console.FlushKeys();
    SetCursorShape(s_.ui.screen, 0, 6, 7);
    // A new command starts from the level of the record before it, an existing one from its own. A
    // level of 0 opens as an empty field.
    const std::int16_t start =
        form_.appended ? PreviousRecord(s_.doc, s_.list.listCursor).security : form_.workCommand.security;
    std::string text = start == 0 ? "" : std::to_string(start);
    // A stored value wider than the cell (-32768) is shown whole: the field
    // grows for it.
    const int width = std::max(5, static_cast<int>(text.size()));
    Show(layout_.securityCol, std::string(static_cast<size_t>(width), ' '), kEditCellAttr);
    Show(layout_.securityCol, text, kEditCellAttr);

    FieldOptions field;
    field.col = layout_.securityCol;
    field.row = row_;
    field.maxLength = width;
    field.width = width;
    field.promptAttr = field.fieldAttr = field.doneAttr = kEditCellAttr;
    for (;;) {
      const FieldResult result = EditField(s_.ui, field, text);
      long value = 0;
      // Text that is not a whole number counts as 0, which is within the range.
      if (!ParseWholeNumber(result.text, value)) value = 0;
      if (value < 0 || value > kMaxSecurity) {
        text = result.text;  // refused: the field opens again with what was typed
        continue;
      }
      if (result.escaped) {
        form_.formGoing = false;
      } else {
        form_.workCommand.security = static_cast<std::int16_t>(value);
      }
      break;
    }
    SetCursorShape(s_.ui.screen, 32, 0, 0);
  }

  void FlagsStep() {
    // Drawn through DrawSecurityCell, not Show, so that the extra cell of a six-character value is
    // blanked when the new value is narrower.
    DrawSecurityCell(s_.ui.screen, layout_.securityCol, row_, SecurityCell(form_.workCommand.security), kRowAttr);
    MenuCommand& work = form_.workCommand;
    if (form_.appended) work.SetFlags(PreviousRecord(s_.doc, s_.list.listCursor).flags);
    TextScreen& screen = s_.ui.screen;
    SetColours(screen, 11, 0);
    screen.SetCursorShape(CursorShape::Normal);
    if (auto flags = EditFlagsMask(s_.ui, layout_.flagsCol, row_, kEditCellAttr, work.Flags())) {
      work.SetFlags(*flags);
    } else {
      form_.formGoing = false;
    }
    SetCursorShape(screen, 32, 0, 0);
  }

 private:
  void Show(int col, const std::string& text, Attr attr) { s_.ui.screen.Write(col, row_, text, attr); }

  Session& s_;
  CommandForm& form_;
  const ListLayout& layout_;
  int row_;
};

}  // namespace

RecordDefaults PreviousRecord(const MenuDocument& doc, int index) {
  if (index <= 1) {
    return {static_cast<std::int16_t>(doc.header.highlightBackground), doc.header.flagBytes};
  }
  // The index is held to the last slot, so a position past the end of a full menu still reads an
  // existing command.
  const MenuCommand& previous = doc.Command(std::min(index - 1, kMaxCommands));
  return {previous.security, previous.Flags()};
}

// The steps share one working copy, and each later step runs only if the earlier ones left
// formGoing set. The document's slot is written once, at the end, so an abandoned edit leaves its
// contents alone.
void EditCommand(Session& session) {
  ListState& list = session.list;
  MenuDocument& doc = session.doc;
  CommandForm form;
  form.workCommand = doc.Command(std::min(list.listCursor, kMaxCommands));
  DrawListRow(session, list.listCursor, false);

  FormRun run(session, form);
  run.TypeStep();
  if (form.formGoing) run.DataStep();
  if (form.formGoing) run.HotKeyStep();
  if (form.formGoing) run.SecurityStep();
  if (form.formGoing && list.flagsMode) run.FlagsStep();

  if (form.formGoing) {
    doc.Command(list.listCursor) = form.workCommand;
  } else if (form.appended) {
    // TypeStep had already counted the new command; without this the menu would keep a command
    // that was not stored.
    --doc.commandCount;
  }
  DrawListRow(session, list.listCursor, true);
}

}  // namespace kestrel
