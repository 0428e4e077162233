// PresenterBench: what presenting the screen costs, in time and in bytes
// sent, against a terminal in memory (a memfd that is counted and emptied
// now and then). Three made-up cases: nothing changed, one row changed, a
// new screen (backdrop and window all changed, bar a few frame cells); the
// repaint of the command list after another program had the terminal
// (Resume, then the next present). Then the scenes of real
// work (BenchScenes.h), each presented back and forth, with the least bytes
// that say the same change beside the bytes sent.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "BenchScenes.h"
#include "screen/Terminal.h"
#include "screen/Window.h"

namespace kestrel {
namespace {

using bench::MemoryTerminal;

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

// Back from another program (the Os shell, an editor): Resume takes the
// terminal again, and the next present sends the whole screen, here the
// command list of a 50-command menu.
void BM_RepaintAfterResume(benchmark::State& state) {
  static const std::vector<bench::Scene> scenes = bench::Scenes();
  TextScreen screen = scenes[0].after;
  MemoryTerminal tty(screen);
  tty.Console().Present();
  long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tty.Console().Suspend();
    tty.TakeSent();
    state.ResumeTiming();
    tty.Console().Resume();
    tty.Console().Present();  // as the next key read does
    state.PauseTiming();
    bytes += tty.TakeSent();
    state.ResumeTiming();
  }
  Report(state, bytes);
}
BENCHMARK(BM_RepaintAfterResume);

// A scene presented back and forth: "bytes" per present against "least",
// the least bytes for the same change (both directions averaged).
void BM_Scene(benchmark::State& state, size_t index) {
  static const std::vector<bench::Scene> scenes = bench::Scenes();
  const bench::Scene& scene = scenes[index];
  TextScreen screen = scene.before;
  MemoryTerminal tty(screen, scene.type);
  tty.Console().Present();
  screen = scene.after;
  tty.Console().Present();
  tty.TakeSent();
  bool flip = false;
  for (auto _ : state) {
    screen = flip ? scene.after : scene.before;
    flip = !flip;
    tty.Console().Present();
  }
  const long sent = tty.TakeSent();
  Report(state, sent);
  const double least =
      (bench::LeastBytes(scene.before, scene.after) + bench::LeastBytes(scene.after, scene.before)) / 2.0;
  state.counters["least"] = least;
  if (std::string_view(scene.type) != "xterm-256color") {
    const double region = (bench::LeastScrolledBytes(scene.before, scene.after) +
                           bench::LeastScrolledBytes(scene.after, scene.before)) /
                          2.0;
    state.counters["region"] = region;
    state.counters["bytes/region"] = benchmark::Counter(
        static_cast<double>(sent) / static_cast<double>(state.iterations()) / region);
  }
  state.SetLabel(std::string(scene.name) + " on " + scene.type);
}
BENCHMARK_CAPTURE(BM_Scene, BarMove, 0);
BENCHMARK_CAPTURE(BM_Scene, NewPage, 1);
BENCHMARK_CAPTURE(BM_Scene, OneRowScroll, 2);
BENCHMARK_CAPTURE(BM_Scene, TypedCharacter, 3);
BENCHMARK_CAPTURE(BM_Scene, ListScrollUp, 4);
BENCHMARK_CAPTURE(BM_Scene, ListScrollDown, 5);
BENCHMARK_CAPTURE(BM_Scene, EditorScrollUp, 6);
BENCHMARK_CAPTURE(BM_Scene, EditorScrollDown, 7);

// The typed character in the direction it is typed: the bytes of the
// second character, the field's look already in force.
void BM_TypedForward(benchmark::State& state) {
  static const std::vector<bench::Scene> scenes = bench::Scenes();
  const bench::Scene& scene = scenes[3];
  TextScreen screen = scene.before;
  MemoryTerminal tty(screen);
  long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    screen = scene.before;
    tty.Console().Present();
    tty.TakeSent();
    screen = scene.after;
    state.ResumeTiming();
    tty.Console().Present();
    state.PauseTiming();
    bytes += tty.TakeSent();
    state.ResumeTiming();
  }
  Report(state, bytes);
  state.counters["least"] = static_cast<double>(bench::LeastBytes(scene.before, scene.after));
}
BENCHMARK(BM_TypedForward);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
