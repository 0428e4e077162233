#include "screen/Terminal.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "screen/Cp437.h"
#include "screen/Window.h"

namespace kestrel {
namespace {

// ---- Colours ----------------------------------------------------------------

TEST(TerminalColors, DepthFollowsTheTerminalAndNoColor) {
  struct Case {
    bool hasColors;
    int colors, pairs;
    bool noColor;
    ColorDepth depth;
  };
  const Case cases[] = {
      {true, 256, 65536, false, ColorDepth::Sixteen},
      {true, 16, 256, false, ColorDepth::Sixteen},
      {true, 16, 64, false, ColorDepth::Eight},  // too few pairs for 16 x 8
      {true, 8, 64, false, ColorDepth::Eight},
      {true, 8, 32, false, ColorDepth::Monochrome},
      {false, 0, 0, false, ColorDepth::Monochrome},
      {true, 256, 65536, true, ColorDepth::Monochrome},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseColorDepth(c.hasColors, c.colors, c.pairs, c.noColor), c.depth)
        << c.colors << " colours, " << c.pairs << " pairs, NO_COLOR " << c.noColor;
  }
}

// Curses colour numbers of the PC colours, by name: black, blue, green, cyan,
// red, magenta, brown, light grey, and the bright eight.
constexpr short kCurses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

TEST(TerminalColors, SixteenColoursGiveEveryAttributeItsOwnColours) {
  for (int attr = 0; attr < 256; ++attr) {
    SCOPED_TRACE(attr);
    const CellLook look = LookOf(static_cast<Attr>(attr), ColorDepth::Sixteen);
    ASSERT_GE(look.pair, 0);
    ASSERT_LT(look.pair, PairCount(ColorDepth::Sixteen));
    EXPECT_EQ(look.pair == 0, (attr & 0x7F) == 0);  // pair 0 is black on black
    EXPECT_EQ(ColorsOfPair(look.pair, ColorDepth::Sixteen),
              (PairColors{kCurses[attr & 15], kCurses[(attr >> 4) & 7]}));
    EXPECT_EQ(look.blink, (attr & 0x80) != 0);
    EXPECT_FALSE(look.bold);
    EXPECT_FALSE(look.reverse);
  }
}

TEST(TerminalColors, EightColoursShowBrightAsBold) {
  for (int attr = 0; attr < 256; ++attr) {
    SCOPED_TRACE(attr);
    const CellLook look = LookOf(static_cast<Attr>(attr), ColorDepth::Eight);
    ASSERT_GE(look.pair, 0);
    ASSERT_LT(look.pair, PairCount(ColorDepth::Eight));
    EXPECT_EQ(look.pair == 0, (attr & 0x77) == 0);
    EXPECT_EQ(ColorsOfPair(look.pair, ColorDepth::Eight),
              (PairColors{kCurses[attr & 7], kCurses[(attr >> 4) & 7]}));
    EXPECT_EQ(look.bold, (attr & 0x08) != 0);
    EXPECT_EQ(look.blink, (attr & 0x80) != 0);
  }
}

TEST(TerminalColors, MonochromeKeepsHighlightsVisible) {
  struct Case {
    Attr attr;
    bool reverse, bold, blink;
  };
  const Case cases[] = {
      {0x07, false, false, false},  // light grey on black: plain text
      {0x0F, false, true, false},   // white: bold
      {0x08, false, true, false},   // dark grey is a bright colour too
      {0x70, true, false, false},   // the light grey bar
      {0x7F, true, true, false},
      {0x74, true, false, false},
      {0x30, true, false, false},   // black on cyan: a selected item
      {0x1E, false, true, false},   // yellow on blue: text on a window
      {0x17, false, false, false},  // light grey on blue
      {0x14, true, false, false},   // red on blue
      {0x4F, false, true, false},
      {0x8F, false, true, true},    // blink bit
      {0xF0, true, false, true},
  };
  for (const auto& c : cases) {
    const CellLook look = LookOf(c.attr, ColorDepth::Monochrome);
    EXPECT_EQ(look, (CellLook{0, c.bold, c.reverse, c.blink})) << std::hex << int(c.attr);
  }
}

// ---- Layout -----------------------------------------------------------------

TEST(TerminalLayout, SizeAndShift) {
  EXPECT_TRUE(BigEnough(24, 80));
  EXPECT_TRUE(BigEnough(60, 200));
  EXPECT_FALSE(BigEnough(23, 80));
  EXPECT_FALSE(BigEnough(25, 79));

  struct Case {
    int rows, workRow, expected;
  };
  const Case cases[] = {
      {25, 25, 0}, {40, 12, 0},           // room for all 25 rows: never shifted
      {24, 25, 1},                        // work on the bottom row: rows 2..25
      {24, 1, 0}, {24, 12, 0}, {24, 24, 0},  // anywhere else: rows 1..24, titles included
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowShift(c.rows, c.workRow), c.expected) << c.rows << " rows, work row " << c.workRow;
}

TEST(TerminalLayout, TooSmallMessageWrapsToTheWidth) {
  EXPECT_EQ(TooSmallMessage(20, 70),
            std::vector<std::string>{"Kestrel needs a terminal of at least 80x24 - this one is 70x20."});
  const auto lines = TooSmallMessage(10, 20);
  ASSERT_GE(lines.size(), 3u);
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 20u) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, "Kestrel needs a terminal of at least 80x24 - this one is 20x10.");
  EXPECT_EQ(TooSmallMessage(2, 20).size(), 2u);  // cut to the rows there are
  for (const auto& line : TooSmallMessage(5, 6)) EXPECT_LE(line.size(), 6u) << line;
}

