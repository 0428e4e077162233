// FlagsMask: the editor of the four flag sets of a command as one text of
// 35 characters (FlagsText, menu/MenuDocument.h: "X" for a set flag and "-"
// for a clear one, bit 0 first, a blank between two sets), shared by the
// command form and Flags replace.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "menu/MenuDocument.h"
#include "screen/Ui.h"

namespace kestrel {

using FlagSets = std::array<std::uint8_t, 4>;  // flagsA .. flagsD

// The flag sets of a mask: a set bit for every "X", the rest clear.
FlagSets MaskFlags(std::string_view mask);

// Edits the mask of `flags` written from (col, row) in `attr`; position p
// (1..35) stands at column col - 1 + p. X, "-" and Space (which toggles)
// write and advance; Right and Left move; Tab goes to the next set; the
// blanks between the sets are skipped and the ends wrap. Returns the flags
// on Enter, nothing on Escape. The cursor shape is the caller's.
std::optional<FlagSets> EditFlagsMask(Ui& ui, int col, int row, Attr attr, const FlagSets& flags);

}  // namespace kestrel
