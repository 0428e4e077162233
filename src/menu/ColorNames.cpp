/*
 * Finds a colour's number by its place in kColorNames, so "blue" or "BLUE" gives 1.
 */
#include "menu/ColorNames.h"

#include "dos/DosPath.h"

namespace kestrel {

std::optional<std::uint8_t> ColorByName(std::string_view name) {
  for (std::size_t color = 0; color < kColorNames.size(); ++color)
    if (EqualsIgnoringCase(kColorNames[color], name)) return static_cast<std::uint8_t>(color);
  return std::nullopt;
}

}  // namespace kestrel
