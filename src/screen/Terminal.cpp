// Terminal: start and stop, the presenter (TerminalWriter's bytes, one
// write per frame), the terminal's bytes read in raw mode and decoded by
// KeyDecoder, resizes and ending signals. Terminfo is read through
// TerminalTerminfo; nothing here calls ncurses.
#include "screen/Terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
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

#include "screen/Cp437.h"
#include "screen/KeyDecoder.h"
#include "screen/TerminalTerminfo.h"
#include "screen/TerminalWriter.h"

namespace kestrel {
namespace {

constexpr int kMinRows = 24;

// How long the rest of a key sequence, or the key of an Alt, may take after
// Escape: ESCDELAY (milliseconds) as for other full-screen programs, else 25.
std::chrono::milliseconds EscapeDelay() {
  if (const char* value = std::getenv("ESCDELAY"); value != nullptr && *value != '\0') {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return std::chrono::milliseconds(ms);
  }
  return KeyDecoder::kAltWindow;
}

// ---- Which signal does what ------------------------------------------------
// Every signal whose default action ends the program is taken, so that none
// leaves the terminal raw, on the alternate screen, the cursor hidden. The
// rule decides, not a list of the signals that end: whatever is not named
// below as ignored, stopping or continuing by default ends by default, so a
// signal nobody thought of (the real-time ones, SIGPWR, SIGSTKFLT, ...) is
// covered too. Of those:
//  - the ones whose default dumps core (a crash, SIGQUIT, SIGTRAP, a limit
//    exceeded) are fatal: the terminal is given back from the handler and
//    the signal takes its course at once (it may have come from a fault
//    that nothing after it could survive);
//  - the others (SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGALRM, SIGPIPE sent
//    from outside, SIGPWR, the real-time signals, ...) are a request to end:
//    the console ends the program the orderly way (unsaved changes kept,
//    the terminal given back), which then ends by the signal.
// A signal ignored when the program started (nohup, or the program's own
// choice, as for SIGXFSZ) stays ignored.

enum class SignalRole { Ending, Fatal, Resize, Stop, Continue, Untouched };

SignalRole RoleOf(int sig) {
  switch (sig) {
    case SIGKILL:
    case SIGSTOP:  // cannot be caught
    case SIGCHLD:
    case SIGURG:  // ignored by default
    case SIGTTIN:
    case SIGTTOU:  // stop by default, and only a program in the background
      return SignalRole::Untouched;
    case SIGWINCH:  // ignored by default: the size is looked at again
      return SignalRole::Resize;
    case SIGTSTP:
      return SignalRole::Stop;
    case SIGCONT:
      return SignalRole::Continue;
    case SIGQUIT:
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGXCPU:
    case SIGXFSZ:
    case SIGSYS:
      return SignalRole::Fatal;
    default:
      return SignalRole::Ending;
  }
}

// The handlers of a set of signals, as they were before they were taken.
class TakenSignals {
 public:
  // Installs `action` for every signal that `wanted` picks, unless it is
  // ignored now; signals the C library keeps for itself are left alone.
  template <typename Wanted>
  void Take(Wanted wanted, const struct sigaction& action) {
    for (int sig = 1; sig < NSIG; ++sig) {
      installed_[sig] = false;
      if (!wanted(RoleOf(sig)) || sigaction(sig, nullptr, &old_[sig]) != 0) continue;
      installed_[sig] = old_[sig].sa_handler != SIG_IGN && sigaction(sig, &action, nullptr) == 0;
    }
  }
  void GiveBack() {
    for (int sig = 1; sig < NSIG; ++sig)
      if (installed_[sig]) sigaction(sig, &old_[sig], nullptr);
    installed_.fill(false);
  }
  bool Installed(int sig) const { return sig > 0 && sig < NSIG && installed_[sig]; }

