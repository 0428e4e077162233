// Dialogs: the question box that waits for one of a few keys, the entry box
// that edits one line of text, and the small string and screen helpers that
// every screen shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/Ui.h"

namespace kestrel {

// The cancellation a caller finds in an entry box's result.
inline constexpr char kEscapeChar = '\x1B';
inline bool IsEscape(const std::string& result) { return result.find(kEscapeChar) != std::string::npos; }

// Shows " prompt " in a one-line box from (col, row) to
// (col + length of prompt + 3, row + 2) and returns the first key that is
// one of `accepted` (case matters; Escape only when listed). Extended keys
// never answer. A click on an answer the prompt shows ("(Y/N)") answers
// with it. The double frame is for the one question that asks for it.
char QuestionBox(Ui& ui, int col, int row, std::string_view prompt, std::string_view accepted,
                 FrameStyle frame = FrameStyle::SingleVertical);
// The answer shown at 0-based place `at` of a prompt: a letter of
// `accepted` inside the prompt's last parentheses ("(Y/N)", "(N/y)").
std::optional<char> ShownAnswerAt(std::string_view prompt, std::string_view accepted, int at);

struct EntryBoxOptions {
  int col = 1, row = 1;
  int width = 25;           // visible width of the field
  std::string title;        // shown as " title " in the top frame line
  std::string initial;
  bool close = true;        // false: the box stays on screen for the caller to remove
  bool upperCase = false;   // letters forced to upper case while typing
  bool trim = true;         // leading and trailing blanks removed
  int maxLength = 75;       // characters the field takes (file-name boxes take host paths)
};

// The most characters a box that edits a host file name or path takes: a
// path the system can name, so that a long name is never cut.
inline constexpr int kHostPathMax = 4096;

// Edits one line (at most 75 characters) in a framed box; returns the text,
// or a text holding the Escape character when the operator cancels.
std::string EntryBox(Ui& ui, const EntryBoxOptions& options);

// "File Exist.Overwrite ? (Y/N)" in a question box at (col, row): true only
// for Y or y (N, n and Escape keep the file).
bool ConfirmOverwrite(Ui& ui, int col, int row);

// `name` with the extension MNU (ForceExtension), unless it ends in ".MNU"
// already (any case), so that a long name with full stops keeps them.
std::string WithMenuExtension(const std::string& name);
// The same, upper-cased: a menu's file name as the program looks it up.
std::string MenuFileName(const std::string& name);

// Letters a..z turned into A..Z, nothing else changed; at most 255 characters.
std::string UpperCase(std::string_view text);

// The 1-based position of the first `pattern` in `text` (both cut to 80
// characters), 0 when absent; an empty pattern is found at 1.
int FindSubstring(std::string_view pattern, std::string_view text, bool caseSensitive);

// `name` with its extension replaced by `extension`: everything from the
// first full stop of the last path component on is removed, then "." and
// the extension are appended. MAIN and MAIN.BAK both become MAIN.MNU, and
// C:\MENUS.OLD\MAIN becomes C:\MENUS.OLD\MAIN.MNU.
std::string ForceExtension(std::string_view name, std::string_view extension);

// The last component of a path, after its last "\\", "/" or ":" (empty
// for a directory alone, such as "MENUS\\").
std::string_view FileNamePart(std::string_view path);

// The colours of the following output in the output window.
void SetColours(TextScreen& screen, int foreground, int background);
// The PC cursor-type call: flags 32 hides the cursor; scan lines 6 to 7 are
// the thin underline; other shapes map to the normal or block cursor.
void SetCursorShape(TextScreen& screen, int flags, int firstLine, int lastLine);

}  // namespace kestrel
