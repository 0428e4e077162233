// Terminal: start and stop, the presenter (last frame kept, changed cells
// sent), input through KeyDecoder, resizes and ending signals. Only this file
// includes ncurses.
#include "screen/Terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "screen/Cp437.h"
#include "screen/KeyDecoder.h"
#include "screen/TerminalTerminfo.h"

namespace kestrel {
namespace {

// ESCDELAY: how long ncurses waits for the rest of a sequence after Escape.
constexpr int kEscapeDelayMs = 25;
constexpr int kMinRows = 24;

// Rows of cells are compared as bytes.
static_assert(sizeof(Cell) == 2 && std::has_unique_object_representations_v<Cell>);

// ---- Ending signals -------------------------------------------------------
// The handler only notes the signal and wakes the blocking read through a
// pipe; the console restores the terminal outside the handler, then ends the
// program with the signal's default action.

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t g_pendingSignal = 0;
volatile int g_wakeFd = -1;
std::atomic<bool> g_signalsTaken{false};

extern "C" void OnEndingSignal(int sig) {
  if (g_pendingSignal == 0) g_pendingSignal = sig;
  const int savedErrno = errno;
  const int fd = g_wakeFd;
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

class EndingSignals {
 public:
  // Takes the signals if no other console has them; returns false otherwise.
  bool Take() {
    if (g_signalsTaken.exchange(true)) return false;
    if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
      g_signalsTaken = false;
      return false;
    }
    g_pendingSignal = 0;
    g_wakeFd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], nullptr, &old_[i]);
      // A signal ignored when we started (nohup) stays ignored.
      installed_[i] = old_[i].sa_handler != SIG_IGN;
      if (installed_[i]) sigaction(kEndingSignals[i], &action, nullptr);
    }
    taken_ = true;
    return true;
  }

  void Release() {
    if (!taken_) return;
    for (size_t i = 0; i < kEndingSignals.size(); ++i)
      if (installed_[i]) sigaction(kEndingSignals[i], &old_[i], nullptr);
    g_wakeFd = -1;
    close(pipe_[0]);
    close(pipe_[1]);
    taken_ = false;
    g_signalsTaken = false;
  }

  int WakeFd() const { return taken_ ? pipe_[0] : -1; }
  int Pending() const { return taken_ ? static_cast<int>(g_pendingSignal) : 0; }

 private:
  std::array<int, 2> pipe_{-1, -1};
  std::array<struct sigaction, kEndingSignals.size()> old_{};
  std::array<bool, kEndingSignals.size()> installed_{};
  bool taken_ = false;
};

// ---- Fatal signals --------------------------------------------------------
// A signal that ends the program at once (SIGQUIT, a crash, an abort) must
// not leave the terminal raw and on the alternate screen. The handler does
// what it can with async-signal-safe calls only: it writes the bytes that
// leave the alternate screen and show the cursor, puts back the terminal
// modes saved at the start, and lets the signal take its course (SA_RESETHAND
// has made its action the default again; a core dump still happens).

constexpr std::array kFatalSignals = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct FatalRestore {
  volatile std::sig_atomic_t armed = 0;
  int outputFd = -1;
  int ttyFd = -1;
  bool haveModes = false;
  struct termios modes {};
  char bytes[256] = {};
  size_t length = 0;
};
FatalRestore g_fatal;

extern "C" void OnFatalSignal(int sig) {
  if (g_fatal.armed) {
    g_fatal.armed = 0;
    const int savedErrno = errno;
    if (g_fatal.length > 0) {
      [[maybe_unused]] ssize_t n = write(g_fatal.outputFd, g_fatal.bytes, g_fatal.length);
    }
    if (g_fatal.haveModes) tcsetattr(g_fatal.ttyFd, TCSANOW, &g_fatal.modes);
    errno = savedErrno;
  }
  raise(sig);  // the default action now (SA_RESETHAND), delivered at once (SA_NODEFER)
}

