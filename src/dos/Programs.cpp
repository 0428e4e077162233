#include "dos/Programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "dos/HostIo.h"

namespace kestrel {

using hostio::ErrnoText;
using hostio::Fd;

namespace {

std::string Duration(std::chrono::milliseconds time) {
  if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
  return std::to_string(time.count()) + " ms";
}

std::string Amount(std::size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name, const EnvironmentLookup& environment) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::optional<std::string> path = environment("PATH");
  if (!path) return std::nullopt;
  std::size_t start = 0;
  while (start <= path->size()) {
    std::size_t end = path->find(':', start);
    if (end == std::string::npos) end = path->size();
    std::string directory = path->substr(start, end - start);
    if (directory.empty()) directory = ".";  // an empty entry is the current directory, as for the shell
    const std::string candidate = directory + "/" + std::string(name);
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

Result<std::string> RunFilter(const std::vector<std::string>& argv, std::string_view input,
                              const FilterLimits& limits) {
  if (argv.empty()) return Error{"no program to run"};
  const std::string name = argv[0];
  auto failed = [&](const std::string& why) { return Error{name + ": " + why}; };
  int pipes[3][2];
  Fd ends[3][2];
  for (int i = 0; i < 3; ++i) {
    if (::pipe2(pipes[i], O_CLOEXEC) != 0) return failed(ErrnoText(errno));
    ends[i][0] = Fd(pipes[i][0]);
    ends[i][1] = Fd(pipes[i][1]);
  }
  Fd& toChild = ends[0][1];
  Fd& fromChild = ends[1][0];
  Fd& errorsOfChild = ends[2][0];
  pid_t pid = 0;
  const int spawnError = hostio::SpawnFed(argv, {ends[0][0].Get(), ends[1][1].Get(), ends[2][1].Get()}, pid);
  ends[0][0].Close();
  ends[1][1].Close();
  ends[2][1].Close();
  if (spawnError != 0) return failed("cannot start it: " + ErrnoText(spawnError));

  hostio::SigpipeHold hold;
  for (Fd* fd : {&toChild, &fromChild, &errorsOfChild}) ::fcntl(fd->Get(), F_SETFL, O_NONBLOCK);
  std::string output, errors;
  std::size_t written = 0;
  if (input.empty()) toChild.Close();
  const auto deadline = std::chrono::steady_clock::now() + limits.time;
  std::optional<std::string> problem;
  while (fromChild.Valid() || errorsOfChild.Valid()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      problem = "it ran longer than " + Duration(limits.time) + " and was ended";
      break;
    }
    pollfd polled[3];
    nfds_t count = 0;
    if (toChild.Valid()) polled[count++] = {toChild.Get(), POLLOUT, 0};
    if (fromChild.Valid()) polled[count++] = {fromChild.Get(), POLLIN, 0};
    if (errorsOfChild.Valid()) polled[count++] = {errorsOfChild.Get(), POLLIN, 0};
    if (::poll(polled, count, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      problem = ErrnoText(errno);
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (polled[i].revents == 0) continue;
      if (polled[i].fd == toChild.Get()) {
        const ssize_t n = ::write(toChild.Get(), input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) toChild.Close();
        continue;
      }
      Fd& from = polled[i].fd == fromChild.Get() ? fromChild : errorsOfChild;
      std::string& into = &from == &fromChild ? output : errors;
      char buffer[1 << 16];
      const ssize_t n = ::read(from.Get(), buffer, sizeof buffer);
      if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        from.Close();
      }
    }
    if (output.size() > limits.outputBytes || errors.size() > limits.outputBytes) {
      problem = "it wrote more than " + Amount(limits.outputBytes);
      break;
    }
  }
  if (problem) ::kill(pid, SIGKILL);
  toChild.Close();
  fromChild.Close();
  errorsOfChild.Close();
  const hostio::ChildEnd end = hostio::WaitForChild(pid);
  if (problem) return failed(*problem);
  if (!end.waited) return failed("its end could not be learnt");
  if (end.signal != 0) return failed("it was ended by signal " + std::to_string(end.signal));
  if (end.exitCode != 0) {
    std::string first = errors.substr(0, errors.find('\n'));
    return failed("it failed (status " + std::to_string(end.exitCode) + ")" + (first.empty() ? "" : ": " + first));
  }
  return output;
}

}  // namespace kestrel
