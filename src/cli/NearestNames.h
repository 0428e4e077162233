// NearestNames: what a name given wrong was most likely meant to be, out of
// the names there are: a menu's name in a link, a command type or a colour
// written by hand in a document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Optimal string alignment distance, byte by byte: edits of one letter, and
// swaps of two neighbours.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The names in `names` that `wanted`, a name of some words ("Goto Nowhere",
// "light gray"), may have meant, ignoring case, best first and at most
// `most`: those that share the most of its words, and at least half of
// them (words of one letter left out); a word is shared when it is there
// as it is, when one of the two begins the other and is three letters or
// more long, or when, four letters or more long, it has one letter typed
// wrong, left out, added or swapped with the next. Names that share as
// many words come nearest first by their whole spelling. Where no name
// shares enough, the one NearestName finds (Check.h), when there is one.
std::vector<std::string> NearestNames(std::string_view wanted, const std::vector<std::string>& names,
                                      std::size_t most = 3);

// The names quoted, the last two joined by `conjunction`: "A", "A" or "B",
// "A", "B" or "C".
std::string QuotedList(const std::vector<std::string>& names, const char* conjunction);

}  // namespace kestrel
