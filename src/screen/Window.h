// Window: framed pop-up windows on the TextScreen. A window saves exactly the
// cells it covers and puts them back when it is removed. Windows form a
// stack; the top one is normally removed first, and removing one from below
// keeps the windows above it on screen (the file-name box stays under the
// main menu while a handler hides it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/TextScreen.h"

namespace kestrel {

// Frame characters in code page 437.
struct FrameChars {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

enum class FrameStyle { Double, SingleVertical, Hanging, Single };

constexpr FrameChars Frame(FrameStyle style) {
  switch (style) {
    case FrameStyle::Double: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case FrameStyle::SingleVertical: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case FrameStyle::Hanging: return {0xD1, 0xD1, 0xD4, 0xBE, 0xCD, 0xB3};
    case FrameStyle::Single: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
  }
  return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
}

struct WindowSpec {
  Rect rect;                 // corners of the frame (or of the area, unframed)
  bool framed = true;
  bool clearInside = true;
  bool saveBeneath = true;
  Attr insideAttr = 0x07;
  Attr frameAttr = 0x07;
  Attr titleAttr = 0x07;
  std::string title;         // centred in the top frame line, cut to the inner width
  FrameStyle frame = FrameStyle::Double;
};

// The full-screen save: the whole screen, no frame, the screen beneath saved.
WindowSpec FullScreenSave(bool clearInside);

// Draws a frame without opening a window (used by windows and by menus).
void DrawFrame(TextScreen& screen, const Rect& rect, const FrameChars& chars, Attr attr);

class WindowStack {
 public:
  using Id = std::uint64_t;

  explicit WindowStack(TextScreen& screen) : screen_(screen) {}
  WindowStack(const WindowStack&) = delete;
  WindowStack& operator=(const WindowStack&) = delete;

  // Opens a window and makes the whole screen the output window again.
  Id Open(const WindowSpec& box);
  // Removes the top window, restoring the cells it covered, and the output
  // window and the cursor as they were when it opened, so that writing at
  // the cursor goes on where it was.
  void Close();
  // Removes the window `id` wherever it stands; windows above it stay drawn.
  // Does nothing for a window that is no longer open.
  void Close(Id id);
  bool IsOpen(Id id) const;
  size_t Depth() const { return windows_.size(); }

  TextScreen& Screen() { return screen_; }

 private:
  // Where terminal-like writing goes on: the output window and the cursor.
  struct OutputState {
    Rect window;
    int col = 1, row = 1;
  };
  OutputState Output() const { return {screen_.Window(), screen_.CursorColumn(), screen_.CursorRow()}; }
  void SetOutput(const OutputState& output) {
    screen_.SetWindow(output.window);
    screen_.SetCursor(output.col, output.row);
  }

  struct Entry {
    Id id;
    WindowSpec box;
    std::vector<Cell> beneath;  // empty unless saveBeneath
    int workRow = 1;            // the screen's work row when it opened
    OutputState output;         // the output window and cursor when it opened
  };
  void Draw(const WindowSpec& box);

  TextScreen& screen_;
  std::vector<Entry> windows_;
  Id nextId_ = 1;
};

// Closes its window when it goes out of scope, on every path out.
class ScopedWindow {
 public:
  ScopedWindow(WindowStack& stack, const WindowSpec& box) : stack_(stack), id_(stack.Open(box)) {}
  ~ScopedWindow() { Close(); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;
  void Close() {
    if (open_) stack_.Close(id_);
    open_ = false;
  }

 private:
  WindowStack& stack_;
  WindowStack::Id id_;
  bool open_ = true;
};

}  // namespace kestrel
