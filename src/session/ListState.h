// ListState: where the command list stands. Command i is shown on screen
// row i + 2 - listTop; listCursor runs up to commandCount + 1, the add row.
#pragma once

#include <optional>
#include <string>

namespace kestrel {

// A notice's place on the bottom line: centred, at a column (above 0), or
// in the columns the status texts leave free.
inline constexpr int kNoticeCentred = 0;
inline constexpr int kNoticeInFreeColumns = -1;

struct ListState {
  int listCursor = 1;
  int listTop = 1;
  int lastDrawnTop = -1;  // -1: the next redraw draws every row
  bool redrawAll = true;
  bool flagsMode = true;
  // Shown on the bottom line at the list's next key, until that key (which
  // then acts as any key does), placed by noticeCol (see above).
  std::string notice;
  int noticeCol = kNoticeCentred;
  // The other end of the marked range, the cursor being one end; 0: no mark.
  int markFrom = 0;
  // The text the last Find looked for; nothing before the first.
  std::optional<std::string> findText;
};

// Leaves `text` for the list's next key, after a notice already waiting.
inline void AddListNotice(ListState& list, const std::string& text) {
  list.notice = list.notice.empty() ? text : list.notice + " " + text;
  list.noticeCol = kNoticeCentred;
}

// Leaves a short word for the list's next key, in the bottom line's free
// columns: the status texts stay in view.
inline void SayInFreeColumns(ListState& list, const std::string& text) {
  list.notice = text;
  list.noticeCol = kNoticeInFreeColumns;
}

}  // namespace kestrel
