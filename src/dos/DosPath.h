// DosPath: DOS path and file-name rules as pure string functions. Nothing
// here touches the filesystem; Dos (Dos.h) applies these to the host.
// Strings are code page 437 bytes; case folding is ASCII only (a-z, A-Z).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// A path taken apart. Both '\' and '/' separate components; empty components
// (doubled or trailing separators) are dropped; "." and ".." are kept for the
// caller to apply.
//
//   "C:\QBBS\MENUS"  drive 'C', absolute,  {"QBBS", "MENUS"}
//   "c:menus"        drive 'C', relative,  {"menus"}
//   "C:"             drive 'C', relative,  {}
//   "/srv/bbs/"      no drive,  absolute,  {"srv", "bbs"}
//   "..\TOP.MNU"     no drive,  relative,  {"..", "TOP.MNU"}
//
// A letter followed by ':' at the start is always read as a drive, so a
// Linux file named "a:b" has to be given as "./a:b".
struct DosPathParts {
  std::optional<char> drive;  // upper case 'A'..'Z'
  bool absolute = false;      // began with a separator (after the drive)
  std::vector<std::string> components;
};

DosPathParts SplitDosPath(std::string_view path);

char AsciiUpper(char c);
std::string AsciiUpper(std::string_view s);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Whether file name `name` matches the DOS wildcard `pattern`, ignoring case.
//
// The rule, as DOS's find-first does it with room for long names:
//  - Name and pattern are each split at their LAST full stop into a base and
//    an extension (no full stop: the extension is empty). The bases are
//    matched with each other and the extensions with each other.
//  - '?' matches any one character, and at the end of a part (followed
//    only by '?' or '*') also nothing, since DOS pads names with blanks:
//    "*.A??" matches "X.ANS", "X.AS" and "X.A" but not "X.ANSI" or "X.".
//  - '*' matches any run of characters, none included, within its part.
//    (DOS ignores whatever follows a '*' in a part; here "A*B" needs the B.
//    Patterns that end a part with '*', the only ones DOS gives a meaning
//    to, behave the same.)
//  - A pattern without a full stop has an empty extension and so matches
//    only names without one: "README" matches "readme", not "readme.txt";
//    "*." matches every name without an extension.
//  - Two exceptions, as DIR treats them: "*" on its own and the empty
//    pattern match every name, like "*.*" does.
//  - "." and ".." have no extension: "*.*", "*" and "*." match them.
// A leading full stop (".profile") makes the whole name the extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Whether `pattern` holds a wildcard character ('*' or '?').
bool HasWildcards(std::string_view pattern);

// The components of a host path (separated by '/'; empty ones dropped).
std::vector<std::string_view> HostPathComponents(std::string_view hostPath);

// A host path as a path that opens from `directory` (both absolute host
// paths): relative when it lies under `directory` or at most two levels
// up from it ("QBBS/MENUS/TOP.MNU", "../QBBS/MENUS/TOP.MNU"), absolute
// otherwise.
std::string PathFrom(std::string_view directory, std::string_view hostPath);

// A host path (components separated by '/') in the form shown to the
// operator: doubled separators and trailing separators removed ("/" stays
// "/"). With a nonzero `maxWidth`, a longer path loses its middle components
// to "...": "/srv/bbs/QBBS/MENUS/SUB" in 20 columns is "/srv/.../MENUS/SUB";
// a path that cannot be shortened enough keeps its last component whole
// after ".../" and is cut at the left instead.
std::string DisplayPath(std::string_view hostPath, std::size_t maxWidth = 0);

}  // namespace kestrel
