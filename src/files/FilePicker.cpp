// FilePicker: the listing of a directory, the moves of the highlight over
// it (pure, on a PickerView), and the window with its key loop. The list
// area is columns 11..71, rows 11..19: nine rows of four cells of 15
// columns, entry `first` in the top left cell; row 20, the bottom frame
// line, names the highlighted entry whole.
#include "files/FilePicker.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/MenuDocument.h"
#include "screen/FieldEntry.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

constexpr int kPerRow = 4, kRowsShown = 9, kPerPage = kPerRow * kRowsShown;
constexpr int kCellWidth = 15;
constexpr Rect kWindow{10, 10, 72, 20};
constexpr Rect kListArea{11, 11, 71, 19};
constexpr int kFooterRow = kWindow.bottom;  // the bottom frame line, between its corners
constexpr int kFooterWidth = kWindow.right - kWindow.left - 1;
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

// A directory in the form Dos::DosForm gives it ("C:\QBBS" or a host path)
// and a name in it, joined by that form's separator.
char SeparatorOf(const std::string& directory) { return directory.front() == kHostSeparator ? kHostSeparator : '\\'; }
std::string JoinShown(const std::string& directory, const std::string& name) {
  const char separator = SeparatorOf(directory);
  return directory.back() == separator ? directory + name : directory + separator + name;
}

// A directory as the title shows it, ending in its separator: a long one
// loses its middle components to "..." (DisplayPath), a DOS path after its
// drive.
std::string TitleDirectory(const std::string& directory, size_t room) {
  std::string shown;
  if (SeparatorOf(directory) == kHostSeparator) {
    shown = DisplayPath(directory, room);
  } else {
    std::string rest = directory.substr(2);
    std::replace(rest.begin(), rest.end(), '\\', kHostSeparator);
    shown = directory.substr(0, 2) + DisplayPath(rest, room > 2 ? room - 2 : 1);
    std::replace(shown.begin(), shown.end(), kHostSeparator, '\\');
  }
  if (shown.back() != SeparatorOf(directory)) shown += SeparatorOf(directory);
  return shown;
}

// The bottom frame line between its corners: the highlighted entry's name
// whole, as on the disk (with its extension; a directory with its
// separator), after one frame character; a name too long for the line keeps
// its end after "«" (a cell marks a name cut at its end with "»").
std::string FooterText(const PickEntry* entry) {
  std::string line(static_cast<size_t>(kFooterWidth), static_cast<char>(Frame(FrameStyle::Single).horizontal));
  if (entry == nullptr) return line;
  std::string shown = ShownName(entry->directory ? entry->name + kHostSeparator : entry->name);
  const size_t room = static_cast<size_t>(kFooterWidth) - 4;  // a frame character and a blank each side
  if (shown.size() > room) shown = "\xAE" + shown.substr(shown.size() - (room - 1));
  line.replace(1, shown.size() + 2, " " + shown + " ");
  return line;
}

std::string ParentOf(const std::string& directory) {
  // "/A/B" gives "/A", "/A" gives "/", and the root is its own parent. A trailing separator would
  // merely be cut off, so the path must come without one.
  const size_t slash = directory.find_last_of(kHostSeparator);
  return slash == 0 || slash == std::string::npos ? std::string(1, kHostSeparator) : directory.substr(0, slash);
}

class Picker {
 public:
  Picker(Ui& ui, Dos& dos, PickMode mode) : ui_(ui), dos_(dos), mode_(mode) {}

  PickedFile Run(std::string_view patternText);

 private:
  void DrawCell(int index);
  void DrawFooter();
  void DrawRow(int rowStart);
  void DrawPage();
  void Show(PickerRedraw redraw, int oldHighlight);
  std::optional<PickedFile> AskTypedName(std::uint8_t first);
  PickedFile Chosen(const PickEntry& entry) const;
  void TakeListing(Result<PickListing> listing);
  std::string Title() const;

  Ui& ui_;
  Dos& dos_;
  PickMode mode_;
  std::string files_;    // the file pattern
  std::string listed_;   // the listed directory, a host path
  std::string current_;  // the current directory while the picker runs
  std::vector<PickEntry> entries_;
  std::string leftOut_;  // what the list of this directory leaves out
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
  DrawFooter();
  for (int i = 0; i < kPerPage; ++i) DrawCell(view_.first + i);
}

