// TypeFile: a text file of the text directory written onto the screen the
// way DOS's TYPE writes it through the console device: byte by byte from
// the cursor of the output window, until the file ends, a Ctrl-Z ends the
// text, or a key is waiting (the key is left to be read). View text shows
// display files with it, and so will the menu rendering. The bytes go
// through ConsoleOutput (screen/), where the ANSI colour sequences of .ANS
// screens are to take effect.
#pragma once

#include <string>

#include "dos/Result.h"
#include "session/Session.h"

namespace kestrel {

// At most this much of a file is shown: more than any screen file holds.
inline constexpr std::size_t kTypedBytesMax = Dos::kTextBytes;

// Shows `name`, relative to the text directory; the current directory is
// given back afterwards. Fails, having shown nothing, when the file cannot
// be read.
Result<void> TypeFile(Session& session, const std::string& name);

}  // namespace kestrel
