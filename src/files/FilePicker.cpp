// FilePicker: the listing of a directory, the moves of the highlight over
// it (pure, on a PickerView), and the window with its key loop. The list
// area is columns 11..71, rows 11..19: nine rows of four cells of 15
// columns, entry `first` in the top left cell.
#include "files/FilePicker.h"

#include <algorithm>
#include <optional>

#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/MenuDocument.h"
#include "screen/FieldEntry.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

// Files stop at 285, so at least 15 of the 300 places remain for subdirectories; fewer files leave
// more.
constexpr int kMaxFiles = 285, kMaxEntries = 300;
constexpr int kPerRow = 4, kRowsShown = 9, kPerPage = kPerRow * kRowsShown;
constexpr int kCellWidth = 15;
constexpr Rect kWindow{10, 10, 72, 20};
constexpr Rect kListArea{11, 11, 71, 19};
constexpr Attr kListAttr = 0x5E;       // yellow on magenta
constexpr Attr kHighlightAttr = 0x78;  // dark grey on light grey
constexpr Attr kFrameAttr = 0x7E;
constexpr char kHostSeparator = '/';

// Characters that cannot start a typed name.
constexpr std::string_view kNotNameStarts = ".\"\\/[]:|<>+=;,";

// The start of the last row of `count` entries.
int LastRowStart(int count) { return count - (count - 1) % kPerRow; }

bool Shown(const PickerView& view, int index) { return index >= view.first && index < view.first + kPerPage; }

// Keeps the highlight on the page by one row's scroll.
PickerRedraw FollowHighlight(PickerView& view) {
  // One row is enough because the arrow keys move the highlight by four entries at the most. From
  // entry 36 on the first page, Right gives 37, and `first` goes from 1 to 5.
  if (view.highlight < view.first) {
    view.first -= kPerRow;
    return PickerRedraw::ScrollDown;
  }
  if (view.highlight >= view.first + kPerPage) {
    view.first += kPerRow;
    return PickerRedraw::ScrollUp;
  }
  return PickerRedraw::Cells;
}

// An entry in its 14 columns; a longer one is cut, with "»" where it goes
// on (before the separator of a directory).
std::string CellText(const PickEntry& entry) {
  // A cell is one blank and 14 characters. A file name that is too long keeps 13 and the mark; a
  // directory keeps 12, the mark and its separator.
  constexpr size_t kRoom = kCellWidth - 1;
  std::string shown = ShownName(entry.entry);
  if (shown.size() > kRoom) {
    shown = entry.directory ? shown.substr(0, kRoom - 2) + "\xAF" + kHostSeparator : shown.substr(0, kRoom - 1) + "\xAF";
  }
  shown.resize(kRoom, ' ');
  return " " + shown;
}

std::string JoinHost(const std::string& directory, const std::string& name) {
  // `directory` must not be empty, since its last character is read. The test keeps the root from
  // getting a second separator: "/" and "A" give "/A".
  return directory.back() == kHostSeparator ? directory + name : directory + kHostSeparator + name;
}

std::string ParentOf(const std::string& directory) {
  // "/A/B" gives "/A", "/A" gives "/", and the root is its own parent. A trailing separator would
  // merely be cut off, so the path must come without one.
  const size_t slash = directory.find_last_of(kHostSeparator);
  return slash == 0 || slash == std::string::npos ? std::string(1, kHostSeparator) : directory.substr(0, slash);
}

// Runs one pick from pattern to result. `entries_` holds the listing and `view_` the place in it,
// counted from 1, so entry n is at n - 1. Key handling changes `view_` through the pure functions
// below, whose result tells Show how much to draw again.
class Picker {
 public:
  Picker(Ui& ui, Dos& dos, PickMode mode) : ui_(ui), dos_(dos), mode_(mode) {}

  std::string Run(std::string_view patternText);

 private:
  void DrawCell(int index);
  void DrawRow(int rowStart);
  void DrawPage();
  void Show(PickerRedraw redraw, int oldHighlight);
  std::optional<std::string> AskTypedName(std::uint8_t first);
  std::string Chosen(const PickEntry& entry) const;
  std::string Title() const;

  Ui& ui_;
  Dos& dos_;
  PickMode mode_;
  std::string files_;    // the file pattern
  std::string listed_;   // the listed directory, a host path
  std::string current_;  // the current directory while the picker runs
  std::vector<PickEntry> entries_;
  PickerView view_;
};

