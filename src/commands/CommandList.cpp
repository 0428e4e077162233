// CommandList: the two layouts as data (header pieces, bar columns, bottom
// line, cell columns), the row drawing, the bottom line's notices, and the
// key loop of the list over one table of key and action.
#include "commands/CommandList.h"

#include <array>
#include <vector>

#include "commands/CommandForm.h"
#include "commands/FileEditors.h"
#include "commands/ListEditing.h"
#include "commands/MenuNavigation.h"
#include "config/Configuration.h"
#include "dos/HostNames.h"
#include "menu/CommandTypes.h"
#include "menu/MenuFile.h"
#include "session/DocumentFiles.h"
#include "session/DocumentHistory.h"
#include "session/FileNameBox.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"
#include "ui/Pictures.h"

namespace kestrel {
namespace {

constexpr int kFirstRow = 2, kLastRow = 24, kVisibleRows = 23, kPageStep = 22;
constexpr int kWheelRows = 3;  // how far one turn of the wheel scrolls

// A piece of the header line: frame (yellow) or a column title (green).
struct HeaderPiece {
  const char* text;  // code page 437 bytes
  bool title;
};

// The header line's pieces and the columns of the vertical bars; the bottom
// line joins the bars with "┴" between its corners.
struct LayoutFrame {
  // The first and last bars also mark the corners of the bottom line, so the columns must stay in
  // ascending order.
  std::vector<HeaderPiece> header;
  std::vector<int> bars;
};

// "┌" 0xDA, "─" 0xC4, "┬" 0xC2, "┐" 0xBF, "└" 0xC0, "┴" 0xC1, "┘" 0xD9, "│" 0xB3.
const LayoutFrame kNormalFrame{
    {{"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 ", false},
     {"Type ", true},
     {"\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 ",
      false},
     {"Data ", true},
     {"\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2 ", false},
     {"Key ", true},
     {"\xC2\xC4\xC4 ", false},
     {"Sec ", true},
     {"\xBF", false}},
    {1, 27, 65, 71, 79}};

// The pieces are written end to end from column 1, so their lengths must put each "┬" above its
// bar. The first two take 2 + 5 columns, which starts the third, with its "┬", in column 8, the
// second bar.
const LayoutFrame kFlagsFrame{
    {{"\xDA ", false},
     {"Type ", true},
     {"\xC2\xC4\xC4\xC4\xC4\xC4\xC4 ", false},
     {"Data ", true},
     {"\xC4\xC4\xC4\xC4\xC4\xC4\xC2 ", false},
     {"Key ", true},
     {"\xC2\xC4\xC4 ", false},
     {"Sec ", true},
     {"\xC2\xC4\xC4\xC4 ", false},
     {"A ", true},
     {"\xC4\xC4\xC4\xC4\xC4\xC4 ", false},
     {"B ", true},
     {"\xC4\xC4\xC4\xC4\xC4\xC4 ", false},
     {"C ", true},
     {"\xC4\xC4\xC4\xC4\xC4\xC4 ", false},
     {"D ", true},
     {"\xC4\xC4\xC4\xC4\xBF", false}},
    {1, 8, 27, 33, 41, 79}};

// The values follow the field order of ListLayout and must fit between the bars of the matching
// frame. The security cell takes columns 73 to 77, leaving 78 free for a sixth character before
// the bar in 79.
const ListLayout kNormalLayout{3, 23, 29, 35, 67, 73, 0, 6, 31};
// Here the security cell takes columns 35 to 39, with 40 as its spare cell before the bar in 41.
// The type width of 4 is also what TypeCell uses to recognise this layout.
const ListLayout kFlagsLayout{3, 4, 10, 16, 29, 35, 43, 10, 45};

const LayoutFrame& FrameOf(const ListState& list) { return list.flagsMode ? kFlagsFrame : kNormalFrame; }

// Cuts as well as pads: a string longer than the width loses its end.
std::string Padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

void DrawBars(Session& session, int row) {
  for (int col : FrameOf(session.list).bars) session.ui.screen.Put(col, row, 0xB3, kListFrameAttr);
}

constexpr std::string_view kHelpStatus = " Alt-F10 Help ";

// The lengths cover the 14 cells of the help text and a file name of up to 30 characters with its
// two blanks. Both stretches lie between the bar columns, so the "┴" joints survive.
void EraseListStatus(Session& session) {
  const ListLayout& layout = LayoutOf(session.list);
  session.ui.screen.Write(layout.helpCol, 25, std::string(14, '\xC4'), kListFrameAttr);
  session.ui.screen.Write(layout.nameCol, 25, std::string(33, '\xC4'), kListFrameAttr);
}

// The list area moves by one line; the freed row gets its bars back.
void ScrollList(Session& session, int lines) {
  // Column 1 stays out of the scrolled area because its bar is the same on every row. A positive
  // count moves the rows up and frees the last one, a negative count moves them down and frees the
  // first.
  session.ui.screen.Scroll(Rect{2, kFirstRow, 79, kLastRow}, lines, Cell{' ', kRowAttr});
  DrawBars(session, lines > 0 ? kLastRow : kFirstRow);
}

bool AskList(Session& session, const char* question) {
  // Escape is an accepted answer and counts as no.
  const char answer = QuestionBox(session.ui, 23, 12, question, "YyNn\x1B");
  return answer == 'Y' || answer == 'y';
}

void InsertCommand(Session& session) {
  MenuDocument& doc = session.doc;
  ListState& list = session.list;
  if (list.listCursor > doc.commandCount || doc.commandCount >= 49) return;
  if (!AskList(session, "Insert Command (Y/N)")) return;
  MarkChanged(session, "insert command " + std::to_string(list.listCursor));
  for (int j = doc.commandCount; j >= list.listCursor; --j) doc.Command(j + 1) = doc.Command(j);
  MenuCommand fresh;
  EmptySlot(fresh);
  fresh.foreground = fresh.background = 0;
  doc.Command(list.listCursor) = fresh;
  ++doc.commandCount;
  for (int i = list.listCursor; i <= list.listTop + kVisibleRows - 1; ++i) DrawListRow(session, i, false);
  EditCommand(session);
}

void EraseCommand(Session& session) {
  MenuDocument& doc = session.doc;
  ListState& list = session.list;
  if (list.listCursor > doc.commandCount) return;
  if (!AskList(session, "Erase Command (Y/N)")) return;
  MarkChanged(session, "erase command " + std::to_string(list.listCursor));
  for (int j = list.listCursor; j < doc.commandCount; ++j) doc.Command(j) = doc.Command(j + 1);
  // The slot left behind is empty, so that no copy of the last command can
  // come back into the menu when more display lines than commands are written.
  EmptySlot(doc.Command(doc.commandCount));
  --doc.commandCount;
  int from = list.listCursor;
  if (list.listTop + kPageStep > doc.commandCount && list.listTop > 1) {
    --list.listTop;
    from = list.listTop;
  }
  for (int i = from; i <= list.listTop + kVisibleRows - 1; ++i) DrawListRow(session, i, false);
  DrawListRow(session, list.listCursor, true);
}

// F4: the directory of a file-area command, created level by level under the
// QuickBBS directory.
void CreateAreaDirectory(Session& session) {
  // The reference is bound before the add row is ruled out, so the index is limited first: on the
  // add row of a full menu the cursor is one past the last slot.
  const MenuCommand& command = session.doc.Command(std::min(session.list.listCursor, kMaxCommands));
  if (session.list.listCursor > session.doc.commandCount || TypePromptIndex(command.type) != kFilePathPrompt)
    return;
  Dos& dos = session.dos;
  // A relative path in the data is resolved from the current directory, so the QuickBBS directory
  // has to be entered before any level is created.
  if (auto entered = dos.SetCurrentDirectory(QuickBbsDirectory(session)); !entered) {
    ErrorBox(session.ui, "The QuickBBS directory cannot be entered: " + entered.error());
    return;
  }
  if (auto made = CreateDirectoryLevels(dos, command.data); !made) ErrorBox(session.ui, made.error());
}

// Alt-X: the menu is written, then the program ends; a failed write keeps
// the program and the menu instead.
void WriteAndEnd(Session& session) {
  if (WriteMenu(session, session.doc.fileName, false)) RequestEnd(session);
}

// The file name as the bottom line shows it.
std::string NameStatus(const Session& session) {
  return " " + ShownName(session.doc.fileName).substr(0, 30) + " ";
}

// A notice's place on the bottom line and its text as shown there.
struct PlacedNotice {
  int col;
  std::string shown;
};

// In the columns of the bottom line that the status texts leave free (the
// first stretch, from the left, that holds it with a blank on each side,
// else without them; a text too long for every stretch is cut to the
// widest).
PlacedNotice InFreeColumns(const Session& session, const std::string& text) {
  const ListLayout& layout = LayoutOf(session.list);
  const int helpEnd = layout.helpCol + static_cast<int>(kHelpStatus.size()) - 1;
  const int nameEnd = layout.nameCol + static_cast<int>(NameStatus(session).size()) - 1;
  struct Stretch {
    int first, last;
    int Width() const { return last - first + 1; }
  };
  const Stretch free[] = {{2, layout.helpCol - 1}, {helpEnd + 1, layout.nameCol - 1}, {nameEnd + 1, 80}};
  const int length = static_cast<int>(text.size());
  for (const Stretch& stretch : free)
    if (stretch.Width() >= length + 2) return {stretch.first, " " + text + " "};
  for (const Stretch& stretch : free)
    if (stretch.Width() >= length) return {stretch.first, text};
  const Stretch* widest = &free[0];
  for (const Stretch& stretch : free)
    if (stretch.Width() > widest->Width()) widest = &stretch;
  return {widest->first, text.substr(0, static_cast<size_t>(widest->Width()))};
}

PlacedNotice PlaceNotice(const Session& session, const std::string& text, int where) {
  if (where == kNoticeInFreeColumns) return InFreeColumns(session, text);
  const std::string shown = " " + text.substr(0, 76) + " ";
  return {where > 0 ? where : 1 + (80 - static_cast<int>(shown.size())) / 2, shown};
}

// Said on the bottom line after the help text, until the next key.
void SayMenuFull(Session& session) {
  session.ui.console.Beep();
  // Only leaves the notice in the list state; NextListKey shows it when the loop asks for the next
  // key. In the normal layout it starts in column 6 + 14 = 20, right behind the help text.
  session.list.notice = "The menu is full: 50 commands at the most.";
  session.list.noticeCol = LayoutOf(session.list).helpCol + static_cast<int>(std::string_view(kHelpStatus).size());
}

// The mouse events the list acts on: a click, the wheel.
bool ListTakes(const InputEvent& event) {
  return !event.mouse || event.mouse->IsClick() || event.mouse->WheelStep() != 0;
}

// The next key or mouse event of the list (the others, a release, a drag,
// are passed over), after the notice left for it, if there is one, which
// stands on the bottom line until then. The list tells Shift-Up and
// Shift-Down from Up and Down.
InputEvent NextListEvent(Session& session) {
  Console& console = session.ui.console;
  auto next = [&console] {
    for (;;) {
      InputEvent event = console.ReadEvent(true);
      if (ListTakes(event)) return event;
    }
  };
  if (session.list.notice.empty()) return next();
  const std::string notice = std::exchange(session.list.notice, std::string());
  const int where = std::exchange(session.list.noticeCol, kNoticeCentred);
  TextScreen& s = session.ui.screen;
  const Rect bottom{1, 25, 80, 25};
  const auto saved = s.Save(bottom);
  const PlacedNotice placed = PlaceNotice(session, notice, where);
  s.Write(placed.col, 25, placed.shown, 0x0E);
  const InputEvent event = next();
  s.Restore(bottom, saved);
  return event;
}

// ---- The keys ----------------------------------------------------------

// PgUp, PgDn, Home and End: the old cursor row drawn normal, the cursor
// and the top row placed, the rows redrawn.
void PageTo(Session& session, void (*place)(ListState&, int commandCount)) {
  ListState& list = session.list;
  DrawListRow(session, list.listCursor, false);
  place(list, session.doc.commandCount);
  RedrawListRows(session);
}

void PageUp(Session& session) {
  PageTo(session, [](ListState& list, int) {
    if (list.listCursor <= 1) return;
    list.listTop -= kPageStep;
    list.listCursor -= kPageStep;
    if (list.listTop < 1) list.listTop = list.listCursor = 1;
  });
}

void PageDown(Session& session) {
  PageTo(session, [](ListState& list, int commandCount) {
    const int addRow = commandCount + 1;
    if (list.listTop + kPageStep < addRow) {
      list.listTop += kPageStep;
      list.listCursor += kPageStep;
      if (list.listTop + kPageStep > addRow) {
        list.listCursor = addRow;
        list.listTop = commandCount - 21;
      }
    } else {
      list.listCursor = addRow;
    }
  });
}

void ToFirst(Session& session) {
  PageTo(session, [](ListState& list, int) { list.listTop = list.listCursor = 1; });
}

void ToLast(Session& session) {
  PageTo(session, [](ListState& list, int commandCount) {
    list.listTop = std::max(1, commandCount - 21);
    list.listCursor = commandCount + 1;
  });
}

void SwitchLayout(Session& session) {
  ListState& list = session.list;
  list.flagsMode = !list.flagsMode;
  list.redrawAll = true;
  DrawListFrame(session);
  DrawListStatus(session);
  RedrawListRows(session);
}

// Return: the form on the command under the cursor, or a new one on the add
// row (the menu counts as changed even when the form is left with Escape).
void EditOrAdd(Session& session) {
  const ListState& list = session.list;
  const int count = session.doc.commandCount;
  if (list.listCursor > count && count >= kMaxCommands) {
    SayMenuFull(session);
    return;
  }
  MarkChanged(session, (list.listCursor > count ? "add command " : "change command ") +
                           std::to_string(list.listCursor));
  EditCommand(session);
}

// A click on a row (the add row included) moves the cursor bar there, as
// far as the arrows would, drawing the same two rows; a double click on the
// cursor row is Return. The wheel scrolls the list by up to three rows the
// way the arrows scroll it at the page's edges (the area moved by a line,
// the row that comes in drawn), the cursor bar kept on the page.
void ListMouse(Session& session, const MouseEvent& mouse) {
  ListState& list = session.list;
  if (const int step = mouse.WheelStep()) {
    const int lastTop = std::max(1, session.doc.commandCount + 1 - kPageStep);  // the add row at the bottom
    for (int n = 0; n < kWheelRows && (step > 0 ? list.listTop < lastTop : list.listTop > 1); ++n) {
      ScrollList(session, step);
      list.listTop += step;
      DrawListRow(session, step > 0 ? list.listTop + kPageStep : list.listTop, false);
      if (!ListRowOf(list, list.listCursor)) {
        list.listCursor += step;
        DrawListRow(session, list.listCursor, true);
      }
    }
    return;
  }
  if (!mouse.IsClick() || mouse.column > 79 || mouse.row < kFirstRow || mouse.row > kLastRow) return;
  const int index = list.listTop + mouse.row - kFirstRow;
  if (index > session.doc.commandCount + 1) return;  // the blank rows after the add row
  if (index == list.listCursor) {
    if (mouse.IsDoubleClick()) EditOrAdd(session);
    return;
  }
  DrawListRow(session, list.listCursor, false);
  list.listCursor = index;
  DrawListRow(session, list.listCursor, true);
}

// F1 and F3 on a command: the link followed (the load replaces the
// document, so the command is a copy).
void FollowLink(Session& session, void (*follow)(Session&, const MenuCommand&)) {
  if (session.list.listCursor > session.doc.commandCount) return;
  const MenuCommand command = session.doc.Command(session.list.listCursor);
  follow(session, command);
}

// A key of the list and what it does. The keys beyond the PC design that
// work on the marked range (`usesMark`) keep the mark; every other key
// takes it away before it acts.
struct ListKey {
  Key key;
  void (*action)(Session&);
  bool usesMark = false;
};

const ListKey kListKeys[] = {
    {keys::Up, [](Session& s) { StepListCursor(s, -1); }},
    {keys::Down, [](Session& s) { StepListCursor(s, +1); }},
    {keys::PgUp, PageUp},
    {keys::PgDn, PageDown},
    {keys::Home, ToFirst},
    {keys::End, ToLast},
    {keys::Ins, InsertCommand},
    {keys::Del, EraseCommand},
    {keys::Tab, SwitchLayout},
    {keys::Enter, EditOrAdd},
    {keys::F(1), [](Session& s) { FollowLink(s, GosubMenu); }},
    {keys::F(2), ReturnFromMenu},
    {keys::F(3), [](Session& s) { FollowLink(s, GotoMenu); }},
    {keys::F(4), CreateAreaDirectory},
    {keys::F(5), [](Session& s) { EditCommandFile(s, false); }},
    {keys::F(6), [](Session& s) { EditCommandFile(s, true); }},
    {keys::AltF(10), [](Session& s) { ShowHelp(s.ui, Picture::CommandHelp); }},
    {keys::Alt('x'), WriteAndEnd},
    {keys::Alt('q'), RequestEnd},
    // Beyond the PC design (ListEditing).
    {keys::Alt('u'), UndoInList},
    {keys::AltBackspace, UndoInList},
    {keys::Alt('r'), RedoInList},
    {keys::ShiftUp, [](Session& s) { ExtendMark(s, -1); }, true},
    {keys::ShiftDown, [](Session& s) { ExtendMark(s, +1); }, true},
    {keys::AltUp, [](Session& s) { MoveCommands(s, -1); }, true},
    {keys::CtrlUp, [](Session& s) { MoveCommands(s, -1); }, true},
    {keys::AltDown, [](Session& s) { MoveCommands(s, +1); }, true},
    {keys::CtrlDown, [](Session& s) { MoveCommands(s, +1); }, true},
    {keys::Alt('c'), CopyCommands, true},
    {keys::Alt('k'), CutCommands, true},
    {keys::Alt('v'), PasteCommands},
    {keys::Alt('f'), FindCommand},
    {keys::Alt('n'), FindNextCommand},
};

const ListKey* ListKeyOf(const Key& key) {
  for (const ListKey& row : kListKeys)
    if (row.key == key) return &row;
  return nullptr;
}

}  // namespace

const ListLayout& LayoutOf(const ListState& list) { return list.flagsMode ? kFlagsLayout : kNormalLayout; }

// The flags layout has room only for the code, right-aligned in two places between blanks: 7 gives
// "  7 " and 12 gives " 12 ". Types from kEmptySlotType upwards stay blank there; the normal
// layout shows the name.
std::string TypeCell(const MenuCommand& c, const ListLayout& layout) {
  if (layout.typeWidth == 4) {
    if (c.type >= kEmptySlotType) return "    ";
    std::string code = std::to_string(c.type);
    return " " + std::string(2 - std::min<size_t>(2, code.size()), ' ') + code + " ";
  }
  return TypeName(c.type);
}

// The result has exactly the width of the cell, so drawing short data also wipes out the longer
// data that stood there.
std::string DataCell(const MenuCommand& c, const ListLayout& layout) {
  return Padded(c.data.substr(0, static_cast<size_t>(layout.dataWidth)), static_cast<size_t>(layout.dataWidth));
}

std::string KeyCell(const MenuCommand& c) { return std::string{' ', static_cast<char>(c.hotKey), ' '}; }

// The digit count is capped at 5 before the subtraction, because the unsigned result would wrap
// for a value such as -32768. 50 gives three blanks and "50".
std::string SecurityCell(std::int16_t security) {
  const std::string digits = std::to_string(security);
  return std::string(5 - std::min<size_t>(5, digits.size()), ' ') + digits;
}

void DrawSecurityCell(TextScreen& screen, int col, int row, const std::string& text, Attr attr) {
  screen.Write(col, row, text, attr);
  const int spill = col + 5;
  const Cell blank{' ', kRowAttr};
  // A six-character text has just filled this cell itself. For a narrower one it is written only
  // when it is not already blank, and in the plain row colour, so the cursor bar does not reach
  // into it.
  if (text.size() <= 5 && !(screen.At(spill, row) == blank)) screen.Put(spill, row, ' ', kRowAttr);
}

// With command 9 at the top, command 31 is on row 31 + 2 - 9 = 24, while command 32 would be on 25
// and gives 0. Drawing code relies on 0 to skip commands out of view.
int ListRowOf(const ListState& list, int index) {
  const int row = index + kFirstRow - list.listTop;
  return row >= kFirstRow && row <= kLastRow ? row : 0;
}

void DrawListFrame(Session& session) {
  TextScreen& s = session.ui.screen;
  // The window is set to the whole screen first, since the clearing that follows works on the
  // current window. The command rows are gone after this and have to be drawn again.
  s.SetWindow(TextScreen::kWhole);
  s.SetTextAttr(kRowAttr);
  s.ClearWindow();
  const LayoutFrame& frame = FrameOf(session.list);
  int col = 1;
  for (const HeaderPiece& piece : frame.header) {
    s.Write(col, 1, piece.text, piece.title ? kListTitleAttr : kListFrameAttr);
    col += static_cast<int>(std::string_view(piece.text).size());
  }
  for (int row = kFirstRow; row <= kLastRow; ++row) DrawBars(session, row);
  const int left = frame.bars.front(), right = frame.bars.back();
  // The bottom line is built in layers: the plain line, then a joint under every bar, then the
  // corners over the joints at both ends. Another order would leave a joint or a line in a corner.
  for (int col = left; col <= right; ++col) s.Put(col, 25, 0xC4, kListFrameAttr);
  for (int col : frame.bars) s.Put(col, 25, 0xC1, kListFrameAttr);
  s.Put(left, 25, 0xC0, kListFrameAttr);
  s.Put(right, 25, 0xD9, kListFrameAttr);
}

void DrawListAnew(Session& session) {
  ListState& list = session.list;
  // No valid top row matches -1, so the next RedrawListRows cannot take its short way and leave
  // the freshly cleared rows empty.
  list.lastDrawnTop = -1;
  DrawListFrame(session);
  list.listCursor = list.listTop = 1;
  list.redrawAll = true;
}

void DrawListStatus(Session& session) {
  const ListLayout& layout = LayoutOf(session.list);
  TextScreen& s = session.ui.screen;
  s.Write(layout.helpCol, 25, kHelpStatus, 0x0E);
  s.Write(layout.nameCol, 25, NameStatus(session), 0x0B);
}

void DrawListRow(Session& session, int index, bool highlighted) {
  const int row = ListRowOf(session.list, index);
  if (row == 0 || index < 1) return;
  const ListLayout& layout = LayoutOf(session.list);
  const Attr attr = highlighted                                              ? kCursorRowAttr
                    : IsMarked(session.list, index, session.doc.commandCount) ? kMarkedRowAttr
                                                                               : kRowAttr;
  TextScreen& s = session.ui.screen;
  const bool command = index <= session.doc.commandCount;
  const MenuCommand& c = session.doc.Command(std::min(index, kMaxCommands));
  auto cell = [&](int col, int width, const std::string& text) {
    s.Write(col, row, command ? text : std::string(static_cast<size_t>(width), ' '), attr);
  };
  cell(layout.typeCol, layout.typeWidth, TypeCell(c, layout));
  cell(layout.dataCol, layout.dataWidth, DataCell(c, layout));
  cell(layout.keyCol, 3, KeyCell(c));
  DrawSecurityCell(s, layout.securityCol, row, command ? SecurityCell(c.security) : "     ", attr);
  if (layout.flagsCol) cell(layout.flagsCol, 35, FlagsText(c.Flags()));
}

// The short way draws only the new cursor row, so the caller must already have drawn the old one
// without highlight. The long way stops at the add row and leaves the rows below it as they are.
void RedrawListRows(Session& session) {
  ListState& list = session.list;
  if (list.listTop == list.lastDrawnTop && !list.redrawAll) {
    DrawListRow(session, list.listCursor, true);
  } else {
    const int last = std::min(list.listTop + kVisibleRows - 1, session.doc.commandCount + 1);
    for (int i = list.listTop; i <= last; ++i) DrawListRow(session, i, i == list.listCursor);
  }
  list.lastDrawnTop = list.listTop;
  list.redrawAll = false;
}

void RedrawListBeneath(Session& session) {
  session.mainMenu.Erase(session.ui);
  HideFileNameBox(session);
  ListState& list = session.list;
  list.listCursor = std::clamp(list.listCursor, 1, session.doc.commandCount + 1);
  list.listTop = std::clamp(list.listTop, std::max(1, list.listCursor - 22), list.listCursor);
  DrawListPage(session);
  ShowFileNameBox(session);
}

void DrawListPage(Session& session) {
  ListState& list = session.list;
  for (int i = list.listTop; i <= list.listTop + kVisibleRows - 1; ++i) DrawListRow(session, i, i == list.listCursor);
  list.lastDrawnTop = list.listTop;
  list.redrawAll = false;
}

Result<void> CreateDirectoryLevels(Dos& dos, const std::string& data) {
  auto confined = dos.Confine(data);
  if (!confined) return Error{confined.error()};
  std::string path = *confined;
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  // An empty level or an existing directory counts as success, which lets the walk pass over parts
  // of the path that are already there.
  auto make = [&dos](const std::string& level) -> Result<void> {
    if (level.empty() || dos.IsDirectory(level)) return Ok();
    return dos.MakeDirectory(level);
  };
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '\\' && path[i] != '/') continue;
    if (auto made = make(path.substr(0, i)); !made) return made;
  }
  return make(path);
}

