// TextEditor: the key loop. Each key changes the buffer and the state and
// draws as little as it can: one cell for a character typed at the end of a
// line or over another, the line's text for an edit inside it, a scroll of
// one row at the page's edges; only page moves, line insertion and deletion
// and jumps draw all 24 rows.
#include "text/TextEditor.h"

#include <algorithm>

#include "ui/Pictures.h"
#include "text/EditorScreen.h"
#include "text/Rendering.h"
#include "text/SecurityLevelBox.h"
#include "text/CharacterSets.h"

namespace kestrel {
namespace {

constexpr int kPageStep = 23;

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

 private:
  TextLine& Line(int i) { return session_.doc.text.Line(i); }
  TextLine& CursorLine() { return Line(state_.cursorLine); }
  int CursorLength() { return static_cast<int>(CursorLine().text.size()); }
  bool OnTopRow() const { return state_.cursorLine == state_.topLine; }
  bool OnBottomRow() const { return state_.cursorLine == state_.LastVisibleLine(); }

  void Enter();
  void Leave();
  void ShowCursor();
  // Returns false on the key that ends the editor.
  bool HandleKey(const Key& key);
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
};

void TextEditor::Run() {
  Enter();
  ScopedWindow window(session_.ui.windows, FullScreenSave(true));
  // The highlight pair reaches the header on every way out, the end of the
  // program by a hang-up included, so that an emergency copy has it.
  struct WriteHighlight {
    TextEditor& editor;
    ~WriteHighlight() { editor.Leave(); }
  } writeHighlight{*this};

  screen_.SetCursorShape(CursorShape::Hidden);
  DrawEditorPage(session_, state_);
  status_.DrawAll(screen_, state_);
  for (;;) {
    if (state_.cursorLine > state_.LastVisibleLine()) {
      state_.topLine = state_.cursorLine - (kVisibleLines - 1);
      pageDirty_ = true;
    }
    if (pageDirty_) DrawEditorPage(session_, state_);
    pageDirty_ = false;
    status_.Update(screen_, state_);
    ShowCursor();
    const Key key = session_.ui.console.ReadKey();
    screen_.SetCursorShape(CursorShape::Hidden);
    if (!HandleKey(key)) break;
    state_.cursorLine = std::clamp(state_.cursorLine, 1, kTextLines);
  }
}

void TextEditor::Enter() {
  MenuDocument& doc = session_.doc;
  state_ = TextEditorState{};
  state_.usedLines = UsedLinesOf(doc.text);
  doc.saved = false;
  state_.colors.workingColor = ColorPair{7, 0};
  state_.colors.editorHighlight =
      ColorPair{doc.header.highlightForeground, static_cast<std::uint8_t>(doc.header.highlightBackground & 0xFF)};
}

void TextEditor::Leave() {
  MenuHeader& header = session_.doc.header;
  header.highlightForeground = state_.colors.editorHighlight.foreground;
  header.highlightBackground = state_.colors.editorHighlight.background;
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

// The extended keys with an action of their own; Alt-F1..Alt-F6 and
// F1..F10 come after them, and every other extended key is ignored.
void TextEditor::HandleExtended(const Key& key) {
  static const ExtendedKey kExtendedKeys[] = {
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
  };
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
  CursorLine().text.erase(static_cast<size_t>(column - 1), 1);
  DrawLineText(session_, state_, state_.cursorLine);
}

void TextEditor::StepLineColor(bool foreground, int step) {
  ColorPair& pair = CursorLine().color;
  if (foreground) {
    pair.foreground = StepColor(pair.foreground, step, 16);
  } else {
    pair.background = StepColor(pair.background, step, 8);
  }
  DrawLineText(session_, state_, state_.cursorLine);
}

void TextEditor::ChooseLineColor() {
  state_.colors.workingColor = CursorLine().color;
  state_.colors.cursorLine = &CursorLine().color;
  ChooseColor(session_.ui, ColorMode::Line, state_.colors);
  state_.colors.cursorLine = nullptr;
  DrawLineText(session_, state_, state_.cursorLine);
}

void TextEditor::ChooseHighlight() { ChooseColor(session_.ui, ColorMode::Highlight, state_.colors); }

// Alt-S: the menu as a caller of the level asked for sees it, on a blank
// screen; the editor's screen comes back unchanged.
void TextEditor::Simulate() {
  if (AskSimulationLevel(session_, kEditorLevelBox)) ShowMenuText(session_, ".ANS");
}

}  // namespace

void EditText(Session& session) { TextEditor(session).Run(); }

}  // namespace kestrel
