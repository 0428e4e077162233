// TextEditor: the key loop. Each key changes the buffer and the state and
// draws as little as it can: one cell for a character typed at the end of a
// line or over another, the line's text for an edit inside it, a scroll of
// one row at the page's edges; only page moves, line insertion and deletion
// and jumps draw all 24 rows. What a key changed in the document is one step
// of the history (a run of typing on one line is one step), from the place
// the cursor stood before the key.
#include "text/TextEditor.h"

#include <algorithm>
#include <optional>

#include "commands/CommandList.h"
#include "session/DocumentHistory.h"
#include "ui/Pictures.h"
#include "text/EditorScreen.h"
#include "text/Rendering.h"
#include "text/SecurityLevelBox.h"
#include "text/CharacterSets.h"

namespace kestrel {
namespace {

constexpr int kPageStep = 23;
constexpr int kWheelLines = 3;  // how far one turn of the wheel scrolls

// The level box of Alt-S: black on light grey over the middle of the page.
constexpr LevelBoxLayout kEditorLevelBox{Rect{33, 11, 48, 13}, 0x70, 35, 12, 0x70};

// Steps a colour number by one within 0..limit - 1, coming round at the
// ends; a number from a file beyond the limit steps on from where it is.
std::uint8_t StepColor(std::uint8_t value, int step, int limit) {
  int next = value + step;
  if (next == limit) next = 0;
  if (next < 0) next = limit - 1;
  return static_cast<std::uint8_t>(next);
}

class TextEditor;
struct ExtendedKey {
  Key key;
  void (TextEditor::*action)();
};

class TextEditor {
 public:
  explicit TextEditor(Session& session) : session_(session), screen_(session.ui.screen) {}

  void Run();
  // Whether `key` is one of the extended keys with an action of their own.
  static bool Handles(const Key& key);

 private:
  static const ExtendedKey kExtendedKeys[];
  TextLine& Line(int i) { return session_.doc.text.Line(i); }
  TextLine& CursorLine() { return Line(state_.cursorLine); }
  // "typing on line 5": the name of a change of the cursor line.
  std::string OnCursorLine(const char* what) const { return what + std::to_string(state_.cursorLine); }
  int CursorLength() { return static_cast<int>(CursorLine().text.size()); }
  bool OnTopRow() const { return state_.cursorLine == state_.topLine; }
  bool OnBottomRow() const { return state_.cursorLine == state_.LastVisibleLine(); }

  void Enter();
  void ShowCursor();
  // Where the editor (and the list) stand, for the history.
  EditPlace Place() const;
  // Returns false on the key that ends the editor.
  bool HandleKey(const Key& key);
  // A click puts the cursor on its line and column, as far as the keys
  // could take it; the wheel scrolls the page.
  void HandleMouse(const MouseEvent& mouse);
  void Wheel(int step);
  void HandleExtended(const Key& key);
  void HandleCharacter(std::uint8_t ch);
  void Type(std::uint8_t ch);

  // The extended keys' actions (see HandleExtended).
  void Up();
  void Down();
  void Right();
  void Left();
  void Home() { state_.cursorColumn = 1; }
  void End() { state_.cursorColumn = std::min(CursorLength() + 1, kDisplayTextMax); }
  void ToFirstLine();
  void ToLastLine();
  void PageDown();
  void PageUp();
  void ToggleInsert() { state_.insertMode = !state_.insertMode; }
  void DeleteUnderCursor();
  void ForegroundUp() { StepLineColor(true, +1); }
  void ForegroundDown() { StepLineColor(true, -1); }
  void BackgroundUp() { StepLineColor(false, +1); }
  void BackgroundDown() { StepLineColor(false, -1); }
  void ChooseLineColor();
  void ChooseHighlight();
  void InsertBlankLine();
  void DeleteCursorLine();
  void Simulate();
  void Help() { ShowHelp(session_.ui, Picture::TextHelp); }
  void Undo() { GoTo(UndoChange(session_), true); }
  void Redo() { GoTo(RedoChange(session_), false); }
  // After an undo or a redo: the cursor where the change began (undo) or
  // ended (redo), the page and the status line drawn again; a beep when
  // there was nothing to undo or redo.
  void GoTo(const std::optional<MenuHistory::Step>& step, bool undone);

  void DeleteAt(int column);
  void StepLineColor(bool foreground, int step);
  // When the cursor line reaches the line after usedLines + 1, the text in
  // use grows by that line, as Enter has it.
  void KeepCursorInUse();