// ---- The console on a terminal made of files ----------------------------------
// Keys are written into a pipe; what the console sends lands in a temporary
// file, where it can be counted and searched, and ncurses' own record of the
// terminal's cells shows where each cell went.

class FakeTty {
 public:
  FakeTty() {
    if (pipe(keys_) != 0) std::abort();
    in_ = fdopen(keys_[0], "r");
    out_ = std::tmpfile();
  }
  ~FakeTty() {
    std::fclose(in_);
    CloseKeys();
    std::fclose(out_);
  }
  void CloseKeys() {  // the terminal hangs up
    if (keys_[1] >= 0) close(keys_[1]);
    keys_[1] = -1;
  }
  FakeTty(const FakeTty&) = delete;
  FakeTty& operator=(const FakeTty&) = delete;

  TerminalOptions Options(int rows = 25, int columns = 80) const {
    TerminalOptions o;
    o.input = in_;
    o.output = out_;
    o.type = "screen-256color";
    o.catchSignals = false;
    o.rows = rows;
    o.columns = columns;
    o.monochrome = false;
    return o;
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(keys_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Output() const {
    std::fflush(out_);
    struct stat st {};
    fstat(fileno(out_), &st);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    if (pread(fileno(out_), bytes.data(), bytes.size(), 0) != st.st_size) bytes.clear();
    return bytes;
  }
  size_t Sent() const { return Output().size(); }

 private:
  int keys_[2] = {-1, -1};
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

std::string Utf8(char32_t c) { return Cp437ToUtf8(std::string(1, static_cast<char>(*UnicodeToCp437(c)))); }

class TerminalConsoleTest : public ::testing::Test {
 protected:
  void Open(int rows = 25, int columns = 80) { OpenWith(tty.Options(rows, columns)); }
  void OpenWith(const TerminalOptions& options) {
    console = std::make_unique<TerminalConsole>(screen, options);
  }
  void TearDown() override { console.reset(); }

  // The glyphs of a terminal row (0-based).
  std::u32string ShownRow(int row, int columns = 80) const {
    std::u32string glyphs;
    for (int col = 0; col < columns; ++col) glyphs += console->Shown(row, col).glyph;
    return glyphs;
  }
  std::u32string ScreenRow(int row) const {
    std::u32string glyphs;
    for (int col = 1; col <= 80; ++col) glyphs += Cp437ToUnicode(screen.At(col, row).ch);
    return glyphs;
  }
  // Puts a distinct mark on every row, so that shifts show.
  void MarkRows() {
    for (int row = 1; row <= 25; ++row) screen.Write(1, row, "row " + std::to_string(row), 0x07);
  }

  FakeTty tty;
  TextScreen screen;
  std::unique_ptr<TerminalConsole> console;
};

TEST_F(TerminalConsoleTest, PresentsGlyphsAndColours) {
  Open();
  EXPECT_EQ(console->Colors(), ColorDepth::Sixteen);
  DrawFrame(screen, Rect{1, 1, 20, 3}, Frame(FrameStyle::Double), 0x1E);
  screen.Write(2, 2, "\x82t\xE9", 0x4F);
  screen.Put(80, 25, 0xB1, 0x8E);  // the bottom right corner too
  screen.SetCursorShape(CursorShape::Hidden);
  console->Present();

  EXPECT_EQ(console->Shown(0, 0).glyph, U'╔');
  EXPECT_EQ(console->Shown(0, 1).glyph, U'═');
  EXPECT_EQ(console->Shown(2, 19).glyph, U'╝');
  EXPECT_EQ(console->Shown(0, 0).look, LookOf(0x1E, ColorDepth::Sixteen));
  EXPECT_EQ(ShownRow(1, 5), U"║étΘ ");
  EXPECT_EQ(console->Shown(1, 1).look, LookOf(0x4F, ColorDepth::Sixteen));
  EXPECT_EQ(console->Shown(24, 79).glyph, U'▒');
  EXPECT_EQ(console->Shown(24, 79).look, LookOf(0x8E, ColorDepth::Sixteen));
  EXPECT_NE(tty.Output().find(Utf8(U'╔') + Utf8(U'═')), std::string::npos);
}

TEST_F(TerminalConsoleTest, SendsOnlyWhatChanged) {
  Open();
  MarkRows();
  screen.SetCursor(10, 5);
  console->Present();
  const size_t first = tty.Sent();
  EXPECT_GT(first, 25u * 6);

  console->Present();  // nothing changed: nothing sent
  EXPECT_EQ(tty.Sent(), first);

  screen.Put(40, 12, 'Q', 0x1E);
  console->Present();
  const size_t oneCell = tty.Sent() - first;
  EXPECT_GT(oneCell, 0u);
  EXPECT_LT(oneCell, 64u);  // a move, the colours, the glyph, the cursor back
  EXPECT_EQ(console->Shown(11, 39).glyph, U'Q');

  // Writing the same cells again is no change either.
  const size_t before = tty.Sent();
  screen.Put(40, 12, 'Q', 0x1E);
  MarkRows();
  console->Present();
  EXPECT_EQ(tty.Sent(), before);
}

TEST_F(TerminalConsoleTest, EveryCellOfAFullScreenArrives) {
  Open();
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      screen.Put(col, row, static_cast<std::uint8_t>(row * 80 + col), static_cast<Attr>(row * 7 + col));
  console->Present();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ShownRow(row - 1), ScreenRow(row)) << "row " << row;
    for (int col = 1; col <= 80; col += 13)
      EXPECT_EQ(console->Shown(row - 1, col - 1).look, LookOf(screen.At(col, row).attr, ColorDepth::Sixteen));
  }
}

TEST_F(TerminalConsoleTest, TheCursorFollowsTheScreen) {
  Open();
  screen.SetCursor(33, 7);
  screen.SetCursorShape(CursorShape::Block);
  console->Present();
  EXPECT_EQ(console->Cursor().row, 6);
  EXPECT_EQ(console->Cursor().column, 32);
  EXPECT_EQ(console->Cursor().visibility, 2);
  EXPECT_TRUE(tty.Output().ends_with("\x1b[34l"));  // screen-256color's cvvis, once in place

  screen.SetCursor(2, 20);
  screen.SetCursorShape(CursorShape::Underline);
  console->Present();
  EXPECT_EQ(console->Cursor().row, 19);
  EXPECT_EQ(console->Cursor().column, 1);
  EXPECT_EQ(console->Cursor().visibility, 1);

  screen.SetCursorShape(CursorShape::Hidden);
  const size_t before = tty.Sent();
  console->Present();
  EXPECT_EQ(tty.Output().substr(before), "\x1b[?25l");  // civis, and no cursor motion
  EXPECT_EQ(console->Cursor().visibility, 0);
}

TEST_F(TerminalConsoleTest, TwentyFourRowsFollowTheWorkRow) {
  Open(24, 80);
  MarkRows();
  screen.SetCursorShape(CursorShape::Hidden);

  screen.Write(1, 25, "bottom", 0x07);  // the work is on row 25: rows 2..25 show
  console->Present();
  EXPECT_EQ(ShownRow(23), ScreenRow(25));
  EXPECT_EQ(ShownRow(0), ScreenRow(2));

  screen.Write(1, 12, "middle", 0x07);  // anywhere else: rows 1..24, whatever came before
  console->Present();
  EXPECT_EQ(ShownRow(11), ScreenRow(12));
  EXPECT_EQ(ShownRow(0), ScreenRow(1));

  screen.Write(1, 25, "bottom", 0x07);
  console->Present();
  screen.Write(1, 24, "row 24", 0x07);  // the same screen shows the same rows
  console->Present();
  EXPECT_EQ(ShownRow(0), ScreenRow(1));
  EXPECT_EQ(ShownRow(23), ScreenRow(24));

  // A visible cursor is the work row, whatever was written last.
  screen.SetCursorShape(CursorShape::Normal);
  screen.SetCursor(5, 25);
  screen.Write(1, 3, "elsewhere", 0x07);
  console->Present();
  EXPECT_EQ(ShownRow(23), ScreenRow(25));
  EXPECT_EQ(console->Cursor().row, 23);
  EXPECT_EQ(console->Cursor().column, 4);
}

TEST_F(TerminalConsoleTest, ALargerTerminalShowsTheScreenTopLeft) {
  Open(30, 100);
  MarkRows();
  screen.Put(80, 25, '#', 0x4F);
  console->Present();
  EXPECT_EQ(ShownRow(24, 100), ScreenRow(25) + std::u32string(20, U' '));
  EXPECT_EQ(ShownRow(25, 100), std::u32string(100, U' '));
  EXPECT_EQ(console->Shown(24, 79).glyph, U'#');
  EXPECT_EQ(console->Shown(24, 80).look.pair, 0);  // blank, black
}

TEST_F(TerminalConsoleTest, TooSmallShowsAMessageAndThrowsKeysAway) {
  Open(20, 70);
  MarkRows();
  console->Present();
  const std::u32string middle = ShownRow(9, 70);  // the middle of 20 rows
  EXPECT_NE(middle.find(U"Kestrel needs a terminal of at least 80x24 - this one is 70x20."),
            std::u32string::npos);
  EXPECT_EQ(ShownRow(0, 70).find(U"row 1"), std::u32string::npos);
  tty.Type("abc");
  EXPECT_FALSE(console->KeyWaiting());
}

TEST_F(TerminalConsoleTest, KeysArriveAsPcKeys) {
  Open();
  struct Case {
    const char* sent;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"\x1bOA\x1b[B", {keys::Up, keys::Down}},
      {"\x1b[1;5C\x1b[1;3D", {keys::CtrlRight, keys::CtrlLeft}},  // not in screen-256color
      {"\x1b[5;5~\x1b[6;3~", {keys::CtrlPgUp, keys::CtrlPgDn}},
      {"\x1bOP\x1b[1;2P\x1b[1;5Q\x1b[21;3~", {keys::F(1), keys::AltF(1), keys::AltF(2), keys::AltF(10)}},
      {"\x1bx\x1bM\x1b" "5\x1b\x1bOC", {keys::Alt('x'), keys::Alt('m'), keys::F(5), keys::CtrlRight}},
      {"\xc3\xa9\xe2\x95\x94", {Key::Char(0x82), Key::Char(0xC9)}},
      {"\x7f\b\r\n\t\x03\x1a", {keys::Backspace, keys::Backspace, keys::Enter, keys::Enter, keys::Tab,
                                keys::Ctrl('c'), keys::Ctrl('z')}},
      {"\x1b[1~\x1b[4~\x1b[2~\x1b[3~", {keys::Home, keys::End, keys::Ins, keys::Del}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.sent)));
    tty.Type(c.sent);
    std::vector<Key> got;
    for (size_t i = 0; i < c.keys.size(); ++i) got.push_back(console->ReadKey());
    EXPECT_EQ(got, c.keys);
    EXPECT_FALSE(console->KeyWaiting());
  }
}