void Picker::DrawCell(int index) {
  // Entries off the page are skipped, so Show can pass an old highlight that has just scrolled out
  // of sight. Cells past the last entry are drawn blank, which clears what stood there.
  if (!Shown(view_, index)) return;
  const int slot = index - view_.first;
  const bool filled = index >= 1 && index <= view_.count;
  const std::string text = filled ? CellText(entries_[static_cast<size_t>(index - 1)]) : std::string(kCellWidth, ' ');
  // With `first` 1, entry 6 is slot 5: column 11 + 1 * 15 = 26, row 11 + 1 = 12.
  ui_.screen.Write(kListArea.left + slot % kPerRow * kCellWidth, kListArea.top + slot / kPerRow, text,
                   filled && index == view_.highlight ? kHighlightAttr : kListAttr);
}

void Picker::DrawRow(int rowStart) {
  for (int i = 0; i < kPerRow; ++i) DrawCell(rowStart + i);
}

void Picker::DrawPage() {
  for (int i = 0; i < kPerPage; ++i) DrawCell(view_.first + i);
}

void Picker::Show(PickerRedraw redraw, int oldHighlight) {
  switch (redraw) {
    case PickerRedraw::None:
      return;
    case PickerRedraw::Page:
      DrawPage();
      return;
    case PickerRedraw::ScrollUp:
      // The scroll moves the old highlight along with its row. `view_.first` has already changed,
      // so the two DrawCell calls at the end find both cells at their new places.
      ui_.screen.Scroll(kListArea, 1, Cell{' ', kListAttr});
      DrawRow(view_.first + kPerPage - kPerRow);
      break;
    case PickerRedraw::ScrollDown:
      ui_.screen.Scroll(kListArea, -1, Cell{' ', kListAttr});
      DrawRow(view_.first);
      break;
    case PickerRedraw::Cells:
      break;
  }
  DrawCell(oldHighlight);
  DrawCell(view_.highlight);
}

std::string Picker::Title() const {
  // " DIRECTORY/PATTERN " in the 61 columns of the top frame line; a long
  // directory loses its middle.
  const size_t room = std::max<size_t>(12, 61 - 3 - std::min<size_t>(files_.size(), 40));
  std::string directory = DisplayPath(listed_, room);
  if (directory.back() != kHostSeparator) directory += kHostSeparator;
  return " " + ShownName(directory) + files_ + " ";
}

std::string Picker::Chosen(const PickEntry& entry) const {
  // `entry.entry` is the name as listed, so in base-name mode it has no extension. The bare name
  // is returned just for the current directory; after a step into another one the whole path is.
  const std::string name = UpperCase(entry.entry);
  // At a drive's root the whole path comes back (the root, with its
  // separator, is never the current directory followed by one).
  return listed_ == current_ && !dos_.IsDriveRoot(listed_) ? name : JoinHost(listed_, name);
}

// The name box: a name typed from its first character. Returns it when a
// file of that name can be read here (in base-name mode with MNU as its
// extension, which is cut off again).
std::optional<std::string> Picker::AskTypedName(std::uint8_t first) {
  WindowSpec box;
  box.rect = Rect{30, 14, 50, 16};
  box.insideAttr = box.frameAttr = box.titleAttr = 0x70;
  box.frame = FrameStyle::Double;
  ScopedWindow window(ui_.windows, box);
  FieldOptions field;
  field.col = 32;
  field.row = 15;
  field.maxLength = kFileNameMax;  // names longer than the 15 columns scroll
  field.width = 15;
  field.promptAttr = field.fieldAttr = field.doneAttr = 0x70;
  field.upperCase = true;
  field.cursorAtEnd = true;
  // The box opens with the character that was typed to open it. The cursor stands after it and the
  // next key adds to it instead of replacing it.
  field.firstKeyReplaces = false;
  const FieldResult typed = EditField(ui_, field, std::string(1, static_cast<char>(first)));
  if (typed.escaped || typed.text.empty()) return std::nullopt;
  std::string name = mode_ == PickMode::BaseNames ? ForceExtension(typed.text, "MNU") : typed.text;
  if (!dos_.CanRead(name)) return std::nullopt;
  if (mode_ == PickMode::BaseNames) {
    // The dot is looked for after the last separator, so that one in a directory part such as
    // "..\" is not taken for the extension. The extension forced above means there is a dot to
    // find.
    const size_t start = name.find_last_of("\\/:");
    name.erase(name.find('.', start == std::string::npos ? 0 : start + 1));
  }
  return UpperCase(name);
}

