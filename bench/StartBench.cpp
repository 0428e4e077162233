// StartBench: from the exec to the first full frame, Kestrel (its title)
// beside nano -I on a file of 100 lines. Each program is started the same
// way, by its full path, as a whole process on a pseudo-terminal of 80x25
// (forkpty) with TERM=xterm-256color; the pty is read until the program has
// drawn its screen and sits waiting for a key (quiet, and asleep in the
// kernel), then it is killed and wait4 gives the processor time it used
// (user + system) from the exec on. Runs are paired, Kestrel then nano,
// and the median of the ratios counts; the medians of each are shown too.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 41;

// The state letter of /proc/PID/stat: 'S' while it sleeps, waiting.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t paren = all.rfind(')');
  return paren == std::string::npos || paren + 2 >= all.size() ? '?' : all[paren + 2];
}

struct Run {
  double cpuMs = 0, userMs = 0;
  long faults = 0;
  size_t bytes = 0;
  bool ok = false;
};

// Starts argv on a new pty in `directory`; once its first frame is out and
// it waits for a key, ends it and reads its processor time.
Run FirstFrame(const std::vector<std::string>& argv, const std::string& directory) {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("NO_COLOR");
    execv(args[0], args.data());
    _exit(127);
  }
  Run run;
  char buffer[65536];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    pollfd in{master, POLLIN, 0};
    const int ready = poll(&in, 1, 40);
    if (ready > 0 && (in.revents & POLLIN)) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      run.bytes += static_cast<size_t>(n);
      continue;
    }
    if (ready > 0) break;  // hung up: it ended
    if (run.bytes > 0 && ProcessState(pid) == 'S') {
      run.ok = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  kill(pid, SIGKILL);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  close(master);
  run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run.userMs = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3;
  run.faults = usage.ru_minflt + usage.ru_majflt;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main() {
  const std::string nano = "/usr/bin/nano";
  std::string root = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
  if (::mkdtemp(root.data()) == nullptr) return 1;
  {
    std::ofstream text(root + "/notes.txt");
    for (int i = 1; i <= 100; ++i) text << "Line " << i << " of the notes: the quick brown fox jumps over the lazy dog\n";
  }
  if (access(nano.c_str(), X_OK) != 0) {
    std::printf("start to first frame: %s is not installed (tools/install-deps.sh installs it)\n", nano.c_str());
    std::filesystem::remove_all(root);
    return 1;
  }
  std::vector<double> kestrel, other, ratios, kestrelUser, otherUser;
  size_t kestrelBytes = 0, otherBytes = 0;
  long kestrelFaults = 0, otherFaults = 0;
  for (int i = 0; i < kPairs + 1; ++i) {
    const Run k = FirstFrame({KESTREL_BINARY}, root);
    const Run n = FirstFrame({nano, "-I", "notes.txt"}, root);
    if (!k.ok || !n.ok) {
      std::printf("start to first frame: a program did not come to wait for a key (kestrel %d, nano %d)\n", k.ok,
                  n.ok);
      std::filesystem::remove_all(root);
      return 1;
    }
    if (i == 0) continue;  // the first pair warms the page cache
    kestrel.push_back(k.cpuMs);
    other.push_back(n.cpuMs);
    kestrelUser.push_back(k.userMs);
    otherUser.push_back(n.userMs);
    ratios.push_back(k.cpuMs / n.cpuMs);
    kestrelBytes = k.bytes;
    otherBytes = n.bytes;
    kestrelFaults = k.faults;
    otherFaults = n.faults;
  }
  std::filesystem::remove_all(root);
  const double ratio = Median(ratios);
  std::printf("start to first frame, processor time from the exec, %d pairs on a pty of 80x25 (xterm-256color):\n",
              kPairs);
  std::printf("  kestrel (its title)            %6.2f ms (user %.2f)   %5zu bytes, %ld page faults\n", Median(kestrel),
              Median(kestrelUser), kestrelBytes, kestrelFaults);
  std::printf("  nano -I, a file of 100 lines   %6.2f ms (user %.2f)   %5zu bytes, %ld page faults\n", Median(other),
              Median(otherUser), otherBytes, otherFaults);
  std::printf("  median of the paired ratios kestrel / nano = %.2f (goal <= 1.0)\n", ratio);
  return 0;
}
