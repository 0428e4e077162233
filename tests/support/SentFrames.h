// SentFrames: what a terminal of 80x25 is sent for each screen the program
// waits at (the terminal writer's bytes, frame after frame, as the real
// console presents them), and how many cells the program wrote before each
// wait: for holding a screen to its drawing economy, a click to the bytes
// of the key that does the same.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/TerminalWriter.h"
#include "screen/TextScreen.h"

namespace kestrel::test {

class SentFrames {
 public:
  // Called at each wait (ScriptedConsole::OnWait). `anew`: the frame is sent
  // to a terminal that shows nothing yet, so that what follows it is what
  // follows a repaint of that screen, whatever came before (the writer's
  // colours and cursor as they are after one).
  void At(TextScreen& screen, bool anew = false) {
    if (anew) writer_ = Fresh();
    std::string out;
    writer_.Frame(screen, 0, out);
    bytes.push_back(std::move(out));
    cells.push_back(screen.WritesSinceMark());
    screen.MarkWrites();
  }

  // What a test hands to ScriptedConsole::OnWait: each wait's screen kept in
  // `waits` and its frame taken, the one numbered `anewAt` (0-based) sent
  // anew.
  std::function<void()> Recording(TextScreen& screen, std::vector<TextScreen>& waits, size_t anewAt = 0) {
    return [this, &screen, &waits, anewAt] {
      waits.push_back(screen);
      At(screen, bytes.size() == anewAt);
    };
  }

  std::vector<std::string> bytes;  // [0]: the first frame, the whole screen
  std::vector<long> cells;         // written since the wait before
 private:
  static TerminalWriter Fresh() {
    return TerminalWriter(AnsiTerminalStrings(), ColorDepth::Sixteen, TextScreen::kRows, TextScreen::kColumns);
  }
  TerminalWriter writer_ = Fresh();
};

}  // namespace kestrel::test