class FatalSignals {
 public:
  // Notes how to give the terminal back and takes the fatal signals.
  void Take(int inputFd, int outputFd, const struct termios* modes, std::string_view restore) {
    g_fatal.outputFd = outputFd;
    g_fatal.ttyFd = inputFd;
    g_fatal.haveModes = modes != nullptr;
    if (modes != nullptr) g_fatal.modes = *modes;
    g_fatal.length = std::min(restore.size(), sizeof g_fatal.bytes);
    std::memcpy(g_fatal.bytes, restore.data(), g_fatal.length);
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
      sigaction(kFatalSignals[i], nullptr, &old_[i]);
      installed_[i] = old_[i].sa_handler != SIG_IGN;
      if (installed_[i]) sigaction(kFatalSignals[i], &action, nullptr);
    }
    g_fatal.armed = 1;
    taken_ = true;
  }
  // While another program has the terminal it is not ours to restore.
  void Arm(bool on) {
    if (taken_) g_fatal.armed = on ? 1 : 0;
  }
  void Release() {
    if (!taken_) return;
    g_fatal.armed = 0;
    for (size_t i = 0; i < kFatalSignals.size(); ++i)
      if (installed_[i]) sigaction(kFatalSignals[i], &old_[i], nullptr);
    taken_ = false;
  }

 private:
  std::array<struct sigaction, kFatalSignals.size()> old_{};
  std::array<bool, kFatalSignals.size()> installed_{};
  bool taken_ = false;
};

// What leaves full-screen mode on this terminal: the end of the alternate
// screen, the cursor shown, the colours reset.
std::string RestoreSequence() {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmcup"}) {
    std::string copy(name);
    const char* value = tigetstr(copy.data());
    if (value != nullptr && value != reinterpret_cast<const char*>(-1)) bytes += value;
  }
  return bytes;
}

// ---- Keys: what ncurses knows ---------------------------------------------

class NcursesKeySource : public TerminalKeySource {
 public:
  std::optional<std::string> Capability(std::string_view name) override {
    std::string copy(name);
    const char* value = tigetstr(copy.c_str());
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    return std::string(value);
  }
  int CodeOf(const std::string& sequence) override { return key_defined(sequence.c_str()); }
  int Define(const std::string& sequence) override {
    for (; next_ < KEY_MAX + 4096; ++next_) {
      char* bound = keybound(next_, 0);
      if (bound != nullptr) {
        std::free(bound);
        continue;
      }
      if (define_key(sequence.c_str(), next_) != OK) return 0;
      return next_++;
    }
    return 0;
  }

 private:
  int next_ = KEY_MAX + 1;
};

int CursorVisibility(CursorShape shape) {
  switch (shape) {
    case CursorShape::Hidden: return 0;
    case CursorShape::Normal:
    case CursorShape::Underline: return 1;
    case CursorShape::Block: return 2;
  }
  return 1;
}

attr_t CursesAttrs(const CellLook& look) {
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.blink) attrs |= A_BLINK;
  return attrs;
}

}  // namespace

void EndBySignal(int sig) {
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(sig);
  std::_Exit(128 + sig);  // in case the default action did not end us
}

bool BigEnough(int rows, int columns) {
  return rows >= kMinRows && columns >= TextScreen::kColumns;
}

int RowShift(int rows, int workRow) {
  return rows < TextScreen::kRows && workRow >= TextScreen::kRows ? 1 : 0;
}

