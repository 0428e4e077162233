// SecurityLetter: a walk down the levels from the last one.
#include "text/SecurityLetter.h"

namespace kestrel {

std::uint8_t SecurityLetter(std::int16_t security, const std::vector<std::int16_t>& levels) {
  std::size_t k = levels.size();
  while (k > 1 && levels[k - 1] > security) --k;
  return static_cast<std::uint8_t>('A' + (k > 0 ? k - 1 : 0));
}

}  // namespace kestrel