 private:
  std::array<struct sigaction, NSIG> old_{};
  std::array<bool, NSIG> installed_{};
};

// ---- Ending signals -------------------------------------------------------
// The handler only notes the signal and wakes the blocking read through a
// pipe; the console restores the terminal outside the handler, then ends the
// program with the signal's default action. A resize (SIGWINCH) comes the
// same way and only makes the console look at the size again; so do a stop
// asked from outside (SIGTSTP: the console gives the terminal back, then
// stops) and the continue after any stop (SIGCONT: raw modes and the whole
// screen again, whatever the shell did to the terminal meanwhile).

volatile std::sig_atomic_t g_pendingSignal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_stopAsked = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile int g_wakeFd = -1;
std::atomic<bool> g_signalsTaken{false};

extern "C" void OnEndingSignal(int sig) {
  if (sig == SIGWINCH) {
    g_resized = 1;  // not an ending: the size is looked at again
  } else if (sig == SIGTSTP) {
    g_stopAsked = 1;
  } else if (sig == SIGCONT) {
    g_continued = 1;
  } else if (g_pendingSignal == 0) {
    g_pendingSignal = sig;
  }
  const int savedErrno = errno;
  const int fd = g_wakeFd;
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

class EndingSignals {
  static bool Take(volatile std::sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
  }

 public:
  // Takes the signals if no other console has them; returns false otherwise.
  bool Take() {
    if (g_signalsTaken.exchange(true)) return false;
    if (pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
      g_signalsTaken = false;
      return false;
    }
    g_pendingSignal = 0;
    g_resized = 0;
    g_stopAsked = 0;
    g_continued = 0;
    g_wakeFd = pipe_[1];
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    handlers_.Take([](SignalRole role) { return role != SignalRole::Fatal && role != SignalRole::Untouched; },
                action);
    taken_ = true;
    return true;
  }

  void Release() {
    if (!taken_) return;
    handlers_.GiveBack();
    g_wakeFd = -1;
    close(pipe_[0]);
    close(pipe_[1]);
    taken_ = false;
    g_signalsTaken = false;
  }

  int WakeFd() const { return taken_ ? pipe_[0] : -1; }
  bool Taken() const { return taken_; }
  // Whether the terminal was resized since the last call.
  bool TakeResized() {
    if (!taken_ || g_resized == 0) return false;
    g_resized = 0;
    return true;
  }
  // Empties the wake-up pipe once its news has been taken.
  void Drain() {
    if (!taken_) return;
    char bytes[64];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
  }
  int Pending() const { return taken_ ? static_cast<int>(g_pendingSignal) : 0; }
  bool TakeStopAsked() { return taken_ && Take(g_stopAsked); }
  // While another program has the terminal, a stop (Ctrl-Z there) stops the
  // whole job as it always does, this process included.
  void StopByDefault(bool byDefault) {
    if (!handlers_.Installed(SIGTSTP)) return;
    struct sigaction action {};
    action.sa_handler = byDefault ? SIG_DFL : OnEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTSTP, &action, nullptr);
  }
  bool TakeContinued() { return taken_ && Take(g_continued); }

 private:
  std::array<int, 2> pipe_{-1, -1};
  TakenSignals handlers_;
  bool taken_ = false;
};

// ---- Fatal signals --------------------------------------------------------
// A signal that ends the program at once (SIGQUIT, a crash, an abort) must
// not leave the terminal raw and on the alternate screen. The handler does
// what it can with async-signal-safe calls only: it writes the bytes that
// leave the alternate screen and show the cursor, puts back the terminal
// modes saved at the start, and lets the signal take its course (SA_RESETHAND
// has made its action the default again; a core dump still happens).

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
    handlers_.Take([](SignalRole role) { return role == SignalRole::Fatal; }, action);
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
    handlers_.GiveBack();
    taken_ = false;
  }

 private:
  TakenSignals handlers_;
  bool taken_ = false;
};

// The terminal's modes while the program has it: bytes as typed (no echo,
// no line editing, no signals from keys, no flow control, no CR-to-NL) and
// output as sent (no NL-to-CRNL: the writer moves the cursor itself).
struct termios RawModes(struct termios modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// Writes all of `bytes`, waiting for room when the terminal is slow. A
// terminal that is gone takes nothing more; the input side notices.
void SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      return;
    }
  }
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

