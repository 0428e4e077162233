// EditorScreen: what the text editor draws. Row 1 is the status line; rows
// 2..25 show the lines from topLine, each as its number (two places), the
// security letter of the command with the same number, a bar and the text
// in the line's own colours from column 5.
#pragma once

#include <array>
#include <string>

#include "session/Session.h"
#include "text/TextEditorState.h"

namespace kestrel {

inline constexpr Attr kEditorAttr = 0x0F;  // white on black: status, margin, the cleared rest

// The letter beside line i: the command i's security among LIMITS.CTL's
// levels; lines after the last command are open to every caller.
std::uint8_t LineSecurityLetter(const Session& session, int line);

// Screen row `row` (2..25) whole: margin, text, the rest cleared.
void DrawEditorRow(Session& session, const TextEditorState& state, int row);
// Rows 2..25.
void DrawEditorPage(Session& session, const TextEditorState& state);
// Only the text of `line` (columns 5..79), when it is on the page.
void DrawLineText(Session& session, const TextEditorState& state, int line);
// The characters `first`..`last` of `line` (buffer columns), in its colours.
void DrawLineCells(Session& session, const TextEditorState& state, int line, int first, int last);
// The text rows move by one row, up (+1) or down (-1); the row that comes
// free gets its line.
void ScrollEditorRows(Session& session, const TextEditorState& state, int lines);

// The status line. Its fields (the set, INS, X, Y) are rewritten only when
// they change; the labels and the word "HighLight" are drawn once.
class EditorStatusLine {
 public:
  void DrawAll(TextScreen& screen, const TextEditorState& state);
  void Update(TextScreen& screen, const TextEditorState& state);

 private:
  enum Field { kSet, kInsert, kColumn, kLine, kFieldCount };
  void Put(TextScreen& screen, Field field, const std::string& text);
  std::array<std::string, kFieldCount> shown_;
};

}  // namespace kestrel
