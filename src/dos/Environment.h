// Environment: how the DOS layer reads environment variables. Taken as an
// explicit input, so that tests can hand in their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kestrel {

// The value of a variable, or nothing when it is not set.
using EnvironmentLookup =
    std::function<std::optional<std::string>(const std::string& name)>;

// Reads the process's own environment.
EnvironmentLookup ProcessEnvironment();

}  // namespace kestrel
