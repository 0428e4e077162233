// TerminalWriter: the last frame sent, the next one diffed against it row by
// row, and the bytes chosen by their count.
#include "screen/TerminalWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "screen/Cp437.h"

namespace kestrel {
namespace {

// These are the fixed size of the drawn grid. rows_ and columns_ are the terminal's size and can
// differ from it either way, so drawing stops at the lesser of the two.
constexpr int kColumns = TextScreen::kColumns;
constexpr int kRows = TextScreen::kRows;
// A quarter of the maximum, so that costs can be added together without wrapping round: a sum
// holding one kNever stays at least kNever and loses each "less than best" test.
constexpr size_t kNever = std::numeric_limits<size_t>::max() / 4;  // a move the terminal cannot make
constexpr signed char kDefaultColor = 100;  // the terminal's own colours (monochrome)

// The parameters of an "ESC [ params m" string, if it is one.
bool SgrParameter(const std::string& s, std::string& param) {
  // The shortest string let through is "\x1b[m", whose parameter is empty and is refused below.
  // "\x1b[1m" gives "1", and "\x1b[38;5;1m" gives "38;5;1", which can be joined to others with
  // semicolons.
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  param = s.substr(2, s.size() - 3);
  return !param.empty() && param.find_first_not_of("0123456789;") == std::string::npos;
}

// Where bytes go: appended, or only counted.
struct Appender {
  std::string& out;
  void Add(std::string_view s) { out.append(s); }
};
// Has the same Add as Appender, so EmitSgr is written once and a cost is counted by the code that
// later produces the bytes.
struct Counter {
  size_t bytes = 0;
  void Add(std::string_view s) { bytes += s.size(); }
};

// `n` steps of a move: the single-step string repeated or the counted form,
// whichever is shorter.
// A cheap fingerprint of a row of cells, to find rows that moved.
std::uint64_t RowHash(const Cell* row) {
  // The loop reads whole 8-byte words; a row that was not a multiple of 8 bytes would make the
  // last read run past its end.
  static_assert(sizeof(Cell) * kColumns % 8 == 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(row);
  std::uint64_t h = 0;
  for (size_t at = 0; at < sizeof(Cell) * kColumns; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
  }
  // Folds the high bits into the low ones. Equal rows give equal hashes, but unequal rows can too,
  // so FindScroll confirms a match with memcmp.
  return h ^ (h >> 29);
}

// `many` is indexed by the step count itself, so its entry 0 is unused. With the ANSI strings,
// three columns left cost 3 as "\b" repeated against 4 for "\x1b[3D", while two right cost 4 as
// "\x1b[2C" against 6 for two "\x1b[C". Returns kNever when neither form exists.
size_t StepsCost(int n, const std::string& one, const std::vector<std::string>& many) {
  if (n == 0) return 0;
  size_t best = kNever;
  if (!one.empty() && n <= 8) best = one.size() * static_cast<size_t>(n);
  if (static_cast<size_t>(n) < many.size() && !many[static_cast<size_t>(n)].empty())
    best = std::min(best, many[static_cast<size_t>(n)].size());
  return best;
}
// Has to make the same choice as StepsCost, or the counted cost would not be that of the bytes
// sent. Call it just for moves whose cost is below kNever: the last branch indexes `many` without
// checking its size.
void StepsBytes(int n, const std::string& one, const std::vector<std::string>& many, std::string& out) {
  if (n == 0) return;
  if (!one.empty() && n <= 8 &&
      (static_cast<size_t>(n) >= many.size() || many[static_cast<size_t>(n)].empty() ||
       one.size() * static_cast<size_t>(n) <= many[static_cast<size_t>(n)].size())) {
    for (int i = 0; i < n; ++i) out += one;
  } else {
    out += many[static_cast<size_t>(n)];
  }
}

}  // namespace

TerminalStrings AnsiTerminalStrings() {
  TerminalStrings s;
  // Patterns with a single conversion ignore `b`, as printf does with surplus arguments.
  auto format = [](const char* pattern, int a, int b = 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return std::string(buffer);
  };
  // Rows and columns are counted from 0 in the writer and from 1 in the sequence: cupAt(0, 0)
  // gives "\x1b[1;1H".
  s.cupAt = [format](int row, int column) { return format("\x1b[%d;%dH", row + 1, column + 1); };
  // One element more than the longest move, since the index is the count; element 0 stays empty.
  s.cuf.resize(kColumns + 1);
  s.cub.resize(kColumns + 1);
  s.cud.resize(kRows + 1);
  s.cuu.resize(kRows + 1);
  for (int n = 1; n <= kColumns; ++n) {
    s.cuf[static_cast<size_t>(n)] = format("\x1b[%dC", n);
    s.cub[static_cast<size_t>(n)] = format("\x1b[%dD", n);
  }
  for (int n = 1; n <= kRows; ++n) {
    s.cud[static_cast<size_t>(n)] = format("\x1b[%dB", n);
    s.cuu[static_cast<size_t>(n)] = format("\x1b[%dA", n);
  }
  s.cuf1 = "\x1b[C";
  s.cub1 = "\b";
  // The cursor tracking takes this as straight down with the column kept, so the terminal's output
  // must not have line feeds turned into carriage return and line feed.
  s.cud1 = "\n";
  s.cuu1 = "\x1b[A";
  s.cr = "\r";
  s.home = "\x1b[H";
  for (int color = 0; color < 16; ++color) {
    // Colours 8 to 15 use the bright ranges: colour 9 is "\x1b[91m" as foreground and "\x1b[101m"
    // as background.
    s.setaf.push_back(color < 8 ? format("\x1b[3%dm", color) : format("\x1b[9%dm", color - 8));
    s.setab.push_back(color < 8 ? format("\x1b[4%dm", color) : format("\x1b[10%dm", color - 8));
  }
  s.sgr0 = "\x1b[m";
  s.bold = "\x1b[1m";
  s.blink = "\x1b[5m";
  s.reverse = "\x1b[7m";
  // The home comes with the clear because erasing the display does not move the cursor, and Frame
  // and Message take it to be at 0, 0 afterwards.
  s.clear = "\x1b[H\x1b[2J";
  s.civis = "\x1b[?25l";
  s.cnorm = "\x1b[?25h";
  s.cvvis = "\x1b[?12;25h";
  s.bel = "\a";
  s.smcup = "\x1b[?1049h";
  s.rmcup = "\x1b[?1049l";
  s.smkx = "\x1b[?1h\x1b=";
  s.rmkx = "\x1b[?1l\x1b>";
  s.csr = [format](int top, int bottom) { return format("\x1b[%d;%dr", top + 1, bottom + 1); };
  s.ind = "\n";
  s.ri = "\x1bM";
  s.indn.resize(kRows + 1);
  s.rin.resize(kRows + 1);
  for (int n = 1; n <= kRows; ++n) {
    s.indn[static_cast<size_t>(n)] = format("\x1b[%dS", n);
    s.rin[static_cast<size_t>(n)] = format("\x1b[%dT", n);
  }
  return s;
}

TerminalWriter::TerminalWriter(TerminalStrings strings, ColorDepth depth, int rows, int columns)
    : strings_(std::move(strings)), depth_(depth), rows_(rows), columns_(columns) {
  // Colours the terminal cannot set make it monochrome.
  const size_t colors = depth_ == ColorDepth::Sixteen ? 16 : 8;
  // Checked before the tables below are built, because they index setaf and setab up to `colors`
  // without looking at the size again.
  if (depth_ != ColorDepth::Monochrome && (strings_.setaf.size() < colors || strings_.setab.size() < colors))
    depth_ = ColorDepth::Monochrome;

  // Stays true while each string the terminal has is a plain "ESC [ params m". A single one of
  // another form makes EmitSgr send whole strings instead of joined parameters; a missing string
  // does not count against it.
  ecma_ = true;
  std::string param;
  auto check = [&](const std::string& s, std::string& into) {
    if (s.empty()) return;
    if (SgrParameter(s, param)) {
      into = param;
    } else {
      ecma_ = false;
    }
  };
  check(strings_.bold, boldParam_);
  check(strings_.blink, blinkParam_);
  check(strings_.reverse, reverseParam_);
  if (depth_ != ColorDepth::Monochrome) {
    fgParams_.resize(colors);
    bgParams_.resize(colors);
    for (size_t c = 0; c < colors; ++c) {
      check(strings_.setaf[c], fgParams_[c]);
      check(strings_.setab[c], bgParams_[c]);
    }
  }

  // Works out the look of each of the 256 attributes once, so that drawing a cell is a table
  // lookup. The same counter then serves as a character code for the glyph table.
  for (int attr = 0; attr < 256; ++attr) {
    const CellLook look = LookOf(static_cast<Attr>(attr), depth_);
    Sgr& sgr = looks_[static_cast<size_t>(attr)];
    if (depth_ == ColorDepth::Monochrome) {
      sgr.fg = sgr.bg = kDefaultColor;
    } else {
      const PairColors colors = ColorsOfPair(look.pair, depth_);
      sgr.fg = static_cast<signed char>(colors.foreground);
      sgr.bg = static_cast<signed char>(colors.background);
    }
    // Attributes the terminal cannot show are left off.
    sgr.bold = look.bold && !strings_.bold.empty();
    sgr.blink = look.blink && !strings_.blink.empty();
    sgr.reverse = look.reverse && !strings_.reverse.empty();

    const std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(attr)));
    // A slot takes at most four bytes, the longest UTF-8 form of one character. The length is kept
    // beside it because it is also the cell's cost in WriteRow.
    std::memcpy(glyphs_[static_cast<size_t>(attr)].data(), utf8.data(), std::min<size_t>(utf8.size(), 4));
    glyphLengths_[static_cast<size_t>(attr)] = static_cast<unsigned char>(std::min<size_t>(utf8.size(), 4));
  }
}

