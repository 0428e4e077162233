// Programs: other programs as filters, for work that a program of the
// system does better (Graphviz's dot drawing a graph): found along PATH,
// given bytes on their standard input, their standard output taken back.
// Nothing waits without bound: a program that runs past its time is
// ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/Environment.h"
#include "dos/Result.h"

namespace kestrel {

// The host path of the executable file `name` in the directories of PATH
// (from `environment`), as a shell finds it; nothing when there is none.
std::optional<std::string> FindProgram(std::string_view name, const EnvironmentLookup& environment);

struct FilterLimits {
  std::chrono::milliseconds time{30000};
  std::size_t outputBytes = 64u << 20;
};

// Runs `argv` (argv[0] a path) with `input` on its standard input and
// returns what it wrote to its standard output. Fails when it cannot be
// started, ends by a signal or with a status other than 0 (its first line
// of error output said), writes more than the limit, or runs past its
// time (it is then killed).
Result<std::string> RunFilter(const std::vector<std::string>& argv, std::string_view input,
                              const FilterLimits& limits = {});

}  // namespace kestrel
