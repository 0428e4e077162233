// SecurityLetter: the letter the text editor shows beside a display line,
// saying which security level of LIMITS.CTL the line's command asks for.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrel {

// 'A' + k - 1 for the highest k (counted in file order) whose level is not
// above `security`; the first level is never compared, so a security below
// every level still gives 'A'. Signed comparisons.
std::uint8_t SecurityLetter(std::int16_t security, const std::vector<std::int16_t>& levels);

}  // namespace kestrel
