// TerminalTerminfo: what the terminfo database says about a terminal, read
// once at start: the strings the writer drives it with, its colours, its
// size and the sequences of its keys. Kept apart because <term.h> defines a
// macro for every capability; this and Terminal.cpp are the only code that
// reaches ncurses, and only its terminfo layer.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "screen/TerminalWriter.h"

namespace kestrel {

struct TerminfoEntry {
  TerminalStrings strings;
  int colors = 0, pairs = 0;   // 0: none
  int sizeRows = 0, sizeColumns = 0;  // the size the entry names, 0 for none
  bool mouse = false;  // the entry knows the mouse's reports (kmous, or XM)
  // The key capabilities of the key table the entry has.
  std::map<std::string, std::string, std::less<>> keys;
};

// The entry of terminal `type` (nullptr: $TERM), if terminfo has one that
// can put the cursor anywhere and clear the screen. `fd` is the terminal's
// output, as setupterm wants it. Nothing is left behind.
std::optional<TerminfoEntry> ReadTerminfo(const char* type, int fd);

// A terminfo string without its padding ("$<5>"): the terminals that need
// padding are long gone, and the writer counts bytes.
std::string WithoutPadding(const char* value);

}  // namespace kestrel
