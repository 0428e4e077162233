// Printer: sends listings to a file, a device or a command.
#include "dos/Printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "dos/HostIo.h"

namespace kestrel {

using hostio::ErrnoText;
using hostio::Fd;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A printing command: its process and its error output, read as it comes.
struct PrintJobs::Job {
  pid_t pid = -1;
  std::string destination;
  Fd errors;  // non-blocking
  std::string errorOutput;
  std::optional<hostio::ChildEnd> end;  // once it has ended
  int waitError = 0;                    // why waitpid failed, when it did
};

namespace {

using Job = PrintJobs::Job;

constexpr std::size_t kKeptErrorOutput = 4096;
// How often a wait for a command's end looks whether it has ended.
constexpr milliseconds kEndSlice{10};

// Skips leading blank space and lines, so "\n lp: no paper\nmore" gives "lp: no paper"; text that
// is all blank gives an empty string.
std::string FirstLine(const std::string& text) {
  std::size_t start = text.find_first_not_of("\r\n \t");
  if (start == std::string::npos) return {};
  std::size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Span(milliseconds time) {
  if (time.count() % 1000 != 0) return std::to_string(time.count()) + " ms";
  const long long seconds = time.count() / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string CannotPrint(const std::string& destination, const std::string& problem) {
  return "cannot print to " + destination + ": " + problem;
}

// Reads what the command has written on its error output so far, keeping
// the start of it; closes it at its end.
void ReadErrors(Job& job) {
  while (job.errors.Valid()) {
    char buffer[1024];
    const ssize_t got = ::read(job.errors.Get(), buffer, sizeof buffer);
    if (got > 0) {
      const std::size_t room = kKeptErrorOutput - std::min(kKeptErrorOutput, job.errorOutput.size());
      job.errorOutput.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      if (got == 0 || errno != EAGAIN) job.errors.Close();
      return;
    }
  }
}

// Whether the command has ended (its end then noted); never waits.
bool Ended(Job& job) {
  if (!job.end) {
    job.end = hostio::ChildEnded(job.pid);
    if (job.end && !job.end->waited) job.waitError = errno;
  }
  return job.end.has_value();
}

// What went wrong with an ended command, if anything.
std::optional<std::string> Failure(const Job& job) {
  const hostio::ChildEnd& end = *job.end;
  if (!end.waited) return CannotPrint(job.destination, "lost track of the command: " + ErrnoText(job.waitError));
  if (end.signal == 0 && end.exitCode == 0) return std::nullopt;
  std::string problem = end.signal != 0 ? "the command was ended by signal " + std::to_string(end.signal)
                                        : "the command ended with exit status " + std::to_string(end.exitCode);
  if (std::string said = FirstLine(job.errorOutput); !said.empty()) problem += ": " + said;
  return CannotPrint(job.destination, problem);
}

enum class Woken { Ready, Other, Ending };

// Waits up to `timeout` until `fd` (when not -1) is ready for `events`, the
// job's error output (when there is a job) brings something, which is read,
// or the program has to end.
Woken Wait(int fd, short events, Job* job, const EndWatch& watch, milliseconds timeout) {
  pollfd fds[3];
  nfds_t count = 0;
  if (fd >= 0) fds[count++] = {fd, events, 0};
  const bool errors = job != nullptr && job->errors.Valid();
  if (errors) fds[count++] = {job->errors.Get(), POLLIN, 0};
  if (watch.fd >= 0 && watch.ending) fds[count++] = {watch.fd, POLLIN, 0};
  const int ready = ::poll(fds, count, static_cast<int>(std::max<long long>(0, timeout.count())));
  // The signal that wakes the watch may also have cut the poll short.
  if (watch.ending && watch.ending()) return Woken::Ending;
  if (ready <= 0) return Woken::Other;
  if (errors && fds[fd >= 0 ? 1 : 0].revents != 0) ReadErrors(*job);
  return fd >= 0 && fds[0].revents != 0 ? Woken::Ready : Woken::Other;
}

// How a feed ended: all written (error 0), or the errno value of a write
// that failed, or no room for the stall time, or the program has to end.
struct Fed {
  int error = 0;
  bool stalled = false;
  bool ending = false;
};

// Writes `bytes` to the non-blocking `fd` as it takes them, reading the
// job's error output meanwhile (so that neither side waits on a full pipe).
// SIGPIPE is held back: a reader that went away shows as EPIPE.
Fed Feed(int fd, std::string_view bytes, Job* job, const EndWatch& watch, milliseconds stall) {
  hostio::SigpipeHold hold;
  Clock::time_point progress = Clock::now();
  bool saidReady = false;  // the last wait said there was room
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      progress = Clock::now();
      saidReady = false;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return {errno, false, false};
    const auto left = stall - std::chrono::duration_cast<milliseconds>(Clock::now() - progress);
    if (left <= milliseconds::zero()) return {0, true, false};
    // A device that says it has room and then takes nothing is not asked
    // again at once: the wait is then on the rest alone, for a moment.
    const Woken woken = saidReady ? Wait(-1, 0, job, watch, std::min(left, kEndSlice * 2))
                                  : Wait(fd, POLLOUT, job, watch, left);
    if (woken == Woken::Ending) return {0, false, true};
    saidReady = woken == Woken::Ready;
  }
  return {};
}

// Waits up to `bound` for the job's command to end (reading its error
// output meanwhile); whether it did. An ending program stops the wait.
bool AwaitEnd(Job& job, const EndWatch& watch, milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  for (;;) {
    ReadErrors(job);
    if (Ended(job)) {
      ReadErrors(job);  // the last of what it said
      return true;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero()) return false;
    if (Wait(-1, 0, &job, watch, std::min(left, kEndSlice)) == Woken::Ending) return false;
  }
}

}  // namespace

PrintJobs::PrintJobs() = default;
PrintJobs::~PrintJobs() = default;

std::size_t PrintJobs::Running() const { return jobs_.size(); }

std::vector<std::string> PrintJobs::Collect() {
  std::vector<std::string> failures;
  std::erase_if(jobs_, [&failures](Job& job) {
    if (!AwaitEnd(job, {}, milliseconds::zero())) return false;
    if (auto failure = Failure(job)) failures.push_back(*failure);
    return true;
  });
  return failures;
}

std::vector<std::string> PrintJobs::Finish(milliseconds bound) {
  const Clock::time_point deadline = Clock::now() + bound;
  std::vector<std::string> said = Collect();
  while (!jobs_.empty() && Clock::now() < deadline) {
    ::poll(nullptr, 0, static_cast<int>(kEndSlice.count()));
    const std::vector<std::string> more = Collect();
    said.insert(said.end(), more.begin(), more.end());
  }
  for (const Job& job : jobs_)
    said.push_back("the printing command " + job.destination + " was still running; it was left to finish");
  jobs_.clear();
  return said;
}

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

Result<void> Printer::Print(const std::vector<std::string>& lines, PrintJobs& jobs, const EndWatch& watch) const {
  const std::string bytes = JoinTextLines(lines, lineEnd_);
  if (!destination_.empty() && destination_[0] == '|') {
    return PrintToCommand(destination_.substr(1), bytes, jobs, watch);
  }
  return PrintToFile(bytes, watch);
}

Result<void> Printer::PrintToFile(const std::string& bytes, const EndWatch& watch) const {
  auto failed = [&](const std::string& problem) { return Error{CannotPrint(destination_, problem)}; };
  if (destination_.empty()) return Error{"cannot print: no printer destination is set"};
  // Neither the open nor the writes wait without bound: a FIFO nobody reads
  // fails with ENXIO at once, a device that takes nothing fails after the
  // stall time.
  Fd fd(::open(destination_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               0666));
  if (!fd.Valid()) {
    const int error = errno;
    if (error == ENXIO) return failed("no program is reading from it");
    return failed(ErrnoText(error));
  }
  const Fed fed = Feed(fd.Get(), bytes, nullptr, watch, waits_.stall);
  if (fed.ending) return failed("the listing was cut short: kestrel has to end");
  if (fed.stalled) return failed("it took nothing for " + Span(waits_.stall) + " (is the printer ready?)");
  if (fed.error != 0) return failed(ErrnoText(fed.error));
  if (int error = fd.Close()) return failed(ErrnoText(error));
  return Ok();
}

Result<void> Printer::PrintToCommand(const std::string& command, const std::string& bytes, PrintJobs& jobs,
                                     const EndWatch& watch) const {
  auto failed = [&](const std::string& problem) { return Error{CannotPrint(destination_, problem)}; };
  if (command.find_first_not_of(" \t") == std::string::npos) {
    return failed("no command follows the '|'");
  }
  if (command.find('\0') != std::string::npos) {
    return failed("the command holds a NUL character");
  }

  int inPipe[2];
  if (::pipe2(inPipe, O_CLOEXEC) != 0) return failed(ErrnoText(errno));
  Fd inRead(inPipe[0]), inWrite(inPipe[1]);
  int errPipe[2];
  if (::pipe2(errPipe, O_CLOEXEC) != 0) return failed(ErrnoText(errno));
  Fd errRead(errPipe[0]), errWrite(errPipe[1]);
  Fd devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (!devNull.Valid()) return failed("cannot open /dev/null: " + ErrnoText(errno));

  pid_t pid = 0;
  const int spawnError =
      hostio::SpawnFed({"/bin/sh", "-c", command}, {inRead.Get(), devNull.Get(), errWrite.Get()}, pid);
  inRead.Close();
  errWrite.Close();
  devNull.Close();
  if (spawnError != 0) return failed("cannot start /bin/sh: " + ErrnoText(spawnError));

  // Our ends only wait as long as we choose: the command's stay as they are.
  ::fcntl(inWrite.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(errRead.Get(), F_SETFL, O_NONBLOCK);
  Job job;
  job.pid = pid;
  job.destination = destination_;
  job.errors = std::move(errRead);

  const Fed fed = Feed(inWrite.Get(), bytes, &job, watch, waits_.stall);
  inWrite.Close();  // the end of the listing
  std::optional<std::string> problem;
  if (fed.ending) {
    problem = "the listing was cut short: kestrel has to end";
  } else if (fed.stalled) {
    problem = "the command took nothing for " + Span(waits_.stall);
  } else if (fed.error != 0 && fed.error != EPIPE) {
    problem = ErrnoText(fed.error);
  }
  if (!fed.ending && AwaitEnd(job, watch, waits_.settle)) {
    // How it ended says more than what the writing saw.
    if (auto failure = Failure(job)) return Error{*failure};
  } else {
    jobs.jobs_.push_back(std::move(job));  // its end is collected later
  }
  if (problem) return failed(*problem);
  return Ok();
}

}  // namespace kestrel
