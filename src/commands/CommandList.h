// CommandList: the program's home screen, one row per command of the menu,
// in two column layouts (the normal one and the flags one). Rows 2..24 show
// 23 commands from listTop; row 25 is the bottom frame with the status.
#pragma once

#include <span>
#include <string>

#include "commands/FlagsMask.h"
#include "menu/MenuDocument.h"
#include "session/Session.h"

namespace kestrel {

// Where a layout puts its cells (1-based screen columns).
struct ListLayout {
  int typeCol, typeWidth;
  int dataCol, dataWidth;
  int keyCol;       // " K " (3 cells); the key itself one to the right
  int securityCol;  // 5 cells
  int flagsCol;     // 35 cells; 0: the layout has no flags
  int helpCol;      // " Alt-F10 Help " on the bottom line
  int nameCol;      // the file name on the bottom line
};
const ListLayout& LayoutOf(const ListState& list);

// The cells of a command as the list shows them.
std::string TypeCell(const MenuCommand& command, const ListLayout& layout);
std::string DataCell(const MenuCommand& command, const ListLayout& layout);
std::string KeyCell(const MenuCommand& command);
std::string SecurityCell(std::int16_t security);           // right-aligned in 5 (a 6th for -10000 and below)
// Writes the security cell from `col`. A value that needs six characters (a
// -32768 read from a file) takes the blank cell to the right of the cell;
// that blank is put back when a narrower value is drawn.
void DrawSecurityCell(TextScreen& screen, int col, int row, const std::string& text, Attr attr);

inline constexpr Attr kListFrameAttr = 0x0E;   // yellow on black
inline constexpr Attr kListTitleAttr = 0x0A;   // light green on black
inline constexpr Attr kRowAttr = 0x0F;         // white on black
inline constexpr Attr kCursorRowAttr = 0x16;   // brown on blue
inline constexpr Attr kEditCellAttr = 0x0B;    // light cyan on black
inline constexpr Attr kMarkedRowAttr = 0x30;   // black on cyan: the marked range

// The screen row of command i, or 0 when it is not on the screen.
int ListRowOf(const ListState& list, int index);

// Clears the screen and draws the frame of the current layout.
void DrawListFrame(Session& session);
// For a document just loaded or cleared: the frame drawn anew, the cursor
// and the top row on command 1, every row to be drawn by the next redraw.
void DrawListAnew(Session& session);
// The status texts on the bottom line (help key, file name).
void DrawListStatus(Session& session);
// Draws command `index` in its cells; beyond the last command, the add row.
void DrawListRow(Session& session, int index, bool highlighted);
// Draws the visible rows, or only the cursor row when listTop has not moved
// since the last full redraw and redrawAll is off.
void RedrawListRows(Session& session);
// Draws every row of the page, those past the add row blank (after rows
// went away).
void DrawListPage(Session& session);
// Up (-1) and Down (+1): the old cursor row drawn normal, the cursor moved
// (to the add row at the most), the area scrolled by a line when it leaves
// the page, the new cursor row highlighted.
void StepListCursor(Session& session, int step);
// The list drawn again beneath the main menu after its commands changed
// from elsewhere (an undo in the text editor): the main menu and the
// file-name box off the screen, the cursor held within the list, the page,
// the file-name box back.
void RedrawListBeneath(Session& session);
// Runs the list until Escape or an end of the program.
void EditCommandList(Session& session);
// Whether the list has something to do with `key` (beyond the hot keys).
bool ListHandles(const Key& key);
// The keys the list has beyond the PC design, for the help and the manual.
std::span<const KeyHelp> AddedListKeys();

// Creates a file area's directory `path` level by level (every prefix that
// ends before a separator, then the whole path), relative to the current
// directory. Levels that exist are fine; the first real failure is returned.
// The path comes from a menu file, so it is held to the mapped drives
// (Dos::Confine): a leading "\" or ".." never lead outside them.
Result<void> CreateDirectoryLevels(Dos& dos, const std::string& path);

}  // namespace kestrel
