// CommandData: the data step. A message area starts in the board chooser, a
// file area from the nearest earlier file area and ends with the directory
// check; every type with data is then edited in place on its row, under a
// small window that shows the type's prompt.
#include "commands/CommandData.h"

#include "commands/BoardChooser.h"
#include "commands/CommandList.h"
#include "commands/DataField.h"
#include "config/Configuration.h"
#include "menu/CommandTypes.h"
#include "screen/FieldEntry.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// The data as a whole number, 0 when it is not one. A number that no board
// has (256, -5) stays what it is, so that no board is taken for it.
long AsNumber(const std::string& data) {
  long value = 0;
  return ParseWholeNumber(data, value) ? value : 0;
}

// The data of the nearest command before `index` whose type asks for `prompt`.
const MenuCommand* NearestEarlier(const MenuDocument& doc, int index, int prompt) {
  for (int j = std::min(index, kMaxCommands + 1) - 1; j >= 1; --j)
    if (TypePromptIndex(doc.Command(j).type) == prompt) return &doc.Command(j);
  return nullptr;
}

// The message area: the board chooser on the board the data names (for a
// new command, the board of the nearest earlier message area, else 1).
void ChooseMessageArea(Session& session, CommandForm& form) {
  MenuCommand& work = form.workCommand;
  long board = AsNumber(work.data);
  if (form.appended) {
    board = 1;
    if (const MenuCommand* earlier = NearestEarlier(session.doc, session.list.listCursor, kMessageAreaPrompt))
      board = AsNumber(earlier->data);
  }
  const std::vector<BoardEntry>& boards = session.bbs.boards;
  int initial = 0;
  for (size_t i = 0; i < boards.size() && initial == 0; ++i)
    if (boards[i].boardNumber == board) initial = static_cast<int>(i) + 1;
  std::string typed;
  const int chosen = ChooseBoard(session.ui, "Choose Board", initial, 16, 10, boards, typed);
  if (!typed.empty()) {
    work.data = typed;
  } else if (chosen != kNoBoardChosen) {
    work.data = std::to_string(chosen);
  }
}

// A file area's directory, taken from the QuickBBS directory: created level
// by level when it does not exist and the operator says so.
void CheckAreaDirectory(Session& session, const std::string& data) {
  std::string path = data;
  if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  Dos& dos = session.dos;
  (void)dos.SetCurrentDirectory(QuickBbsDirectory(session));
  // The data comes from a menu file: it stays on the BBS's drives.
  auto confined = dos.Confine(path);
  if (!confined) {
    ErrorBox(session.ui, confined.error() + " - the data is kept as entered.");
    return;
  }
  if (dos.SetCurrentDirectory(*confined)) return;
  const char answer = QuestionBox(session.ui, 12, 14, "Creat Sub directory (Y/N) ?", "YyNn");
  if (answer != 'Y' && answer != 'y') return;
  if (auto made = CreateDirectoryLevels(dos, path); !made)
    ErrorBox(session.ui, made.error() + " - the data is kept as entered.");
}

}  // namespace

int DataPromptRow(const ListState& list) {
  const int r = list.listCursor + 2 - list.listTop;
  if (list.flagsMode) return r - 1 == 1 ? 2 : r - 1 == 23 ? 22 : r - 1;
  return r - 3 < 2 ? r + 2 : r - 3;
}

void EditCommandData(Session& session, CommandForm& form) {
  MenuCommand& work = form.workCommand;
  const int prompt = TypePromptIndex(work.type);
  if (prompt == kNoData) {
    work.data.clear();
    return;
  }
  std::optional<ScopedWindow> promptWindow;
  if (prompt != kMessageAreaPrompt) {
    const int r = DataPromptRow(session.list);
    WindowSpec box;
    box.rect = Rect{38, r, 77, r + 2};
    box.insideAttr = box.frameAttr = box.titleAttr = 0x1E;
    box.frame = FrameStyle::Double;
    promptWindow.emplace(session.ui.windows, box);
    session.ui.screen.Write(40, r + 1, DataPromptText(prompt), 0x1E);
  }
  if (prompt == kMessageAreaPrompt) ChooseMessageArea(session, form);
  if (prompt == kFilePathPrompt && work.data.empty()) {
    if (const MenuCommand* earlier = NearestEarlier(session.doc, session.list.listCursor, kFilePathPrompt))
      work.data = earlier->data;
  }

  const ListLayout& layout = LayoutOf(session.list);
  const int row = ListRowOf(session.list, session.list.listCursor);
  // The directory question is asked with the field still showing the path
  // it asks about.
  const DataFieldResult edited = EditDataField(
      session.ui, layout.dataCol, row, session.list.flagsMode ? 15 : 33, work.data,
      [&](const DataFieldResult& result) {
        if (prompt == kFilePathPrompt && !result.text.empty()) CheckAreaDirectory(session, result.text);
      });
  work.data = edited.text;
  if (edited.escaped) form.formGoing = false;
}

}  // namespace kestrel
