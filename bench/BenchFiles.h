// BenchFiles: what the benchmarks that time whole runs over files share:
// one core to run on, a scratch directory, writing a fixture's files, and
// the best of five timings.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

namespace kestrel::bench {

// Keeps the process on the core it runs on, so that the timings of a run
// are of one core.
inline void PinToOneCore() {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) std::perror("sched_setaffinity");
}

// A new directory of the system's temporary ones; empty when none can be made.
inline std::string ScratchDirectory() {
  std::string root = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
  return ::mkdtemp(root.data()) != nullptr ? root : std::string();
}

inline void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline double BestSeconds(const std::function<void()>& run) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace kestrel::bench
