// FilePicker: a pop-up list of the files that match a pattern in one
// directory, four to a row, the subdirectories after the files. The
// operator moves a highlight, walks into subdirectories and back up, jumps
// by initial with Alt+letter, or types a name. Names are kept whole, as on
// the disk; the list shows them cut to its cells.
#pragma once

#include <cstddef>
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

// How much one list holds: every entry of any directory of menus or screens,
// and so much, for a directory past all sense, that the list stays small.
// Past the bounds the first files by their order are kept, then the first
// directories up to kMaxPickEntries in all, and a note says what was left.
inline constexpr std::size_t kMaxPickFiles = 20000;
inline constexpr std::size_t kMaxPickEntries = 21000;

// One entry of the list. A directory's entry ends in the host separator
// ("../" for the parent); a file's is its name, in base-name mode without
// the extension the pattern matched ("a.b" of "a.b.mnu"; a name without
// one stays whole).
struct PickEntry {
  std::string name;   // on the disk, as the host spells it
  std::string entry;  // as listed
  bool directory = false;
};

// The list of one directory: the files sorted by their character codes
// (shorter first where one starts the other), then the parent, then the
// other directories sorted by name; and how many the bounds left out.
struct PickListing {
  std::vector<PickEntry> entries;
  std::size_t filesLeftOut = 0;
  std::size_t directoriesLeftOut = 0;
};

// Builds a PickListing from a directory's entries in the order the
// directory gives them, holding no more than twice the bounds at any time.
class PickListBuilder {
 public:
  PickListBuilder(std::string_view pattern, PickMode mode) : pattern_(pattern), mode_(mode) {}
  // A file (kept when it matches the pattern) or a directory.
  void Add(const DirEntry& entry);
  PickListing Finish();

 private:
  std::string pattern_;
  PickMode mode_;
  std::vector<PickEntry> files_, directories_;
  std::size_t filesSeen_ = 0, directoriesSeen_ = 0;
};

// The list of host directory `directory`: its files matching `pattern` and
// its directories, read in one pass.
Result<PickListing> ListPickEntries(const Dos& dos, const std::string& directory, std::string_view pattern,
                                    PickMode mode);

// What the operator is told when a listing holds less than the directory;
// empty when it holds it all.
std::string LeftOutNote(const PickListing& listing);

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
// The entry shown on a screen cell, 0 for none.
int PickerEntryAt(const PickerView& view, int col, int row);
// The wheel: the list moves by a row of entries, down (+1) or up (-1), while
// there is one to come; the highlight is kept on the page.
PickerRedraw ScrollPicker(PickerView& view, int step);

// What the picker gives back.
struct PickedFile {
  // The chosen name as a DOS name, upper-cased: the entry, with the listed
  // directory before it when that is not the current one (in its DOS form
  // where a drive holds it, "C:\QBBS\MENUS\SUB\INNER"; a host directory on
  // no drive as the host spells it); a typed name that exists; or "!!!"
  // when the operator left with Escape.
  std::string name;
  // The file itself, to open and to keep: the entry's name on the disk,
  // spelled as the host spells it and whole (with its extension in base-name
  // mode too), with the listed directory before it as above; a typed name
  // as checked (base-name mode: with the extension MNU). Of two names that
  // differ only in case this is the one the entry stands for.
  std::string file;
  bool Cancelled() const { return name == kPickCancelled; }
};

// The list for `pattern` (which may name a directory, see SplitPickPattern).
// The current directory is as it was afterwards.
PickedFile PickFile(Ui& ui, Dos& dos, std::string_view pattern, PickMode mode);

}  // namespace kestrel
