// BulkReplace: Data replace, Flags replace and Security replace of the
// Commands menu. Each asks in small windows for what to put in, then walks
// through the commands from the first to the last: it brings each candidate
// into view on the command list, highlights it and asks Y, N or Escape.
// Escape ends the walk; what was changed stays changed. Nothing is written
// to disk; a change only marks the menu as unsaved.
#pragma once

#include <string>
#include <string_view>

#include "screen/FieldEntry.h"
#include "screen/Window.h"
#include "session/Session.h"

namespace kestrel {

void ReplaceData(Session& session);      // the first occurrence of a text in the data
void ReplaceFlags(Session& session);     // the four flag sets from a template
void ReplaceSecurity(Session& session);  // one security level

// The replace windows' style: a window with the double frame, yellow on
// blue, titled `title`; and a text of up to 80 characters edited in it
// from its start, 25 shown, white on blue.
WindowSpec ReplaceWindow(const Rect& rect, const char* title);
FieldResult EditReplaceText(Ui& ui, int col, int row, const std::string& text);

// `data` with the first `search` in it (upper case against upper case
// unless `caseSensitive`) replaced by `replacement`, cut to 80 characters;
// unchanged when `search` is not in it. An empty search text is found in
// front of every data.
std::string ReplaceFirst(std::string_view data, std::string_view search, std::string_view replacement,
                         bool caseSensitive);

// Makes command `index` the list's cursor and brings it into view: a
// command above the list comes in on the sixth row, one below it on the
// 18th, unless the end of the list comes first.
void BringIntoView(ListState& list, int index, int commandCount);

}  // namespace kestrel
