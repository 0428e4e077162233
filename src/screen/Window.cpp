/*
 * Draws pop-up windows on the shared text screen and removes them by putting saved cells back.
 * Opening records the covered cells and the writing state in a stack entry before drawing; closing
 * plays that entry back and drops it. Removing a window from lower down closes those above it one
 * by one, then lays them back in their old order with fresh copies of what is now beneath them.
 */
#include "screen/Window.h"

#include <algorithm>

namespace kestrel {

WindowSpec FullScreenSave(bool clearInside) {
  WindowSpec box;
  box.rect = TextScreen::kWhole;
  box.framed = false;
  box.clearInside = clearInside;
  box.insideAttr = box.frameAttr = box.titleAttr = 0x0F;
  return box;
}

void DrawFrame(TextScreen& screen, const Rect& r, const FrameChars& f, Attr attr) {
  screen.Put(r.left, r.top, f.topLeft, attr);
  screen.Put(r.right, r.top, f.topRight, attr);
  screen.Put(r.left, r.bottom, f.bottomLeft, attr);
  screen.Put(r.right, r.bottom, f.bottomRight, attr);
  for (int col = r.left + 1; col < r.right; ++col) {
    screen.Put(col, r.top, f.horizontal, attr);
    screen.Put(col, r.bottom, f.horizontal, attr);
  }
  for (int row = r.top + 1; row < r.bottom; ++row) {
    screen.Put(r.left, row, f.vertical, attr);
    screen.Put(r.right, row, f.vertical, attr);
  }
}

void WindowStack::Draw(const WindowSpec& box) {
  const Rect& r = box.rect;
  if (box.framed) {
    DrawFrame(screen_, r, Frame(box.frame), box.frameAttr);
    // A frame two cells wide or high has no inside; the inner rectangle's corners would cross.
    if (box.clearInside && r.Width() > 2 && r.Height() > 2)
      screen_.Fill(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, Cell{' ', box.insideAttr});
    const int inner = r.Width() - 2;
    if (!box.title.empty() && inner > 0) {
      const std::string title = box.title.substr(0, static_cast<size_t>(inner));
      // An odd blank falls to the right: in columns 10 to 70 inner is 59, so a title of 10
      // characters starts at 11 + 49 / 2 = 35.
      const int col = r.left + 1 + (inner - static_cast<int>(title.size())) / 2;
      screen_.Write(col, r.top, title, box.titleAttr);
    }
  } else if (box.clearInside) {
    screen_.Fill(r, Cell{' ', box.insideAttr});
  }
}

WindowStack::Id WindowStack::Open(const WindowSpec& box) {
  // Read before Draw and SetWindow, which would otherwise put their own work row and window into
  // the entry.
  Entry entry{nextId_++, box, {}, screen_.LastWrittenRow(), Output()};
  if (box.saveBeneath) entry.beneath = screen_.Save(box.rect);
  Draw(box);
  windows_.push_back(std::move(entry));
  screen_.SetWindow(TextScreen::kWhole);
  return windows_.back().id;
}

void WindowStack::Close() {
  if (windows_.empty()) return;
  Entry& top = windows_.back();
  if (top.box.saveBeneath) {
    screen_.Restore(top.box.rect, top.beneath);
    // The work is where it was before the window (a terminal of 24 rows
    // shows the same rows again), not on the rows just put back.
    screen_.NoteWorkRow(top.workRow);
  }
  SetOutput(top.output);
  windows_.pop_back();
}

bool WindowStack::IsOpen(Id id) const {
  return std::any_of(windows_.begin(), windows_.end(), [id](const Entry& e) { return e.id == id; });
}

void WindowStack::Close(Id id) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [id](const Entry& e) { return e.id == id; });
  if (it == windows_.end()) return;
  // Lift the windows above it off the screen, keeping what they show now,
  // remove the window, then lay them back over what is beneath them now.
  struct Lifted {
    Entry entry;
    std::vector<Cell> shown;
  };
  std::vector<Lifted> lifted;
  const int workRow = screen_.LastWrittenRow();
  const OutputState output = Output();
  while (windows_.back().id != id) {
    Entry& top = windows_.back();
    // Copied, not moved: Close still restores from this entry's saved cells.
    lifted.push_back({top, screen_.Save(top.box.rect)});
    Close();
  }
  Close();
  // The list runs from the top down, so it is walked backwards: with B and C above the removed
  // window it holds C, B, and B must be on screen before C saves what it covers.
  for (auto l = lifted.rbegin(); l != lifted.rend(); ++l) {
    if (l->entry.box.saveBeneath) l->entry.beneath = screen_.Save(l->entry.box.rect);
    screen_.Restore(l->entry.box.rect, l->shown);
    windows_.push_back(std::move(l->entry));
  }
  if (!lifted.empty()) {
    // The work goes on in the windows above.
    screen_.NoteWorkRow(workRow);
    SetOutput(output);
  }
}

}  // namespace kestrel
