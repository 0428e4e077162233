// ConsoleOutput: bytes written the way DOS's console device writes them,
// into the output window of the TextScreen at its cursor, in the text
// attribute. CR goes to the start of the row; LF to the start of the next
// one (scrolling at the bottom; Linux text files end their lines with LF
// alone); BS one column back; TAB to the next multiple of 8; BEL sounds the
// speaker; every other byte is its glyph, wrapping at the window's edge.
// This is where the ANSI colour sequences of display files are to be
// interpreted: until then ESC is a glyph like any other.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/Ui.h"

namespace kestrel {

class ConsoleOutput {
 public:
  explicit ConsoleOutput(Ui& ui) : ui_(ui) {}

  void Write(std::uint8_t byte);
  void Write(std::string_view text) {
    for (unsigned char c : text) Write(c);
  }

 private:
  Ui& ui_;
};

}  // namespace kestrel
