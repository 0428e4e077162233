// DosBench: listing a directory with a DOS wildcard, beside readdir alone
// over the same directory (the floor any listing stands on). In a directory
// of 5,000 entries one pattern picks a tenth of the names ("*.MNU"), the
// other every name ("*.*"), which adds a stat per entry for its kind and
// size. The file picker's listing (every entry read once, the menus matched
// and sorted, the directories after them; an entry looked at with stat only
// where the directory does not say what it is, a link among them) is
// measured beside readdir plus those same stats, over 500 entries (all
// menus but ten directories) and over 5,000 (every tenth a menu, ten
// directories, ten links), for "*.MNU" and for "*.*"; and the whole picker
// on those 5,000 entries: listed, its first page drawn, left with Escape.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dos/Dos.h"
#include "files/FilePicker.h"
#include "screen/ScriptedConsole.h"
#include "screen/Ui.h"

namespace kestrel {
namespace {

// `entries` names in a temporary directory, made in no sorted order: the
// first `directories` of them directories, then `links` symbolic links to
// the files after them, then files of which every `menuEvery`-th is a menu
// (".mnu") and the others text (".txt").
class BusyDirectory {
 public:
  BusyDirectory(int entries, int menuEvery, int directories, int links = 0) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    for (int i = 0; i < entries; ++i) {
      const int shuffled = (i * 7919) % entries;  // a prime step: not in order
      const std::string path = path_ + "/entry" + std::to_string(shuffled);
      if (i < directories) {
        if (::mkdir(path.c_str(), 0755) != 0) std::abort();
        continue;
      }
      if (i < directories + links) {
        const std::string target = "entry" + std::to_string((shuffled + 1) % entries) + ".mnu";
        if (::symlink(target.c_str(), (path + ".mnu").c_str()) != 0) std::abort();
        continue;
      }
      const int fd = ::open((path + (i % menuEvery == 0 ? ".mnu" : ".txt")).c_str(),
                            O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      ::close(fd);
    }
  }
  ~BusyDirectory() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const BusyDirectory& Directory(int entries = 5000, int menuEvery = 10, int directories = 0, int links = 0) {
  static std::map<std::tuple<int, int, int, int>, BusyDirectory> made;
  return made.try_emplace({entries, menuEvery, directories, links}, entries, menuEvery, directories, links)
      .first->second;
}

// The directory of the picker's benchmarks with `entries` entries.
const BusyDirectory& PickerDirectory(int entries) {
  return entries <= 500 ? Directory(entries, 1, 10) : Directory(entries, 10, 10, 10);
}

const char* PickerPattern(int64_t which) { return which == 0 ? "*.MNU" : "*.*"; }

void ReadAll(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    DIR* dir = ::opendir(path.c_str());
    long n = 0;
    while (const dirent* entry = ::readdir(dir)) n += entry->d_name[0];
    ::closedir(dir);
    benchmark::DoNotOptimize(n);
  }
}

void BM_ReaddirAlone(benchmark::State& state) { ReadAll(state, Directory().Path()); }
BENCHMARK(BM_ReaddirAlone)->Unit(benchmark::kMicrosecond);

void BM_ListWildcard(benchmark::State& state, const char* pattern) {
  Dos dos(DriveMap{}, Directory().Path());
  size_t found = 0;
  for (auto _ : state) {
    auto listed = dos.List(".", pattern, {EntryKinds::Files});
    if (!listed) state.SkipWithError("list failed");
    found = listed->size();
  }
  state.counters["entries"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_ListWildcard, TenthOfTheNames, "*.MNU")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListWildcard, EveryName, "*.*")->Unit(benchmark::kMicrosecond);

// readdir, and a stat for each entry whose kind the directory does not
// tell (a link, or a filesystem that says nothing): what any one-pass
// listing that tells files from directories must do.
long ReaddirAndStats(const std::string& path) {
  DIR* dir = ::opendir(path.c_str());
  long n = 0, stats = 0;
  while (const dirent* entry = ::readdir(dir)) {
    n += entry->d_name[0];
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st;
      ++stats;
      if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0) n += S_ISDIR(st.st_mode);
    }
  }
  ::closedir(dir);
  benchmark::DoNotOptimize(n);
  return stats;
}

// The median time of ReaddirAndStats, for the ratios beside it.
double ReaddirAndStatsSeconds(const std::string& path) {
  std::vector<double> times;
  for (int i = 0; i < 51; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ReaddirAndStats(path);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Per iteration of `run`, as a multiple of readdir and its stats over `path`,
// both timed in this benchmark.
template <typename Run>
void TimeBesideReaddir(benchmark::State& state, const std::string& path, Run run) {
  const double floor = ReaddirAndStatsSeconds(path);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) run();
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  state.counters["x_readdir+stats"] = each / floor;
}

void BM_PickerReaddirAndStats(benchmark::State& state) {
  const std::string& path = PickerDirectory(static_cast<int>(state.range(0))).Path();
  long stats = 0;
  for (auto _ : state) stats = ReaddirAndStats(path);
  state.counters["stats"] = static_cast<double>(stats);
}
BENCHMARK(BM_PickerReaddirAndStats)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_PickerListing(benchmark::State& state) {
  const std::string& path = PickerDirectory(static_cast<int>(state.range(0))).Path();
  const char* pattern = PickerPattern(state.range(1));
  Dos dos(DriveMap{}, path);
  size_t listed = 0;
  TimeBesideReaddir(state, path, [&] {
    auto listing = ListPickEntries(dos, path, pattern, PickMode::BaseNames);
    if (!listing) std::abort();
    listed = listing->entries.size();
  });
  state.counters["entries"] = static_cast<double>(listed);
  state.SetLabel(pattern);
}
BENCHMARK(BM_PickerListing)->Args({500, 0})->Args({5000, 0})->Args({5000, 1})->Unit(benchmark::kMicrosecond);

// The picker itself, as File, Load opens it: the listing, the window and its
// first page drawn, Escape, the window taken away.
void BM_PickerOpened(benchmark::State& state) {
  const std::string& path = PickerDirectory(5000).Path();
  const char* pattern = PickerPattern(state.range(0));
  Dos dos(DriveMap{}, path);
  TextScreen screen;
  WindowStack windows(screen);
  TimeBesideReaddir(state, path, [&] {
    ScriptedConsole console("<Esc>");
    Ui ui{screen, console, windows};
    const PickedFile picked = PickFile(ui, dos, pattern, PickMode::BaseNames);
    benchmark::DoNotOptimize(picked.name.data());
  });
  state.SetLabel(pattern);
}
BENCHMARK(BM_PickerOpened)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
