// BenchScenes: the screens of real work, for the presenter benchmarks. Each
// scene is the screen before and after one key, taken from the program's
// own code run on a key script: the cursor bar moved down one row, a new
// page of a 50-command list, the list scrolled by one row, a second
// character typed at the end of a field; then the scrolls by one row of the
// command list and of the text editor, both ways, on tmux-256color. Also
// the least number of bytes an xterm-like terminal needs to be told each
// change (see LeastBytes), and the least a scrolling region allows
// (LeastScrolledBytes).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandList.h"
#include "menu/MenuFile.h"
#include "screen/Cp437.h"
#include "screen/FieldEntry.h"
#include "screen/ScriptedConsole.h"
#include "screen/Terminal.h"
#include "session/Session.h"
#include "text/TextEditor.h"

namespace kestrel::bench {

// A terminal that is only memory: keys from a pipe, output to a memfd.
class MemoryTerminal {
 public:
  explicit MemoryTerminal(TextScreen& screen, const char* type = "xterm-256color") {
    if (pipe(keys_) != 0) std::abort();
    const int out = memfd_create("kestrel-bench-tty", MFD_CLOEXEC);
    if (out < 0) std::abort();
    in_ = fdopen(keys_[0], "r");
    out_ = fdopen(out, "w+");
    TerminalOptions options;
    options.input = in_;
    options.output = out_;
    options.type = type;
    options.catchSignals = false;
    options.rows = TextScreen::kRows;
    options.columns = TextScreen::kColumns;
    options.monochrome = false;
    console_ = std::make_unique<TerminalConsole>(screen, options);
  }
  ~MemoryTerminal() {
    console_.reset();
    std::fclose(in_);
    close(keys_[1]);
    std::fclose(out_);
  }

  TerminalConsole& Console() { return *console_; }
  int KeysFd() const { return keys_[1]; }

  // Bytes sent since the last call; the memfd is emptied when it grows big.
  long TakeSent() {
    std::fflush(out_);
    const int fd = fileno(out_);
    const long at = lseek(fd, 0, SEEK_CUR);
    const long sent = at - counted_;
    counted_ = at;
    if (at > (16L << 20)) {
      if (ftruncate(fd, 0) != 0) std::abort();
      lseek(fd, 0, SEEK_SET);
      counted_ = 0;
    }
    return sent;
  }

 private:
  int keys_[2] = {-1, -1};
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::unique_ptr<TerminalConsole> console_;
  long counted_ = 0;
};

struct Scene {
  const char* name;
  TextScreen before, after;
  const char* type = "xterm-256color";  // the terminal it is presented on
};

// The screens at each wait of `script` run through `run`.
template <typename Run>
std::vector<TextScreen> Waits(const char* script, Run run) {
  TextScreen screen;
  ScriptedConsole console(script);
  WindowStack windows(screen);
  Ui ui{screen, console, windows};
  std::vector<TextScreen> waits;
  console.OnWait([&] { waits.push_back(screen); });
  try {
    run(ui);
  } catch (const KeyScriptExhausted&) {
  }
  return waits;
}

// A menu of 50 commands, its list drawn on command 1.
inline void ShowFullList(Session& session) {
  ClearDocument(session.doc);
  session.doc.fileName = "MAIN.MNU";
  for (int j = 1; j <= 50; ++j) {
    MenuCommand& c = session.doc.Command(j);
    c.type = static_cast<CommandType>(1 + j % 40);
    c.data = "MENU" + std::to_string(j) + " /F";
    c.hotKey = static_cast<std::uint8_t>('A' + (j - 1) % 26);
    c.security = static_cast<std::int16_t>(j * 5);
  }
  session.doc.commandCount = 50;
  session.list = ListState{};
  DrawListFrame(session);
  RedrawListRows(session);
}

// The command list of a menu of 50 commands, on a key script.
inline std::vector<TextScreen> ListWaits(const char* script) {
  return Waits(script, [](Ui& ui) {
    Dos dos(DriveMap{}, "/");
    Session session(ui, dos);
    ShowFullList(session);
    EditCommandList(session);
  });
}

// The text editor on 50 lines of text in many colours, on a key script.
inline std::vector<TextScreen> EditorWaits(const char* script) {
  return Waits(script, [](Ui& ui) {
    Dos dos(DriveMap{}, "/");
    Session session(ui, dos);
    ClearDocument(session.doc);
    for (int i = 1; i <= 50; ++i)
      session.doc.text.Line(i) = TextLine{"  [" + std::string(1, static_cast<char>('A' + i % 26)) +
                                              "] ^Command^ number " + std::to_string(i) + " of the menu",
                                          ColorPair{static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>(i % 8)}};
    EditText(session);
  });
}

inline std::string Times(int n, const char* key) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}

