// DosBench: listing a directory with a DOS wildcard, beside readdir alone
// over the same directory (the floor any listing stands on). In a directory
// of 5,000 entries one pattern picks a tenth of the names ("*.MNU"), the
// other every name ("*.*"), which adds a stat per entry for its kind and
// size. The file picker's listing (every entry read once, the menus matched
// and sorted, the directories after them) is measured beside readdir too,
// over 500 entries (all menus but ten directories) and over 5,000 (every
// tenth a menu, ten directories).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "dos/Dos.h"
#include "files/FilePicker.h"

namespace kestrel {
namespace {

// `entries` names in a temporary directory, made in no sorted order: the
// first `directories` of them directories, then files of which every
// `menuEvery`-th is a menu (".mnu") and the others text (".txt").
class BusyDirectory {
 public:
  BusyDirectory(int entries, int menuEvery, int directories) {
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

const BusyDirectory& Directory(int entries = 5000, int menuEvery = 10, int directories = 0) {
  static std::map<std::tuple<int, int, int>, BusyDirectory> made;
  return made.try_emplace({entries, menuEvery, directories}, entries, menuEvery, directories).first->second;
}

// The directory of the picker's benchmarks with `entries` entries.
const BusyDirectory& PickerDirectory(int entries) { return Directory(entries, entries <= 500 ? 1 : 10, 10); }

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

void BM_PickerReaddirAlone(benchmark::State& state) {
  ReadAll(state, PickerDirectory(static_cast<int>(state.range(0))).Path());
}
BENCHMARK(BM_PickerReaddirAlone)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_PickerListing(benchmark::State& state) {
  const std::string& path = PickerDirectory(static_cast<int>(state.range(0))).Path();
  Dos dos(DriveMap{}, path);
  size_t listed = 0;
  for (auto _ : state) {
    auto listing = ListPickEntries(dos, path, "*.MNU", PickMode::BaseNames);
    if (!listing) state.SkipWithError("the listing failed");
    listed = listing->entries.size();
  }
  state.counters["entries"] = static_cast<double>(listed);
}
BENCHMARK(BM_PickerListing)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
