// BenchScenes: the screens of real work, for the presenter benchmarks. Each
// scene is the screen before and after one key, taken from the program's
// own code run on a key script: the cursor bar moved down one row, a new
// page of a 50-command list, the list scrolled by one row, and a second
// character typed at the end of a field. Also the least number of bytes an
// xterm-like terminal needs to be told each change (see LeastBytes).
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

inline std::vector<Scene> Scenes() {
  std::vector<Scene> scenes;
  auto add = [&](const char* name, const std::vector<TextScreen>& waits) {
    if (waits.size() < 2) std::abort();
    scenes.push_back({name, waits[waits.size() - 2], waits.back()});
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

inline long LeastBytes(const TextScreen& before, const TextScreen& after) {
  const bool wasVisible = before.GetCursorShape() != CursorShape::Hidden;
  const bool visible = after.GetCursorShape() != CursorShape::Hidden;
  int r0 = wasVisible ? before.CursorRow() - 1 : -1, c0 = wasVisible ? before.CursorColumn() - 1 : -1;
  Look look;
  long bytes = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int col = 1; col <= TextScreen::kColumns; ++col) {
      const Cell cell = after.At(col, row);
      if (cell == before.At(col, row)) continue;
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

}  // namespace kestrel::bench