TEST_F(TerminalConsoleTest, LoneEscapeArrivesQuickly) {
  Open();
  tty.Type("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(console->ReadKey(), keys::Escape);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
}

TEST_F(TerminalConsoleTest, AnUntypableCharacterBeeps) {
  Open();
  console->Present();
  const size_t before = tty.Sent();
  tty.Type("\xe2\x82\xac" "a");  // the euro sign has no code page 437 form
  EXPECT_EQ(console->ReadKey(), Key::Char('a'));
  EXPECT_EQ(tty.Output().substr(before), "\a");
}

TEST_F(TerminalConsoleTest, FlushKeysThrowsAwayWhatWaits) {
  Open();
  tty.Type("abc\x1b");
  EXPECT_TRUE(console->KeyWaiting());
  console->FlushKeys();
  EXPECT_FALSE(console->KeyWaiting());
  tty.Type("d");
  EXPECT_EQ(console->ReadKey(), Key::Char('d'));  // no Alt-D: the Escape went too
}

TEST_F(TerminalConsoleTest, TheFirstPresentAfterResumeRepaintsTheWholeScreen) {
  Open();
  DrawFrame(screen, Rect{1, 1, 80, 25}, Frame(FrameStyle::Double), 0x1E);
  screen.Write(30, 12, "still here", 0x4F);
  console->Present();

  size_t mark = tty.Sent();
  console->Suspend();
  EXPECT_NE(tty.Output().find("\x1b[?1049l", mark), std::string::npos);  // off the alternate screen

  mark = tty.Sent();
  console->Resume();
  EXPECT_EQ(tty.Output().find("still here", mark), std::string::npos);  // no frame before the caller's own
  console->Present();
  const std::string repaint = tty.Output().substr(mark);
  EXPECT_NE(repaint.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(repaint.find(Utf8(U'╔')), std::string::npos);
  EXPECT_NE(repaint.find("still here"), std::string::npos);
  EXPECT_EQ(ShownRow(11).substr(29, 10), U"still here");
}

// ---- The mouse --------------------------------------------------------------

TEST(TerminalMouse, XtermLikeTerminalsAndEntriesWithAMouseTakeIt) {
  for (const char* type : {"xterm", "xterm-256color", "screen-256color", "tmux-256color", "rxvt-unicode",
                           "alacritty", "foot", "st-256color", "kitty", "gnome-256color"})
    EXPECT_TRUE(TakesMouse(false, type)) << type;
  for (const char* type : {"vt100", "linux", "dumb", "ansi", "stv52", "", "sun"})
    EXPECT_FALSE(TakesMouse(false, type)) << type;
  EXPECT_TRUE(TakesMouse(true, "linux"));  // its entry says so
}

// Whether `out` turns mouse reporting on (+1), off (-1), or neither (0),
// by its last word on it.
int MouseModeIn(const std::string& out) {
  const size_t on = out.rfind(std::string(kMouseModeOn)), off = out.rfind(std::string(kMouseModeOff));
  if (on == std::string::npos && off == std::string::npos) return 0;
  if (off == std::string::npos) return 1;
  return on != std::string::npos && on > off ? 1 : -1;
}

TEST_F(TerminalConsoleTest, MouseReportingIsOnOnlyWhileTheProgramHasTheTerminal) {
  Open();
  EXPECT_TRUE(console->MouseReporting());
  EXPECT_EQ(MouseModeIn(tty.Output()), 1);
  size_t mark = tty.Sent();
  console->Suspend();  // the shell, an editor: the mouse is theirs
  EXPECT_EQ(MouseModeIn(tty.Output().substr(mark)), -1);
  mark = tty.Sent();
  console->Resume();
  EXPECT_EQ(MouseModeIn(tty.Output().substr(mark)), 1);
  mark = tty.Sent();
  console.reset();
  EXPECT_EQ(MouseModeIn(tty.Output().substr(mark)), -1);
}

TEST_F(TerminalConsoleTest, NoMouseWhenAskedOrWhereTheTerminalHasNone) {
  TerminalOptions options = tty.Options();
  options.mouse = false;  // --no-mouse, KESTREL_MOUSE=0
  OpenWith(options);
  EXPECT_FALSE(console->MouseReporting());
  console->Suspend();
  console->Resume();
  console.reset();
  options = tty.Options();
  options.type = "vt100";
  OpenWith(options);
  EXPECT_FALSE(console->MouseReporting());
  console.reset();
  EXPECT_EQ(tty.Output().find("\x1b[?100"), std::string::npos);
}

TEST_F(TerminalConsoleTest, MouseEventsArriveAtTheirScreenCell) {
  Open();
  tty.Type("\x1b[<0;12;5M\x1b[<0;12;5mx\x1b[<65;3;4M");
  EXPECT_EQ(console->ReadEvent(), InputEvent(MouseEvent{MouseAction::Press, MouseButton::Left, 12, 5, 0, 1}));
  EXPECT_EQ(console->ReadKey(), Key::Char('x'));  // the release passed over
  EXPECT_FALSE(console->KeyWaiting()) << "the wheel is no key";
  EXPECT_EQ(console->ReadEvent().mouse->action, MouseAction::WheelDown);

  // On 24 rows showing rows 2..25, terminal row 1 is screen row 2.
  console.reset();
  Open(24, 80);
  screen.SetCursorShape(CursorShape::Hidden);
  screen.Write(1, 25, "bottom", 0x07);
  console->Present();
  tty.Type("\x1b[<0;7;1M\x1b[<0;7;24M");
  EXPECT_EQ(console->ReadEvent().mouse->row, 2);
  EXPECT_EQ(console->ReadEvent().mouse->row, 25);
}

TEST_F(TerminalConsoleTest, MonochromeOnRequestAndForNoColor) {
  TerminalOptions options = tty.Options();
  options.monochrome = true;
  OpenWith(options);
  EXPECT_EQ(console->Colors(), ColorDepth::Monochrome);
  screen.Write(1, 1, "bar", 0x70);
  console->Present();
  EXPECT_EQ(console->Shown(0, 0).look, (CellLook{0, false, true, false}));
  console.reset();

  options.monochrome.reset();
  setenv("NO_COLOR", "1", 1);
  OpenWith(options);
  EXPECT_EQ(console->Colors(), ColorDepth::Monochrome);
  console.reset();
  setenv("NO_COLOR", "", 1);  // set but empty: no request, as the convention has it
  OpenWith(options);
  unsetenv("NO_COLOR");
  EXPECT_EQ(console->Colors(), ColorDepth::Sixteen);
  console.reset();
  OpenWith(options);
  EXPECT_EQ(console->Colors(), ColorDepth::Sixteen);
}

TEST_F(TerminalConsoleTest, EightColourTerminalsUseBold) {
  TerminalOptions options = tty.Options();
  options.type = "linux";  // 8 colours, 64 pairs
  OpenWith(options);
  EXPECT_EQ(console->Colors(), ColorDepth::Eight);
  screen.Write(1, 1, "hi", 0x1E);
  console->Present();
  EXPECT_EQ(console->Shown(0, 0).look, (CellLook{14, true, false, false}));
}

using TerminalConsoleDeathTest = TerminalConsoleTest;

// The program's way with a signal, in a death test's child: a console that
// has drawn something, the signal, the next look at the keys; the console
// gone, the program ends by the signal it handed over. Exits with 3 when the
// signal went unnoticed, 4 when another was handed over.
[[noreturn]] void SignalTheProgram(TextScreen& screen, TerminalOptions options, int sig) {
  int ended = 0;
  try {
    options.catchSignals = true;
    TerminalConsole signalled(screen, options);
    screen.Write(1, 1, "drawn", 0x07);
    signalled.Present();
    std::raise(sig);  // noted, not acted on inside the handler
    signalled.KeyWaiting();
    std::_Exit(3);
  } catch (const ConsoleEnded& e) {
    ended = e.signal;  // the console is gone: the terminal is given back
  }
  if (ended != sig) std::_Exit(4);
  EndBySignal(ended);
}

// Whether the terminal was given back after what was drawn: the normal
// screen, the cursor shown.
::testing::AssertionResult GivenBack(const std::string& out) {
  const size_t drawn = out.find("drawn");
  if (drawn == std::string::npos) return ::testing::AssertionFailure() << "nothing was drawn";
  if (out.find("\x1b[?1049l", drawn) == std::string::npos)
    return ::testing::AssertionFailure() << "still on the alternate screen";
  if (out.find("\x1b[?25h", drawn) == std::string::npos)
    return ::testing::AssertionFailure() << "the cursor is not shown again";
  if (out.find(std::string(kMouseModeOff), drawn) == std::string::npos)
    return ::testing::AssertionFailure() << "the mouse is still reported";
  return ::testing::AssertionSuccess();
}

TEST_F(TerminalConsoleDeathTest, AnEndingSignalIsHandedToTheProgramThenEndsIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  // The ones that end a program by default without a core dump, named or not.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGALRM, SIGPIPE, SIGPWR, SIGSTKFLT, SIGIO, SIGRTMIN,
                  SIGRTMIN + 3, SIGRTMAX}) {
    const size_t mark = tty.Sent();
    EXPECT_EXIT(SignalTheProgram(screen, tty.Options(), sig), testing::KilledBySignal(sig), "");
    EXPECT_TRUE(GivenBack(tty.Output().substr(mark))) << "signal " << sig;
  }
}

