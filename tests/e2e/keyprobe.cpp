// keyprobe: the terminal layer on its own, for the end-to-end tests. It
// draws a double frame and coloured bars, then names each key it reads on a
// row of its own ("key 3: Alt-X") until Escape twice in a row, or 200 keys.
// A few keys act as well, after being named:
//   Ctrl-B  writes on row 25 (the work moves to the bottom row)
//   Ctrl-T  writes on row 1 (and back to the top)
//   Ctrl-O  hands the terminal to a child program for a moment
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/Terminal.h"
#include "screen/Window.h"

using namespace kestrel;

namespace {

constexpr int kFirstLogRow = 5, kLogRows = 19;  // rows 5..23

void DrawBackdrop(TextScreen& screen) {
  DrawFrame(screen, Rect{1, 1, 40, 3}, Frame(FrameStyle::Double), 0x1E);
  screen.Write(3, 2, "Kestrel key probe", 0x1E);
  screen.Write(42, 2, " white on red ", 0x4F);
  screen.Write(42, 3, " black on grey ", 0x70);
  screen.Write(42, 1, "pid " + std::to_string(getpid()), 0x07);
}

}  // namespace

int main() {
  TextScreen screen;
  screen.SetCursorShape(CursorShape::Hidden);
  DrawBackdrop(screen);
  int ended = 0;
  try {
    TerminalConsole console(screen);
    bool lastWasEscape = false;
    for (int n = 1; n <= 200; ++n) {
      const Key key = console.ReadKey();
      const int row = kFirstLogRow + (n - 1) % kLogRows;
      screen.Fill(Rect{1, row, 80, row}, Cell{' ', 0x07});
      screen.Write(1, row, "key " + std::to_string(n) + ": " + key.Name(), 0x07);
      if (key == keys::Ctrl('b')) screen.Write(1, 25, "bottom line", 0x07);
      if (key == keys::Ctrl('t')) screen.Write(60, 1, "top line", 0x07);
      if (key == keys::Ctrl('o')) {
        console.Suspend();
        [[maybe_unused]] int rc = std::system("echo child ran; sleep 0.3");
        console.Resume();
      }
      if (key == keys::Escape && lastWasEscape) break;
      lastWasEscape = key == keys::Escape;
    }
  } catch (const ConsoleEnded& e) {
    ended = e.signal;  // the console is gone: the terminal is given back
  }
  if (ended != 0) EndBySignal(ended);
  std::puts("keyprobe done");
  return 0;
}
