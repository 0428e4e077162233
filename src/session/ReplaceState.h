// ReplaceState: what Data, Flags and Security replace remember for the run,
// so that each starts from the values of its last use. Never saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrel {

struct ReplaceState {
  std::string searchText;       // what Data replace looks for
  std::string replacementText;  // what it puts in its place
  bool caseSensitive = false;
  std::int16_t securityValue = 0;                 // what Security replace gives, 0..32000
  std::array<std::uint8_t, 4> flagsTemplate{};    // what Flags replace gives, flagsA .. flagsD
};

}  // namespace kestrel
