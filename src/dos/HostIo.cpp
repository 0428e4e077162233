// HostIo: small POSIX helpers shared inside dos/.
#include "dos/HostIo.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "dos/Dos.h"

namespace kestrel {
namespace {

// Whether IgnoreFileSizeSignal changed SIGXFSZ from its default action.
bool g_fileSizeSignalIgnored = false;

}  // namespace

// Only a call that really changed the action sets the flag. A SIGXFSZ already ignored at the start
// leaves it false, so Spawn lets children inherit that; a second call finds SIG_IGN and leaves the
// flag as it is.
void IgnoreFileSizeSignal() {
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGXFSZ, &ignore, &old) == 0 && old.sa_handler != SIG_IGN) g_fileSizeSignalIgnored = true;
}

}  // namespace kestrel

namespace kestrel::hostio {

std::string ErrnoText(int error) { return std::strerror(error); }

SigpipeHold::SigpipeHold() {
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // Blocking comes before the look at pending signals: from here on a SIGPIPE of this thread can
  // only become pending, so one found now is older than our writes and must outlive the hold.
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &oldMask_);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
}

SigpipeHold::~SigpipeHold() {
  if (!wasPending_) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    struct timespec noWait {};
    // The zero timeout takes a pending SIGPIPE or gives up at once with EAGAIN. This has to come
    // before the old mask returns, or the signal would be delivered at that moment.
    while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

int WriteAll(int fd, std::string_view bytes) {
  SigpipeHold hold;
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A short write goes on where it stopped: with 4 of 10 bytes taken, the next round offers the
    // last 6. After an error, earlier bytes may already be written.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

Fd& Fd::operator=(Fd&& other) noexcept {
  // Without this test, assigning an object to itself would close the descriptor it is to keep.
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

Fd::~Fd() { Close(); }

int Fd::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

int Fd::Close() {
  if (fd_ < 0) return 0;
  int result = ::close(fd_);
  // Cleared whatever close() said, so a second Close or the destructor does nothing and cannot hit
  // a descriptor that has since been given the same number. The destructor drops the result; who
  // needs the error calls Close first.
  fd_ = -1;
  return (result == 0 || errno == EINTR) ? 0 : errno;  // EINTR: closed anyway on Linux
}

int Spawn(const std::vector<std::string>& argv, const std::string& directory,
          const ChildStreams& streams, const sigset_t& defaults, const sigset_t& mask,
          pid_t& pid, const std::vector<std::string>& settings) {
  // These are pointers into the strings of `argv`, not copies; the null at the end is what exec
  // expects.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // The parent's environment less the names that `settings` gives anew.
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view variable = *entry;
    const std::string_view name = variable.substr(0, variable.find('='));
    bool replaced = false;
    // Whole names are compared, up to the first '=': a setting "PATH=/bin" drops the parent's
    // "PATH=..." but keeps "PATHX=...".
    for (const std::string& setting : settings) replaced = replaced || setting.substr(0, setting.find('=')) == name;
    if (!replaced) environment.push_back(*entry);
  }
  for (const std::string& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
  environment.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (int error = posix_spawn_file_actions_init(&actions)) return error;
  if (int error = posix_spawnattr_init(&attributes)) {
    posix_spawn_file_actions_destroy(&actions);
    return error;
  }
  // From here the first error makes every later step be skipped, and control still reaches the two
  // destroy calls at the end.
  int error = 0;
  const int targets[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  const int sources[] = {streams.in, streams.out, streams.err};
  for (int i = 0; i < 3 && error == 0; ++i) {
    // The copy made by dup2 stays open across exec even when its source is close-on-exec, so
    // callers can open their pipes with O_CLOEXEC and the child still gets just these ends.
    if (sources[i] >= 0) error = posix_spawn_file_actions_adddup2(&actions, sources[i], targets[i]);
  }
  if (error == 0 && !directory.empty()) {
    error = posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  }
  // What the program ignores for itself only, the child gets as it was.
  sigset_t childDefaults = defaults;
  if (g_fileSizeSignalIgnored) sigaddset(&childDefaults, SIGXFSZ);
  if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &childDefaults);
  if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &mask);
  if (error == 0) {
    // Without these flags the signal set and the mask stored above would be ignored.
    error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  if (error == 0) {
    error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environment.data());
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

int SpawnFed(const std::vector<std::string>& argv, const ChildStreams& streams, pid_t& pid) {
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  // With a null set this only reads the mask. Call it outside any SigpipeHold, or the child would
  // start with SIGPIPE blocked and not end when its reader goes.
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return Spawn(argv, "", streams, defaults, mask, pid);
}

namespace {

// Waits for `pid` (options 0) or looks at it (WNOHANG); nothing while it runs.
std::optional<ChildEnd> Reap(pid_t pid, int options) {
  int status = 0;
  pid_t got;
  while ((got = ::waitpid(pid, &status, options)) < 0) {
    // Leaves errno as waitpid set it, for the caller to read at once. A child can be reaped only
    // once: asking again after its end was returned lands here with ECHILD.
    if (errno != EINTR) return ChildEnd{};
  }
  // Zero comes back only under WNOHANG, which is why WaitForChild may dereference the result
  // unchecked.
  if (got == 0) return std::nullopt;
  ChildEnd end;
  end.waited = true;
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace

ChildEnd WaitForChild(pid_t pid) { return *Reap(pid, 0); }

std::optional<ChildEnd> ChildEnded(pid_t pid) { return Reap(pid, WNOHANG); }

}  // namespace kestrel::hostio