bool TakesMouse(bool entryHasMouse, std::string_view type) {
  if (entryHasMouse) return true;
  // Families whose every member reports the mouse as xterm does, by the
  // start of the name; and terminals named alone or with a variant.
  for (std::string_view family : {"xterm", "screen", "tmux", "rxvt"})
    if (type.starts_with(family)) return true;
  for (std::string_view name : {"alacritty", "foot", "kitty", "wezterm", "st", "konsole", "gnome", "vte",
                                "putty", "mintty", "contour", "iterm2"})
    if (type == name || (type.starts_with(name) && type.size() > name.size() && type[name.size()] == '-'))
      return true;
  return false;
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
  void Enter();             // raw modes, the alternate screen, keypad mode
  void Leave();             // the terminal as it was
  void Send(std::string_view bytes) const { SendAll(outputFd, bytes); }
  void LookAtSize();        // after a resize, or where no signal tells of one
  void ReadInput();         // decodes what the terminal has sent, without waiting
  void WaitForInput();      // blocks until input, a signal, or the decoder's deadline
  void EndIfSignalled();
  void FollowJobControl();  // a stop asked from outside, a continue
  [[noreturn]] void EndWith(int sig);
  bool SizeOk() const { return BigEnough(writer->Rows(), writer->Columns()); }
  std::pair<int, int> TerminalSize() const;

  TextScreen& screen;
  int inputFd = -1, outputFd = -1;
  bool haveModes = false;
  struct termios shellModes {};
  int fixedRows = 0, fixedColumns = 0;
  int entryRows = 0, entryColumns = 0;
  std::unique_ptr<TerminalWriter> writer;
  KeyDecoder decoder;
  EndingSignals signals;
  FatalSignals fatal;
  std::string frame;  // the bytes of one frame, sent with one write
  bool suspended = false;
  bool inputEnded = false;  // end of file, or the terminal hung up
  int timedWaits = 0;
  int shownShift = 0;  // the row shift of the frame on the terminal
};

TerminalConsole::Impl::Impl(TextScreen& textScreen, const TerminalOptions& options)
    : screen(textScreen) {
  // The character set is all the locale is asked for (names and text are
  // converted by it); the other categories, which nothing here uses, are
  // not loaded at every start.
  std::setlocale(LC_CTYPE, "");
  // A plain C locale mostly means that nobody chose one (a service, a
  // container); file names and messages are UTF-8 here, so take it then.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
    const std::string_view ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype == "C" || ctype == "POSIX") std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  std::FILE* in = options.input ? options.input : stdin;
  std::FILE* out = options.output ? options.output : stdout;
  std::fflush(out);
  inputFd = fileno(in);
  outputFd = fileno(out);
  haveModes = tcgetattr(inputFd, &shellModes) == 0;
  fixedRows = options.rows;
  fixedColumns = options.columns;

  const char* type = options.type.empty() ? nullptr : options.type.c_str();
  std::optional<TerminfoEntry> entry = ReadTerminfo(type, outputFd);
  if (!entry) {
    const char* name = type ? type : std::getenv("TERM");
    if (name == nullptr || *name == '\0') throw std::runtime_error("cannot tell the terminal's type: TERM is not set");
    throw std::runtime_error(std::string("cannot use the terminal of type \"") + name + "\"");
  }
  entryRows = entry->sizeRows;
  entryColumns = entry->sizeColumns;
  const char* typeName = type ? type : std::getenv("TERM");
  if (options.mouse && TakesMouse(entry->mouse, typeName ? typeName : "")) {
    entry->strings.mouseOn = kMouseModeOn;
    entry->strings.mouseOff = kMouseModeOff;
  }
  // NO_COLOR counts when it holds something (an empty value is no request).
  const char* noColorValue = std::getenv("NO_COLOR");
  const bool noColor = options.monochrome.value_or(noColorValue != nullptr && *noColorValue != '\0');
  const bool hasColors = !entry->strings.setaf.empty() && !entry->strings.setab.empty();
  const ColorDepth depth = ChooseColorDepth(hasColors, entry->colors, entry->pairs, noColor);
  const auto [rows, columns] = TerminalSize();
  writer = std::make_unique<TerminalWriter>(std::move(entry->strings), depth, rows, columns);
  const auto& keys = entry->keys;
  decoder = DecoderForTerminal(
      [&keys](std::string_view name) -> std::optional<std::string> {
        auto it = keys.find(name);
        if (it == keys.end()) return std::nullopt;
        return it->second;
      },
      EscapeDelay());

  if (options.catchSignals) signals.Take();
  Enter();
  if (options.catchSignals) fatal.Take(inputFd, outputFd, haveModes ? &shellModes : nullptr, writer->LeaveSequence());
}

