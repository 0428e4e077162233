// The writer's bytes played through a terminal emulator (libvterm): after
// every frame the emulated terminal must show what the screen holds, cell
// by cell (character, colours, bold, blink) and the cursor where the screen
// has it, on the terminals of terminfo and on the ECMA-48 model, in colour
// and in monochrome, on 25 rows, on 24 (the shifted view) and on a taller
// terminal. The frames are those of the command list and the text editor
// on key scripts, and made-up scrolls of bands of rows by one and by
// several rows in both directions, with coloured blanks scrolled in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vterm.h>

#include <memory>
#include <random>

#include "screen/Cp437.h"
#include "screen/Terminal.h"
#include "screen/TerminalColors.h"
#include "screen/TerminalTerminfo.h"
#include "screen/TerminalWriter.h"
#include "support/SessionFixture.h"
#include "text/TextEditor.h"

namespace kestrel {
namespace {

// A terminal in memory: libvterm's screen, with the alternate screen.
class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  void Feed(const std::string& bytes) {
    vterm_input_write(vt_.get(), bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  VTermScreenCell CellAt(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos;
  }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  VTermScreen* screen_ = nullptr;
};

// A colour as seen: a curses colour number, or the terminal's own.
constexpr int kDefaultForeground = -1, kDefaultBackground = -2;

int Seen(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
    return foreground ? kDefaultForeground : kDefaultBackground;
  return VTERM_COLOR_IS_INDEXED(&color) ? color.indexed.idx : 1000;
}

struct Look {
  char32_t glyph;
  int foreground, background;  // as they show: reverse video applied
  bool bold, blink;
};

Look EmulatedLook(const VTermScreenCell& cell) {
  Look look{cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]), Seen(cell.fg, true),
            Seen(cell.bg, false), cell.attrs.bold != 0, cell.attrs.blink != 0};
  if (cell.attrs.reverse) std::swap(look.foreground, look.background);
  return look;
}

Look ScreenLook(const Cell& cell, ColorDepth depth) {
  const CellLook look = LookOf(cell.attr, depth);
  Look seen{Cp437ToUnicode(cell.ch), kDefaultForeground, kDefaultBackground, look.bold, look.blink};
  if (depth != ColorDepth::Monochrome) {
    const PairColors colors = ColorsOfPair(look.pair, depth);
    seen.foreground = colors.foreground;
    seen.background = colors.background;
  }
  if (look.reverse) std::swap(seen.foreground, seen.background);
  return seen;
}

struct Terminal {
  const char* name;
  std::function<TerminalStrings()> strings;
  ColorDepth depth;
  int rows;
};

TerminalStrings FromTerminfo(const char* type) {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  auto entry = ReadTerminfo(type, fd);
  ::close(fd);
  if (!entry) ADD_FAILURE() << "no terminfo entry for " << type;
  return entry ? entry->strings : AnsiTerminalStrings();
}

TerminalStrings AnsiWithBce() {
  TerminalStrings s = AnsiTerminalStrings();
  s.backColorErase = true;
  return s;
}

const Terminal kTerminals[] = {
    {"tmux-256color", [] { return FromTerminfo("tmux-256color"); }, ColorDepth::Sixteen, 25},
    {"xterm-256color", [] { return FromTerminfo("xterm-256color"); }, ColorDepth::Sixteen, 25},
    {"xterm-256color, 24 rows", [] { return FromTerminfo("xterm-256color"); }, ColorDepth::Sixteen, 24},
    {"tmux-256color, 24 rows", [] { return FromTerminfo("tmux-256color"); }, ColorDepth::Sixteen, 24},
    {"xterm-256color, 30 rows", [] { return FromTerminfo("xterm-256color"); }, ColorDepth::Sixteen, 30},
    {"ECMA-48 with bce, 8 colours", AnsiWithBce, ColorDepth::Eight, 25},
    {"ECMA-48 in monochrome", AnsiTerminalStrings, ColorDepth::Monochrome, 25},
    {"ECMA-48 in monochrome, 24 rows", AnsiTerminalStrings, ColorDepth::Monochrome, 24},
};

// Every frame played through the writer and the emulator; returns how many
// of them the terminal's scrolling moved.
int Replay(const Terminal& terminal, const std::vector<TextScreen>& frames) {
  const TerminalStrings strings = terminal.strings();
  TerminalWriter writer(strings, terminal.depth, terminal.rows, TextScreen::kColumns);
  Emulator emulator(terminal.rows, TextScreen::kColumns);
  emulator.Feed(writer.EnterSequence());
  const bool erasesInColour = strings.backColorErase || terminal.depth == ColorDepth::Monochrome;
  int scrolled = 0;
  for (size_t f = 0; f < frames.size(); ++f) {
    const TextScreen& screen = frames[f];
    const bool hidden = screen.GetCursorShape() == CursorShape::Hidden;
    const int shift = RowShift(terminal.rows, hidden ? screen.LastWrittenRow() : screen.CursorRow());
    std::string bytes;
    writer.Frame(screen, shift, bytes);
    emulator.Feed(bytes);
    if (f > 0) scrolled = static_cast<int>(writer.ScrollsSent());
    const int shown = std::min(TextScreen::kRows - shift, terminal.rows);
    for (int row = 0; row < shown; ++row) {
      for (int col = 0; col < TextScreen::kColumns; ++col) {
        const VTermScreenCell cell = emulator.CellAt(row, col);
        const Look seen = EmulatedLook(cell);
        const Look want = ScreenLook(screen.At(col + 1, row + 1 + shift), terminal.depth);
        const bool same = seen.glyph == want.glyph && seen.background == want.background &&
                          (want.glyph == U' ' || (seen.foreground == want.foreground && seen.bold == want.bold &&
                                                  seen.blink == want.blink));
        if (!same || (!erasesInColour && cell.chars[0] == 0)) {
          ADD_FAILURE() << terminal.name << ", frame " << f << ": terminal row " << row << ", column " << col
                        << (same ? " was left as the terminal cleared it, on a terminal that clears in its own colours"
                                 : " shows another cell")
                        << " (U+" << std::hex << static_cast<unsigned>(seen.glyph) << std::dec << " "
                        << seen.foreground << "/" << seen.background << ", want U+" << std::hex
                        << static_cast<unsigned>(want.glyph) << std::dec << " " << want.foreground << "/"
                        << want.background << "); bytes: " << testing::PrintToString(bytes);
          return scrolled;
        }
      }
    }
    if (!hidden) {
      const VTermPos cursor = emulator.Cursor();
      EXPECT_EQ(cursor.row, screen.CursorRow() - 1 - shift) << terminal.name << ", frame " << f;
      EXPECT_EQ(cursor.col, screen.CursorColumn() - 1) << terminal.name << ", frame " << f;
    }
  }
  return scrolled;
}

// The key script with a wait after every key, so that each key's screen is kept.
std::string EveryKey(const std::vector<std::string>& keys) {
  std::string script;
  for (const std::string& key : keys) script += key + "<Pause>";
  return script;
}

std::vector<std::string> Repeat(const std::string& key, int n) { return std::vector<std::string>(n, key); }

template <typename... Lists>
std::vector<std::string> Keys(Lists... lists) {
  std::vector<std::string> keys;
  (keys.insert(keys.end(), lists.begin(), lists.end()), ...);
  return keys;
}

class ScreensOfWork : public test::SessionFixture {
 protected:
  std::vector<TextScreen> ListFrames() {
    Commands(50, false);
    waits.push_back(screen);
    // Down past the bottom and on, Up past the top, a page, commands
    // deleted in the middle (the rows below slide up) and at the end.
    Type(EveryKey(Keys(Repeat("<Down>", 30), Repeat("<Up>", 30), Repeat("<PgDn>", 1), Repeat("<Down>", 3),
                       std::vector<std::string>{"<Del>", "Y", "<Del>", "Y", "<End>", "<Up>", "<Del>", "Y"},
                       Repeat("<Up>", 25), std::vector<std::string>{"<Tab>"}, Repeat("<Down>", 26))));
    try {
      EditCommandList(session);
    } catch (const KeyScriptExhausted&) {
    }
    return waits;
  }

