// TypeFile: a text file of the text directory written onto the screen the
// way DOS's TYPE wrote it through the console device with an ANSI driver
// loaded (screen/AnsiConsole): byte by byte from the cursor of the output
// window, in the console's own colours, until the file ends, a Ctrl-Z ends
// the text, or a key is waiting (the key is left to be read). View text
// shows display files with it, and so does the menu rendering.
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

// The same for a name taken from a menu (a display command's data and its
// extension): held to the mapped drives from the text directory
// (Dos::Confine), so that no menu shows a file from outside them. A file
// that is not there shows nothing and is no failure, as on the BBS; one
// that is there but cannot be read (a FIFO, a device) fails.
Result<void> TypeMenuFile(Session& session, const std::string& name);

}  // namespace kestrel