void StepListCursor(Session& session, int step) {
  ListState& list = session.list;
  DrawListRow(session, list.listCursor, false);
  if (step < 0) {
    if (list.listCursor > 1 && --list.listCursor < list.listTop) {
      ScrollList(session, -1);
      --list.listTop;
    }
  } else if (list.listCursor <= session.doc.commandCount && ++list.listCursor > list.listTop + kPageStep) {
    ScrollList(session, 1);
    ++list.listTop;
  }
  DrawListRow(session, list.listCursor, true);
}

bool ListHandles(const Key& key) { return ListKeyOf(key) != nullptr; }

std::span<const KeyHelp> AddedListKeys() {
  static constexpr KeyHelp kHelp[] = {
      {"Alt-U or Alt-Backspace", "undo the last change of the menu (the bottom line says which)"},
      {"Alt-R", "redo what was undone"},
      {"Shift-Up, Shift-Down", "mark commands from the cursor"},
      {"Alt-Up, Alt-Down or Ctrl-Up, Ctrl-Down", "move the command under the cursor (or the marked ones) up, down"},
      {"Alt-C", "copy the command under the cursor (or the marked ones)"},
      {"Alt-K", "cut them"},
      {"Alt-V", "paste before the cursor row, also into another menu"},
      {"Alt-F", "find a text in the commands' data, type names and hot keys"},
      {"Alt-N", "find the next"},
  };
  return kHelp;
}

