// BoardChooser: entries are numbered from 1; `top` is the entry on the first
// row of the list area, `current` the highlighted one (0 for none).
#include "commands/BoardChooser.h"

#include <algorithm>
#include <cctype>

#include "screen/FieldEntry.h"

namespace kestrel {
namespace {

constexpr Attr kInsideAttr = 0x0E;     // yellow on black
constexpr Attr kFrameAttr = 0x70;      // black on light grey
constexpr Attr kEntryAttr = 0x0F;      // white on black
constexpr Attr kHighlightAttr = 0x70;  // black on light grey
constexpr Attr kBoxAttr = 0x70;

class Chooser {
 public:
  Chooser(Ui& ui, int width, int rows, const std::vector<BoardEntry>& boards)
      : ui_(ui), boards_(boards), w_(width), h_(rows), n_(static_cast<int>(boards.size())) {
    const int a = h_ / 2, q = w_ / 2;
    listLeft_ = 40 - q;
    listTop_ = 13 - a;
    q_ = q;
  }

  Rect Window() const {
    const int a = h_ / 2;
    return Rect{38 - q_, 12 - a, 42 + q_, 13 + (h_ - a)};
  }

  // Returns how the chooser ended: true for a choice (or a typed text).
  bool Run(int initial, std::string& typed) {
    c_ = initial;
    t_ = std::max(1, c_ - 3);
    DrawPage();
    for (;;) {
      const InputEvent event = ui_.console.ReadEvent();
      if (event.mouse) {
        if (OnMouse(*event.mouse)) return true;
        continue;
      }
      const Key key = event.key;
      if (key == keys::Enter) return c_ != 0;
      if (key == keys::Escape) return false;
      if (key.IsExtended()) {
        Extended(key);
      } else if (key.Character() == 5) {  // Ctrl+E: the highlighted name, edited in place
        if (c_ != 0 && EditName(typed)) return true;
      } else {
        const int upper = std::toupper(key.Character());
        if (key.Character() < 128 && upper >= 33 && upper <= 90 && TypeText(key.Character(), typed)) return true;
      }
    }
  }

  int Current() const { return c_; }

 private:
  int Bottom() const { return t_ + h_ - 1; }

  void DrawEntry(int i, bool highlighted) {
    if (i < t_ || i > Bottom() || i < 1 || i > n_) return;
    std::string text = " " + boards_[static_cast<size_t>(i - 1)].boardName;
    text.resize(static_cast<size_t>(w_) + 1, ' ');
    ui_.screen.Write(listLeft_, listTop_ + (i - t_), text, highlighted ? kHighlightAttr : kEntryAttr);
  }

  void DrawPage() {
    ui_.screen.Fill(Rect{listLeft_, listTop_, listLeft_ + w_ + 1, listTop_ + h_ - 1}, Cell{' ', kInsideAttr});
    for (int i = t_; i <= std::min(Bottom(), n_); ++i) DrawEntry(i, false);
    DrawEntry(c_, true);
  }

  // The list area moves by one line, and the entry that comes in is drawn.
  void Scroll(int lines) {
    ui_.screen.Scroll(Rect{listLeft_, listTop_, listLeft_ + w_ + 1, listTop_ + h_ - 1}, lines,
                      Cell{' ', kInsideAttr});
    t_ += lines;
    DrawEntry(lines > 0 ? Bottom() : t_, false);
  }

  void MoveHighlight(int to) {
    DrawEntry(c_, false);
    c_ = to;
    DrawEntry(c_, true);
  }

  // Up, Down, Left, Right: one entry, scrolling by a line at the edges.
  void Step(int to) {
    to = std::clamp(to, 1, std::max(1, n_));
    DrawEntry(c_, false);
    if (to == Bottom() + 1) Scroll(1);
    if (to == t_ - 1) Scroll(-1);
    c_ = to;
    DrawEntry(c_, true);
  }

  void Extended(const Key& key) {
    if (key == keys::Up || key == keys::Left) {
      Step(c_ > 1 ? c_ - 1 : c_);
    } else if (key == keys::Down || key == keys::Right) {
      Step(c_ < n_ ? c_ + 1 : c_);
    } else if (key == keys::Home) {
      c_ = t_ = 1;
      DrawPage();
    } else if (key == keys::End) {
      t_ = std::max(1, n_ - h_ + 1);
      c_ = n_;
      DrawPage();
    } else if (key == keys::PgUp || key == keys::PgDn) {
      // The page moves; the highlight keeps its row.
      const int moved = key == keys::PgUp ? std::max(1, t_ - h_) : std::max(1, std::min(t_ + h_, n_ - h_ + 1));
      const int to = std::clamp(c_ + (moved - t_), 1, std::max(1, n_));
      if (moved != t_) {
        t_ = moved;
        c_ = to;
        DrawPage();
      } else {
        MoveHighlight(to);
      }
    } else if (auto letter = keys::AltLetter(key)) {
      Search(*letter);
    }
  }

