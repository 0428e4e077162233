// TerminalTerminfo: a look-up in terminfo that leaves nothing behind
// (newterm, by contrast, leaks when the entry is missing).
#include "screen/TerminalTerminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace kestrel {

bool TerminfoHasEntry(const char* type, int fd) {
  int error = 0;
  TERMINAL* saved = cur_term;
  const bool found = setupterm(type, fd, &error) == OK;
  if (found) del_curterm(cur_term);
  set_curterm(saved);
  return found;
}

}  // namespace kestrel
