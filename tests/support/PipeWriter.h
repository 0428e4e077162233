// PipeWriter: bytes given to a pipe or a FIFO by another process, as a
// shell's pipeline gives them: after a pause, in two parts with a pause
// between, so that a reader meets an empty pipe (or a FIFO without a
// writer) before, and between, them.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <utility>

namespace kestrel::test {

class PipeWriter {
 public:
  // Into a new pipe whose reading end is this process's standard input
  // while the writer lives; `nonBlocking` leaves that end as a program
  // that handed it over may have (O_NONBLOCK).
  static PipeWriter ToStandardInput(const std::string& bytes, bool nonBlocking = false) {
    int ends[2];
    if (::pipe(ends) != 0) return PipeWriter();
    PipeWriter writer;
    writer.savedInput_ = ::dup(STDIN_FILENO);
    writer.child_ = ::fork();
    if (writer.child_ == 0) {
      ::close(ends[0]);
      WriteAndEnd(ends[1], bytes);
    }
    ::close(ends[1]);
    if (nonBlocking) ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    return writer;
  }

  // Into the FIFO at `path`, which the child opens only after the pause.
  static PipeWriter ToFifo(const std::string& path, const std::string& bytes) {
    PipeWriter writer;
    writer.child_ = ::fork();
    if (writer.child_ == 0) {
      Pause();
      const int fd = ::open(path.c_str(), O_WRONLY);
      if (fd < 0) ::_exit(1);
      WriteAndEnd(fd, bytes);
    }
    return writer;
  }

  PipeWriter(PipeWriter&& other) noexcept
      : child_(std::exchange(other.child_, -1)), savedInput_(std::exchange(other.savedInput_, -1)) {}
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // Puts standard input back (a writer that still had bytes to give then
  // finds no reader and ends) and waits for the writer.
  ~PipeWriter() {
    if (savedInput_ >= 0) {
      ::dup2(savedInput_, STDIN_FILENO);
      ::close(savedInput_);
    }
    if (child_ > 0) {
      int status = 0;
      ::waitpid(child_, &status, 0);
    }
  }

 private:
  PipeWriter() = default;

  static void Pause() {
    const timespec pause{0, 100 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }

  [[noreturn]] static void WriteAndEnd(int fd, const std::string& bytes) {
    Pause();
    const std::size_t half = bytes.size() / 2;
    WriteAll(fd, bytes.data(), half);
    Pause();
    WriteAll(fd, bytes.data() + half, bytes.size() - half);
    ::_exit(0);
  }

  static void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n <= 0) ::_exit(2);  // the reader went away
      data += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  pid_t child_ = -1;
  int savedInput_ = -1;
};

}  // namespace kestrel::test
