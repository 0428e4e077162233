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

// One part (base or extension) against its pattern part; see MatchesPattern.
bool MatchesPart(std::string_view name, std::string_view pattern) {
  const std::size_t n = name.size();
  const std::size_t m = pattern.size();
  // onlyWildAfter[j]: pattern[j+1..] holds nothing but '?' and '*'.
  std::vector<bool> onlyWildAfter(m + 1, true);
  for (std::size_t j = m; j-- > 1;) {
    onlyWildAfter[j - 1] =
        onlyWildAfter[j] && (pattern[j] == '?' || pattern[j] == '*');
  }
  // rest[i] (for the current j): name[i..] matches pattern[j..].
  std::vector<bool> rest(n + 1, false);
  rest[n] = true;  // j == m: only the empty name matches
  for (std::size_t j = m; j-- > 0;) {
    std::vector<bool> here(n + 1, false);
    const char p = pattern[j];
    for (std::size_t i = n + 1; i-- > 0;) {
      const bool more = i < n;
      if (p == '*') {
        here[i] = rest[i] || (more && here[i + 1]);
      } else if (p == '?') {
        here[i] = (more && rest[i + 1]) || (onlyWildAfter[j] && rest[i]);
      } else {
        here[i] = more && AsciiUpper(name[i]) == AsciiUpper(p) && rest[i + 1];
      }
    }
    rest = std::move(here);
  }
  return rest[0];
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
  if (pattern.empty() || pattern == "*") return true;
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
