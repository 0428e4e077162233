// Terminal: the Console on a real terminal; the one place that talks to the
// terminal. Before each blocking key read the TextScreen is presented
// (TerminalWriter: only what changed since the last frame, in as few bytes
// as it can, one write per frame, over the terminal's terminfo strings);
// the terminal's bytes are read in raw mode and decoded by KeyDecoder.
// Terminal coordinates here are 0-based; screen row r shows on terminal row
// r - 1 - shift, where the shift is 0, or 1 on a terminal of 24 rows while
// the work is on the bottom row.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Console.h"
#include "screen/TerminalColors.h"
#include "screen/TextScreen.h"

namespace kestrel {

struct TerminalOptions {
  std::FILE* input = nullptr;   // nullptr: stdin
  std::FILE* output = nullptr;  // nullptr: stdout
  std::string type;             // terminfo name; empty: $TERM
  // Every signal whose default action ends the program is caught. Those
  // that end it without a core dump (SIGTERM, SIGHUP, SIGINT, SIGUSR1,
  // SIGPWR, the real-time signals, ...) make ReadKey and KeyWaiting throw
  // ConsoleEnded (the handler only notes them); the fatal ones, whose
  // default dumps core (SIGQUIT, SIGSEGV, SIGABRT, SIGTRAP, ...), give the
  // terminal back from the handler and then take their course; SIGWINCH
  // makes the console look at the terminal's size again; SIGTSTP and SIGCONT
  // give the terminal back for a stop and take it again. Only one console at
  // a time catches them; one that does not looks at the size before each
  // frame.
  bool catchSignals = true;
  // A fixed size, for output that is not a terminal; 0: the terminal's own.
  int rows = 0, columns = 0;
  // Overrides the choice made from NO_COLOR and the terminal's colours.
  std::optional<bool> monochrome;
  // Mouse reporting (MouseModeOn) where the terminal has a mouse
  // (TakesMouse); false leaves the mouse to the terminal.
  bool mouse = true;
};

// Whether a terminal reports the mouse: its entry says so (kmous, or XM),
// or its type is one of the xterm-like ones that all do (xterm*, screen*,
// tmux*, rxvt*, and the like).
bool TakesMouse(bool entryHasMouse, std::string_view type);
// What turns xterm's mouse modes on: reports of presses and releases
// (1000), of moves with a button held (1002), with SGR coordinates (1006);
// and off again, in the reverse order.
inline constexpr std::string_view kMouseModeOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseModeOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

class TerminalConsole : public Console {
 public:
  // The terminal on stdin and stdout, as $TERM describes it.
  explicit TerminalConsole(TextScreen& screen);
  // Throws std::runtime_error when the terminal cannot be set up.
  TerminalConsole(TextScreen& screen, const TerminalOptions& options);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool KeyWaiting() override;
  void FlushKeys() override;
  void Beep() override;
  void Suspend() override;
  void PrintLine(std::string_view text) override;
  void Resume() override;
  int SignalFd() const override;
  int EndingSignal() override;

  // Sends what changed on the screen since the last frame (ReadKey does this
  // before it waits).
  void Present();

  ColorDepth Colors() const;
  int Rows() const;
  int Columns() const;
  // What was last sent to a terminal cell: for tests and tools.
  struct ShownCell {
    char32_t glyph = U' ';
    CellLook look;
  };
  ShownCell Shown(int row, int column) const;
  // Where the terminal's cursor was last put, and its visibility as last
  // sent (0 hidden, 1 normal, 2 block; -1 not yet).
  struct ShownCursor {
    int row = 0, column = 0, visibility = 0;
  };
  ShownCursor Cursor() const;
  // How many times a key read waited for the decoder's deadline (the rest
  // of a key sequence, or the key of an Alt after Escape).
  int TimedWaits() const;
  // Whether the terminal reports the mouse while the program has it.
  bool MouseReporting() const;

 protected:
  // Mouse events at the screen's cell (the 24-row view's shift undone).
  InputEvent NextEvent() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Ends the program by `sig` with its default action (a core dump where that
// is its way), as if the signal had never been caught.
[[noreturn]] void EndBySignal(int sig);

// Whether a terminal of this size can show the screen (24 of its 25 rows at
// least).
bool BigEnough(int rows, int columns);
// The shift (0 or 1) that keeps the work row in view on a terminal of `rows`
// rows: 1 while the work is on row 25 (rows 2..25 are shown), else 0 (rows
// 1..24). It depends on the work row alone, so the same screen always shows
// the same rows, whenever the terminal was resized.
int RowShift(int rows, int workRow);
// The lines shown, centred, while the terminal is too small, wrapped to fit
// `columns`.
std::vector<std::string> TooSmallMessage(int rows, int columns);

}  // namespace kestrel