  Session& session_;
  TextScreen& screen_;
  TextEditorState state_;
  EditorStatusLine status_;
  bool pageDirty_ = false;
  // The highlight pair Alt-S shows: the menu's when the editor began (or
  // after an undo or redo); one chosen since counts only from the end of
  // the run, as on the PC.
  ColorPair shownHighlight_;
  // An undo or redo may have changed the commands: the list under the
  // editor is drawn again when it ends.
  bool listStale_ = false;
};

// The keys that type into the cursor line: a run of them on one line is one
// step of the history.
bool TypesIntoLine(const Key& key) {
  if (key.IsChar()) return key != keys::Escape && key != keys::Enter;
  const int scan = key.ScanCode(), firstF = keys::F(1).ScanCode();
  return key == keys::Del || (scan >= firstF && scan < firstF + kCharSetSize);
}

void TextEditor::Run() {
  Enter();
  {
    ScopedWindow window(session_.ui.windows, FullScreenSave(true));
    screen_.SetCursorShape(CursorShape::Hidden);
    DrawEditorPage(session_, state_);
    status_.DrawAll(screen_, state_);
    bool typing = false;  // the last key typed into its line
    for (;;) {
      if (state_.cursorLine > state_.LastVisibleLine()) {
        state_.topLine = state_.cursorLine - (kVisibleLines - 1);
        pageDirty_ = true;
      }
      if (pageDirty_) DrawEditorPage(session_, state_);
      pageDirty_ = false;
      status_.Update(screen_, state_);
      ShowCursor();
      const InputEvent event = session_.ui.console.ReadEvent();
      screen_.SetCursorShape(CursorShape::Hidden);
      const EditPlace before = Place();
      if (event.mouse) {
        HandleMouse(*event.mouse);
      } else if (!HandleKey(event.key)) {
        break;
      }
      state_.cursorLine = std::clamp(state_.cursorLine, 1, kTextLines);
      const bool typed = !event.mouse && TypesIntoLine(event.key);
      RecordChanges(session_, before, Place(), typing && typed);
      typing = typed;
    }
  }
  if (listStale_) RedrawListBeneath(session_);
}

void TextEditor::Enter() {
  MenuDocument& doc = session_.doc;
  EnsureHistory(session_);
  state_ = TextEditorState{};
  state_.usedLines = UsedLinesOf(doc.text);
  MarkUnsaved(session_);  // whatever is done in the editor, as on the PC
  state_.colors.workingColor = ColorPair{7, 0};
  // The highlight's background is its low byte (a file may hold more); the
  // editor keeps it so, which no menu file tells apart.
  if (doc.header.highlightBackground > 0xFF) {
    doc.header.highlightBackground &= 0xFF;
    RecordEquivalent(session_);
  }
  state_.colors.editorHighlight =
      ColorPair{doc.header.highlightForeground, static_cast<std::uint8_t>(doc.header.highlightBackground)};
  shownHighlight_ = state_.colors.editorHighlight;
}

EditPlace TextEditor::Place() const {
  EditPlace place = ListPlace(session_);
  place.text = TextPlace{state_.cursorLine, state_.cursorColumn, state_.topLine, state_.usedLines};
  return place;
}

void TextEditor::GoTo(const std::optional<MenuHistory::Step>& step, bool undone) {
  if (!step) {
    session_.ui.console.Beep();
    return;
  }
  const EditPlace& place = undone ? step->before : step->after;
  TextEditorState& s = state_;
  if (place.text.line > 0) {
    s.cursorLine = place.text.line;
    s.cursorColumn = place.text.column;
    s.topLine = place.text.top;
    s.usedLines = place.text.usedLines;
  }
  // A change made outside the editor leaves its cursor, held to the text as
  // it is now.
  s.usedLines = std::max(s.usedLines, UsedLinesOf(session_.doc.text));
  s.cursorLine = std::min(s.cursorLine, s.usedLines + 1);
  s.topLine = std::min(s.topLine, s.cursorLine);
  ListState& list = session_.list;
  list.listCursor = place.listCursor;
  list.listTop = place.listTop;
  const MenuHeader& header = session_.doc.header;
  s.colors.editorHighlight =
      ColorPair{header.highlightForeground, static_cast<std::uint8_t>(header.highlightBackground & 0xFF)};
  shownHighlight_ = s.colors.editorHighlight;
  pageDirty_ = true;
  status_.DrawAll(screen_, s);
  listStale_ = true;
}

void TextEditor::ShowCursor() {
  screen_.SetCursor(state_.cursorColumn + kTextColumnOffset, state_.RowOf(state_.cursorLine));
  screen_.SetCursorShape(CursorShape::Normal);
}

bool TextEditor::HandleKey(const Key& key) {
  if (key.IsExtended()) {
    HandleExtended(key);
    return true;
  }
  if (key == keys::Escape) return false;
  HandleCharacter(key.Character());
  return true;
}

void TextEditor::HandleMouse(const MouseEvent& mouse) {
  if (const int step = mouse.WheelStep()) {
    Wheel(step);
    return;
  }
  TextEditorState& s = state_;
  if (!mouse.IsClick() || mouse.row < kFirstTextRow || mouse.row >= kFirstTextRow + kVisibleLines ||
      mouse.column > TextScreen::kColumns)
    return;  // the status line, or beside the screen on a wider terminal
  s.cursorLine = std::min({s.topLine + mouse.row - kFirstTextRow, s.usedLines + 1, kTextLines});
  s.cursorColumn = std::clamp(mouse.column - kTextColumnOffset, 1, kDisplayTextMax);
}

// Up to three lines, each as Up and Down scroll at the page's edge (the
// rows moved by one, the line that comes in drawn), no further than the
// keys take the page; the cursor kept on the page.
void TextEditor::Wheel(int step) {
  TextEditorState& s = state_;
  const int lastTop = std::max(1, s.usedLines + 1 - (kVisibleLines - 1));  // the last line reachable at the bottom
  for (int n = 0; n < kWheelLines && (step > 0 ? s.topLine < lastTop : s.topLine > 1); ++n) {
    s.topLine += step;
    ScrollEditorRows(session_, s, step);
    s.cursorLine = std::clamp(s.cursorLine, s.topLine, s.LastVisibleLine());
  }
}

// The extended keys with an action of their own; Alt-F1..Alt-F6 and
// F1..F10 come after them, and every other extended key is ignored.
const ExtendedKey TextEditor::kExtendedKeys[] = {
      {keys::Up, &TextEditor::Up},
      {keys::Down, &TextEditor::Down},
      {keys::Right, &TextEditor::Right},
      {keys::Left, &TextEditor::Left},
      {keys::Home, &TextEditor::Home},
      {keys::End, &TextEditor::End},
      {keys::CtrlHome, &TextEditor::ToFirstLine},
      {keys::CtrlEnd, &TextEditor::ToLastLine},
      {keys::PgDn, &TextEditor::PageDown},
      {keys::PgUp, &TextEditor::PageUp},
      {keys::Ins, &TextEditor::ToggleInsert},
      {keys::Del, &TextEditor::DeleteUnderCursor},
      {keys::CtrlRight, &TextEditor::ForegroundUp},
      {keys::CtrlLeft, &TextEditor::ForegroundDown},
      {keys::CtrlPgUp, &TextEditor::BackgroundUp},
      {keys::CtrlPgDn, &TextEditor::BackgroundDown},
      {keys::Alt('c'), &TextEditor::ChooseLineColor},
      {keys::Alt('h'), &TextEditor::ChooseHighlight},
      {keys::Alt('i'), &TextEditor::InsertBlankLine},
      {keys::Alt('d'), &TextEditor::DeleteCursorLine},
      {keys::Alt('s'), &TextEditor::Simulate},
      {keys::AltF(10), &TextEditor::Help},
      // Beyond the PC design.
      {keys::Alt('u'), &TextEditor::Undo},
      {keys::AltBackspace, &TextEditor::Undo},
      {keys::Alt('r'), &TextEditor::Redo},
};

bool TextEditor::Handles(const Key& key) {
  for (const ExtendedKey& entry : kExtendedKeys)
    if (entry.key == key) return true;
  return false;
}

void TextEditor::HandleExtended(const Key& key) {
  for (const ExtendedKey& entry : kExtendedKeys) {
    if (entry.key == key) {
      (this->*entry.action)();
      return;
    }
  }
  const int scan = key.ScanCode();
  const int firstSet = keys::AltF(1).ScanCode(), firstF = keys::F(1).ScanCode();
  if (scan >= firstSet && scan < firstSet + kCharSetCount) {
    state_.charSet = scan - firstSet + 1;
  } else if (scan >= firstF && scan < firstF + kCharSetSize) {
    HandleCharacter(static_cast<std::uint8_t>(SpecialCharSet(state_.charSet)[static_cast<size_t>(scan - firstF)]));
  }
}

void TextEditor::HandleCharacter(std::uint8_t ch) {
  if (ch == keys::Backspace.Character()) {
    const int c = state_.cursorColumn;
    if (c >= 2 && c <= CursorLength() + 1) {
      DeleteAt(c - 1);
      --state_.cursorColumn;
    }
  } else if (ch == keys::Enter.Character()) {
    state_.cursorColumn = 1;
    if (state_.cursorLine < kTextLines) ++state_.cursorLine;
    KeepCursorInUse();
  } else {
    Type(ch);
  }
}

void TextEditor::Type(std::uint8_t ch) {
  TextLine& line = CursorLine();
  const int c = state_.cursorColumn, n = CursorLength();
  if (!(c <= n && state_.insertMode && n >= kDisplayTextMax)) MarkChanged(session_, OnCursorLine("typing on line "));
  const bool onLineAfterText = state_.cursorLine == state_.usedLines + 1;
  if (c > n) {
    // The blanks up to the cursor belong to the line now: they are drawn in
    // its colours with the character.
    line.text.append(static_cast<size_t>(c - n - 1), ' ');
    line.text += static_cast<char>(ch);
    DrawLineCells(session_, state_, state_.cursorLine, n + 1, c);
    if (onLineAfterText && state_.usedLines < kLastUsedLine) ++state_.usedLines;
  } else if (state_.insertMode) {
    if (n >= kDisplayTextMax) return;  // a full line takes nothing more
    line.text.insert(static_cast<size_t>(c - 1), 1, static_cast<char>(ch));
    DrawLineText(session_, state_, state_.cursorLine);
  } else {
    line.text[static_cast<size_t>(c - 1)] = static_cast<char>(ch);
    DrawLineCells(session_, state_, state_.cursorLine, c, c);
    if (onLineAfterText && state_.usedLines < kLastUsedLine) ++state_.usedLines;
  }
  if (++state_.cursorColumn > kDisplayTextMax) {
    state_.cursorColumn = 1;
    if (state_.cursorLine < kTextLines) ++state_.cursorLine;
  }
}

void TextEditor::KeepCursorInUse() {
  if (state_.cursorLine > state_.usedLines + 1) ++state_.usedLines;
}

void TextEditor::Up() {
  if (state_.cursorLine <= 1) return;
  const bool scroll = OnTopRow();
  --state_.cursorLine;
  if (!scroll) return;
  --state_.topLine;
  ScrollEditorRows(session_, state_, -1);
}

void TextEditor::Down() {
  if (state_.cursorLine >= state_.usedLines + 1) return;
  const bool scroll = OnBottomRow();
  ++state_.cursorLine;
  if (!scroll) return;
  ++state_.topLine;
  ScrollEditorRows(session_, state_, +1);
}

// Past column 75 the cursor goes on to the next line only on the first 23
// lines; further down it comes round on its own line.
void TextEditor::Right() {
  if (++state_.cursorColumn <= kDisplayTextMax) return;
  state_.cursorColumn = 1;
  if (state_.cursorLine < 24) {
    ++state_.cursorLine;
    KeepCursorInUse();
  }
}

void TextEditor::Left() {
  if (--state_.cursorColumn >= 1) return;
  state_.cursorColumn = kDisplayTextMax;
  if (state_.cursorLine <= 1) return;
  --state_.cursorLine;
  if (state_.cursorLine < state_.topLine) {
    --state_.topLine;
    ScrollEditorRows(session_, state_, -1);
  }
}

void TextEditor::ToFirstLine() {
  state_.cursorColumn = state_.cursorLine = state_.topLine = 1;
  pageDirty_ = true;
}

void TextEditor::PageDown() {
  TextEditorState& s = state_;
  if (s.cursorLine >= s.usedLines) return;
  s.topLine += kPageStep;
  s.cursorLine += kPageStep;
  if (s.topLine + kPageStep > s.usedLines) s.topLine = s.usedLines - kPageStep;
  s.cursorLine = std::min(s.cursorLine, s.usedLines + 1);
  s.topLine = std::max(s.topLine, 1);
  pageDirty_ = true;
}

void TextEditor::PageUp() {
  TextEditorState& s = state_;
  if (s.cursorLine <= 1) return;
  s.topLine = std::max(s.topLine - kPageStep, 1);
  s.cursorLine = std::max(s.cursorLine - kPageStep, 1);
  pageDirty_ = true;
}

void TextEditor::ToLastLine() {
  TextEditorState& s = state_;
  s.cursorColumn = 1;
  s.cursorLine = s.usedLines + 1;
  if (s.usedLines < s.topLine || s.usedLines > s.LastVisibleLine()) {
    s.topLine = std::max(s.usedLines - (kVisibleLines - 2), 1);
    pageDirty_ = true;
  }
}

// The cursor line and those after it up to usedLines move down one place
// with their colours; the cursor line is left empty in its own colours. A
// full buffer loses its 50th line.
void TextEditor::InsertBlankLine() {
  TextEditorState& s = state_;
  MarkChanged(session_, OnCursorLine("insert line "));
  for (int i = s.usedLines; i >= s.cursorLine; --i) Line(i + 1) = Line(i);
  CursorLine().text.clear();
  s.cursorColumn = 1;
  if (s.usedLines < kLastUsedLine) ++s.usedLines;
  pageDirty_ = true;
}

// The lines after the cursor line up to usedLines + 1 move up one place
// with their colours; line usedLines + 1 is left empty in its own colours.
// usedLines drops by one unless the line that moved into its place holds
// text (the 50th line of a full buffer), so that no text lies past it; on
// the line after the text nothing moves, the line is emptied and usedLines
// stays, so that the cursor stays within the lines in use.
void TextEditor::DeleteCursorLine() {
  TextEditorState& s = state_;
  MarkChanged(session_, OnCursorLine("delete line "));
  if (s.cursorLine <= s.usedLines) {
    for (int i = s.cursorLine; i <= s.usedLines; ++i) Line(i) = Line(i + 1);
    Line(s.usedLines + 1).text.clear();
    if (s.usedLines > 1 && Line(s.usedLines).text.empty()) --s.usedLines;
  } else {
    CursorLine().text.clear();
  }
  s.cursorColumn = 1;
  pageDirty_ = true;
}

void TextEditor::DeleteUnderCursor() {
  if (state_.cursorColumn <= CursorLength()) DeleteAt(state_.cursorColumn);
}

void TextEditor::DeleteAt(int column) {
  MarkChanged(session_, OnCursorLine("typing on line "));
  CursorLine().text.erase(static_cast<size_t>(column - 1), 1);
  DrawLineText(session_, state_, state_.cursorLine);
}

void TextEditor::StepLineColor(bool foreground, int step) {
  MarkChanged(session_, OnCursorLine("colour of line "));
  ColorPair& pair = CursorLine().color;
  if (foreground) {
    pair.foreground = StepColor(pair.foreground, step, 16);
  } else {
    pair.background = StepColor(pair.background, step, 8);
  }
  DrawLineText(session_, state_, state_.cursorLine);
}

void TextEditor::ChooseLineColor() {
  MarkChanged(session_, OnCursorLine("colour of line "));
  state_.colors.workingColor = CursorLine().color;
  state_.colors.cursorLine = &CursorLine().color;
  ChooseColor(session_.ui, ColorMode::Line, state_.colors);
  state_.colors.cursorLine = nullptr;
  DrawLineText(session_, state_, state_.cursorLine);
}

// The pair chosen is the menu's at once (an end of the program keeps it),
// though Alt-S shows the one from before until the editor ends.
void TextEditor::ChooseHighlight() {
  ChooseColor(session_.ui, ColorMode::Highlight, state_.colors);
  MenuHeader& header = session_.doc.header;
  const ColorPair chosen = state_.colors.editorHighlight;
  if (chosen == ColorPair{header.highlightForeground, static_cast<std::uint8_t>(header.highlightBackground)}) return;
  MarkChanged(session_, "highlight colour");
  header.highlightForeground = chosen.foreground;
  header.highlightBackground = chosen.background;
}

// Alt-S: the menu as a caller of the level asked for sees it, on a blank
// screen; the editor's screen comes back unchanged.
void TextEditor::Simulate() {
  if (!AskSimulationLevel(session_, kEditorLevelBox)) return;
  MenuDocument shown = session_.doc;
  shown.header.highlightForeground = shownHighlight_.foreground;
  shown.header.highlightBackground = shownHighlight_.background;
  ShowMenuText(session_, shown, ".ANS");
}

}  // namespace

void EditText(Session& session) { TextEditor(session).Run(); }

bool EditorHandles(const Key& key) { return TextEditor::Handles(key); }

std::span<const KeyHelp> AddedEditorKeys() {
  static constexpr KeyHelp kHelp[] = {
      {"Alt-U or Alt-Backspace", "undo the last change of the menu (typing on a line is one)"},
      {"Alt-R", "redo what was undone"},
  };
  return kHelp;
}

}  // namespace kestrel
