// PullDownMenu: every open menu is a window on the stack, so closing one puts
// back exactly what it covered (a drop-down's top line lies on the bar's
// bottom line and restores it). Moving the highlight redraws two entries.
#include "screen/PullDownMenu.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kestrel {
namespace {

// Taking the character as an unsigned byte keeps codes above 127 non-negative, as toupper
// requires.
int UpperLetter(std::uint8_t c) { return std::toupper(c); }

int LetterOf(const MenuItem& item) {
  // A letterPos of 0 becomes -1 and then a huge size_t, so it fails the bounds test just like a
  // position past the end. The -1 returned then equals no typed letter.
  const size_t at = static_cast<size_t>(item.letterPos - 1);
  return at < item.text.size() ? UpperLetter(static_cast<std::uint8_t>(item.text[at])) : -1;
}

}  // namespace

// --- Geometry -------------------------------------------------------------

int MenuLevel::ItemColumn(size_t index) const {
  // On a bar, place counts columns from 1 at the frame corner: col 5 with place 3 starts at column
  // 7. In a vertical menu the cells start just inside the frame.
  return orientation == MenuOrientation::Bar ? col + items[index].place - 1 : col + 1;
}

int MenuLevel::ItemRow(size_t index) const {
  return orientation == MenuOrientation::Bar ? row + 1 : row + items[index].place;
}

// Leaves a blank on either side of the text. In a vertical menu the widest text sets the width for
// all entries, so texts of 4 and 9 characters both get 11 cells.
int MenuLevel::ItemWidth(size_t index) const {
  if (orientation == MenuOrientation::Bar) return static_cast<int>(items[index].text.size()) + 2;
  size_t widest = 0;
  for (const auto& item : items) widest = std::max(widest, item.text.size());
  return static_cast<int>(widest) + 2;
}

// The right edge is the column after the furthest cell: a bar entry at column 3 with 4 letters
// covers 3 to 8, so the edge is 9. A vertical menu's height follows the largest place, not the
// number of entries, so skipped places stay as empty lines.
Rect MenuLevel::Bounds() const {
  if (orientation == MenuOrientation::Bar) {
    int right = col + 1;
    for (size_t i = 0; i < items.size(); ++i) right = std::max(right, ItemColumn(i) + ItemWidth(i));
    return Rect{col, row, right, row + 2};
  }
  int lines = 0;
  for (const auto& item : items) lines = std::max(lines, item.place);
  const int inner = items.empty() ? 2 : ItemWidth(0);
  return Rect{col, row, col + inner + 1, row + lines + 1};
}

// --- Drawing ----------------------------------------------------------------

void PullDownMenu::DrawItem(Ui& ui, const MenuLevel& level, size_t index, bool highlighted) {
  const MenuItem& item = level.items[index];
  const int col = level.ItemColumn(index), row = level.ItemRow(index);
  const int width = level.ItemWidth(index);
  const Attr attr = highlighted ? level.colours.selected : level.colours.body;
  for (int i = 0; i < width; ++i) {
    // Cell 0 is the leading blank, so the text index runs one behind the cell and starts at -1.
    const int at = i - 1;
    const std::uint8_t ch =
        (at >= 0 && at < static_cast<int>(item.text.size())) ? static_cast<std::uint8_t>(item.text[at]) : ' ';
    const bool isLetter = !highlighted && at == item.letterPos - 1;
    ui.screen.Put(col + i, row, ch, isLetter ? level.colours.letter : attr);
  }
}

void PullDownMenu::OpenLevel(Ui& ui, MenuLevel& level) {
  WindowSpec box;
  box.rect = level.Bounds();
  box.frame = level.frame;
  box.insideAttr = level.colours.body;
  box.frameAttr = level.colours.frame;
  box.titleAttr = level.colours.header;
  box.title = level.header;
  // The window must be open before the entries are drawn, so that they land on top of it and
  // closing it removes them too.
  const WindowStack::Id id = ui.windows.Open(box);
  for (size_t i = 0; i < level.items.size(); ++i)
    DrawItem(ui, level, i, static_cast<int>(i) == level.selected);
  // open_ keeps a bare pointer into the menu tree, so this level must stay in place while it is
  // shown.
  open_.push_back({&level, id});
}