inline std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  auto add = [&](const char* name, const std::vector<TextScreen>& waits, const char* type = "xterm-256color") {
    if (waits.size() < 2) std::abort();
    scenes.push_back({name, waits[waits.size() - 2], waits.back(), type});
  };
  add("bar move", ListWaits("<Pause><Down>"));
  add("new page", ListWaits("<Pause><PgDn>"));
  std::string scroll;
  for (int i = 0; i < 22; ++i) scroll += "<Down>";
  scroll += "<Pause><Down>";
  add("one-row scroll", ListWaits(scroll.c_str()));
  add("typed character", Waits("a<Pause>b", [](Ui& ui) {
        FieldOptions field;
        field.col = 5;
        field.row = 10;
        field.prompt = "Data: ";
        field.maxLength = 40;
        EditField(ui, field, "");
      }));
  // The scrolls, on tmux-256color (no erase in the colour in force).
  const char* tmux = "tmux-256color";
  add("list scrolled up a row (Down on the last)", ListWaits((Times(22, "<Down>") + "<Pause><Down>").c_str()), tmux);
  add("list scrolled down a row (Up on the first)",
      ListWaits((Times(30, "<Down>") + Times(22, "<Up>") + "<Pause><Up>").c_str()), tmux);
  add("editor scrolled up a row (Down on the last)", EditorWaits((Times(23, "<Down>") + "<Pause><Down>").c_str()),
      tmux);
  add("editor scrolled down a row (Up on the first)",
      EditorWaits((Times(30, "<Down>") + Times(23, "<Up>") + "<Pause><Up>").c_str()), tmux);
  return scenes;
}

// ---- The least bytes ---------------------------------------------------------
// What a change of cells costs at the least on xterm-256color, counted
// independently of the presenter: for each run of changed cells a cursor
// jump from where the cursor stands (the shorter of cup and the relative
// moves), the SGR parameters that differ from the look in force (in one
// sequence; the look before the first run is taken as unknown, so the first
// run pays for all of it), the glyphs' UTF-8 bytes, then the jump to the
// cursor and any change of its visibility.

struct Look {
  int fg = -1, bg = -1, blink = -1;  // -1: unknown
};

inline int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// 0-based (row, col) to (row, col); col 80 is the pending wrap after the last
// column, from which only cr or an absolute jump is safe.
inline int JumpBytes(int r0, int c0, int r, int c) {
  if (r0 == r && c0 == c) return 0;
  const int cup = (r == 0 && c == 0) ? 3 : 4 + Digits(r + 1) + Digits(c + 1);
  if (r0 < 0) return cup;
  const int dr = r - r0;
  int vertical = dr == 0 ? 0 : dr == 1 ? 1 : dr > 0 ? 3 + Digits(dr) : dr == -1 ? 3 : 3 + Digits(-dr);
  const int fromZero = 1 + (c == 0 ? 0 : c == 1 ? 3 : 3 + Digits(c));
  int horizontal = fromZero;
  if (c0 < TextScreen::kColumns) {
    const int dc = c - c0;
    const int direct = dc == 0 ? 0 : dc == 1 ? 3 : dc > 0 ? 3 + Digits(dc) : dc == -1 ? 1 : 3 + Digits(-dc);
    horizontal = std::min(horizontal, direct);
  }
  return std::min(cup, vertical + horizontal);
}

inline int SgrBytes(Look& now, Attr attr) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int fg = (attr & 8 ? 90 : 30) + kAnsi[attr & 7];
  const int bg = 40 + kAnsi[(attr >> 4) & 7];
  const int blink = (attr & 0x80) ? 5 : 25;
  int params = 0, chars = 0;
  auto param = [&](int value, int& current) {
    if (value == current) return;
    current = value;
    ++params;
    chars += Digits(value);
  };
  param(fg, now.fg);
  param(bg, now.bg);
  if (now.blink < 0 && blink == 25) {
    now.blink = 25;  // after a full reset blink is off already
  } else {
    param(blink, now.blink);
  }
  return params == 0 ? 0 : 3 + chars + (params - 1);
}

