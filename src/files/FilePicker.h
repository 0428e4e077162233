// FilePicker: a pop-up list of the files that match a pattern in one
// directory, four to a row, the subdirectories after the files. The
// operator moves a highlight, walks into subdirectories and back up, jumps
// by initial with Alt+letter, or types a name. Names are kept whole, as on
// the disk; the list shows them cut to its cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/Dos.h"
#include "screen/Key.h"
#include "screen/Ui.h"

namespace kestrel {

// Base names: entries without their extension, for menu files (the caller
// adds ".MNU" again). Full names: entries as they are.
enum class PickMode { BaseNames, FullNames };

// What PickFile returns when the operator leaves with Escape.
inline constexpr std::string_view kPickCancelled = "!!!";

// A pattern taken apart: the directory it names, with its separator
// ("C:\QBBS\" of "C:\QBBS\*.MNU", "C:" of "C:*.MNU", empty when it names
// none), and the file pattern after it ("*.*" when empty).
struct PickPattern {
  std::string directory;
  std::string files;
};
PickPattern SplitPickPattern(std::string_view pattern);

// One entry of the list. A directory's entry ends in the host separator
// ("../" for the parent); a file's is its name, in base-name mode without
// the extension the pattern matched ("a.b" of "a.b.mnu"; a name without
// one stays whole).
struct PickEntry {
  std::string name;   // on the disk, as the host spells it
  std::string entry;  // as listed
  bool directory = false;
};

// The entries of host directory `directory`: the files matching `pattern`
// (at most 285), sorted by their character codes, then the directories in
// the order the directory gives them, 300 entries at most in all.
Result<std::vector<PickEntry>> ListPickEntries(const Dos& dos, const std::string& directory,
                                               std::string_view pattern, PickMode mode);

// Where the list stands: `count` entries, the first shown (1 + 4k) and the
// highlighted one, both 1-based; nine rows of four are shown.
struct PickerView {
  int count = 0;
  int first = 1;
  int highlight = 1;
};

// What a move leaves to be drawn again: the two highlight cells, the list
// moved by one row (the new row too), or the whole page.
enum class PickerRedraw { None, Cells, ScrollUp, ScrollDown, Page };

// Up, Down, Left, Right, Home, End, PgUp and PgDn.
PickerRedraw MovePicker(PickerView& view, const Key& key);
// Alt+letter: to the next entry after the highlight whose first character
// is `letter` (either case), wrapping round, the page moved by whole rows.
PickerRedraw JumpPicker(PickerView& view, const std::vector<PickEntry>& entries, char letter);

// The list for `pattern` (which may name a directory, see SplitPickPattern).
// Returns the chosen name, upper-cased (with the listed directory before it
// when that is not the current one), a typed name that exists, or "!!!".
// The current directory is as it was afterwards.
std::string PickFile(Ui& ui, Dos& dos, std::string_view pattern, PickMode mode);

}  // namespace kestrel
