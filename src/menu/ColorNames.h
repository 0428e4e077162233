// ColorNames: the sixteen PC colours by the names the program gives them
// ("yellow on blue", "black on light grey"), in the order of their numbers:
// the eight that are also backgrounds, then their bright forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrel {

inline constexpr std::array<std::string_view, 16> kColorNames = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};
inline constexpr int kBackgroundColors = 8;  // black .. light grey

// The colour named `name`, ignoring case; nothing when no colour has that name.
std::optional<std::uint8_t> ColorByName(std::string_view name);

}  // namespace kestrel