  // A click highlights the entry on its row; a double click on the
  // highlighted one picks it (true), as Enter does. The wheel scrolls the
  // list by a line, the highlight kept on the page.
  bool OnMouse(const MouseEvent& mouse) {
    if (const int step = mouse.WheelStep()) {
      if (step > 0 ? Bottom() >= n_ : t_ <= 1) return false;
      const bool onEdge = c_ != 0 && c_ == (step > 0 ? t_ : Bottom());
      Scroll(step);
      if (onEdge) MoveHighlight(c_ + step);
      return false;
    }
    const int i = t_ + (mouse.row - listTop_);
    const bool onEntry = mouse.row >= listTop_ && mouse.row < listTop_ + h_ && mouse.column >= listLeft_ &&
                         mouse.column <= listLeft_ + w_ && i >= 1 && i <= n_;
    if (!mouse.IsClick() || !onEntry) return false;
    if (i == c_) return mouse.IsDoubleClick();
    MoveHighlight(i);
    return false;
  }

  // Alt+letter: the next entry after the highlighted one whose name begins
  // with the letter, round to the start, never the highlighted one itself.
  void Search(char letter) {
    auto starts = [&](int i) {
      const std::string& name = boards_[static_cast<size_t>(i - 1)].boardName;
      return !name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == letter;
    };
    int found = 0;
    for (int i = c_ + 1; i <= n_ && !found; ++i)
      if (starts(i)) found = i;
    for (int i = 1; i < c_ && !found; ++i)
      if (starts(i)) found = i;
    if (!found) return;
    const int top = found > Bottom() ? found - h_ + 1 : found < t_ ? found : t_;
    if (top != t_) {
      t_ = top;
      c_ = found;
      DrawPage();
    } else {
      MoveHighlight(found);
    }
  }

  // A field of the chooser: w characters, all of them shown, black on grey.
  FieldOptions NameField(int col, int row) const {
    FieldOptions field;
    field.col = col;
    field.row = row;
    field.maxLength = w_;
    field.width = w_;
    field.promptAttr = field.fieldAttr = field.doneAttr = kBoxAttr;
    return field;
  }

  // A typed character opens a box for a text that ends the chooser.
  bool TypeText(std::uint8_t first, std::string& typed) {
    WindowSpec box;
    box.rect = Rect{37 - q_, 12, 43 + q_, 14};
    box.insideAttr = box.frameAttr = box.titleAttr = kBoxAttr;
    box.frame = FrameStyle::Double;
    ScopedWindow window(ui_.windows, box);
    FieldOptions field = NameField(40 - q_, 13);
    field.cursorAtEnd = true;
    field.firstKeyReplaces = false;
    const FieldResult result = EditField(ui_, field, std::string(1, static_cast<char>(first)));
    typed = result.escaped ? "" : result.text;
    return !typed.empty();
  }

  // Ctrl+E: the highlighted name edited on its row; Escape gives it back.
  bool EditName(std::string& typed) {
    const std::string& name = boards_[static_cast<size_t>(c_ - 1)].boardName;
    const FieldResult result = EditField(ui_, NameField(listLeft_ + 1, listTop_ + (c_ - t_)), name);
    typed = result.escaped ? name : result.text;
    return !typed.empty();
  }

  Ui& ui_;
  const std::vector<BoardEntry>& boards_;
  int w_, h_, n_;
  int q_ = 0;
  int listLeft_ = 1, listTop_ = 1;
  int c_ = 0, t_ = 1;
};

}  // namespace

int ChooseBoard(Ui& ui, const std::string& title, int initial, int nameWidth, int rows,
                const std::vector<BoardEntry>& boards, std::string& typed) {
  typed.clear();
  ui.screen.SetCursorShape(CursorShape::Hidden);
  Chooser chooser(ui, nameWidth, rows, boards);
  WindowSpec box;
  box.rect = chooser.Window();
  box.frame = FrameStyle::Single;
  box.insideAttr = kInsideAttr;
  box.frameAttr = box.titleAttr = kFrameAttr;
  box.title = " " + title + " ";
  bool chosen = false;
  {
    ScopedWindow window(ui.windows, box);
    chosen = chooser.Run(initial, typed);
  }
  ui.screen.SetWindow(TextScreen::kWhole);
  ui.screen.SetCursorShape(CursorShape::Normal);
  if (!chosen && typed.empty()) return kNoBoardChosen;
  const int c = chooser.Current();
  if (c < 1) return kNoBoardChosen;
  return boards[static_cast<size_t>(c - 1)].boardNumber;
}

}  // namespace kestrel
