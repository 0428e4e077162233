// Version: what kestrel --version says, the project's version and, for a
// build from a git checkout, the commit it was built from.
#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// The commit the program was built from ("0123456789ab", "0123456789ab-dirty"
// when it had changes not committed), empty for sources that were no
// checkout. The build writes its definition (cmake/BuildCommit.cmake) into
// the program alone; nothing else calls it.
std::string_view BuildCommit();

// "kestrel 1.1.0 (commit 0123456789ab)", or "kestrel 1.1.0" without a commit.
std::string VersionText(std::string_view commit);

}  // namespace kestrel