void TerminalWriter::Resize(int rows, int columns) {
  if (rows == rows_ && columns == columns_) return;
  rows_ = rows;
  columns_ = columns;
  Invalidate();
}

// Forgets what is known of the terminal, so that the next Frame clears and redraws. shown_ keeps
// its old cells, which mean nothing while valid_ is false. A visibility of -1 equals none of the
// real values 0 to 2, so the next SetVisibility is sent.
void TerminalWriter::Invalidate() {
  valid_ = false;
  message_.clear();
  sgr_ = Sgr{};
  cursorRow_ = cursorColumn_ = kUnknown;
  visibility_ = -1;
}

// Undoes EnterSequence, with rmcup last so that the other resets are made before the terminal goes
// back to its normal screen.
std::string TerminalWriter::LeaveSequence() const {
  return strings_.mouseOff + strings_.sgr0 + strings_.cnorm + strings_.rmkx + strings_.rmcup;
}

std::string TerminalWriter::EnterSequence() const {
  // The cursor keys in the terminal's keypad mode, as terminfo describes
  // them; the numeric keypad not in application mode ("ESC ="), so that its
  // digits, signs and Enter arrive as the characters they show.
  std::string keypad = strings_.smkx;
  // Takes out each "\x1b=" wherever it stands: "\x1b[?1h\x1b=" becomes "\x1b[?1h".
  for (size_t at; (at = keypad.find("\x1b=")) != std::string::npos;) keypad.erase(at, 2);
  return strings_.smcup + keypad + strings_.mouseOn;
}

