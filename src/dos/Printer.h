// Printer: where printed listings go. The destination comes from
// `--printer DEST` or KESTREL_PRINTER, else it is "|lp":
//  - "|command" pipes the listing into `/bin/sh -c command` (its output is
//    thrown away; its error output is kept for the message);
//  - anything else is a file or device path, appended to (created if
//    missing). A relative path is taken from the directory the program was
//    started in.
#pragma once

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

class Printer {
 public:
  explicit Printer(std::string destination, LineEnd lineEnd = LineEnd::Lf)
      : destination_(std::move(destination)), lineEnd_(lineEnd) {}

  const std::string& Destination() const { return destination_; }

  // Sends one listing, each line followed by the line end. Fails, naming the
  // destination, when the file cannot be opened or written, or the command
  // cannot be started or ends with a nonzero status. A command that stops
  // reading early but ends with status 0 has printed what it wanted.
  Result<void> Print(const std::vector<std::string>& lines) const;

 private:
  Result<void> PrintToFile(const std::string& bytes) const;
  Result<void> PrintToCommand(const std::string& command, const std::string& bytes) const;

  std::string destination_;
  LineEnd lineEnd_;
};

}  // namespace kestrel