// Needs at least one open menu. Windows go in the reverse order of opening, so what each one
// covered comes back correctly.
void PullDownMenu::CloseTop(Ui& ui) {
  ui.windows.Close(open_.back().window);
  open_.pop_back();
}

// Follows the highlighted entries down from the root: depth 1 is the root itself, depth 3 lies two
// sub-menus below. Gives null when the selection ends earlier.
MenuLevel* PullDownMenu::LevelAtDepth(int depth) {
  MenuLevel* level = &root_;
  for (int d = 1; d < depth; ++d) {
    if (level->items.empty()) return nullptr;
    MenuItem& item = level->items[static_cast<size_t>(level->selected)];
    if (!item.submenu) return nullptr;
    level = item.submenu.get();
  }
  return level;
}

void PullDownMenu::Show(Ui& ui) {
  for (int depth = 1; depth <= depthToOpen_; ++depth) {
    MenuLevel* level = LevelAtDepth(depth);
    if (!level) break;
    OpenLevel(ui, *level);
  }
}

// Leaves depthToOpen_ and the selected indexes alone, so a later Show can open the same levels
// again.
void PullDownMenu::Erase(Ui& ui) {
  while (!open_.empty()) CloseTop(ui);
}

// The index must be within items; it is not checked here. The level should be the innermost one
// open, because the entries are drawn straight onto the screen and would overwrite a sub-menu
// lying on them.
void PullDownMenu::MoveTo(Ui& ui, MenuLevel& level, int index) {
  if (level.items.empty() || index == level.selected) return;
  DrawItem(ui, level, static_cast<size_t>(level.selected), false);
  level.selected = index;
  DrawItem(ui, level, static_cast<size_t>(level.selected), true);
}

// --- Selection ---------------------------------------------------------------

void PullDownMenu::Select(const std::vector<int>& path) {
  MenuLevel* level = &root_;
  int depth = 0;
  for (int number : path) {
    if (!level || level->items.empty()) break;
    // Numbers out of range go to the nearest entry: among 4 entries, 9 gives index 3 and 0 gives
    // index 0.
    level->selected = std::clamp(number, 1, static_cast<int>(level->items.size())) - 1;
    ++depth;
    level = level->items[static_cast<size_t>(level->selected)].submenu.get();
  }
  // An empty path still opens the top level; a path of {2, 3} opens two levels, with the third
  // entry highlighted in the second.
  depthToOpen_ = std::max(1, depth);
  stale_ = true;
}

void PullDownMenu::ResetSelection() {
  // Walks the whole tree with a list of its own, so sub-menus that are not open are reset as well.
  std::vector<MenuLevel*> todo{&root_};
  while (!todo.empty()) {
    MenuLevel* level = todo.back();
    todo.pop_back();
    level->selected = 0;
    for (auto& item : level->items)
      if (item.submenu) todo.push_back(item.submenu.get());
  }
  depthToOpen_ = 1;
  stale_ = true;
}

std::vector<int> PullDownMenu::SelectedPath() const {
  std::vector<int> path;
  // While the menu is off the screen, the depth is the one Show would open.
  const int depth = Shown() ? static_cast<int>(open_.size()) : depthToOpen_;
  const MenuLevel* level = &root_;
  for (int d = 0; d < depth && level && !level->items.empty(); ++d) {
    path.push_back(level->selected + 1);
    level = level->items[static_cast<size_t>(level->selected)].submenu.get();
  }
  return path;
}

// --- Choosing ---------------------------------------------------------------

bool PullDownMenu::Activate(Ui& ui, const Key& key, Choice& choice) {
  MenuLevel& level = *open_.back().level;
  MenuItem& item = level.items[static_cast<size_t>(level.selected)];
  // A sub-menu takes precedence over the entry's code; choice is left untouched and the menu goes
  // on.
  if (item.submenu) {
    OpenLevel(ui, *item.submenu);
    return false;
  }
  // Remembered so that, after an Erase, the next Choose reopens down to the level where this entry
  // was picked.
  depthToOpen_ = static_cast<int>(open_.size());
  pulledDown_ = false;
  choice = {item.code, key};
  return true;
}