  std::vector<TextScreen> EditorFrames() {
    for (int i = 1; i <= 45; ++i)
      Doc().text.Line(i) = TextLine{"Line " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), '*'),
                                    ColorPair{static_cast<std::uint8_t>(i % 16), static_cast<std::uint8_t>(i % 8)}};
    Type(EveryKey(Keys(Repeat("<Down>", 30), Repeat("<Up>", 30), std::vector<std::string>{"<Alt-D>", "<Alt-I>"},
                       Repeat("<PgDn>", 1), Repeat("<Down>", 2), Repeat("<Up>", 28))));
    try {
      EditText(session);
    } catch (const KeyScriptExhausted&) {
    }
    return waits;
  }
};

TEST_F(ScreensOfWork, TheCommandListShowsOnEveryTerminalAsOnTheScreen) {
  const std::vector<TextScreen> frames = ListFrames();
  ASSERT_GT(frames.size(), 100u);
  for (const Terminal& terminal : kTerminals) {
    const int scrolled = Replay(terminal, frames);
    EXPECT_GT(scrolled, 0) << terminal.name << ": no frame was scrolled";
  }
}

TEST_F(ScreensOfWork, TheTextEditorShowsOnEveryTerminalAsOnTheScreen) {
  const std::vector<TextScreen> frames = EditorFrames();
  ASSERT_GT(frames.size(), 80u);
  for (const Terminal& terminal : kTerminals) {
    const int scrolled = Replay(terminal, frames);
    EXPECT_GT(scrolled, 0) << terminal.name << ": no frame was scrolled";
  }
}