TEST_F(TerminalConsoleDeathTest, AFatalSignalGivesTheTerminalBackAndTakesItsCourse) {
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int sig : {SIGQUIT, SIGABRT, SIGSEGV, SIGTRAP, SIGXFSZ, SIGSYS}) {
    const size_t mark = tty.Sent();
    EXPECT_EXIT(
        {
          TerminalOptions options = tty.Options();
          options.catchSignals = true;
          TerminalConsole crashing(screen, options);
          screen.Write(1, 1, "drawn", 0x07);
          crashing.Present();
          std::raise(sig);  // the end comes in the handler
          std::_Exit(0);
        },
        testing::KilledBySignal(sig), "");
    EXPECT_TRUE(GivenBack(tty.Output().substr(mark))) << "signal " << sig;
  }
}

void NoCoreDumps() {
  struct rlimit none {0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

// Whether `sig` ends a process that leaves it at its default action: seen in
// a child, not taken from any list.
bool EndsByDefault(int sig) {
  const pid_t child = ::fork();
  if (child == 0) {
    NoCoreDumps();
    if (std::signal(sig, SIG_DFL) == SIG_ERR) std::_Exit(0);  // kept by the C library
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(sig);
    std::_Exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, WUNTRACED) != child) return false;
  if (WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

TEST_F(TerminalConsoleDeathTest, EverySignalThatEndsTheProgramByDefaultGivesTheTerminalBack) {
  GTEST_FLAG_SET(death_test_style, "fast");
  int ending = 0;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig == SIGKILL || !EndsByDefault(sig)) continue;
    ++ending;
    const size_t mark = tty.Sent();
    EXPECT_EXIT(
        {
          // As the program finds it at its start: the default action.
          std::signal(sig, SIG_DFL);
          NoCoreDumps();
          SignalTheProgram(screen, tty.Options(), sig);
        },
        testing::KilledBySignal(sig), "")
        << "signal " << sig;
    EXPECT_TRUE(GivenBack(tty.Output().substr(mark))) << "signal " << sig;
  }
  // The real-time signals are among them.
  EXPECT_GT(ending, SIGRTMAX - SIGRTMIN);
}

TEST_F(TerminalConsoleTest, AStopFromOutsideGivesTheTerminalBackAndTheContinueTakesItAgain) {
  // In a child, which really stops: the parent sees it stopped, sends the
  // continue, and reads what the child sent to the terminal meanwhile.
  const size_t mark = tty.Sent();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A group of its own, whose parent (this test) is in the session: not
    // orphaned, so that the stop really stops it wherever the test runs.
    ::setpgid(0, 0);
    TerminalOptions options = tty.Options();
    options.catchSignals = true;
    TerminalConsole console(screen, options);
    screen.Write(1, 1, "drawn", 0x07);
    console.Present();
    std::raise(SIGTSTP);   // noted by the handler ...
    console.KeyWaiting();  // ... and followed here: out of full screen, stopped
    console.Present();     // continued: the whole screen again
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  const std::string stopped = tty.Output().substr(mark);
  const size_t drawn = stopped.find("drawn");
  ASSERT_NE(drawn, std::string::npos);
  EXPECT_NE(stopped.find("\x1b[?1049l", drawn), std::string::npos);  // the terminal given back first
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string after = tty.Output().substr(mark + stopped.size());
  EXPECT_NE(after.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(after.find("drawn"), std::string::npos);  // repainted whole
}

TEST_F(TerminalConsoleDeathTest, LostInputEndsLikeAHangUp) {
  tty.Type("ab");
  tty.CloseKeys();  // before the fork, so that no writer is left
  EXPECT_EXIT(
      {
        Open();
        // What was typed before the hang-up still counts; then the read ends
        // the session instead of spinning.
        if (console->ReadKey() != Key::Char('a') || console->ReadKey() != Key::Char('b')) std::_Exit(3);
        try {
          console->ReadKey();
        } catch (const ConsoleEnded& e) {
          console.reset();
          EndBySignal(e.signal);
        }
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGHUP), "");
}

TEST(TerminalConsoleErrors, AnUnknownTerminalTypeThrows) {
  FakeTty tty;
  TextScreen screen;
  TerminalOptions options = tty.Options();
  options.type = "no-such-terminal-kestrel";
  EXPECT_THROW(TerminalConsole(screen, options), std::runtime_error);
}

// ---- On a pseudo-terminal ------------------------------------------------------
// The console on the slave side of a pty, as on a real terminal: raw modes
// while it runs, and the waits a key read takes counted (no clock involved).

class PtyConsoleTest : public ::testing::Test {
 protected:
  PtyConsoleTest() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) std::abort();
    in_ = fdopen(slave_, "r");
    out_ = fdopen(dup(slave_), "w");
  }
  ~PtyConsoleTest() override {
    console.reset();
    std::fclose(in_);
    std::fclose(out_);
    close(master_);
  }
  void Open() {
    TerminalOptions o;
    o.input = in_;
    o.output = out_;
    o.type = "screen-256color";
    o.catchSignals = false;
    o.rows = 25;
    o.columns = 80;
    o.monochrome = false;
    console = std::make_unique<TerminalConsole>(screen, o);
  }
  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  struct termios Modes() const {
    struct termios modes {};
    tcgetattr(slave_, &modes);
    return modes;
  }

  int master_ = -1, slave_ = -1;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  TextScreen screen;
  std::unique_ptr<TerminalConsole> console;
};

