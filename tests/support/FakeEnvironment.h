// FakeEnvironment: environment variables for a test, instead of the process's.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "dos/Environment.h"

namespace kestrel::test {

inline EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables](const std::string& name) -> std::optional<std::string> {
    auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace kestrel::test
