// SubcommandsBench: `kestrel render` and `kestrel dump` of one full menu
// (50 commands, 50 display lines, an automatic display file), each timed as
// a whole process from its start to its exit, as a script runs them, beside
// a process that does nothing (/bin/true) started the same way: the cost of
// starting any program on this machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "menu/MenuFile.h"

namespace kestrel {
namespace {

// A QuickBBS installation in a scratch directory, made once.
struct Scratch {
  std::string root;
  Scratch() {
    char templ[] = "/tmp/kestrel-bench-XXXXXX";
    root = ::mkdtemp(templ);
    auto file = [&](const std::string& relative, const std::string& bytes) {
      std::filesystem::create_directories(std::filesystem::path(root + "/" + relative).parent_path());
      std::ofstream(root + "/" + relative, std::ios::binary) << bytes;
    };
    SetupConfig setup;
    setup.quickBbsDirectory = "C:\\QBBS\\";
    file("KESTREL/KESTREL.CTL", EncodeSetupRecord(setup));
    file("QBBS/CONFIG.BBS", EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", {{1, "General"}}));
    file("QBBS/LIMITS.CTL", "10\r\n100\r\n");
    std::string screen;
    for (int row = 1; row <= 10; ++row) screen += "\x1b[1;3" + std::to_string(row % 8) + "m\xDB\xDB Row " + std::to_string(row) + "\r\n";
    file("QBBS/TEXT/HEAD.ANS", screen);
    MenuDocument doc;
    ClearDocument(doc);
    doc.commandCount = kMaxCommands;
    for (int j = 1; j <= kMaxCommands; ++j) {
      MenuCommand& c = doc.Command(j);
      c.type = j == 1 ? 40 : 7;
      c.data = j == 1 ? "HEAD" : "C:\\DOORS\\GAME" + std::to_string(j) + ".BAT";
      c.hotKey = j == 1 ? 1 : static_cast<std::uint8_t>('A' + j % 26);
      c.security = static_cast<std::int16_t>(j % 3 == 0 ? 100 : 0);
      doc.text.Line(j).text = "^" + std::string(1, static_cast<char>('A' + j % 26)) + "^ A line of the menu, number " + std::to_string(j);
      doc.text.Line(j).color = {static_cast<std::uint8_t>(j % 16), static_cast<std::uint8_t>(j % 8)};
    }
    JoinDisplayText(doc);
    file("QBBS/MENUS/FULL.MNU", EncodeMenu(doc));
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

const Scratch& Installation() {
  static const Scratch scratch;
  return scratch;
}

// Starts `argv` in the installation's KESTREL directory with its output
// thrown away, and waits for it.
void RunProcess(benchmark::State& state, const std::vector<std::string>& argv) {
  const std::string directory = Installation().root + "/KESTREL";
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

std::string Drive() { return "C=" + Installation().root; }

void BM_StartAndExit_bin_true(benchmark::State& state) { RunProcess(state, {"/bin/true"}); }
void BM_Render_FullMenu(benchmark::State& state) {
  RunProcess(state, {KESTREL_BINARY, "render", "FULL", "--level", "100", "--drive", Drive()});
}
void BM_Dump_FullMenu(benchmark::State& state) {
  RunProcess(state, {KESTREL_BINARY, "dump", "FULL", "--drive", Drive()});
}

BENCHMARK(BM_StartAndExit_bin_true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render_FullMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump_FullMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
