// TerminalTerminfo: one look-up in terminfo, the parameterised strings
// expanded for the values the screen needs (cup as it is used), then the
// entry let go.
#include "screen/TerminalTerminfo.h"

#include <algorithm>
#include <charconv>
#include <string_view>

// Loads one terminal's terminfo entry into plain strings and numbers that no longer depend on
// ncurses' current terminal. ReadTerminfo makes the entry current, the small helpers query it by
// capability name and turn absent values into empty strings or 0, and the previously current
// terminal is put back at the end. Moves and colours within the screen's range are expanded up
// front, so the writer can compare their lengths.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include "screen/KeyDecoder.h"

namespace kestrel {
namespace {

// terminfo answers null for an absent string and (char*)-1 for a name that is not a string
// capability.
bool Present(const char* value) { return value != nullptr && value != reinterpret_cast<const char*>(-1); }

std::string String(const char* name) {
  std::string copy(name);
  const char* value = tigetstr(copy.data());
  return Present(value) ? WithoutPadding(value) : std::string();
}

// A parameterised string, expanded for given values. The plain forms that
// nearly every terminal has (text, %i, %p1%d and %p2%d, %%) are formatted
// here; anything else goes through tiparm.
class Expander {
 public:
  explicit Expander(std::string pattern) : pattern_(std::move(pattern)) {
    plain_ = !pattern_.empty();
    std::string text;
    for (size_t i = 0; plain_ && i < pattern_.size(); ++i) {
      if (pattern_[i] != '%') {
        text += pattern_[i];
        continue;
      }
      const std::string_view rest = std::string_view(pattern_).substr(i + 1);
      if (rest.starts_with("%")) {
        text += '%';
        i += 1;
      } else if (rest.starts_with("i")) {
        increment_ = 1;
        i += 1;
      } else if (rest.starts_with("p1%d") || rest.starts_with("p2%d")) {
        pieces_.push_back({std::move(text), rest[1] - '1'});
        text.clear();
        i += 4;
      } else {
        plain_ = false;
      }
    }
    tail_ = std::move(text);
  }

  std::string operator()(long a, long b = 0) const {
    if (pattern_.empty()) return {};
    if (!plain_) {
      const char* value = tiparm(pattern_.c_str(), a, b);
      return Present(value) ? WithoutPadding(value) : std::string();
    }
    if (pieces_.size() > 2) return Slowly(a, b);
    // Into a buffer first: a cursor move is a few bytes, and the string
    // is then made once, without growing.
    char buffer[256];
    char* end = buffer + sizeof buffer;
    char* at = buffer;
    for (const Piece& piece : pieces_) {
      if (static_cast<size_t>(end - at) < piece.text.size() + 24) return Slowly(a, b);
      at = std::copy(piece.text.begin(), piece.text.end(), at);
      at = std::to_chars(at, end, (piece.parameter == 0 ? a : b) + increment_).ptr;
    }
    if (static_cast<size_t>(end - at) < tail_.size()) return Slowly(a, b);
    at = std::copy(tail_.begin(), tail_.end(), at);
    return std::string(buffer, at);
  }

 private:
  std::string Slowly(long a, long b) const {
    std::string out;
    for (const Piece& piece : pieces_) out += piece.text + std::to_string((piece.parameter == 0 ? a : b) + increment_);
    return out + tail_;
  }

  struct Piece {
    std::string text;  // before the parameter
    int parameter;     // 0: %p1, 1: %p2
  };
  std::string pattern_;
  bool plain_ = false;
  int increment_ = 0;
  std::vector<Piece> pieces_;
  std::string tail_;
};

// A string for each of 1..n at [n]; [0] stays empty.
std::vector<std::string> Counted(const char* name, int n) {
  const Expander expand(String(name));
  std::vector<std::string> strings(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) strings[static_cast<size_t>(i)] = expand(i);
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
      // "$<5/>" is dropped whole; a "$<" without a proper close is kept as ordinary text.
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
  const Expander cup(String("cup"));
  s.clear = String("clear");
  if (!cup(0, 0).empty() && !s.clear.empty()) {
    s.cupAt = [cup](int row, int column) { return cup(row, column); };  // made as the writer needs them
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
    const Expander setaf(String("setaf")), setab(String("setab"));
    if (!setaf(0).empty() && !setab(0).empty()) {
      for (int color = 0; color < std::min(entry.colors, 16); ++color) {
        s.setaf.push_back(setaf(color));
        s.setab.push_back(setab(color));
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
    if (const Expander csr(String("csr")); !csr(0, 0).empty())
      s.csr = [csr](int top, int bottom) { return csr(top, bottom); };
    s.ind = String("ind");
    s.ri = String("ri");
    s.indn = Counted("indn", TextScreen::kRows);
    s.rin = Counted("rin", TextScreen::kRows);
    s.backColorErase = Flag("bce");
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
  if (!s.cupAt) return std::nullopt;  // it cannot address the cursor
  return entry;
}

}  // namespace kestrel
