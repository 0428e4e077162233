// ListState: where the command list stands. Command i is shown on screen
// row i + 2 - listTop; listCursor runs up to commandCount + 1, the add row.
#pragma once

#include <string>

namespace kestrel {

struct ListState {
  int listCursor = 1;
  int listTop = 1;
  int lastDrawnTop = -1;  // -1: the next redraw draws every row
  bool redrawAll = true;
  bool flagsMode = true;
  // Shown on the bottom line at the list's next key, until that key (which
  // then acts as any key does): from column noticeCol, or centred when 0.
  std::string notice;
  int noticeCol = 0;
};

// Leaves `text` for the list's next key, after a notice already waiting.
inline void AddListNotice(ListState& list, const std::string& text) {
  list.notice = list.notice.empty() ? text : list.notice + " " + text;
  list.noticeCol = 0;
}

}  // namespace kestrel
