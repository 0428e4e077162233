// DosBench: listing a directory of 5,000 entries with a DOS wildcard, beside
// readdir alone over the same directory (the floor any listing stands on).
// One pattern picks a tenth of the names ("*.MNU"), the other every name
// ("*.*"), which adds a stat per entry for its kind and size.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/Dos.h"

namespace kestrel {
namespace {

class BusyDirectory {
 public:
  BusyDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    for (int i = 0; i < 5000; ++i) {
      const std::string name = "entry" + std::to_string(i) + (i % 10 == 0 ? ".mnu" : ".txt");
      const int fd = ::open((path_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      ::close(fd);
    }
  }
  ~BusyDirectory() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const BusyDirectory& Directory() {
  static const BusyDirectory directory;
  return directory;
}

void BM_ReaddirAlone(benchmark::State& state) {
  const std::string& path = Directory().Path();
  for (auto _ : state) {
    DIR* dir = ::opendir(path.c_str());
    long n = 0;
    while (const dirent* entry = ::readdir(dir)) n += entry->d_name[0];
    ::closedir(dir);
    benchmark::DoNotOptimize(n);
  }
}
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

}  // namespace
}  // namespace kestrel

BENCHMARK_MAIN();
