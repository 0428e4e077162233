// PullDownMenu: nested pull-down menus built once from data: a horizontal
// bar or a vertical menu at the top, vertical sub-menus below. Each menu has
// the position of its top-left frame corner, frame characters and six
// colours; each entry a place (column offset on a bar, line in a vertical
// menu), a selection letter given by its position in the entry's text, a
// numeric code and optionally a sub-menu.
//
// Choosing shows the menu and returns the code of the entry picked and the
// key that picked it; the menu stays on screen until Erase, and remembers the
// selection: the next Choose opens on it. Keys: arrows inside a menu, Left
// and Right along a bar (also from an open drop-down to its neighbour's),
// Home/End, selection letters (a letter shared by several entries moves the
// highlight among them), Enter, and Escape, which closes one level and at the
// top reports Escape. The mouse: a click on an entry opens or picks it (or,
// for a menu that highlights first, moves the highlight there, and a
// double click opens or picks it); a click outside every open menu closes
// the sub-menus, or with none open leaves as Escape does; the wheel moves
// the highlight of the innermost vertical menu.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screen/Ui.h"

namespace kestrel {

struct MenuColours {
  Attr frame, header, body, selected, letter, help;
};

enum class MenuOrientation { Bar, Vertical };

// What a click on an entry does: open or pick it at once, or highlight it
// first (a double click then opens or picks).
enum class MenuClicks { Pick, HighlightFirst };

struct MenuLevel;

struct MenuItem {
  std::string text;
  int place = 1;
  int letterPos = 1;  // 1-based position of the selection letter in `text`
  int code = 0;       // 0: the entry only opens its sub-menu (or does nothing)
  std::unique_ptr<MenuLevel> submenu;
};

struct MenuLevel {
  MenuOrientation orientation = MenuOrientation::Vertical;
  int col = 1, row = 1;  // top-left frame corner
  FrameStyle frame = FrameStyle::Double;
  MenuColours colours{};
  std::string header;    // shown as the title of the frame when not empty
  std::vector<MenuItem> items;
  int selected = 0;      // index into items

  Rect Bounds() const;
  // Where the item's highlight cell starts and how wide it is.
  int ItemColumn(size_t index) const;
  int ItemRow(size_t index) const;
  int ItemWidth(size_t index) const;
};

class PullDownMenu {
 public:
  struct Choice {
    int code = 0;
    // The key that ended the choice: Enter (also for a click), a letter, or
    // Escape (also for a click outside the menu).
    Key key;
    bool Escaped() const { return key == keys::Escape; }
  };

  PullDownMenu() = default;
  explicit PullDownMenu(MenuLevel root) : root_(std::move(root)) {}

  Choice Choose(Ui& ui);
  // Takes the menu off the screen; the selection is kept.
  void Erase(Ui& ui);
  bool Shown() const { return !open_.empty(); }

  // Moves the selection to the entries numbered (1-based, in order) along
  // `path` from the top level down, and opens the sub-menus on the way, so
  // that the next Choose shows the last entry of the path highlighted.
  void Select(const std::vector<int>& path);
  // The first entry of every menu; only the top level open.
  void ResetSelection();
  // The 1-based entry numbers highlighted in the open menus, top down.
  std::vector<int> SelectedPath() const;

  MenuLevel& Root() { return root_; }
  void SetClicks(MenuClicks clicks) { clicks_ = clicks; }

 private:
  struct Open {
    MenuLevel* level;
    WindowStack::Id window;
  };
  void Show(Ui& ui);
  void OpenLevel(Ui& ui, MenuLevel& level);
  void CloseTop(Ui& ui);
  void DrawItem(Ui& ui, const MenuLevel& level, size_t index, bool highlighted);
  void MoveTo(Ui& ui, MenuLevel& level, int index);
  MenuLevel* LevelAtDepth(int depth);
  // Opens the highlighted entry of the innermost open menu: its sub-menu,
  // or it is picked (true, with `choice` set).
  bool Activate(Ui& ui, const Key& key, Choice& choice);
  // What a mouse event does; a choice when it ends the menu.
  std::optional<Choice> OnMouse(Ui& ui, const MouseEvent& mouse);
  // The open menu whose box holds a cell, the top one first, by its depth
  // (0 for the top level), and the entry on the cell (-1: none, a frame).
  struct Hit {
    size_t depth;
    int item;
  };
  std::optional<Hit> HitAt(int col, int row) const;

  MenuLevel root_;
  std::vector<Open> open_;
  int depthToOpen_ = 1;  // how many levels Show opens along the selection
  bool stale_ = false;   // selection changed while shown: redraw on Choose
  // Set while the operator goes along the bar from an open drop-down: the
  // drop-downs then open as the highlight reaches them.
  bool pulledDown_ = false;
  MenuClicks clicks_ = MenuClicks::Pick;
};

// Builds a menu tree from rows of data, the way it is written down:
// add entries, open a sub-menu for the entry just added, close it again.
class MenuBuilder {
 public:
  MenuBuilder(MenuOrientation orientation, int col, int row, FrameStyle frame, MenuColours colours);
  MenuBuilder& Item(std::string text, int place, int letterPos, int code);
  MenuBuilder& Open(int col, int row, FrameStyle frame, MenuColours colours);
  MenuBuilder& Close();
  PullDownMenu Build();

 private:
  MenuLevel root_;
  std::vector<MenuLevel*> stack_;
};

}  // namespace kestrel