std::optional<PullDownMenu::Hit> PullDownMenu::HitAt(int col, int row) const {
  // From the top window down, because a drop-down overlaps the bar's bottom line and the cell
  // belongs to the menu seen there.
  for (size_t depth = open_.size(); depth-- > 0;) {
    const MenuLevel& level = *open_[depth].level;
    if (!level.Bounds().Contains(col, row)) continue;
    for (size_t i = 0; i < level.items.size(); ++i) {
      const int left = level.ItemColumn(i);
      if (row == level.ItemRow(i) && col >= left && col < left + level.ItemWidth(i))
        return Hit{depth, static_cast<int>(i)};
    }
    // A frame or gap still counts as a hit, so the click neither reaches a covered menu nor passes
    // for one outside.
    return Hit{depth, -1};
  }
  return std::nullopt;
}

std::optional<PullDownMenu::Choice> PullDownMenu::OnMouse(Ui& ui, const MouseEvent& mouse) {
  // The wheel stops at the first and last entry, unlike the arrow keys, which wrap round. On a bar
  // it does nothing.
  if (const int step = mouse.WheelStep()) {
    MenuLevel& level = *open_.back().level;
    if (level.orientation == MenuOrientation::Vertical)
      MoveTo(ui, level, std::clamp(level.selected + step, 0, static_cast<int>(level.items.size()) - 1));
    return std::nullopt;
  }
  if (!mouse.IsClick()) return std::nullopt;
  const std::optional<Hit> hit = HitAt(mouse.column, mouse.row);
  if (!hit) {
    // Outside the menus: they close as with Escape, every sub-menu at once.
    pulledDown_ = false;
    if (open_.size() == 1) {
      depthToOpen_ = 1;
      return Choice{0, keys::Escape};
    }
    while (open_.size() > 1) CloseTop(ui);
    return std::nullopt;
  }
  if (hit->item < 0) return std::nullopt;  // a frame, or a gap between entries
  MenuLevel& level = *open_[hit->depth].level;
  // Must be noted before MoveTo below, which would make it true for whatever entry was clicked.
  const bool highlighted = level.selected == hit->item;
  const MenuItem& item = level.items[static_cast<size_t>(hit->item)];
  // The entry's own sub-menu stays open when it is clicked again.
  const bool subMenuOpen =
      highlighted && item.submenu && hit->depth + 1 < open_.size() && open_[hit->depth + 1].level == item.submenu.get();
  while (open_.size() > hit->depth + (subMenuOpen ? 2 : 1)) CloseTop(ui);
  if (subMenuOpen) return std::nullopt;
  // Deeper menus are closed by now, so the redraw hits nothing on top, and Activate will find this
  // entry in the innermost menu.
  MoveTo(ui, level, hit->item);
  // A double click counts only if the entry was already highlighted before it arrived.
  if (clicks_ == MenuClicks::HighlightFirst && !(mouse.IsDoubleClick() && highlighted)) return std::nullopt;
  Choice choice;
  if (Activate(ui, keys::Enter, choice)) return choice;
  return std::nullopt;
}