// ---- Colours and attributes ---------------------------------------------------

template <typename Sink>
void TerminalWriter::EmitSgr(const Sgr& from, const Sgr& to, Sink& sink) const {
  const TerminalStrings& s = strings_;
  const signed char defaultColor = kDefaultColor;
  Sgr base = from;
  // A negative field means the terminal's state is not known. One such field is enough for a full
  // reset, since a difference cannot be taken from it.
  const bool unknown = from.bold < 0 || from.blink < 0 || from.reverse < 0 || from.fg < 0 || from.bg < 0;
  if (ecma_) {
    bool first = true;
    auto param = [&](std::string_view p) {
      sink.Add(first ? "\x1b[" : ";");
      sink.Add(p);
      first = false;
    };
    // The reset goes first in the same sequence, and the base becomes the state it leaves. From
    // unknown to bold with ANSI colour 1 on 4 this gives "\x1b[0;1;31;44m".
    if (unknown) {
      param("0");
      base.fg = base.bg = defaultColor;
      base.bold = base.blink = base.reverse = 0;
    }
    if (to.bold != base.bold) param(to.bold ? std::string_view(boldParam_) : "22");
    if (to.blink != base.blink) param(to.blink ? std::string_view(blinkParam_) : "25");
    if (to.reverse != base.reverse) param(to.reverse ? std::string_view(reverseParam_) : "27");
    // No parameter is sent for the default colour: it is reached through a reset, and base already
    // holds it then.
    if (to.fg != base.fg && to.fg != defaultColor) param(fgParams_[static_cast<size_t>(to.fg)]);
    if (to.bg != base.bg && to.bg != defaultColor) param(bgParams_[static_cast<size_t>(to.bg)]);
    // Without a parameter nothing was opened, so nothing is closed; a lone "m" would show up as
    // text.
    if (!first) sink.Add("m");
    return;
  }
  // Strings one after another; turning an attribute off takes a reset.
  if (unknown || (base.bold && !to.bold) || (base.blink && !to.blink) || (base.reverse && !to.reverse)) {
    sink.Add(s.sgr0);
    base.fg = base.bg = defaultColor;
    base.bold = base.blink = base.reverse = 0;
  }
  if (to.bold && !base.bold) sink.Add(s.bold);
  if (to.blink && !base.blink) sink.Add(s.blink);
  if (to.reverse && !base.reverse) sink.Add(s.reverse);
  if (to.fg != base.fg && to.fg != defaultColor) sink.Add(s.setaf[static_cast<size_t>(to.fg)]);
  if (to.bg != base.bg && to.bg != defaultColor) sink.Add(s.setab[static_cast<size_t>(to.bg)]);
}

size_t TerminalWriter::SgrCost(const Sgr& from, const Sgr& to) const {
  if (from == to) return 0;
  Counter counter;
  EmitSgr(from, to, counter);
  return counter.bytes;
}

void TerminalWriter::SgrBytes(const Sgr& from, const Sgr& to, std::string& out) const {
  Appender appender{out};
  EmitSgr(from, to, appender);
}

// Keeps sgr_ in step with what was sent. SgrBytes alone does not record anything, so drawing code
// must set looks through here.
void TerminalWriter::AppendSgr(const Sgr& to, std::string& out) {
  if (to == sgr_) return;
  SgrBytes(sgr_, to, out);
  sgr_ = to;
}

// ---- Cursor motion --------------------------------------------------------------