// Only the cells that change: a move to a name of the same length changes
// few of them.
void Picker::DrawFooter() {
  const bool any = view_.highlight >= 1 && view_.highlight <= view_.count;
  const std::string text = FooterText(any ? &entries_[static_cast<size_t>(view_.highlight - 1)] : nullptr);
  for (int i = 0; i < kFooterWidth; ++i) {
    const int col = kWindow.left + 1 + i;
    const Cell cell{static_cast<std::uint8_t>(text[static_cast<size_t>(i)]), kFrameAttr};
    const Cell there = ui_.screen.At(col, kFooterRow);
    if (there.ch != cell.ch || there.attr != cell.attr) ui_.screen.Put(col, kFooterRow, cell);
  }
}

void Picker::Show(PickerRedraw redraw, int oldHighlight) {
  switch (redraw) {
    case PickerRedraw::None:
      return;
    case PickerRedraw::Page:
      DrawPage();
      return;
    case PickerRedraw::ScrollUp:
      DrawFooter();
      ui_.screen.Scroll(kListArea, 1, Cell{' ', kListAttr});
      DrawRow(view_.first + kPerPage - kPerRow);
      break;
    case PickerRedraw::ScrollDown:
      DrawFooter();
      ui_.screen.Scroll(kListArea, -1, Cell{' ', kListAttr});
      DrawRow(view_.first);
      break;
    case PickerRedraw::Cells:
      break;
  }
  DrawFooter();
  DrawCell(oldHighlight);
  DrawCell(view_.highlight);
}

std::string Picker::Title() const {
  // " DIRECTORY\PATTERN " in the 61 columns of the top frame line; a long
  // directory loses its middle.
  const size_t room = std::max<size_t>(12, 61 - 3 - std::min<size_t>(files_.size(), 40));
  return " " + ShownName(TitleDirectory(dos_.DosForm(listed_), room)) + files_ + " ";
}

PickedFile Picker::Chosen(const PickEntry& entry) const {
  // At a drive's root the whole path comes back (the root, with its
  // separator, is never the current directory followed by one).
  if (listed_ == current_ && !dos_.IsDriveRoot(listed_)) return {UpperCase(entry.entry), entry.name};
  const std::string directory = dos_.DosForm(listed_);
  std::string name = SeparatorOf(directory) == kHostSeparator ? JoinShown(directory, AsciiUpper(entry.entry))
                                                               : AsciiUpper(JoinShown(directory, entry.entry));
  return {std::move(name), JoinShown(directory, entry.name)};
}

void Picker::TakeListing(Result<PickListing> listing) {
  if (!listing) ErrorBox(ui_, listing.error());
  entries_ = listing ? std::move(listing->entries) : std::vector<PickEntry>{};
  leftOut_ = listing ? LeftOutNote(*listing) : std::string();
}

// The name box: a name typed from its first character. Returns it when a
// file of that name can be read here (in base-name mode with MNU as its
// extension, which is cut off again).
std::optional<PickedFile> Picker::AskTypedName(std::uint8_t first) {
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
  field.firstKeyReplaces = false;
  const FieldResult typed = EditField(ui_, field, std::string(1, static_cast<char>(first)));
  if (typed.escaped || typed.text.empty()) return std::nullopt;
  const std::string file = mode_ == PickMode::BaseNames ? ForceExtension(typed.text, "MNU") : typed.text;
  if (!dos_.CanRead(file)) return std::nullopt;
  std::string name = file;
  if (mode_ == PickMode::BaseNames) {
    const size_t start = name.find_last_of("\\/:");
    name.erase(name.find('.', start == std::string::npos ? 0 : start + 1));
  }
  return PickedFile{UpperCase(name), file};
}

