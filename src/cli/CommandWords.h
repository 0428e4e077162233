// CommandWords: how the subcommands name a command's parts in what they
// print, and the JSON string form they share.
#pragma once

#include <cstdint>
#include <string>

#include "menu/MenuDocument.h"

namespace kestrel {

// The type's name without the blanks that fill it ("Gosub New Menu");
// "Command type N" for a type without one.
std::string TypeWords(CommandType type);

// A hot key in a few characters, UTF-8: the key itself ("M"), "^C" for a
// control character, "auto" for the key of a command that runs by itself,
// "no key" for a blank.
std::string KeyWords(std::uint8_t key);

// `utf8` as a JSON string, quotes included.
std::string JsonString(const std::string& utf8);

}  // namespace kestrel
