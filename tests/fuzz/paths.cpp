// Fuzz target: DOS paths, wildcards and shown paths, all pure. The first
// byte is the width for DisplayPath (0: none); the rest is the path, and, cut
// at its first NUL, a file name and a wildcard pattern (the whole as both
// without a NUL).
//  - SplitDosPath: an upper-case drive letter, components neither empty nor
//    holding a separator, and the parts written back DOS-style split the same.
//  - MatchesPattern: case never matters; "*.*", "*" and "" match every name;
//    a name without wildcards matches itself.
//  - DisplayPath: the shown path has no doubled separator, shows itself
//    unchanged, and fits a width it is given.
#include <string>

#include "FuzzSupport.h"
#include "dos/DosPath.h"

namespace {

using namespace kestrel;

bool SameParts(const DosPathParts& a, const DosPathParts& b) {
  return a.drive == b.drive && a.absolute == b.absolute && a.components == b.components;
}

void CheckSplit(std::string_view path) {
  const DosPathParts parts = SplitDosPath(path);
  if (parts.drive) FUZZ_CHECK(*parts.drive >= 'A' && *parts.drive <= 'Z');
  std::string written = parts.drive ? std::string(1, *parts.drive) + ":" : "";
  if (parts.absolute) written += '\\';
  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    const std::string& component = parts.components[i];
    FUZZ_CHECK(!component.empty() && component.find_first_of("\\/") == std::string::npos);
    written += (i > 0 ? "\\" : "") + component;
  }
  FUZZ_CHECK(SameParts(SplitDosPath(written), parts));
}

void CheckPattern(std::string_view name, std::string_view pattern) {
  const bool matches = MatchesPattern(name, pattern);
  FUZZ_CHECK(MatchesPattern(AsciiUpper(name), pattern) == matches);
  FUZZ_CHECK(MatchesPattern(name, AsciiUpper(pattern)) == matches);
  FUZZ_CHECK(MatchesPattern(name, "*.*") && MatchesPattern(name, "*") && MatchesPattern(name, ""));
  if (!HasWildcards(name)) FUZZ_CHECK(MatchesPattern(name, name));
}

void CheckDisplay(std::string_view path, std::size_t width) {
  const std::string full = DisplayPath(path);
  FUZZ_CHECK(full.find("//") == std::string::npos);
  FUZZ_CHECK(DisplayPath(full) == full);
  if (width == 0) return;
  const std::string shown = DisplayPath(path, width);
  FUZZ_CHECK(shown.size() <= width);
  if (full.size() <= width) FUZZ_CHECK(shown == full);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::size_t width = input.Byte();
  const std::string_view text = input.Rest();
  CheckSplit(text);
  const std::size_t nul = text.find('\0');
  if (nul == std::string_view::npos) {
    CheckPattern(text, text);
  } else {
    CheckPattern(text.substr(0, nul), text.substr(nul + 1));
  }
  CheckDisplay(text, width);
  return 0;
}