PickedFile Picker::Run(std::string_view patternText) {
  const PickPattern pattern = SplitPickPattern(patternText);
  files_ = pattern.files;
  listed_ = dos_.CurrentDirectory();
  if (!pattern.directory.empty()) {
    auto host = dos_.Resolve(pattern.directory);
    if (!host) {
      ErrorBox(ui_, host.error());
      return PickedFile{std::string(kPickCancelled), {}};
    }
    listed_ = *host;
    (void)dos_.SetCurrentDirectory(pattern.directory);  // the list shows what is there
  }
  current_ = dos_.CurrentDirectory();
  ui_.screen.SetCursorShape(CursorShape::Hidden);

  TakeListing(ListPickEntries(dos_, listed_, files_, mode_));
  for (;;) {  // one pass for each directory listed
    WindowSpec box;
    box.rect = kWindow;
    box.insideAttr = kListAttr;
    box.frameAttr = box.titleAttr = kFrameAttr;
    box.title = Title();
    box.frame = FrameStyle::Single;
    ScopedWindow window(ui_.windows, box);
    view_ = PickerView{static_cast<int>(entries_.size()), 1, 1};
    DrawPage();
    if (!leftOut_.empty()) NoticeBox(ui_, leftOut_);

    bool listAgain = false;
    while (!listAgain) {
      const InputEvent event = ui_.console.ReadEvent();
      const int old = view_.highlight;
      // A click highlights an entry; a double click on the highlighted one
      // picks it as Enter does; the wheel moves the list by a row.
      bool picked = false;
      if (const auto& mouse = event.mouse) {
        if (const int step = mouse->WheelStep()) {
          Show(ScrollPicker(view_, step), old);
          continue;
        }
        const int at = mouse->IsClick() ? PickerEntryAt(view_, mouse->column, mouse->row) : 0;
        if (at == 0) continue;
        picked = at == old && mouse->IsDoubleClick();
        if (!picked) {
          view_.highlight = at;
          Show(at == old ? PickerRedraw::None : PickerRedraw::Cells, old);
          continue;
        }
      }
      const Key key = event.key;
      if (key == keys::Escape) return PickedFile{std::string(kPickCancelled), {}};
      if (auto letter = keys::AltLetter(key)) {
        Show(JumpPicker(view_, entries_, *letter), old);
      } else if (picked || key == keys::Enter) {
        if (view_.count == 0) continue;
        const PickEntry& entry = entries_[static_cast<size_t>(view_.highlight - 1)];
        if (!entry.directory) return Chosen(entry);
        const std::string next = entry.name == ".." ? ParentOf(listed_) : JoinHost(listed_, entry.name);
        auto nextListing = ListPickEntries(dos_, next, files_, mode_);
        if (!nextListing) {
          ErrorBox(ui_, nextListing.error());
          continue;
        }
        listed_ = next;
        TakeListing(std::move(nextListing));
        listAgain = true;
      } else if (key.IsChar() && key.Character() >= 32 &&
                 kNotNameStarts.find(static_cast<char>(key.Character())) == std::string_view::npos) {
        const char first = AsciiUpper(static_cast<char>(key.Character()));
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

namespace {

bool FileOrder(const PickEntry& a, const PickEntry& b) {
  const int order = a.entry.compare(b.entry);
  return order != 0 ? order < 0 : a.name < b.name;
}

bool DirectoryOrder(const PickEntry& a, const PickEntry& b) {
  if (a.name == ".." || b.name == "..") return a.name == ".." && b.name != "..";
  return a.name < b.name;
}

// Keeps the first `bound` entries in `order` (in no order of their own).
template <typename Order>
void KeepFirst(std::vector<PickEntry>& entries, size_t bound, Order order) {
  if (entries.size() <= bound) return;
  std::nth_element(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(bound), entries.end(), order);
  entries.resize(bound);
}

// "20,000"
std::string Thousands(size_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

void PickListBuilder::Add(const DirEntry& entry) {
  if (entry.isDirectory) {
    ++directoriesSeen_;
    directories_.push_back({entry.name, entry.name + kHostSeparator, true});
    if (directories_.size() == 2 * kMaxPickEntries) KeepFirst(directories_, kMaxPickEntries, DirectoryOrder);
    return;
  }
  if (!MatchesPattern(entry.name, pattern_)) return;
  ++filesSeen_;
  // The name less the extension the pattern matched (the last one).
  const size_t dot = entry.name.rfind('.');
  const bool cut = mode_ == PickMode::BaseNames && dot != std::string::npos;
  files_.push_back({entry.name, cut ? entry.name.substr(0, dot) : entry.name, false});
  if (files_.size() == 2 * kMaxPickFiles) KeepFirst(files_, kMaxPickFiles, FileOrder);
}

// The first eight bytes of `text` as one number that sorts as they do
// (a name holds no NUL, so a shorter name's zeros sort it first).
std::uint64_t SortPrefix(const std::string& text) {
  std::uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return key;
}

// `entries` sorted by `order`, each moved once: their places are sorted,
// by the first bytes of what `order` compares first where `Prefix` gives
// them, then by `order` itself.
template <typename Order, typename Prefix>
void SortInto(std::vector<PickEntry>& entries, Order order, Prefix prefix, std::vector<PickEntry>& into) {
  struct Place {
    std::uint64_t prefix;
    std::uint32_t index;
  };
  std::vector<Place> places(entries.size());
  for (std::uint32_t i = 0; i < places.size(); ++i) places[i] = {prefix(entries[i]), i};
  std::sort(places.begin(), places.end(), [&](const Place& a, const Place& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return order(entries[a.index], entries[b.index]);
  });
  for (const Place& place : places) into.push_back(std::move(entries[place.index]));
  entries.clear();
}

PickListing PickListBuilder::Finish() {
  KeepFirst(files_, kMaxPickFiles, FileOrder);
  KeepFirst(directories_, kMaxPickEntries - files_.size(), DirectoryOrder);
  PickListing listing;
  listing.filesLeftOut = filesSeen_ - files_.size();
  listing.directoriesLeftOut = directoriesSeen_ - directories_.size();
  listing.entries.reserve(files_.size() + directories_.size());
  SortInto(files_, FileOrder, [](const PickEntry& e) { return SortPrefix(e.entry); }, listing.entries);
  SortInto(directories_, DirectoryOrder, [](const PickEntry&) { return std::uint64_t{0}; }, listing.entries);
  return listing;
}

Result<PickListing> ListPickEntries(const Dos& dos, const std::string& directory, std::string_view pattern,
                                    PickMode mode) {
  PickListBuilder builder(pattern, mode);
  // One pass over the directory; what an entry is comes from the directory
  // itself where it says so, and no size is asked for.
  ListFilter filter;
  filter.sizes = false;
  auto listed = dos.ForEachEntry(directory, "*", filter, [&](const DirEntry& entry) { builder.Add(entry); });
  if (!listed) return Error{listed.error()};
  return builder.Finish();
}

std::string LeftOutNote(const PickListing& listing) {
  auto count = [](size_t n, const char* one, const char* many) { return Thousands(n) + " " + (n == 1 ? one : many); };
  std::string left;
  if (listing.filesLeftOut > 0) left = count(listing.filesLeftOut, "file", "files");
  if (listing.directoriesLeftOut > 0) {
    if (!left.empty()) left += " and ";
    left += count(listing.directoriesLeftOut, "directory", "directories");
  }
  if (left.empty()) return left;
  const bool one = listing.filesLeftOut + listing.directoriesLeftOut == 1;
  return "The list holds " + Thousands(kMaxPickEntries) + " entries at most, " + Thousands(kMaxPickFiles) +
         " of them files, the first by name: " + left + " here " + (one ? "is" : "are") + " not listed.";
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

int PickerEntryAt(const PickerView& view, int col, int row) {
  const int right = kListArea.left + kPerRow * kCellWidth - 1;
  if (!kListArea.Contains(col, row) || col > right) return 0;
  const int index = view.first + (row - kListArea.top) * kPerRow + (col - kListArea.left) / kCellWidth;
  return index <= view.count ? index : 0;
}

PickerRedraw ScrollPicker(PickerView& view, int step) {
  if (step > 0) {
    if (view.first + kPerPage > view.count) return PickerRedraw::None;
    view.first += kPerRow;
    if (view.highlight < view.first) view.highlight += kPerRow;
    return PickerRedraw::ScrollUp;
  }
  if (step < 0) {
    if (view.first <= 1) return PickerRedraw::None;
    view.first -= kPerRow;
    if (view.highlight >= view.first + kPerPage) view.highlight -= kPerRow;
    return PickerRedraw::ScrollDown;
  }
  return PickerRedraw::None;
}

PickedFile PickFile(Ui& ui, Dos& dos, std::string_view pattern, PickMode mode) {
  const std::string startedIn = dos.CurrentDirectory();
  PickedFile chosen = Picker(ui, dos, mode).Run(pattern);
  ui.screen.SetWindow(Rect{1, 2, 80, 25});
  (void)dos.SetCurrentDirectory(startedIn);
  return chosen;
}

}  // namespace kestrel