TerminalConsole::Impl::~Impl() {
  fatal.Release();
  if (!suspended) Leave();
  signals.Release();
}

std::pair<int, int> TerminalConsole::Impl::TerminalSize() const {
  if (fixedRows > 0 && fixedColumns > 0) return {fixedRows, fixedColumns};
  struct winsize size {};
  if ((ioctl(outputFd, TIOCGWINSZ, &size) == 0 || ioctl(inputFd, TIOCGWINSZ, &size) == 0) && size.ws_row > 0 &&
      size.ws_col > 0)
    return {size.ws_row, size.ws_col};
  auto number = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
  };
  int rows = number("LINES"), columns = number("COLUMNS");
  if (rows <= 0) rows = entryRows > 0 ? entryRows : 24;
  if (columns <= 0) columns = entryColumns > 0 ? entryColumns : 80;
  return {rows, columns};
}

void TerminalConsole::Impl::Enter() {
  if (haveModes) {
    const struct termios raw = RawModes(shellModes);
    tcsetattr(inputFd, TCSADRAIN, &raw);
  }
  Send(writer->EnterSequence());
  writer->Invalidate();
}

void TerminalConsole::Impl::Leave() {
  std::string bytes;
  // Without an alternate screen the shell goes on below the picture.
  if (writer->Strings().rmcup.empty() && writer->Strings().cupAt)
    bytes += writer->Strings().cupAt(writer->Rows() - 1, 0) + "\r\n";
  bytes += writer->LeaveSequence();
  Send(bytes);
  if (haveModes) tcsetattr(inputFd, TCSADRAIN, &shellModes);
}

void TerminalConsole::Impl::LookAtSize() {
  const bool resized = signals.TakeResized();
  if (!resized && signals.Taken()) return;
  const auto [rows, columns] = TerminalSize();
  writer->Resize(rows, columns);  // a new size repaints everything
}

void TerminalConsole::Impl::Present() {
  if (suspended) return;
  LookAtSize();
  frame.clear();
  const int rows = writer->Rows(), columns = writer->Columns();
  if (!BigEnough(rows, columns)) {
    writer->Message(TooSmallMessage(rows, columns), frame);
  } else {
    const bool hidden = screen.GetCursorShape() == CursorShape::Hidden;
    const int workRow = hidden ? screen.LastWrittenRow() : screen.CursorRow();
    shownShift = RowShift(rows, workRow);
    writer->Frame(screen, shownShift, frame);
  }
  if (!frame.empty()) Send(frame);
}

void TerminalConsole::Impl::ReadInput() {
  LookAtSize();
  char bytes[4096];
  while (!inputEnded) {
    pollfd in{inputFd, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0) break;
    if ((in.revents & POLLIN) == 0) {
      if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) inputEnded = true;
      break;
    }
    const ssize_t n = read(inputFd, bytes, sizeof bytes);
    if (n > 0) {
      decoder.FeedBytes(std::string_view(bytes, static_cast<size_t>(n)), InputClock::now());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      inputEnded = true;  // end of file, or the terminal is gone (EIO)
    } else if (errno == EAGAIN) {
      break;
    }
  }
  decoder.Advance(InputClock::now());
  if (decoder.TakeRefused() > 0) Send(writer->Strings().bel.empty() ? "\a" : writer->Strings().bel);
  if (!SizeOk()) decoder.Clear();  // no key is acted on while the screen cannot be seen
}