inline int Utf8Bytes(std::uint8_t ch) {
  const char32_t u = Cp437ToUnicode(ch);
  return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

// The least bytes from the terminal showing `before` (rows marked unknown
// showing anything: every cell of theirs is sent), the cursor at (r0, c0),
// -1 unknown, to `after`.
inline long LeastFrom(const TextScreen& before, const std::vector<bool>& unknownRows, int r0, int c0,
                      const TextScreen& after, bool wasVisible) {
  const bool visible = after.GetCursorShape() != CursorShape::Hidden;
  Look look;
  long bytes = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kColumns; ++col) {
      const Cell cell = after.At(col, row);
      if (!unknownRows[static_cast<size_t>(row - 1)] && cell == before.At(col, row)) continue;
      bytes += JumpBytes(r0, c0, row - 1, col - 1);
      bytes += SgrBytes(look, cell.attr) + Utf8Bytes(cell.ch);
      r0 = row - 1;
      c0 = col;
    }
  }
  if (visible) bytes += JumpBytes(r0, c0, after.CursorRow() - 1, after.CursorColumn() - 1);
  if (visible != wasVisible) bytes += visible ? 13 : 6;  // cnorm, civis
  return bytes;
}

inline long LeastBytes(const TextScreen& before, const TextScreen& after) {
  const bool wasVisible = before.GetCursorShape() != CursorShape::Hidden;
  return LeastFrom(before, std::vector<bool>(TextScreen::kRows), wasVisible ? before.CursorRow() - 1 : -1,
                   wasVisible ? before.CursorColumn() - 1 : -1, after, wasVisible);
}

// The least a scrolling region allows on tmux-256color (csr, ind and ri,
// indn and rin of the ECMA forms; no bce, so the rows scrolled in are sent
// whole): for every move of a band of rows by 1..24 rows, up or down, that
// puts rows in place, the region set (csr, 7 bytes), the cursor put on the
// region's edge (cup), the scroll (LF or ESC M for each row, or the counted
// form), the region set back to the whole screen (7 bytes), then the least
// bytes from there with the cursor unknown; the least of these and of
// LeastBytes.
inline long LeastScrolledBytes(const TextScreen& before, const TextScreen& after) {
  constexpr int kRows = TextScreen::kRows;
  const bool wasVisible = before.GetCursorShape() != CursorShape::Hidden;
  long best = LeastBytes(before, after);
  auto rowsEqual = [](const TextScreen& a, int ra, const TextScreen& b, int rb) {
    for (int col = 1; col <= TextScreen::kColumns; ++col)
      if (!(a.At(col, ra) == b.At(col, rb))) return false;
    return true;
  };
  for (int by = -(kRows - 1); by < kRows; ++by) {
    if (by == 0) continue;
    const int k = by > 0 ? by : -by;
    int row = 1;
    while (row <= kRows) {
      // A run of rows that now show what row + by showed.
      const int from = row + by;
      if (from < 1 || from > kRows || !rowsEqual(after, row, before, from)) {
        ++row;
        continue;
      }
      int end = row;
      while (end + 1 <= kRows && end + 1 + by >= 1 && end + 1 + by <= kRows && rowsEqual(after, end + 1, before, end + 1 + by))
        ++end;
      const int top = by > 0 ? row : row - k, bottom = by > 0 ? end + k : end;  // the region, 1-based
      TextScreen moved = before;
      std::vector<bool> unknown(kRows);
      for (int r = top; r <= bottom; ++r) {
        const int source = r + by;
        if (source >= top && source <= bottom) {
          for (int col = 1; col <= TextScreen::kColumns; ++col) moved.Put(col, r, before.At(col, source));
        } else {
          unknown[static_cast<size_t>(r - 1)] = true;
        }
      }
      const bool whole = top == 1 && bottom == kRows;
      const int edge = by > 0 ? bottom : top;
      // LF or ESC M for each row, or CSI n S / CSI n T.
      const long scroll = std::min<long>(by > 0 ? k : 2L * k, 3 + Digits(k));
      const long csr = 4 + Digits(top) + Digits(bottom), reset = 4 + Digits(1) + Digits(kRows);
      const long region = whole ? JumpBytes(wasVisible ? before.CursorRow() - 1 : -1,
                                            wasVisible ? before.CursorColumn() - 1 : -1, edge - 1, 0) + scroll
                                : csr + JumpBytes(-1, -1, edge - 1, 0) + scroll + reset;
      const long total = region + LeastFrom(moved, unknown, whole ? edge - 1 : -1, whole ? 0 : -1, after, wasVisible);
      best = std::min(best, total);
      row = end + 1;
    }
  }
  return best;
}

}  // namespace kestrel::bench
