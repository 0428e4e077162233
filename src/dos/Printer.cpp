// Printer: sends listings to a file, a device or a command.
#include "dos/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "dos/HostIo.h"

namespace kestrel {

using hostio::ErrnoText;
using hostio::Fd;

namespace {

// Delivers a listing to a file, a device or a shell command, the last when the destination starts
// with '|'. Print joins the lines into one byte string and passes it to PrintToFile or
// PrintToCommand; the latter runs one poll loop that feeds the command and gathers its error
// output, then reaps it. Printer does not work out the line end itself: a caller that wants CR LF
// passes it to the constructor, for instance from PrinterLineEnd. Descriptors are opened and
// closed within each call.
constexpr std::size_t kKeptErrorOutput = 4096;

// Skips leading blank space and lines, so "\n lp: no paper\nmore" gives "lp: no paper"; text that
// is all blank gives an empty string.
std::string FirstLine(const std::string& text) {
  std::size_t start = text.find_first_not_of("\r\n \t");
  if (start == std::string::npos) return {};
  std::size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string PrinterDestination(const std::optional<std::string>& option,
                               const EnvironmentLookup& environment) {
  if (option && !option->empty()) return *option;
  if (auto value = environment("KESTREL_PRINTER"); value && !value->empty()) return *value;
  return kDefaultPrinter;
}

LineEnd PrinterLineEnd(const std::string& destination) {
  if (!destination.empty() && destination[0] == '|') return LineEnd::CrLf;
  struct stat st;
  // stat() follows links, so a link to a character device counts as one. A file that does not
  // exist yet fails here and gets LF.
  if (::stat(destination.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) return LineEnd::CrLf;
  return LineEnd::Lf;
}

Result<void> Printer::Print(const std::vector<std::string>& lines) const {
  const std::string bytes = JoinTextLines(lines, lineEnd_);
  if (!destination_.empty() && destination_[0] == '|') {
    return PrintToCommand(destination_.substr(1), bytes);
  }
  return PrintToFile(bytes);
}

Result<void> Printer::PrintToFile(const std::string& bytes) const {
  auto failed = [&](int error) {
    return Error{"cannot print to " + destination_ + ": " + ErrnoText(error)};
  };
  if (destination_.empty()) return Error{"cannot print: no printer destination is set"};
  // The open never waits (a FIFO nobody reads fails with ENXIO at once, a
  // device that is not ready does not hold the program); the writes then do.
  Fd fd(::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0666));
  if (!fd.Valid()) {
    const int error = errno;
    if (error == ENXIO) return Error{"cannot print to " + destination_ + ": no program is reading from it"};
    return failed(error);
  }
  // Back to blocking writes: left non-blocking, WriteAll would give up with EAGAIN as soon as a
  // device or FIFO was full.
  if (const int flags = ::fcntl(fd.Get(), F_GETFL); flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  if (int error = hostio::WriteAll(fd.Get(), bytes)) return failed(error);
  // Closed by hand because some file systems report a failed write only at close(), and the
  // destructor would drop that error.
  if (int error = fd.Close()) return failed(error);
  return Ok();
}

Result<void> Printer::PrintToCommand(const std::string& command,
                                     const std::string& bytes) const {
  auto failed = [&](const std::string& problem) {
    return Error{"cannot print to " + destination_ + ": " + problem};
  };
  // The shell ends a blank command with status 0, so the listing would vanish and still count as
  // printed.
  if (command.find_first_not_of(" \t") == std::string::npos) {
    return failed("no command follows the '|'");
  }
  // The argument reaches the shell as a C string, which would cut the command off at the NUL.
  if (command.find('\0') != std::string::npos) {
    return failed("the command holds a NUL character");
  }

  int inPipe[2];
  // Close-on-exec matters here: a child that inherited the write end of its own input pipe would
  // never see end of file.
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return failed(ErrnoText(errno));
  Fd inRead(inPipe[0]), inWrite(inPipe[1]);
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return failed(ErrnoText(errno));
  Fd errRead(errPipe[0]), errWrite(errPipe[1]);
  Fd devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!devNull.Valid()) return failed("cannot open /dev/null: " + ErrnoText(errno));

  sigset_t defaults, mask;
  sigemptyset(&defaults);
  // An ignored SIGPIPE is inherited across exec, so the command gets the default action back.
  sigaddset(&defaults, SIGPIPE);
  // With a null new set this only reads the mask. It is read before the SigpipeHold below, so the
  // command does not start with our block on SIGPIPE.
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  pid_t pid = 0;
  const int spawnError =
      hostio::Spawn({"/bin/sh", "-c", command}, "",
                    {inRead.Get(), devNull.Get(), errWrite.Get()}, defaults, mask, pid);
  // Our copies of the child's ends must go. An open errWrite would keep errRead from reaching end
  // of file and the loop from ending; an open inRead would hide that the reader has gone.
  inRead.Close();
  errWrite.Close();
  devNull.Close();
  if (spawnError != 0) return failed("cannot start /bin/sh: " + ErrnoText(spawnError));

  // Feed the listing and gather the error output at once, so that neither
  // side waits on a full pipe.
  ::fcntl(inWrite.Get(), F_SETFL, O_NONBLOCK);
  std::string_view rest = bytes;
  std::string errorOutput;
  int writeError = 0;
  {
    hostio::SigpipeHold hold;
    // With nothing to write, closing at once gives the command its end of file.
    if (rest.empty()) inWrite.Close();
    while (inWrite.Valid() || errRead.Valid()) {
      pollfd fds[2];
      nfds_t count = 0;
      if (inWrite.Valid()) fds[count++] = {inWrite.Get(), POLLOUT, 0};
      if (errRead.Valid()) fds[count++] = {errRead.Get(), POLLIN, 0};
      if (::poll(fds, count, -1) < 0) {
        if (errno == EINTR) continue;
        writeError = errno;
        break;
      }
      for (nfds_t i = 0; i < count; ++i) {
        // Hangups and errors also set revents; the write or read that follows then reports them.
        if (fds[i].revents == 0) continue;
        // The descriptor is compared, not the index, because errRead moves to slot 0 once inWrite
        // is closed.
        if (fds[i].fd == inWrite.Get()) {
          ssize_t written = ::write(inWrite.Get(), rest.data(), rest.size());
          if (written >= 0) {
            rest.remove_prefix(static_cast<std::size_t>(written));
            if (rest.empty()) inWrite.Close();
          } else if (errno != EAGAIN && errno != EINTR) {
            writeError = errno;
            inWrite.Close();
          }
        } else {
          char buffer[1024];
          ssize_t got = ::read(errRead.Get(), buffer, sizeof buffer);
          if (got > 0) {
            // The cap is tested before appending, so the text can reach 4095 + 1024 = 5119 bytes.
            // Reading goes on beyond it, or the command would block on a full pipe.
            if (errorOutput.size() < kKeptErrorOutput) {
              errorOutput.append(buffer, static_cast<std::size_t>(got));
            }
          } else if (got == 0 || errno != EINTR) {
            errRead.Close();
          }
        }
      }
    }
  }
  // After a failed poll the pipes may still be open; closing them lets the command see end of file
  // before the wait.
  inWrite.Close();
  errRead.Close();

  const hostio::ChildEnd end = hostio::WaitForChild(pid);
  if (!end.waited) return failed("lost track of the command: " + ErrnoText(errno));
  // The command's own status is reported ahead of a write error, as its words explain more than a
  // broken pipe.
  if (end.signal != 0 || end.exitCode != 0) {
    std::string problem =
        end.signal != 0 ? "the command was ended by signal " + std::to_string(end.signal)
                        : "the command ended with exit status " + std::to_string(end.exitCode);
    if (std::string said = FirstLine(errorOutput); !said.empty()) problem += ": " + said;
    return failed(problem);
  }
  if (writeError != 0 && writeError != EPIPE) return failed(ErrnoText(writeError));
  return Ok();
}

}  // namespace kestrel