// The cheapest way from the cursor to (row, column): its cost, and its bytes
// appended to `out` when given.
void TerminalWriter::JumpBytes(int row, int column, std::string* out, size_t* cost) const {
  const TerminalStrings& s = strings_;
  enum class Way { None, Absolute, Home, Direct, FromLeft } way = Way::None;
  size_t best = kNever;
  // The table of cursor addresses covers the grid alone. A message on a larger terminal can lie
  // outside it and then calls cupAt directly.
  const bool inTable = row < kRows && column < kColumns;
  const size_t absolute = inTable && s.cupAt ? Cup(row, column).size() : 0;
  if (inTable && absolute > 0) {
    best = absolute;
    way = Way::Absolute;
  } else if (!inTable && s.cupAt) {
    best = 8;  // rare: only the too-small message lies there
    way = Way::Absolute;
  }
  if (row == 0 && column == 0 && !s.home.empty() && s.home.size() < best) {
    best = s.home.size();
    way = Way::Home;
  }
  const int dr = row - cursorRow_;
  size_t vertical = kNever;
  // With the row unknown, vertical stays kNever and just the absolute move and home are left.
  if (cursorRow_ >= 0) vertical = dr >= 0 ? StepsCost(dr, s.cud1, s.cud) : StepsCost(-dr, s.cuu1, s.cuu);
  if (vertical < kNever) {
    // The column can be negative while the row is still known, as after a pending wrap. The direct
    // way is then ruled out, but a carriage return still gives a known column.
    if (cursorColumn_ >= 0) {
      const int dc = column - cursorColumn_;
      const size_t horizontal = dc >= 0 ? StepsCost(dc, s.cuf1, s.cuf) : StepsCost(-dc, s.cub1, s.cub);
      // From (5, 10) to (5, 12) with the ANSI strings, "\x1b[2C" costs 4, the absolute
      // "\x1b[6;13H" 7, and a return followed by "\x1b[12C" 6, so the direct way wins. On a tie
      // the way tried earlier stays.
      if (vertical + horizontal < best) {
        best = vertical + horizontal;
        way = Way::Direct;
      }
    }
    if (!s.cr.empty()) {
      const size_t fromLeft = s.cr.size() + vertical + StepsCost(column, s.cuf1, s.cuf);
      if (fromLeft < best) {
        best = fromLeft;
        way = Way::FromLeft;
      }
    }
  }
  // Cost and bytes come from one choice, so a caller that compared costs gets the move it paid
  // for.
  if (cost != nullptr) *cost = best;
  if (out == nullptr) return;
  auto verticalBytes = [&] {
    if (dr >= 0) {
      StepsBytes(dr, s.cud1, s.cud, *out);
    } else {
      StepsBytes(-dr, s.cuu1, s.cuu, *out);
    }
  };
  switch (way) {
    case Way::None: break;
    case Way::Absolute:
      *out += inTable ? Cup(row, column) : s.cupAt(row, column);
      break;
    case Way::Home: *out += s.home; break;
    case Way::Direct: {
      verticalBytes();
      const int dc = column - cursorColumn_;
      if (dc >= 0) {
        StepsBytes(dc, s.cuf1, s.cuf, *out);
      } else {
        StepsBytes(-dc, s.cub1, s.cub, *out);
      }
      break;
    }
    case Way::FromLeft:
      *out += s.cr;  // first, so that a pending wrap is dropped before any other move
      verticalBytes();
      StepsBytes(column, s.cuf1, s.cuf, *out);
      break;
  }
}

// Filled on demand, since measuring a jump asks for the same addresses again and again. The vector
// is sized once and not grown after that, so the references returned stay valid. Row and column
// must lie within the grid.
const std::string& TerminalWriter::Cup(int row, int column) const {
  if (cups_.empty()) cups_.resize(static_cast<size_t>(kRows * kColumns));
  std::string& cup = cups_[static_cast<size_t>(row * kColumns + column)];
  if (cup.empty()) cup = strings_.cupAt(row, column);
  return cup;
}

size_t TerminalWriter::JumpCost(int row, int column) const {
  if (row == cursorRow_ && column == cursorColumn_) return 0;
  size_t cost = 0;
  JumpBytes(row, column, nullptr, &cost);
  return cost;
}

void TerminalWriter::Jump(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  JumpBytes(row, column, &out, nullptr);
  cursorRow_ = row;
  cursorColumn_ = column;
}

// ---- Cells ----------------------------------------------------------------------

void TerminalWriter::PutCell(int row, int column, const Cell& cell, std::string& out) {
  AppendSgr(SgrOf(cell.attr), out);
  out.append(glyphs_[cell.ch].data(), glyphLengths_[cell.ch]);
  cursorColumn_ = column + 1;
  // What follows is needed just after the terminal's last column, where terminals differ in where
  // they leave the cursor.
  if (cursorColumn_ < columns_) return;
  // Without automatic margins the cursor stays on the last column, over the cell just written.
  if (!strings_.autoMargins) {
    cursorColumn_ = columns_ - 1;
  } else if (strings_.eatNewline) {
    // The terminal holds the wrap back until the next character. The row is still right, but steps
    // counted from this column are not to be relied on, hence a value of its own.
    cursorColumn_ = kPendingWrap;
  } else {
    cursorRow_ = row + 1;
    cursorColumn_ = 0;
  }
}