std::vector<std::string> TooSmallMessage(int rows, int columns) {
  const std::string text = "Kestrel needs a terminal of at least " + std::to_string(TextScreen::kColumns) +
                           "x" + std::to_string(kMinRows) + " - this one is " +
                           std::to_string(columns) + "x" + std::to_string(rows) + ".";
  std::vector<std::string> lines;
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    while (word.size() > width) {  // a word wider than the terminal is cut
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
    } else {
      lines.push_back(std::move(line));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  if (rows > 0 && lines.size() > static_cast<size_t>(rows)) lines.resize(static_cast<size_t>(rows));
  return lines;
}

struct TerminalConsole::Impl {
  Impl(TextScreen& textScreen, const TerminalOptions& options);
  ~Impl();

  void Present();
  void ShowTooSmall(int rows, int columns);
  void SetCursorVisibility(int visibility);
  void Repaint();           // the terminal's picture is lost: send everything again
  int ReadInput();          // decodes every event ncurses has, without waiting; returns how many
  void WaitForInput();      // blocks until input, a signal, or the decoder's deadline
  void EndIfSignalled();
  void EndIfInputLost(int events);
  [[noreturn]] void EndWith(int sig);
  bool SizeOk() const { return BigEnough(getmaxy(stdscr), getmaxx(stdscr)); }
  cchar_t CellChar(const Cell& cell) const;

  TextScreen& screen;
  SCREEN* term = nullptr;
  // Keys are read through a pad: reading through stdscr would refresh it
  // whenever it holds undrawn changes, and pads are never refreshed so.
  WINDOW* input = nullptr;
  int inputFd = -1;
  std::FILE* output = nullptr;
  ColorDepth depth = ColorDepth::Monochrome;
  struct CursesLook {
    attr_t attrs;
    short pair;
  };
  std::array<CursesLook, 256> looks{};  // LookOf for each attribute, in curses terms
  KeyDecoder decoder;
  EndingSignals signals;
  FatalSignals fatal;

  std::array<Cell, TextScreen::kColumns * TextScreen::kRows> shown{};  // the last frame sent
  bool shownValid = false;
  int shownShift = 0;
  int shift = 0;
  int cursorVisibility = -1;  // as last set; -1 unknown
  bool tooSmallShown = false;
  bool suspended = false;
  // Wake-ups for input that brought no event: the terminal is gone (hung up,
  // or input at its end) once they keep coming.
  short inputEvents = 0;  // poll's revents for the input, last wait
  int emptyWakeups = 0;
};

TerminalConsole::Impl::Impl(TextScreen& textScreen, const TerminalOptions& options)
    : screen(textScreen) {
  std::setlocale(LC_ALL, "");
  // A plain C locale mostly means that nobody chose one (a service, a
  // container); glyphs and typed characters need UTF-8, so take it then.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
    const std::string_view ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype == "C" || ctype == "POSIX") std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  std::FILE* in = options.input ? options.input : stdin;
  std::FILE* out = options.output ? options.output : stdout;
  inputFd = fileno(in);
  output = out;
  // The modes to give back if a fatal signal ends us.
  struct termios shellModes {};
  const bool haveModes = tcgetattr(inputFd, &shellModes) == 0;

  // Before ncurses starts, so that it leaves these signals to us.
  if (options.catchSignals) signals.Take();

  use_extended_names(TRUE);
  const char* type = options.type.empty() ? nullptr : options.type.c_str();
  if (TerminfoHasEntry(type, fileno(out))) term = newterm(type, out, in);
  if (term == nullptr) {
    signals.Release();
    const char* name = type ? type : std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal of type \"") +
                             (name ? name : "") + "\"");
  }
  try {
    if (options.rows > 0 && options.columns > 0) resizeterm(options.rows, options.columns);

    raw();
    noecho();
    nonl();
    input = newpad(1, 1);
    intrflush(input, FALSE);
    keypad(input, TRUE);
    nodelay(input, TRUE);
    set_escdelay(kEscapeDelayMs);
    // A frame, once begun, is sent whole; keys waiting skip the frame instead.
    typeahead(-1);

    const bool noColor = options.monochrome.value_or(std::getenv("NO_COLOR") != nullptr);
    if (!noColor && has_colors() && start_color() == OK) {
      depth = ChooseColorDepth(true, COLORS, COLOR_PAIRS, false);
    }
    if (depth != ColorDepth::Monochrome) {
      assume_default_colors(COLOR_BLACK, COLOR_BLACK);  // pair 0: the PC's black
      for (short pair = 1; pair < PairCount(depth); ++pair) {
        const PairColors colors = ColorsOfPair(pair, depth);
        init_pair(pair, colors.foreground, colors.background);
      }
    }

    for (int attr = 0; attr < 256; ++attr) {
      const CellLook look = LookOf(static_cast<Attr>(attr), depth);
      looks[static_cast<size_t>(attr)] = {CursesAttrs(look), look.pair};
    }

    NcursesKeySource keySource;
    decoder = KeyDecoder(BindKeyTable(keySource));
    if (options.catchSignals) fatal.Take(inputFd, fileno(out), haveModes ? &shellModes : nullptr, RestoreSequence());
  } catch (...) {  // leave the terminal as it was
    fatal.Release();
    endwin();
    delscreen(term);
    signals.Release();
    throw;
  }
  werase(stdscr);
}

TerminalConsole::Impl::~Impl() {
  fatal.Release();
  if (!suspended) endwin();
  delwin(input);
  delscreen(term);
  signals.Release();
}

