// Printer: where printed listings go. The destination comes from
// `--printer DEST` or KESTREL_PRINTER, else it is "|lp":
//  - "|command" pipes the listing into `/bin/sh -c command` (its output is
//    thrown away; its error output is kept for the message);
//  - anything else is a file or device path, appended to (created if
//    missing). A relative path is taken from the directory the program was
//    started in.
// Nothing here waits without bound: a destination that takes nothing for a
// while has failed, a command that goes on once it has its listing is left
// to run (PrintJobs collects its end later), and an ending signal cuts every
// wait short.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dos/Environment.h"
#include "dos/Result.h"
#include "dos/TextLines.h"

namespace kestrel {

inline constexpr const char* kDefaultPrinter = "|lp";

// `option` if given and not empty, else KESTREL_PRINTER if set and not
// empty, else kDefaultPrinter.
std::string PrinterDestination(const std::optional<std::string>& option,
                               const EnvironmentLookup& environment);

// The line end that `destination` takes: CR LF for a printing command and
// for a device (a printer keeps to the PC's line end), LF for a file.
LineEnd PrinterLineEnd(const std::string& destination);

// What the waits of a print watch besides the printer: a descriptor that
// turns readable when the program may have to end, and the question whether
// it has to (which takes what the descriptor said). A wait it cuts short
// ends the print at once; the caller then ends the program. Without one,
// only the bounds end the waits.
struct EndWatch {
  int fd = -1;
  std::function<bool()> ending;
};

// How long a print waits, at most.
struct PrinterWaits {
  // For the printing command to end once it has the whole listing: a failure
  // within this time is told by the print itself, a command that goes on
  // is left running and looked at later.
  std::chrono::milliseconds settle{1000};
  // A destination that takes no byte for this long has failed (a printer
  // that is not ready, a command that does not read its input).
  std::chrono::milliseconds stall{10000};
};

// The printing commands that were still running when their print returned.
// Their ends are collected without waiting, and a failure is told then.
class PrintJobs {
 public:
  PrintJobs();
  ~PrintJobs();  // the commands still running go on by themselves
  PrintJobs(const PrintJobs&) = delete;
  PrintJobs& operator=(const PrintJobs&) = delete;

  // The failures of the commands that have ended since the last look, as
  // messages naming the destination; never waits.
  std::vector<std::string> Collect();
  // At the program's end: waits up to `bound` for the commands still
  // running, then leaves them to run; the failures, and a word for each
  // command left running.
  std::vector<std::string> Finish(std::chrono::milliseconds bound);
  // How many are still running, as far as the last look saw.
  std::size_t Running() const;

  struct Job;  // one command (Printer.cpp)

 private:
  friend class Printer;
  std::vector<Job> jobs_;
};

class Printer {
 public:
  explicit Printer(std::string destination, LineEnd lineEnd = LineEnd::Lf, PrinterWaits waits = {})
      : destination_(std::move(destination)), lineEnd_(lineEnd), waits_(waits) {}

  const std::string& Destination() const { return destination_; }

  // Sends one listing, each line followed by the line end. Fails, naming the
  // destination, when the file cannot be opened or written, takes nothing
  // for the stall time, or the command cannot be started or ends (within
  // the settle time) with a nonzero status. A command that stops reading
  // early but ends with status 0 has printed what it wanted; one still
  // running after the settle time goes to `jobs`.
  Result<void> Print(const std::vector<std::string>& lines, PrintJobs& jobs, const EndWatch& watch = {}) const;

 private:
  Result<void> PrintToFile(const std::string& bytes, const EndWatch& watch) const;
  Result<void> PrintToCommand(const std::string& command, const std::string& bytes, PrintJobs& jobs,
                              const EndWatch& watch) const;

  std::string destination_;
  LineEnd lineEnd_;
  PrinterWaits waits_;
};

}  // namespace kestrel
