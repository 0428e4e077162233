// DosPath: DOS path and file-name rules as pure string functions.
#include "dos/DosPath.h"

#include <utility>

namespace kestrel {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name or pattern split at its last full stop. "." and ".." are names
// without an extension.
std::pair<std::string_view, std::string_view> SplitAtLastStop(
    std::string_view name) {
  if (name == "." || name == "..") return {name, {}};
  std::size_t stop = name.rfind('.');
  if (stop == std::string_view::npos) return {name, {}};
  return {name.substr(0, stop), name.substr(stop + 1)};
}

// The whole of `name` against `pattern`, '?' one character and '*' any run;
// with `openEnd`, `pattern` need only match the start of `name`. One pass
// that goes back only to the last '*' (the rest of a match after a later
// star never needs an earlier one), so a pattern of many stars stays linear
// in practice and quadratic at worst; nothing is allocated.
bool Glob(std::string_view name, std::string_view pattern, bool openEnd) {
  std::size_t i = 0, j = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  for (;;) {
    if (openEnd && j == pattern.size()) return true;
    if (i == name.size()) break;
    if (j < pattern.size() && pattern[j] == '*') {
      starAt = j++;
      resumeAt = i;
    } else if (j < pattern.size() && (pattern[j] == '?' || AsciiUpper(pattern[j]) == AsciiUpper(name[i]))) {
      ++i;
      ++j;
    } else if (starAt != std::string_view::npos) {
      j = starAt + 1;  // the star takes one character more
      i = ++resumeAt;
    } else {
      return false;
    }
  }
  while (j < pattern.size() && pattern[j] == '*') ++j;
  return j == pattern.size();
}

// One part (base or extension) against its pattern part; see MatchesPattern.
// The pattern's tail of wildcards alone is where '?' may match nothing: a
// tail holding a '*' matches any rest of the name, one of n '?' a rest of at
// most n characters. Before that tail every '?' is one character.
bool MatchesPart(std::string_view name, std::string_view pattern) {
  const std::size_t lastLiteral = pattern.find_last_not_of("?*");
  const std::size_t head = lastLiteral == std::string_view::npos ? 0 : lastLiteral + 1;
  const std::string_view tail = pattern.substr(head);
  pattern = pattern.substr(0, head);
  if (tail.find('*') != std::string_view::npos) return Glob(name, pattern, true);
  const std::size_t shortest = name.size() > tail.size() ? name.size() - tail.size() : 0;
  for (std::size_t length = name.size() + 1; length-- > shortest;) {
    if (Glob(name.substr(0, length), pattern, false)) return true;
  }
  return false;
}

}  // namespace

DosPathParts SplitDosPath(std::string_view path) {
  DosPathParts parts;
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    parts.drive = AsciiUpper(path[0]);
    path.remove_prefix(2);
  }
  parts.absolute = !path.empty() && IsSeparator(path[0]);
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > start) parts.components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern.empty() || pattern == "*" || pattern == "*.*") return true;  // what "*.*" comes to, without the work
  auto [nameBase, nameExt] = SplitAtLastStop(name);
  auto [patternBase, patternExt] = SplitAtLastStop(pattern);
  return MatchesPart(nameBase, patternBase) && MatchesPart(nameExt, patternExt);
}

bool HasWildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string_view> HostPathComponents(std::string_view hostPath) {
  std::vector<std::string_view> components;
  for (std::size_t start = 0; start < hostPath.size();) {
    std::size_t end = hostPath.find('/', start);
    if (end == std::string_view::npos) end = hostPath.size();
    if (end > start) components.push_back(hostPath.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::string PathFrom(std::string_view directory, std::string_view hostPath) {
  constexpr std::size_t kMostLevelsUp = 2;
  const auto from = HostPathComponents(directory), to = HostPathComponents(hostPath);
  std::size_t common = 0;
  while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
  const std::size_t up = from.size() - common;
  if (common == 0 || up > kMostLevelsUp || common == to.size()) return std::string(hostPath);
  std::string relative;
  for (std::size_t i = 0; i < up; ++i) relative += "../";
  for (std::size_t i = common; i < to.size(); ++i) relative.append(i > common ? "/" : "").append(to[i]);
  return relative;
}

std::string DisplayPath(std::string_view hostPath, std::size_t maxWidth) {
  const bool absolute = !hostPath.empty() && hostPath[0] == '/';
  const std::vector<std::string_view> components = HostPathComponents(hostPath);
  auto join = [&](std::size_t from, std::string prefix) {
    for (std::size_t i = from; i < components.size(); ++i) {
      if (!prefix.empty() && prefix.back() != '/') prefix += '/';
      prefix += components[i];
    }
    return prefix;
  };
  std::string full = join(0, absolute ? "/" : "");
  if (maxWidth == 0 || full.size() <= maxWidth) return full;
  // Keep the first component and as many trailing ones as fit.
  std::string head = absolute ? "/" : "";
  head.append(components[0]).append("/...");
  for (std::size_t from = 2; from < components.size(); ++from) {
    std::string candidate = join(from, head);
    if (candidate.size() <= maxWidth) return candidate;
  }
  if (!components.empty()) {
    std::string last = ".../" + std::string(components.back());
    if (last.size() <= maxWidth) return last;
  }
  // Not even the last component fits: keep the end of the path.
  if (maxWidth <= 3) return full.substr(full.size() - maxWidth);
  return "..." + full.substr(full.size() - (maxWidth - 3));
}

}  // namespace kestrel