void TerminalWriter::WriteRow(int row, const Cell* now, Cell* was, bool all, std::string& out) {
  const int limit = std::min(kColumns, columns_);
  // A terminal that wraps at once would scroll after its bottom right cell.
  const bool lastCellScrolls =
      strings_.autoMargins && !strings_.eatNewline && row == rows_ - 1 && limit == columns_;
  int col = 0;
  for (;;) {
    // Looks for the next cell to send. With `all` set the old cells are not trusted and nothing is
    // skipped.
    int next = col;
    while (next < limit && !all && now[next] == was[next]) ++next;
    if (next >= limit) return;
    if (cursorRow_ != row || cursorColumn_ != next) {
      // Jump, or write the unchanged cells between when that is shorter.
      const size_t jump = JumpCost(row, next) + SgrCost(sgr_, SgrOf(now[next].attr));
      bool rewrite = false;
      // Rewriting works to the right within the same row. If columns 10 and 12 changed and the
      // look is the same, the cursor stands at 11 after the first: sending an unchanged ASCII cell
      // costs 1 byte, stepping over it with "\x1b[C" costs 3.
      if (cursorRow_ == row && cursorColumn_ >= 0 && cursorColumn_ < next) {
        size_t cost = 0;
        Sgr sgr = sgr_;
        // Stops as soon as the price reaches that of the jump, so a long gap is not measured to
        // its end.
        for (int k = cursorColumn_; k < next && cost < jump; ++k) {
          cost += SgrCost(sgr, SgrOf(now[k].attr)) + glyphLengths_[now[k].ch];
          sgr = SgrOf(now[k].attr);
        }
        rewrite = cost + SgrCost(sgr, SgrOf(now[next].attr)) < jump;
      }
      if (rewrite) {
        for (int k = cursorColumn_; k < next; ++k) PutCell(row, k, now[k], out);
      } else {
        Jump(row, next, out);
      }
    }
    for (col = next; col < limit && (all || now[col] != was[col]); ++col) {
      // Recorded before the corner case below, so the cell that is left out counts as sent;
      // otherwise later frames would find it changed again and again.
      was[col] = now[col];
      if (lastCellScrolls && col == limit - 1) {
        cursorRow_ = cursorColumn_ = kUnknown;  // left unwritten
        continue;
      }
      PutCell(row, col, now[col], out);
    }
  }
}

// From hidden to 2 sends cnorm and then cvvis; from 1 to 2 sends cvvis alone.
void TerminalWriter::SetVisibility(int visibility, std::string& out) {
  if (visibility == visibility_) return;
  if (visibility == 0) {
    out += strings_.civis;
  } else {
    if (visibility == 1 || visibility_ != 1) out += strings_.cnorm;  // cvvis alone may not undo civis
    if (visibility == 2) out += strings_.cvvis;
  }
  visibility_ = visibility;
}

// ---- Scrolling ---------------------------------------------------------------------

bool TerminalWriter::BlanksKnown(Attr attr) const {
  // A reversed blank shows its foreground, which no clear or scroll gives.
  return !SgrOf(attr).reverse && (strings_.backColorErase || depth_ == ColorDepth::Monochrome);
}