TEST_F(PtyConsoleTest, ALoneEscapeIsDeliveredAfterOneWait) {
  Open();
  Type("\x1b");
  EXPECT_EQ(console->ReadKey(), keys::Escape);
  // One wait for both the rest of a sequence and the key of an Alt, not a
  // wait for each.
  EXPECT_EQ(console->TimedWaits(), 1);
  Type("\x1bOA");  // a whole sequence waits for nothing
  EXPECT_EQ(console->ReadKey(), keys::Up);
  EXPECT_EQ(console->TimedWaits(), 1);
}

TEST_F(PtyConsoleTest, EscDelayZeroMeansNoWait) {
  setenv("ESCDELAY", "0", 1);
  Open();
  unsetenv("ESCDELAY");
  Type("\x1b");
  EXPECT_EQ(console->ReadKey(), keys::Escape);
  EXPECT_EQ(console->TimedWaits(), 0);
}

TEST_F(PtyConsoleTest, RawWhileItRunsAndAsBeforeAfter) {
  const struct termios before = Modes();
  ASSERT_TRUE(before.c_lflag & ICANON);
  Open();
  const struct termios running = Modes();
  EXPECT_FALSE(running.c_lflag & (ICANON | ECHO | ISIG));
  EXPECT_FALSE(running.c_iflag & (ICRNL | IXON));
  EXPECT_FALSE(running.c_oflag & OPOST);
  Type("\x03\r");  // Ctrl-C and Return arrive as keys
  EXPECT_EQ(console->ReadKey(), keys::Ctrl('c'));
  EXPECT_EQ(console->ReadKey(), keys::Enter);

  console->Suspend();  // another program gets the terminal as the shell had it
  EXPECT_TRUE(Modes().c_lflag & ICANON);
  console->Resume();
  EXPECT_FALSE(Modes().c_lflag & ICANON);
  console.reset();
  const struct termios after = Modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

}  // namespace
}  // namespace kestrel