void TerminalConsole::Impl::WaitForInput() {
  int timeoutMs = -1;
  if (auto deadline = decoder.Deadline()) {
    const auto left = *deadline - InputClock::now();
    timeoutMs = static_cast<int>(
        std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
    ++timedWaits;
  }
  std::array<pollfd, 2> fds{};
  nfds_t count = 0;
  if (!inputEnded) fds[count++] = {inputFd, POLLIN, 0};
  if (signals.WakeFd() >= 0) fds[count++] = {signals.WakeFd(), POLLIN, 0};
  // EINTR (a resize, an ending signal) returns too; the caller looks again.
  poll(fds.data(), count, timeoutMs);
  signals.Drain();
}

void TerminalConsole::Impl::FollowJobControl() {
  if (signals.TakeStopAsked()) {
    // Stopped as the shell asked, with the terminal given back first; the
    // default action of SIGTSTP does the stopping.
    if (!suspended) Leave();
    fatal.Arm(false);
    struct sigaction ours {}, stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);  // here again after SIGCONT
    signals.TakeContinued();
    if (!suspended) {
      Enter();
      fatal.Arm(true);
    }
  } else if (signals.TakeContinued() && !suspended) {
    Enter();  // stopped by someone else: the terminal may be anyhow now
  }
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

InputEvent TerminalConsole::NextEvent() {
  Impl& t = *impl_;
  if (t.suspended) Resume();
  for (;;) {
    t.FollowJobControl();
    t.EndIfSignalled();
    t.ReadInput();
    if (t.decoder.HasEvent()) {
      InputEvent event = t.decoder.PopEvent();
      if (event.mouse) event.mouse->row += t.shownShift;  // terminal row r shows screen row r + shift
      return event;
    }
    // What was typed before the terminal went still counts; then the read
    // ends the session as a hang-up does, instead of spinning.
    if (t.inputEnded && !t.decoder.Deadline()) t.EndWith(SIGHUP);
    t.Present();
    t.EndIfSignalled();
    t.WaitForInput();
  }
}

bool TerminalConsole::KeyWaiting() {
  Impl& t = *impl_;
  if (t.suspended) return false;
  t.FollowJobControl();
  t.EndIfSignalled();
  t.ReadInput();
  return t.decoder.HasKey();  // mouse events are no keys
}

void TerminalConsole::FlushKeys() {
  Impl& t = *impl_;
  if (!t.suspended) {
    t.ReadInput();
    if (t.haveModes) tcflush(t.inputFd, TCIFLUSH);
  }
  t.decoder.Clear();
}

void TerminalConsole::Beep() { impl_->Send(impl_->writer->Strings().bel.empty() ? "\a" : impl_->writer->Strings().bel); }

void TerminalConsole::Suspend() {
  Impl& t = *impl_;
  if (t.suspended) return;
  t.Leave();
  t.suspended = true;
  t.fatal.Arm(false);
  t.signals.StopByDefault(true);
}

void TerminalConsole::PrintLine(std::string_view text) {
  Impl& t = *impl_;
  if (!t.suspended) return;
  t.Send(Cp437ToUtf8(std::string(text)) + "\n");  // the shell's own modes turn it into CR LF
}

void TerminalConsole::Resume() {
  Impl& t = *impl_;
  if (!t.suspended) return;
  t.suspended = false;
  t.signals.StopByDefault(false);
  t.signals.TakeContinued();  // a stop while it ran was the job's, and it is over
  t.Enter();  // the other program may have left anything on the terminal
  t.fatal.Arm(true);
  // The whole screen goes out at the next present, once the caller has put
  // back what the other program's time showed (not a frame of that first).
}

int TerminalConsole::SignalFd() const { return impl_->signals.WakeFd(); }

int TerminalConsole::EndingSignal() {
  impl_->signals.Drain();  // what else came (a resize, a stop) waits in its flag
  return impl_->signals.Pending();
}

void TerminalConsole::Present() { impl_->Present(); }

ColorDepth TerminalConsole::Colors() const { return impl_->writer->Depth(); }
int TerminalConsole::Rows() const { return impl_->writer->Rows(); }
int TerminalConsole::Columns() const { return impl_->writer->Columns(); }
int TerminalConsole::TimedWaits() const { return impl_->timedWaits; }
bool TerminalConsole::MouseReporting() const { return !impl_->writer->Strings().mouseOn.empty(); }

TerminalConsole::ShownCell TerminalConsole::Shown(int row, int column) const {
  const TerminalWriter::Shown shown = impl_->writer->ShownAt(row, column);
  return {shown.glyph, shown.look};
}

TerminalConsole::ShownCursor TerminalConsole::Cursor() const {
  const TerminalWriter& w = *impl_->writer;
  return {w.CursorRow(), w.CursorColumn(), w.CursorVisibility()};
}

}  // namespace kestrel