void EditCommandList(Session& session) {
  ListState& list = session.list;
  session.ui.screen.SetWindow(TextScreen::kWhole);
  DrawListStatus(session);
  // The cursor bar is where the work is, not the status line (a terminal of
  // 24 rows shows the rows around the work): the column titles stay in view.
  if (const int row = ListRowOf(list, list.listCursor)) session.ui.screen.NoteWorkRow(row);
  EnsureHistory(session);

  while (!session.endRequested) {
    const InputEvent event = NextListEvent(session);
    const Key key = event.key;
    const ListKey* row = event.mouse ? nullptr : ListKeyOf(key);
    if (row == nullptr || !row->usesMark) ClearListMark(session);
    if (!event.mouse && key == keys::Escape) break;
    // What the key changed in the document is one step, from where the
    // cursor stood before it.
    const EditPlace before = ListPlace(session);
    if (event.mouse) {
      ListMouse(session, *event.mouse);
    } else if (row != nullptr) {
      row->action(session);
    } else if (key.IsChar() && key.Character() >= 2 && key.Character() <= 253) {
      NavigateByHotKey(session, key.Character());  // the hot keys of the menu's links
    }
    RecordChanges(session, before, ListPlace(session));
  }

  DrawListRow(session, list.listCursor, true);
  EraseListStatus(session);
}

}  // namespace kestrel
