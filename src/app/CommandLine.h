// CommandLine: what the operator asked for when starting kestrel.
//   kestrel [options] [MENU]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

struct CommandLine {
  std::optional<std::string> menu;  // the start-up menu; further arguments are ignored
  std::vector<std::string> drives;  // "C=DIR" values of --drive, in order
  std::optional<std::string> printer;
  bool help = false;
  bool version = false;
  std::string error;  // set when the command line cannot be understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help (the key alternatives come from the terminal layer).
std::string UsageText();

}  // namespace kestrel