std::string Picker::Run(std::string_view patternText) {
  const PickPattern pattern = SplitPickPattern(patternText);
  files_ = pattern.files;
  listed_ = dos_.CurrentDirectory();
  if (!pattern.directory.empty()) {
    auto host = dos_.Resolve(pattern.directory);
    if (!host) {
      ErrorBox(ui_, host.error());
      return std::string(kPickCancelled);
    }
    listed_ = *host;
    (void)dos_.SetCurrentDirectory(pattern.directory);  // the list shows what is there
  }
  // Read after the change of directory, because Chosen compares it with `listed_`. Stepping
  // through directories later changes `listed_` and leaves this one as it is.
  current_ = dos_.CurrentDirectory();
  ui_.screen.SetCursorShape(CursorShape::Hidden);

  auto listing = ListPickEntries(dos_, listed_, files_, mode_);
  // A first listing that fails does not end the picker: it opens with an empty list, where a name
  // can still be typed or Escape pressed.
  if (!listing) ErrorBox(ui_, listing.error());
  entries_ = listing ? std::move(*listing) : std::vector<PickEntry>{};
  for (;;) {  // one pass for each directory listed
    WindowSpec box;
    box.rect = kWindow;
    box.insideAttr = kListAttr;
    box.frameAttr = box.titleAttr = kFrameAttr;
    box.title = Title();
    box.frame = FrameStyle::Single;
    // Its scope is one pass, so the window closes before the next directory's opens with a new
    // title, and every return closes it too.
    ScopedWindow window(ui_.windows, box);
    view_ = PickerView{static_cast<int>(entries_.size()), 1, 1};
    DrawPage();

    bool listAgain = false;
    while (!listAgain) {
      const Key key = ui_.console.ReadKey();
      const int old = view_.highlight;
      if (key == keys::Escape) return std::string(kPickCancelled);
      // Jumps take Alt with a letter because a plain letter opens the name box.
      if (auto letter = keys::AltLetter(key)) {
        Show(JumpPicker(view_, entries_, *letter), old);
      } else if (key == keys::Enter) {
        // The highlight is 1 even in an empty list, so without this test the next line would read
        // past the end.
        if (view_.count == 0) continue;
        const PickEntry& entry = entries_[static_cast<size_t>(view_.highlight - 1)];
        if (!entry.directory) return Chosen(entry);
        // `name` is used here because `entry` already carries the separator for display.
        const std::string next = entry.name == ".." ? ParentOf(listed_) : JoinHost(listed_, entry.name);
        // Listed into a variable of its own, so that a directory that cannot be read leaves the
        // present list, window and highlight standing.
        auto nextListing = ListPickEntries(dos_, next, files_, mode_);
        if (!nextListing) {
          ErrorBox(ui_, nextListing.error());
          continue;
        }
        listed_ = next;
        entries_ = std::move(*nextListing);
        listAgain = true;
      } else if (key.IsChar() && key.Character() >= 32 &&
                 kNotNameStarts.find(static_cast<char>(key.Character())) == std::string_view::npos) {
        const char first = AsciiUpper(static_cast<char>(key.Character()));
        // An escaped, empty or unreadable name brings the operator back to the list.
        if (auto typed = AskTypedName(static_cast<std::uint8_t>(first))) return *typed;
      } else {
        Show(MovePicker(view_, key), old);
      }
    }
  }
}

}  // namespace

PickPattern SplitPickPattern(std::string_view pattern) {
  PickPattern parts;
  // The last slash of either kind divides the pattern, and without one the first colon does:
  // "C:\MENUS\*.MNU" gives "C:\MENUS\" and "*.MNU", "C:*.MNU" gives "C:" and "*.MNU". "SUB\" lists
  // "*.*" in SUB, but "SUB" alone is a file pattern.
  size_t end = pattern.find_last_of("\\/");
  if (end == std::string_view::npos) end = pattern.find(':');
  if (end != std::string_view::npos) {
    parts.directory = std::string(pattern.substr(0, end + 1));
    pattern.remove_prefix(end + 1);
  }
  parts.files = pattern.empty() ? "*.*" : std::string(pattern);
  return parts;
}

Result<std::vector<PickEntry>> ListPickEntries(const Dos& dos, const std::string& directory,
                                               std::string_view pattern, PickMode mode) {
  auto files = dos.List(directory, pattern, ListFilter{EntryKinds::Files});
  if (!files) return Error{files.error()};
  auto directories = dos.List(directory, "*.*", ListFilter{EntryKinds::Directories});
  if (!directories) return Error{directories.error()};

  std::vector<PickEntry> entries;
  for (const DirEntry& file : *files) {
    // The limit applies before the sort, so it keeps the first 285 in the order in which List
    // returns them.
    if (entries.size() == kMaxFiles) break;
    // The name less the extension the pattern matched (the last one).
    const size_t dot = file.name.rfind('.');
    const bool cut = mode == PickMode::BaseNames && dot != std::string::npos;
    entries.push_back({file.name, cut ? file.name.substr(0, dot) : file.name, false});
  }
  // Base names can be equal where full names differ; comparing the full names then settles their
  // order. Subdirectories are added after the sort and so stand behind all files.
  std::sort(entries.begin(), entries.end(), [](const PickEntry& a, const PickEntry& b) {
    return a.entry != b.entry ? a.entry < b.entry : a.name < b.name;
  });
  for (const DirEntry& subdirectory : *directories) {
    if (entries.size() == kMaxEntries) break;
    entries.push_back({subdirectory.name, subdirectory.name + kHostSeparator, true});
  }
  return entries;
}