// Bands of rows moved by 1 to 6 rows, up and down, the rest of the screen
// left or changed here and there; the rows moved in are new text, blanks in
// a colour, or blanks with a word at the start.
TEST(TerminalEmulation, MadeUpScrollsOfBandsShowAsOnTheScreen) {
  std::mt19937 random(26);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto fillRow = [&](TextScreen& s, int row) {
    const Attr blank = static_cast<Attr>(pick(0, 0x7F));
    s.Write(1, row, std::string(static_cast<size_t>(TextScreen::kColumns), ' '), blank);
    switch (pick(0, 2)) {
      case 0:
        for (int col = 1; col <= TextScreen::kColumns; ++col)
          s.Put(col, row, static_cast<std::uint8_t>("abc xyz-\xB3\xC4"[pick(0, 9)]), static_cast<Attr>(pick(0, 0xFF)));
        break;
      case 1: break;  // a blank row in a colour
      default: s.Write(1, row, "word " + std::to_string(pick(0, 999)), static_cast<Attr>(pick(0, 0xFF)));
    }
  };
  std::vector<TextScreen> frames;
  TextScreen screen;
  screen.SetCursorShape(CursorShape::Hidden);
  for (int row = 1; row <= TextScreen::kRows; ++row) fillRow(screen, row);
  frames.push_back(screen);
  for (int step = 0; step < 300; ++step) {
    const int top = pick(1, 20), bottom = pick(top + 1, TextScreen::kRows), height = bottom - top + 1;
    const int by = std::min(pick(1, 6), height - 1) * (pick(0, 1) ? 1 : -1);
    const std::vector<Cell> band = screen.Save(Rect{1, top, TextScreen::kColumns, bottom});
    std::vector<Cell> moved(band.size());
    for (int r = 0; r < height; ++r) {
      const int from = r + by;
      if (from < 0 || from >= height) continue;
      std::copy_n(band.begin() + from * TextScreen::kColumns, TextScreen::kColumns,
                  moved.begin() + r * TextScreen::kColumns);
    }
    screen.Restore(Rect{1, top, TextScreen::kColumns, bottom}, moved);
    for (int r = 0; r < height; ++r)
      if (r + by < 0 || r + by >= height) fillRow(screen, top + r);
    if (pick(0, 2) == 0) screen.Put(pick(1, 80), pick(1, 25), 'Q', static_cast<Attr>(pick(0, 0xFF)));
    if (pick(0, 3) == 0) {
      screen.SetCursorShape(CursorShape::Normal);
      screen.SetCursor(pick(1, 80), pick(1, 25));
    } else {
      screen.SetCursorShape(CursorShape::Hidden);
    }
    frames.push_back(screen);
  }
  for (const Terminal& terminal : kTerminals) {
    const int scrolled = Replay(terminal, frames);
    EXPECT_GT(scrolled, 10) << terminal.name;
  }
}

}  // namespace
}  // namespace kestrel
