// TerminalTerminfo: one look-up in terminfo, every parameterised string
// expanded for the values the screen needs, then the entry let go.
#include "screen/TerminalTerminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include "screen/KeyDecoder.h"

namespace kestrel {
namespace {

bool Present(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

std::string String(const char* name) {
  std::string copy(name);
  const char* value = tigetstr(copy.data());
  return Present(value) ? WithoutPadding(value) : std::string();
}

std::string Expanded(const std::string& pattern, long a, long b = 0) {
  if (pattern.empty()) return {};
  const char* value = tiparm(pattern.c_str(), a, b);
  return Present(value) ? WithoutPadding(value) : std::string();
}

// A string for each of 1..n at [n]; [0] stays empty.
std::vector<std::string> Counted(const char* name, int n) {
  const std::string pattern = String(name);
  std::vector<std::string> strings(static_cast<size_t>(n) + 1);
  if (pattern.empty()) return strings;
  for (int i = 1; i <= n; ++i) strings[static_cast<size_t>(i)] = Expanded(pattern, i);
  return strings;
}

int Number(const char* name) {
  std::string copy(name);
  const int value = tigetnum(copy.data());
  return value > 0 ? value : 0;
}

bool Flag(const char* name) {
  std::string copy(name);
  return tigetflag(copy.data()) > 0;
}

}  // namespace

std::string WithoutPadding(const char* value) {
  std::string out;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end != '\0' && *end != '>' && ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' ||
                                             *end == '/'))
        ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::optional<TerminfoEntry> ReadTerminfo(const char* type, int fd) {
  use_extended_names(TRUE);
  TERMINAL* saved = cur_term;
  int error = 0;
  if (setupterm(type, fd, &error) != OK) {
    set_curterm(saved);
    return std::nullopt;
  }
  TerminfoEntry entry;
  TerminalStrings& s = entry.strings;
  const std::string cup = String("cup");
  s.clear = String("clear");
  if (!cup.empty() && !s.clear.empty()) {
    for (int row = 0; row < TextScreen::kRows; ++row)
      for (int col = 0; col < TextScreen::kColumns; ++col) s.cup.push_back(Expanded(cup, row, col));
    s.cupAt = [cup](int row, int column) { return Expanded(cup, row, column); };
    s.cuf = Counted("cuf", TextScreen::kColumns);
    s.cub = Counted("cub", TextScreen::kColumns);
    s.cud = Counted("cud", TextScreen::kRows);
    s.cuu = Counted("cuu", TextScreen::kRows);
    s.cuf1 = String("cuf1");
    s.cub1 = String("cub1");
    s.cud1 = String("cud1");
    s.cuu1 = String("cuu1");
    s.cr = String("cr");
    s.home = String("home");
    entry.colors = Number("colors");
    entry.pairs = Number("pairs");
    const std::string setaf = String("setaf"), setab = String("setab");
    if (!setaf.empty() && !setab.empty()) {
      for (int color = 0; color < std::min(entry.colors, 16); ++color) {
        s.setaf.push_back(Expanded(setaf, color));
        s.setab.push_back(Expanded(setab, color));
      }
    }
    s.sgr0 = String("sgr0");
    s.bold = String("bold");
    s.blink = String("blink");
    s.reverse = String("rev");
    s.civis = String("civis");
    s.cnorm = String("cnorm");
    s.cvvis = String("cvvis");
    s.bel = String("bel");
    s.smcup = String("smcup");
    s.rmcup = String("rmcup");
    s.smkx = String("smkx");
    s.rmkx = String("rmkx");
    s.autoMargins = Flag("am");
    s.eatNewline = Flag("xenl");
    entry.sizeRows = Number("lines");
    entry.sizeColumns = Number("cols");
    entry.mouse = !String("kmous").empty() || !String("XM").empty();
    for (const KeyRow& row : KeyTable()) {
      if (row.capability.empty()) continue;
      const std::string value = String(std::string(row.capability).c_str());
      if (!value.empty()) entry.keys.emplace(row.capability, value);
    }
  }
  del_curterm(cur_term);
  set_curterm(saved);
  if (s.cup.empty()) return std::nullopt;  // it cannot address the cursor
  return entry;
}

}  // namespace kestrel