PullDownMenu::Choice PullDownMenu::Choose(Ui& ui) {
  // Select and ResetSelection change the indexes without drawing, so a menu still on the screen
  // shows old highlights and has to be opened afresh.
  if (stale_ && Shown()) Erase(ui);
  stale_ = false;
  if (!Shown()) Show(ui);
  // The loop below indexes the selected entry and divides by the entry count, so an empty top
  // level must not reach it.
  if (root_.items.empty()) return {0, keys::Escape};

  for (;;) {
    // Looked up again for each event, since the last one may have opened or closed a menu.
    MenuLevel& level = *open_.back().level;
    const int count = static_cast<int>(level.items.size());
    const bool onBar = level.orientation == MenuOrientation::Bar;
    const bool underBar = open_.size() >= 2 && root_.orientation == MenuOrientation::Bar;
    const InputEvent event = ui.console.ReadEvent();
    if (event.mouse) {
      if (auto chosen = OnMouse(ui, *event.mouse)) return *chosen;
      continue;
    }
    const Key key = event.key;
    Choice choice;

    if (key == keys::Escape) {
      if (open_.size() == 1) {
        depthToOpen_ = 1;
        return {0, keys::Escape};
      }
      CloseTop(ui);
      pulledDown_ = false;
      continue;
    }
    // Down on a bar entry without a sub-menu picks it, and the choice then carries Down as its
    // key.
    if (key == keys::Enter || (onBar && key == keys::Down)) {
      if (Activate(ui, key, choice)) return choice;
      continue;
    }
    const Key previous = onBar ? keys::Left : keys::Up;
    const Key next = onBar ? keys::Right : keys::Down;
    if (key == previous || key == next) {
      const int step = key == next ? 1 : -1;
      // Adding count keeps the sum from going negative: with 5 entries, up from index 0 gives (0 -
      // 1 + 5) % 5 = 4.
      MoveTo(ui, level, (level.selected + step + count) % count);
      if (onBar && pulledDown_ && level.items[static_cast<size_t>(level.selected)].submenu)
        OpenLevel(ui, *level.items[static_cast<size_t>(level.selected)].submenu);
      continue;
    }
    if (key == keys::Home || key == keys::End) {
      MoveTo(ui, level, key == keys::Home ? 0 : count - 1);
      continue;
    }
    if (!onBar && (key == keys::Left || key == keys::Right)) {
      // With a sub-menu present Activate only opens it and returns false, so its result can be
      // ignored.
      if (key == keys::Right && level.items[static_cast<size_t>(level.selected)].submenu) {
        Activate(ui, key, choice);
      } else if (underBar) {
        // To the neighbour on the bar, with its drop-down open.
        while (open_.size() > 1) CloseTop(ui);
        MenuLevel& bar = root_;
        const int n = static_cast<int>(bar.items.size());
        MoveTo(ui, bar, (bar.selected + (key == keys::Right ? 1 : -1) + n) % n);
        // Set even when the neighbour has no drop-down, so that moving further along the bar opens
        // the next one that has.
        pulledDown_ = true;
        if (bar.items[static_cast<size_t>(bar.selected)].submenu)
          OpenLevel(ui, *bar.items[static_cast<size_t>(bar.selected)].submenu);
      } else if (key == keys::Left && open_.size() > 1) {
        CloseTop(ui);
      }
      continue;
    }
    if (key.IsChar() && key.Character() > ' ') {
      const int letter = UpperLetter(key.Character());
      std::vector<int> matches;
      for (int i = 0; i < count; ++i)
        if (LetterOf(level.items[static_cast<size_t>(i)]) == letter) matches.push_back(i);
      if (matches.empty()) continue;
      if (matches.size() == 1) {
        MoveTo(ui, level, matches[0]);
        if (Activate(ui, key, choice)) return choice;
        continue;
      }
      // matches is in ascending order, so this finds the next entry after the highlight: with
      // matches 1, 4 and 6, index 4 goes to 6, and 6 wraps to 1.
      auto after = std::upper_bound(matches.begin(), matches.end(), level.selected);
      MoveTo(ui, level, after == matches.end() ? matches.front() : *after);
    }
  }
}

// --- Building -----------------------------------------------------------------

MenuBuilder::MenuBuilder(MenuOrientation orientation, int col, int row, FrameStyle frame, MenuColours colours) {
  root_.orientation = orientation;
  root_.col = col;
  root_.row = row;
  root_.frame = frame;
  root_.colours = colours;
  // Points into this very builder, so it must not be moved while entries are being added.
  stack_.push_back(&root_);
}

MenuBuilder& MenuBuilder::Item(std::string text, int place, int letterPos, int code) {
  MenuItem item;
  item.text = std::move(text);
  item.place = place;
  item.letterPos = letterPos;
  item.code = code;
  stack_.back()->items.push_back(std::move(item));
  return *this;
}

MenuBuilder& MenuBuilder::Open(int col, int row, FrameStyle frame, MenuColours colours) {
  MenuLevel* parent = stack_.back();
  if (parent->items.empty()) throw std::logic_error("menu: a sub-menu needs an entry to hang from");
  auto level = std::make_unique<MenuLevel>();
  level->orientation = MenuOrientation::Vertical;
  level->col = col;
  level->row = row;
  level->frame = frame;
  level->colours = colours;
  // The level lives on the heap, so this pointer stays good when ownership passes to the entry and
  // when the parent's items vector grows.
  stack_.push_back(level.get());
  parent->items.back().submenu = std::move(level);
  return *this;
}

MenuBuilder& MenuBuilder::Close() {
  // The root stays on the stack, so a surplus Close is harmless.
  if (stack_.size() > 1) stack_.pop_back();
  return *this;
}

PullDownMenu MenuBuilder::Build() {
  // The pointers would refer to a root_ that has been moved from; the builder is used up after
  // this.
  stack_.clear();
  return PullDownMenu(std::move(root_));
}

}  // namespace kestrel