// The band of rows that moved together and the most changed rows it puts
// right, among the moves the terminal can make.
bool TerminalWriter::FindScroll(const TextScreen& screen, int shownRows, const RowFlags& changed, Scroll& scroll) const {
  const int n = shownRows;
  std::array<std::uint64_t, kRows> nowHash{}, wasHash{};
  // `t` is a terminal row counted from 0, while RowCells counts from 1; shownShift_ is the number
  // of grid rows left out above the terminal's first.
  auto nowRow = [&](int t) { return screen.RowCells(t + 1 + shownShift_); };
  auto wasRow = [&](int t) { return &shown_[static_cast<size_t>((t + shownShift_) * kColumns)]; };
  // One changed row cannot be put right by moving others.
  if (std::count(changed.begin(), changed.begin() + n, true) < 2) return false;
  for (int t = 0; t < n; ++t) {
    // Hashes of the shown rows are kept up to date by DrawRows and ScrollBytes, so just the
    // changed rows need hashing here.
    wasHash[t] = shownHash_[static_cast<size_t>(t + shownShift_)];
    nowHash[t] = changed[t] ? RowHash(nowRow(t)) : wasHash[t];
  }
  // Moving part of the screen needs a scrolling region; moving the whole does not. The step count
  // must also be one that the strings can make.
  auto feasible = [&](int top, int bottom, int by) {
    const bool up = by > 0;
    const int k = up ? by : -by;
    const bool whole = top == 0 && bottom == rows_ - 1;
    if (!whole && !strings_.csr) return false;
    // Off the top of the normal screen, rows would go into the terminal's scrollback.
    if (up && top == 0 && strings_.smcup.empty()) return false;
    return StepsCost(k, up ? strings_.ind : strings_.ri, up ? strings_.indn : strings_.rin) < kNever;
  };
  // The moves that put at least one changed row in place.
  std::array<bool, 2 * kRows> candidate{};
  bool any = false;
  for (int t = 0; t < n; ++t) {
    if (!changed[t]) continue;
    // Marks the distance u - t, offset by kRows so that moves down, which are negative, still
    // index from 0 up. Distances not marked are passed over in the costlier search below.
    for (int u = 0; u < n; ++u)
      if (u != t && nowHash[t] == wasHash[u]) candidate[static_cast<size_t>(u - t + kRows)] = any = true;
  }
  if (!any) return false;
  int bestGain = 0;
  for (int step = 2; step < 2 * n; ++step) {  // 1, -1, 2, -2, ...: of equal gains the shortest move
    const int k = step / 2, by = step % 2 == 0 ? k : -k;
    if (!candidate[static_cast<size_t>(by + kRows)]) continue;
    // Terminal row t now shows what row t + by showed.
    const int first = by > 0 ? 0 : k, last = by > 0 ? n - 1 - k : n - 1;
    int runStart = -1, gain = 0;
    // Goes one row past the last, where match is false, so that a run reaching the end is closed
    // and judged too.
    for (int t = first; t <= last + 1; ++t) {
      const bool match = t <= last && nowHash[t] == wasHash[t + by] &&
                         std::memcmp(nowRow(t), wasRow(t + by), sizeof(Cell) * kColumns) == 0;
      if (match) {
        if (runStart < 0) runStart = t, gain = 0;
        // Rows that already look right lengthen the run but add no gain.
        gain += changed[t] ? 1 : 0;
        continue;
      }
      if (runStart < 0) continue;
      // The band covers both the old and the new places of the run. For by = 1 and a run of rows 3
      // to 9 it is 3 to 10; for by = -1 and a run of 4 to 10 it is 3 to 10 as well.
      const int top = by > 0 ? runStart : runStart - k, bottom = by > 0 ? t - 1 + k : t - 1;
      if (gain > bestGain && feasible(top, bottom, by)) {
        bestGain = gain;
        scroll = Scroll{top, bottom, by};
      }
      runStart = -1;
    }
  }
  return bestGain > 0;
}

// The scroll itself; the frame sent is then what the terminal shows.
void TerminalWriter::ScrollBytes(const Scroll& scroll, const TextScreen& screen, std::string& out) {
  const bool up = scroll.by > 0;
  const int k = up ? scroll.by : -scroll.by;
  const bool whole = scroll.top == 0 && scroll.bottom == rows_ - 1;
  // The rows scrolled in are blanks of the colours in force (on a terminal
  // that erases so), set to those of the first new row's last cell.
  const int firstNew = up ? scroll.bottom - k + 1 : scroll.top;
  const Attr blank = screen.RowCells(firstNew + 1 + shownShift_)[kColumns - 1].attr;
  const bool known = BlanksKnown(blank);
  // Must come before the scroll, because the terminal fills the new rows with the colours in force
  // at that moment.
  if (known) AppendSgr(SgrOf(blank), out);
  if (!whole) {
    out += strings_.csr(scroll.top, scroll.bottom);
    // Setting the region moves the cursor, so the jump below cannot start from the old place.
    cursorRow_ = cursorColumn_ = kUnknown;
  }
  // The terminal scrolls when an index is sent on the band's bottom row or a reverse index on its
  // top row; elsewhere the cursor would just move.
  Jump(up ? scroll.bottom : scroll.top, 0, out);
  StepsBytes(k, up ? strings_.ind : strings_.ri, up ? strings_.indn : strings_.rin, out);
  if (!whole) {
    out += strings_.csr(0, rows_ - 1);  // the cursor is anywhere again
    cursorRow_ = cursorColumn_ = kUnknown;
  }

  auto row = [&](int t) { return &shown_[static_cast<size_t>((t + shownShift_) * kColumns)]; };
  auto moveRow = [&](int to, int from) {
    // Cells, unknown flag and hash travel together; a hash left behind would mislead the next
    // FindScroll.
    std::memcpy(row(to), row(from), sizeof(Cell) * kColumns);
    rowUnknown_[static_cast<size_t>(to + shownShift_)] = rowUnknown_[static_cast<size_t>(from + shownShift_)];
    shownHash_[static_cast<size_t>(to + shownShift_)] = shownHash_[static_cast<size_t>(from + shownShift_)];
  };
  if (up) {
    // Copies towards the free end, so that a row is read before it is overwritten; moving down
    // needs the opposite order.
    for (int t = scroll.top; t + k <= scroll.bottom; ++t) moveRow(t, t + k);
  } else {
    for (int t = scroll.bottom; t - k >= scroll.top; --t) moveRow(t, t - k);
  }
  for (int t = firstNew; t < firstNew + k; ++t) {
    std::fill(row(t), row(t) + kColumns, Cell{' ', blank});
    // When the colours of the blanks cannot be known, the row is marked so that DrawRows sends it
    // whole even if its cells compare equal.
    rowUnknown_[static_cast<size_t>(t + shownShift_)] = !known;
    shownHash_[static_cast<size_t>(t + shownShift_)] = RowHash(row(t));
  }
}