cchar_t TerminalConsole::Impl::CellChar(const Cell& cell) const {
  const CursesLook& look = looks[cell.attr];
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t c{};
  setcchar(&c, text, look.attrs, look.pair, nullptr);
  return c;
}

void TerminalConsole::Impl::SetCursorVisibility(int visibility) {
  if (visibility == cursorVisibility) return;
  curs_set(visibility);
  cursorVisibility = visibility;
}

void TerminalConsole::Impl::Repaint() {
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid = false;
  cursorVisibility = -1;
}

void TerminalConsole::Impl::Present() {
  if (suspended) return;
  const int rows = getmaxy(stdscr), columns = getmaxx(stdscr);
  if (!BigEnough(rows, columns)) {
    ShowTooSmall(rows, columns);
    return;
  }
  if (tooSmallShown) {
    werase(stdscr);
    shownValid = false;
    tooSmallShown = false;
  }

  const int visibility = CursorVisibility(screen.GetCursorShape());
  const int workRow = visibility != 0 ? screen.CursorRow() : screen.LastWrittenRow();
  shift = RowShift(rows, workRow);
  if (shift != shownShift) {
    shownValid = false;
    shownShift = shift;
  }

  // Unchanged rows are skipped whole; in the others, each run of changed
  // cells goes out as one call.
  const std::vector<Cell> frame = screen.Save(TextScreen::kWhole);
  std::array<cchar_t, TextScreen::kColumns> run;
  const int lastRow = std::min(TextScreen::kRows, rows + shift);
  for (int row = 1 + shift; row <= lastRow; ++row) {
    const size_t first = static_cast<size_t>((row - 1) * TextScreen::kColumns);
    const Cell* now = &frame[first];
    Cell* was = &shown[first];
    if (shownValid && std::memcmp(now, was, sizeof(Cell) * TextScreen::kColumns) == 0) continue;
    int col = 0;
    while (col < TextScreen::kColumns) {
      const int start = col;
      int n = 0;
      for (; col < TextScreen::kColumns; ++col) {
        if (shownValid && was[col] == now[col]) break;
        was[col] = now[col];
        run[static_cast<size_t>(n++)] = CellChar(now[col]);
      }
      if (n > 0) mvwadd_wchnstr(stdscr, row - 1 - shift, start, run.data(), n);
      ++col;
    }
  }
  shownValid = true;

  if (visibility == 0) {
    SetCursorVisibility(0);
    leaveok(stdscr, TRUE);
  } else {
    leaveok(stdscr, FALSE);
    wmove(stdscr, screen.CursorRow() - 1 - shift, screen.CursorColumn() - 1);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (visibility != 0) SetCursorVisibility(visibility);  // shown once it is in place
}

void TerminalConsole::Impl::ShowTooSmall(int rows, int columns) {
  werase(stdscr);
  const std::vector<std::string> lines = TooSmallMessage(rows, columns);
  const CellLook look = LookOf(0x07, depth);
  wattr_set(stdscr, CursesAttrs(look), look.pair, nullptr);
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int width = static_cast<int>(lines[i].size());
    mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (columns - width) / 2),
               lines[i].c_str(), std::min(width, columns));
  }
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  SetCursorVisibility(0);
  leaveok(stdscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  tooSmallShown = true;
  shownValid = false;
}

int TerminalConsole::Impl::ReadInput() {
  int events = 0;
  for (;; ++events) {
    wint_t value = 0;
    const int rc = wget_wch(input, &value);
    if (rc == ERR) break;
    const auto now = InputClock::now();
    if (rc == KEY_CODE_YES) {
      if (value == KEY_RESIZE) {
        Repaint();  // ncurses has resized its windows; draw everything anew
        continue;
      }
      decoder.Feed(TerminalInput::Code(static_cast<int>(value)), now);
    } else {
      decoder.Feed(TerminalInput::Char(static_cast<char32_t>(value)), now);
    }
  }
  decoder.Advance(InputClock::now());
  if (decoder.TakeRefused() > 0) beep();
  if (!SizeOk()) decoder.Clear();  // no key is acted on while the screen cannot be seen
  return events;
}

