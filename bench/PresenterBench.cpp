// PresenterBench: what presenting the screen costs, in time and in bytes
// sent, against a terminal in memory (ncurses writing to a memfd that is
// counted and emptied now and then). Four cases: nothing changed, one row
// changed, a new screen (backdrop and window all changed, bar a few frame
// cells), and the forced repaint of every cell after Resume.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "screen/Terminal.h"
#include "screen/Window.h"

namespace kestrel {
namespace {

// A terminal that is only memory: keys from an empty pipe, output to a memfd.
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

  // Bytes sent since the last call; the memfd is emptied when it grows big.
  long TakeSent() {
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

// A busy screen: a framed window over a patterned backdrop, as menus look.
void DrawBusyScreen(TextScreen& screen, int variant) {
  for (int row = 1; row <= TextScreen::kRows; ++row)
    for (int col = 1; col <= TextScreen::kColumns; ++col)
      screen.Put(col, row, static_cast<std::uint8_t>(0xB0 + (row + col + variant) % 3),
                 static_cast<Attr>(variant % 2 ? 0x19 : 0x71));
  WindowSpec box;
  box.rect = Rect{10 + variant % 4, 4, 70, 20};
  box.insideAttr = variant % 2 ? 0x1F : 0x70;
  box.frameAttr = 0x1E;
  box.title = " Edit command ";
  WindowStack windows(screen);
  windows.Open(box);
  for (int row = 5; row <= 19; ++row)
    screen.Write(12, row, "Command " + std::to_string(row + variant) + "  ~ display text file", box.insideAttr);
}

void Report(benchmark::State& state, long bytes) {
  state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_PresentUnchanged(benchmark::State& state) {
  TextScreen screen;
  DrawBusyScreen(screen, 0);
  MemoryTerminal tty(screen);
  tty.Console().Present();
  tty.TakeSent();
  for (auto _ : state) tty.Console().Present();
  Report(state, tty.TakeSent());
}
BENCHMARK(BM_PresentUnchanged);

void BM_PresentOneRow(benchmark::State& state) {
  TextScreen screen;
  DrawBusyScreen(screen, 0);
  MemoryTerminal tty(screen);
  tty.Console().Present();
  tty.TakeSent();
  bool flip = false;
  for (auto _ : state) {
    // A list scrolled by one: the bar moves to another line of text.
    screen.Write(1, 12, flip ? "  12  Goto menu         MAIN.MNU            " : "  13  Display file      WELCOME.ANS         ",
                 flip ? 0x70 : 0x1F);
    screen.Paint(45, 12, 36, flip ? 0x70 : 0x1F);
    flip = !flip;
    tty.Console().Present();
  }
  Report(state, tty.TakeSent());
}
BENCHMARK(BM_PresentOneRow);

void BM_PresentNewScreen(benchmark::State& state) {
  TextScreen first, second;
  DrawBusyScreen(first, 0);
  DrawBusyScreen(second, 1);
  TextScreen screen;
  MemoryTerminal tty(screen);
  tty.Console().Present();
  tty.TakeSent();
  bool flip = false;
  for (auto _ : state) {
    screen.Restore(TextScreen::kWhole, (flip ? first : second).Save(TextScreen::kWhole));
    flip = !flip;
    tty.Console().Present();
  }
  Report(state, tty.TakeSent());
}
BENCHMARK(BM_PresentNewScreen);

void BM_RepaintAfterResume(benchmark::State& state) {
  TextScreen screen;
  DrawBusyScreen(screen, 0);
  MemoryTerminal tty(screen);
  tty.Console().Present();
  long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tty.Console().Suspend();
    tty.TakeSent();
    state.ResumeTiming();
    tty.Console().Resume();  // repaints every cell
    state.PauseTiming();
    bytes += tty.TakeSent();
    state.ResumeTiming();
  }
  Report(state, bytes);
}
BENCHMARK(BM_RepaintAfterResume);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