// ---- Frames -----------------------------------------------------------------------

struct TerminalWriter::State {
  std::array<Cell, kColumns * kRows> shown;
  std::array<bool, kRows> rowUnknown;
  std::array<std::uint64_t, kRows> shownHash;
  Sgr sgr;
  int cursorRow, cursorColumn, visibility;
};

// Holds what drawing a frame changes. A new member that DrawRows, ScrollBytes or PlaceCursor
// alters belongs in State and in both of these functions, or the attempt that is dropped in Frame
// would leak into the one that is sent.
void TerminalWriter::SaveState(State& state) const {
  state.shown = shown_;
  state.rowUnknown = rowUnknown_;
  state.shownHash = shownHash_;
  state.sgr = sgr_;
  state.cursorRow = cursorRow_;
  state.cursorColumn = cursorColumn_;
  state.visibility = visibility_;
}

void TerminalWriter::RestoreState(const State& state) {
  shown_ = state.shown;
  rowUnknown_ = state.rowUnknown;
  shownHash_ = state.shownHash;
  sgr_ = state.sgr;
  cursorRow_ = state.cursorRow;
  cursorColumn_ = state.cursorColumn;
  visibility_ = state.visibility;
}

void TerminalWriter::DrawRows(const TextScreen& screen, int shownRows, bool all, std::string& out,
                              const RowFlags* changed) {
  for (int row = 0; row < shownRows; ++row) {
    const int screenRow = row + 1 + shownShift_;
    const Cell* now = screen.RowCells(screenRow);
    Cell* was = &shown_[static_cast<size_t>((screenRow - 1) * kColumns)];
    bool& unknown = rowUnknown_[static_cast<size_t>(screenRow - 1)];
    // `changed` spares the comparison but holds just for the shown_ it was made from. After a
    // scroll the rows have moved, so Frame leaves it out there.
    const bool same = changed ? !(*changed)[static_cast<size_t>(row)]
                              : std::memcmp(now, was, sizeof(Cell) * kColumns) == 0;
    if (!all && !unknown && same) continue;
    WriteRow(row, now, was, all || unknown, out);
    unknown = false;
    // Hashes `was`, not `now`: on a terminal narrower than the grid, the cells past its edge are
    // not copied and the two can differ.
    shownHash_[static_cast<size_t>(screenRow - 1)] = RowHash(was);
  }
}

void TerminalWriter::PlaceCursor(const TextScreen& screen, int visibility, std::string& out) {
  // A hidden cursor can stay where the last cell left it, which saves the bytes of a move.
  if (visibility == 0) return;
  // The cursor can lie in a row that is shifted out: grid row 1 with a shift of 1 gives -1 and is
  // held at 0.
  const int row = std::clamp(screen.CursorRow() - 1 - shownShift_, 0, std::max(0, std::min(rows_, kRows) - 1));
  const int column = std::clamp(screen.CursorColumn() - 1, 0, kColumns - 1);
  // The move comes before the cursor is shown, so that it does not flash at its old place.
  Jump(row, column, out);
  SetVisibility(visibility, out);
}