void TerminalConsole::Impl::WaitForInput() {
  int timeoutMs = -1;
  if (auto deadline = decoder.Deadline()) {
    const auto left = *deadline - InputClock::now();
    timeoutMs = static_cast<int>(
        std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
  std::array<pollfd, 2> fds{};
  fds[0] = {inputFd, POLLIN, 0};
  nfds_t count = 1;
  if (signals.WakeFd() >= 0) fds[count++] = {signals.WakeFd(), POLLIN, 0};
  // EINTR (a resize, an ending signal) returns too; the caller looks again.
  inputEvents = poll(fds.data(), count, timeoutMs) > 0 ? fds[0].revents : 0;
}

void TerminalConsole::Impl::EndIfInputLost(int events) {
  const bool woken = inputEvents != 0;
  const bool hungUp = (inputEvents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  inputEvents = 0;
  if (events > 0 || !woken) {
    emptyWakeups = 0;
    return;
  }
  // Without this the blocking read would spin: end as a hang-up does.
  if (hungUp || ++emptyWakeups >= 100) EndWith(SIGHUP);
}

void TerminalConsole::Impl::EndIfSignalled() {
  if (const int sig = signals.Pending(); sig != 0) EndWith(sig);
}

void TerminalConsole::Impl::EndWith(int sig) {
  // The program saves what it must; the terminal is given back when the
  // console goes, and the program then ends by the signal (EndBySignal).
  throw ConsoleEnded{sig};
}

TerminalConsole::TerminalConsole(TextScreen& screen) : TerminalConsole(screen, TerminalOptions{}) {}

TerminalConsole::TerminalConsole(TextScreen& screen, const TerminalOptions& options)
    : impl_(std::make_unique<Impl>(screen, options)) {}

TerminalConsole::~TerminalConsole() = default;

Key TerminalConsole::ReadKey() {
  Impl& t = *impl_;
  if (t.suspended) Resume();
  for (;;) {
    t.EndIfSignalled();
    t.EndIfInputLost(t.ReadInput());
    if (t.decoder.HasKey()) return t.decoder.PopKey();
    t.Present();
    t.EndIfSignalled();
    t.WaitForInput();
  }
}

bool TerminalConsole::KeyWaiting() {
  Impl& t = *impl_;
  if (t.suspended) return false;
  t.EndIfSignalled();
  t.ReadInput();
  return t.decoder.HasKey();
}

void TerminalConsole::FlushKeys() {
  Impl& t = *impl_;
  if (!t.suspended) {
    t.ReadInput();
    flushinp();
  }
  t.decoder.Clear();
}

void TerminalConsole::Beep() { beep(); }

void TerminalConsole::Suspend() {
  Impl& t = *impl_;
  if (t.suspended) return;
  def_prog_mode();
  endwin();
  t.suspended = true;
  t.fatal.Arm(false);
}

void TerminalConsole::PrintLine(std::string_view text) {
  Impl& t = *impl_;
  if (!t.suspended) return;
  const std::string line = Cp437ToUtf8(std::string(text)) + "\n";
  std::fputs(line.c_str(), t.output);
  std::fflush(t.output);
}

void TerminalConsole::Resume() {
  Impl& t = *impl_;
  if (!t.suspended) return;
  reset_prog_mode();
  t.suspended = false;
  t.fatal.Arm(true);
  t.Repaint();
  t.Present();
}

void TerminalConsole::Present() { impl_->Present(); }

ColorDepth TerminalConsole::Colors() const { return impl_->depth; }
int TerminalConsole::Rows() const { return getmaxy(stdscr); }
int TerminalConsole::Columns() const { return getmaxx(stdscr); }

TerminalConsole::ShownCell TerminalConsole::Shown(int row, int column) const {
  ShownCell shownCell;
  int y = 0, x = 0;
  getyx(curscr, y, x);
  cchar_t c{};
  if (mvwin_wch(curscr, row, column, &c) == OK) {
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = 0;
    short pair = 0;
    getcchar(&c, text, &attrs, &pair, nullptr);
    shownCell.glyph = static_cast<char32_t>(text[0]);
    shownCell.look = CellLook{pair, (attrs & A_BOLD) != 0, (attrs & A_REVERSE) != 0,
                              (attrs & A_BLINK) != 0};
  }
  wmove(curscr, y, x);
  return shownCell;
}

TerminalConsole::ShownCursor TerminalConsole::Cursor() const {
  return {getcury(curscr), getcurx(curscr), impl_->cursorVisibility};
}

}  // namespace kestrel
