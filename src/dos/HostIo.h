// HostIo: small POSIX helpers shared inside dos/ (not for other layers):
// errno as words, writes that finish or say why not, file descriptors that
// close themselves.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::hostio {

// strerror's words for `error`.
std::string ErrnoText(int error);

// Holds SIGPIPE back in the calling thread while it lives; a SIGPIPE that
// our own writes raised meanwhile is discarded, never delivered. Writing to
// a reader that went away then shows as EPIPE instead of ending the program.
class SigpipeHold {
 public:
  SigpipeHold();
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;
  ~SigpipeHold();

 private:
  sigset_t oldMask_;
  bool wasPending_ = false;
};

// Writes all of `bytes` to `fd`, retrying short writes and EINTR. SIGPIPE is
// held back in the calling thread meanwhile, so a reader that went away shows
// as EPIPE rather than ending the program. Returns 0 or the errno value.
int WriteAll(int fd, std::string_view bytes);

// Owns a file descriptor; closes it when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.Release()) {}
  Fd& operator=(Fd&& other) noexcept;
  ~Fd();

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();
  // Closes now; 0 or the errno value of close().
  int Close();

 private:
  int fd_ = -1;
};

// Where a child's standard streams go; -1 leaves one as the parent's.
struct ChildStreams {
  int in = -1;
  int out = -1;
  int err = -1;
};

// Starts argv[0] (searched in PATH when it has no '/') with the parent's
// environment and the "NAME=VALUE" entries of `settings` over it,
// `directory` as its working directory (unless empty), the signals in
// `defaults` reset to their default action and `mask` as its signal mask.
// Returns 0 or the errno value of what failed.
int Spawn(const std::vector<std::string>& argv, const std::string& directory,
          const ChildStreams& streams, const sigset_t& defaults, const sigset_t& mask,
          pid_t& pid, const std::vector<std::string>& settings = {});

// Spawn for a program fed through a pipe: no working directory of its own,
// SIGPIPE at its default action (so that it ends when its reader goes, as
// from a shell) and the calling thread's signal mask.
int SpawnFed(const std::vector<std::string>& argv, const ChildStreams& streams, pid_t& pid);

// How a child ended.
struct ChildEnd {
  bool waited = false;  // false: waitpid failed (errno says why)
  int exitCode = 0;     // when it exited
  int signal = 0;       // when a signal ended it
  // As a shell reports it: the exit code, or 128 + the signal.
  int Status() const { return signal != 0 ? 128 + signal : exitCode; }
};

// Waits for `pid` to end, retrying EINTR.
ChildEnd WaitForChild(pid_t pid);
// The same without waiting: nothing while `pid` is still running.
std::optional<ChildEnd> ChildEnded(pid_t pid);

}  // namespace kestrel::hostio