void TerminalWriter::Frame(const TextScreen& screen, int shift, std::string& out) {
  if (!message_.empty()) Invalidate();
  if (shift != shownShift_) {
    // Only the cells lose their meaning, as each terminal row now stands for another grid row; the
    // cursor and the colours are still known.
    valid_ = false;
    shownShift_ = shift;
  }
  int visibility = 1;
  switch (screen.GetCursorShape()) {
    case CursorShape::Hidden: visibility = 0; break;
    case CursorShape::Normal:
    case CursorShape::Underline: visibility = 1; break;
    case CursorShape::Block: visibility = 2; break;
  }
  if (visibility == 0) SetVisibility(0, out);  // before anything moves

  const int shownRows = std::min(kRows - shift, rows_);
  if (!valid_) {
    // No row needs the flag here: either the clear makes them known or they are written in full.
    rowUnknown_.fill(false);
    // Cleared in the commonest blank, the blanks need not be sent again.
    std::array<int, 256> blanks{};
    for (int row = 0; row < shownRows; ++row) {
      const Cell* cells = screen.RowCells(row + 1 + shift);
      for (int col = 0; col < kColumns; ++col)
        if (cells[col].ch == ' ') ++blanks[cells[col].attr];
    }
    // Picks the attribute with the most blanks among those a clear can produce; on a tie the lower
    // attribute stays. It remains -1 when there is none.
    int blank = -1;
    for (int attr = 0; attr < 256; ++attr)
      if (blanks[static_cast<size_t>(attr)] > 0 && BlanksKnown(static_cast<Attr>(attr)) &&
          (blank < 0 || blanks[static_cast<size_t>(attr)] > blanks[static_cast<size_t>(blank)]))
        blank = attr;
    const bool cleared = blank >= 0 && !strings_.clear.empty();
    if (cleared) {
      sgr_ = Sgr{};  // in one sequence with the reset
      AppendSgr(SgrOf(static_cast<Attr>(blank)), out);
      shown_.fill(Cell{' ', static_cast<Attr>(blank)});
      // All rows are the same after the clear, so the hash of the first does for each.
      shownHash_.fill(RowHash(shown_.data()));
    } else {
      out += strings_.sgr0;
      sgr_ = Sgr{kDefaultColor, kDefaultColor, 0, 0, 0};
    }
    // Sent after the colours, because the clear erases in those in force.
    out += strings_.clear;
    cursorRow_ = cursorColumn_ = strings_.clear.empty() ? kUnknown : 0;
    // After a coloured clear just the cells that differ from the blank go out; otherwise each
    // shown row is written in full.
    DrawRows(screen, shownRows, !cleared, out);
    valid_ = true;
  } else {
    RowFlags changed{};  // by terminal row
    for (int row = 0; row < shownRows; ++row)
      changed[static_cast<size_t>(row)] =
          std::memcmp(screen.RowCells(row + 1 + shift), &shown_[static_cast<size_t>((row + shift) * kColumns)],
                      sizeof(Cell) * kColumns) != 0;
    Scroll scroll;
    if (FindScroll(screen, shownRows, changed, scroll)) {
      // Both ways, and the one of fewer bytes goes out.
      State before, scrolledState;
      // The scrolled attempt runs first and its end state is put aside; the plain one then starts
      // from the same beginning. The cursor's final move is part of both, since its price depends
      // on where the drawing ended.
      SaveState(before);
      std::string scrolled;
      ScrollBytes(scroll, screen, scrolled);
      DrawRows(screen, shownRows, false, scrolled);
      PlaceCursor(screen, visibility, scrolled);
      SaveState(scrolledState);
      RestoreState(before);
      std::string plain;
      DrawRows(screen, shownRows, false, plain, &changed);
      PlaceCursor(screen, visibility, plain);
      // On equal length the plain drawing goes out. Its state is already in the members, so just
      // the scrolled one has to be restored.
      if (scrolled.size() < plain.size()) {
        RestoreState(scrolledState);
        out += scrolled;
        ++scrollsSent_;
      } else {
        out += plain;
      }
      return;
    }
    DrawRows(screen, shownRows, false, out, &changed);
  }
  PlaceCursor(screen, visibility, out);
}

void TerminalWriter::Message(const std::vector<std::string>& lines, std::string& out) {
  // The same message again sends nothing. A resize clears message_, so it is then laid out anew.
  if (!message_.empty() && lines == message_) return;
  Invalidate();
  out += strings_.sgr0;
  out += strings_.clear;
  sgr_ = Sgr{kDefaultColor, kDefaultColor, 0, 0, 0};
  cursorRow_ = cursorColumn_ = strings_.clear.empty() ? kUnknown : 0;
  SetVisibility(0, out);
  AppendSgr(SgrOf(0x07), out);
  // Two lines on 24 rows start at row 11, and a line of 20 bytes on 80 columns starts at column
  // 30. More lines than rows start at row 0.
  messageTop_ = std::max(0, (rows_ - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int width = std::min(static_cast<int>(lines[i].size()), columns_);
    Jump(messageTop_ + static_cast<int>(i), std::max(0, (columns_ - width) / 2), out);
    out.append(lines[i], 0, static_cast<size_t>(width));
    // The text did not go through PutCell, so the column after it was not tracked; the next line
    // is reached without relative steps.
    cursorRow_ = cursorColumn_ = kUnknown;
  }
  message_ = lines;
  if (message_.empty()) message_.push_back("");  // still a message: the screen is not shown
}

// Answers from the writer's own record and asks the terminal nothing. Places outside the terminal
// or the grid, or before a valid frame, give a default Shown.
TerminalWriter::Shown TerminalWriter::ShownAt(int row, int column) const {
  Shown shown;
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return shown;
  if (!message_.empty()) {
    const int i = row - messageTop_;
    if (i < 0 || i >= static_cast<int>(message_.size())) return shown;
    const std::string& line = message_[static_cast<size_t>(i)];
    const int width = std::min(static_cast<int>(line.size()), columns_);
    // Has to match the centring in Message, which stores the lines but not the columns they were
    // put at.
    const int left = std::max(0, (columns_ - width) / 2);
    if (column >= left && column < left + width) {
      shown.glyph = static_cast<unsigned char>(line[static_cast<size_t>(column - left)]);
      shown.look = LookOf(0x07, depth_);
    }
    return shown;
  }
  const int screenRow = row + 1 + shownShift_;
  if (!valid_ || screenRow > kRows || column >= kColumns) return shown;
  const Cell& cell = shown_[static_cast<size_t>((screenRow - 1) * kColumns + column)];
  shown.glyph = Cp437ToUnicode(cell.ch);
  shown.look = LookOf(cell.attr, depth_);
  return shown;
}

}  // namespace kestrel
