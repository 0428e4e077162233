// EditorScreen: the status line's fields by column, and the text rows. The
// line's text takes columns 5..79; column 80 stays blank.
#include "text/EditorScreen.h"

#include <algorithm>

#include "screen/Cp437Literal.h"
#include "text/SecurityLetter.h"
#include "text/CharacterSets.h"

namespace kestrel {
namespace {

// The status line, by column.
constexpr int kKeysLabelCol = 5, kSetCol = 14, kHelpCol = 31, kInsertCol = 45;
constexpr int kColumnLabelCol = 53, kColumnCol = 55, kColumnEnd = 57;
constexpr int kLineLabelCol = 58, kLineCol = 60, kLineEnd = 62;

Attr LineAttr(const TextLine& line) { return TextAttribute(line.color.foreground, line.color.background); }

// A number without leading blanks, blanked behind up to `lastCol`.
std::string NumberField(int value, int col, int lastCol) {
  std::string text = std::to_string(value);
  // The trailing blanks wipe what a longer number left behind: 9 in columns 55 to 57 is written as
  // the digit and two blanks, so no digit of an earlier 10 stays. The max keeps a number wider
  // than its field whole, where resize alone would cut it.
  text.resize(static_cast<size_t>(std::max<int>(lastCol - col + 1, static_cast<int>(text.size()))), ' ');
  return text;
}

}  // namespace

// The cap leaves one buffer line free after the lines in use: the cursor may stand on that line,
// and inserting a line moves the last used one into it.
int UsedLinesOf(const TextBuffer& text) { return std::min(LastTextLine(text), kLastUsedLine); }

std::uint8_t LineSecurityLetter(const Session& session, int line) {
  const std::int16_t security = line <= session.doc.commandCount ? session.doc.Command(line).security : 0;
  // With levels 5, 10 and 20, a security of 10 passes over 20, stops at 10 and gives 'B'.
  return SecurityLetter(security, session.bbs.securityLevels);
}

void DrawEditorRow(Session& session, const TextEditorState& state, int row) {
  TextScreen& s = session.ui.screen;
  const int line = state.topLine + row - kFirstTextRow;
  if (line > kTextLines) {
    s.Write(1, row, std::string(TextScreen::kColumns, ' '), kEditorAttr);
    return;
  }
  std::string margin = std::to_string(line);
  // A 7 gets one blank in front, a 12 none. The min keeps the unsigned subtraction from wrapping
  // if the number ever has more than two digits.
  margin.insert(0, 2 - std::min<size_t>(2, margin.size()), ' ');
  margin += static_cast<char>(LineSecurityLetter(session, line));
  margin += "│"_pc.View();
  s.Write(1, row, margin, kEditorAttr);
  DrawLineText(session, state, line);
  // DrawLineText stops at column 79, so the last column has to be blanked here.
  s.Put(TextScreen::kColumns, row, ' ', kEditorAttr);
}

void DrawEditorPage(Session& session, const TextEditorState& state) {
  for (int row = kFirstTextRow; row < kFirstTextRow + kVisibleLines; ++row) DrawEditorRow(session, state, row);
}

void DrawLineText(Session& session, const TextEditorState& state, int line) {
  const int row = state.RowOf(line);
  if (row == 0) return;
  TextScreen& s = session.ui.screen;
  const TextLine& text = session.doc.text.Line(line);
  // The cut keeps a longer line out of column 80 and also keeps `rest` below from going negative.
  const std::string shown = text.text.substr(0, kDisplayTextMax);
  s.Write(kTextColumnOffset + 1, row, shown, LineAttr(text));
  // Ten characters fill columns 5 to 14 and leave 65 blanks for 15 to 79. Writing them in the
  // editor's own colours ends the line's background with its text and wipes the character a
  // deletion leaves over.
  const int rest = kDisplayTextMax - static_cast<int>(shown.size());
  s.Write(kTextColumnOffset + 1 + static_cast<int>(shown.size()), row, std::string(static_cast<size_t>(rest), ' '),
          kEditorAttr);
}

void DrawLineCells(Session& session, const TextEditorState& state, int line, int first, int last) {
  const int row = state.RowOf(line);
  if (row == 0) return;
  const TextLine& text = session.doc.text.Line(line);
  // Buffer columns count from 1, so column c is character c - 1 of the string. The loop stops at
  // the end of the text and clears nothing behind it; an edit that shortens or shifts the line
  // needs DrawLineText.
  for (int c = first; c <= last && c <= static_cast<int>(text.text.size()); ++c)
    session.ui.screen.Put(c + kTextColumnOffset, row, static_cast<std::uint8_t>(text.text[static_cast<size_t>(c - 1)]),
                          LineAttr(text));
}

// The caller must have moved topLine already, because the row that comes free looks up its line
// from it. Only one row is redrawn, so a step of more than one would leave blank rows.
void ScrollEditorRows(Session& session, const TextEditorState& state, int lines) {
  const int lastRow = kFirstTextRow + kVisibleLines - 1;
  session.ui.screen.Scroll(Rect{1, kFirstTextRow, TextScreen::kColumns, lastRow}, lines, Cell{' ', kEditorAttr});
  DrawEditorRow(session, state, lines > 0 ? lastRow : kFirstTextRow);
}

void EditorStatusLine::DrawAll(TextScreen& s, const TextEditorState& state) {
  s.Write(kKeysLabelCol, 1, "F KEYS : ", kEditorAttr);
  s.Write(kHelpCol, 1, "Alt-F10 Help", kEditorAttr);
  s.Write(kColumnLabelCol, 1, "X ", kEditorAttr);
  s.Write(kLineLabelCol, 1, "Y ", kEditorAttr);
  const ColorPair& h = state.colors.editorHighlight;
  s.Write(kHighlightWordCol, kHighlightWordRow, kHighlightWord, TextAttribute(h.foreground, h.background));
  // Forgetting the shown texts makes Update write each field again. Even the blank INS field goes
  // out, since its three blanks differ from an empty string.
  shown_ = {};
  Update(s, state);
}

void EditorStatusLine::Update(TextScreen& s, const TextEditorState& state) {
  Put(s, kSet, std::string(SpecialCharSet(state.charSet)));
  Put(s, kInsert, state.insertMode ? "INS" : "   ");
  Put(s, kColumn, NumberField(state.cursorColumn, kColumnCol, kColumnEnd));
  Put(s, kLine, NumberField(state.cursorLine, kLineCol, kLineEnd));
}

void EditorStatusLine::Put(TextScreen& s, Field field, const std::string& text) {
  if (shown_[field] == text) return;
  // The columns stand in the order of the Field enum; a new field needs its place in both.
  static constexpr std::array<int, kFieldCount> kCols = {kSetCol, kInsertCol, kColumnCol, kLineCol};
  s.Write(kCols[field], 1, text, kEditorAttr);
  shown_[field] = text;
}

}  // namespace kestrel