// `first` starts at 1 and moves by whole rows, so it stays the start of a row (1, 5, 9...). Each
// branch has to keep that and leave the highlight within 1 to `count`.
PickerRedraw MovePicker(PickerView& view, const Key& key) {
  if (view.count == 0) return PickerRedraw::None;
  const int oldFirst = view.first, oldHighlight = view.highlight;
  auto paged = [&] {
    if (view.first != oldFirst) return PickerRedraw::Page;
    return view.highlight != oldHighlight ? PickerRedraw::Cells : PickerRedraw::None;
  };
  if (key == keys::Up) {
    if (view.highlight > kPerRow) view.highlight -= kPerRow;
  } else if (key == keys::Down) {
    // Moves only if an entry stands right below: of 10 entries, 6 goes to 10 and 7 stays.
    if (view.highlight < view.count - 3) view.highlight += kPerRow;
  } else if (key == keys::Right) {
    if (view.highlight < view.count) ++view.highlight;
  } else if (key == keys::Left) {
    if (view.highlight > 1) --view.highlight;
  } else if (key == keys::Home) {
    view.highlight = view.first = 1;
    return PickerRedraw::Page;
  } else if (key == keys::End) {
    view.highlight = view.count;
    // Puts the last row at the bottom of the page: 50 entries have their last row at 49, so
    // `first` becomes 49 - 32 = 17. In a short list the difference is negative and the max keeps
    // `first`.
    view.first = std::max(view.first, LastRowStart(view.count) - (kPerPage - kPerRow));
    return PickerRedraw::Page;
  } else if (key == keys::PgUp) {
    if (view.first == 1) {
      // On the first page the highlight goes to the top row in its own column: 7 becomes 3.
      view.highlight = (view.highlight - 1) % kPerRow + 1;
    } else {
      const int step = std::min(kPerPage, view.first - 1);
      view.first -= step;
      view.highlight -= step;
    }
    return paged();
  } else if (key == keys::PgDn) {
    view.first += kPerPage;
    while (view.first > view.count) view.first -= kPerRow;
    // Stepping back by rows keeps the column. Of 50 entries, highlight 30 goes to 66 and back to
    // 50.
    view.highlight += kPerPage;
    while (view.highlight > view.count) view.highlight -= kPerRow;
    // A short last row can leave the highlight one row above the page: of 38 entries, 4 ends at 36
    // while `first` is 37, so `first` becomes 33.
    if (view.first > view.highlight) view.first -= kPerRow;
    return paged();
  } else {
    return PickerRedraw::None;
  }
  if (view.highlight == oldHighlight) return PickerRedraw::None;
  return FollowHighlight(view);
}

PickerRedraw JumpPicker(PickerView& view, const std::vector<PickEntry>& entries, char letter) {
  const char wanted = AsciiUpper(letter);
  // The search starts after the highlight and wraps round, without testing the highlighted entry
  // itself. With 5 entries and the highlight on 4 it tries 5, 1, 2, 3, so the same letter again
  // goes to the next match.
  for (int step = 1; step < view.count; ++step) {
    const int index = (view.highlight - 1 + step) % view.count + 1;
    const std::string& entry = entries[static_cast<size_t>(index - 1)].entry;
    if (entry.empty() || AsciiUpper(entry[0]) != wanted) continue;
    const int oldFirst = view.first;
    view.highlight = index;
    while (view.highlight < view.first) view.first -= kPerRow;
    while (view.highlight >= view.first + kPerPage) view.first += kPerRow;
    // A shift of exactly one row can be scrolled; a longer one needs the whole page drawn.
    if (view.first == oldFirst - kPerRow) return PickerRedraw::ScrollDown;
    if (view.first == oldFirst + kPerRow) return PickerRedraw::ScrollUp;
    return view.first == oldFirst ? PickerRedraw::Cells : PickerRedraw::Page;
  }
  return PickerRedraw::None;
}

std::string PickFile(Ui& ui, Dos& dos, std::string_view pattern, PickMode mode) {
  // Noted before Run, which may change the current directory, and made current again whether a
  // file was chosen or not.
  const std::string startedIn = dos.CurrentDirectory();
  std::string chosen = Picker(ui, dos, mode).Run(pattern);
  // Output is confined to rows 2 to 25 after every pick; a caller that wants the whole screen sets
  // that afterwards, as FileViewText does.
  ui.screen.SetWindow(Rect{1, 2, 80, 25});
  (void)dos.SetCurrentDirectory(startedIn);
  return chosen;
}

}  // namespace kestrel
