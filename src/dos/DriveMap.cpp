// DriveMap: DOS drive letters to host directories.
#include "dos/DriveMap.h"

#include <algorithm>

#include "dos/DosPath.h"

namespace kestrel {

namespace {

// Case is folded first, so 'c' and 'C' share one slot. Anything but a letter gives nullopt, which
// callers check before they index roots_.
std::optional<std::size_t> DriveIndex(char letter) {
  char upper = AsciiUpper(letter);
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  return static_cast<std::size_t>(upper - 'A');
}

}  // namespace

Result<void> DriveMap::Set(char letter, std::string_view hostDirectory) {
  auto index = DriveIndex(letter);
  if (!index) {
    std::string message = "'";
    message.append(1, letter).append("' is not a drive letter (A to Z)");
    return Error{message};
  }
  if (hostDirectory.empty()) {
    return Error{"drive " + std::string(1, AsciiUpper(letter)) +
                 ": needs a directory"};
  }
  roots_[*index] = DisplayPath(hostDirectory);
  return Ok();
}

Result<void> DriveMap::Add(std::string_view entry, std::string_view source) {
  // LETTER=DIRECTORY, and LETTER:=DIRECTORY for those who write the colon.
  std::size_t equals = entry.find('=');
  // The split is at the first '=', so a directory may itself contain one. The position test comes
  // before entry[0] is read and also rules out an entry that starts with '='.
  bool wellFormed = equals != std::string_view::npos &&
                    equals + 1 < entry.size() &&
                    (equals == 1 || (equals == 2 && entry[1] == ':')) &&
                    DriveIndex(entry[0]).has_value();
  if (!wellFormed) {
    return Error{std::string(source) + ": '" + std::string(entry) +
                 "' is not of the form LETTER=DIRECTORY"};
  }
  return Set(entry[0], entry.substr(equals + 1));
}

// Stops at the first bad entry, with the entries before it already mapped. Empty entries, as from
// a doubled or trailing ';', are skipped.
Result<void> DriveMap::AddList(std::string_view entries, std::string_view source) {
  for (std::size_t start = 0; start <= entries.size();) {
    std::size_t end = entries.find(';', start);
    if (end == std::string_view::npos) end = entries.size();
    std::string_view entry = entries.substr(start, end - start);
    if (!entry.empty()) {
      if (auto added = Add(entry, source); !added) return added;
    }
    start = end + 1;
  }
  return Ok();
}

Result<DriveMap> DriveMap::FromOptions(const std::vector<std::string>& driveOptions,
                                       const EnvironmentLookup& environment) {
  DriveMap map;
  // The environment is applied before the options, so an option for the same letter wins.
  if (auto list = environment("KESTREL_DRIVES")) {
    if (auto added = map.AddList(*list); !added) return Error{added.error()};
  }
  for (const std::string& option : driveOptions) {
    if (auto added = map.Add(option); !added) return Error{added.error()};
  }
  return map;
}

std::optional<std::string> DriveMap::Root(char letter) const {
  auto index = DriveIndex(letter);
  if (!index || roots_[*index].empty()) return std::nullopt;
  return roots_[*index];
}

bool DriveMap::Empty() const {
  for (const std::string& root : roots_) {
    if (!root.empty()) return false;
  }
  return true;
}

std::vector<std::pair<char, std::string>> DriveMap::Entries() const {
  std::vector<std::pair<char, std::string>> entries;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    if (!roots_[i].empty()) entries.emplace_back(static_cast<char>('A' + i), roots_[i]);
  }
  return entries;
}

std::optional<std::string> DriveMap::ToDosPath(std::string_view hostPath) const {
  const std::string path = DisplayPath(hostPath);
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    const std::string& root = roots_[i];
    if (root.empty() || path.compare(0, root.size(), root) != 0) continue;
    // A root must end where a component ends: "/srv/bbs" holds "/srv/bbs/X" but not "/srv/bbs2".
    // "/" is its own boundary.
    bool atBoundary = path.size() == root.size() || root == "/" ||
                      path[root.size()] == '/';
    // The longest root wins: with C: on "/srv" and D: on "/srv/bbs", "/srv/bbs/X" becomes "D:\X".
    // Of equal roots the first letter is kept.
    if (atBoundary && (!best || root.size() > roots_[*best].size())) best = i;
  }
  if (!best) return std::nullopt;
  std::string dos = std::string(1, static_cast<char>('A' + *best)) + ":\\";
  std::string_view rest = std::string_view(path).substr(roots_[*best].size());
  bool first = true;
  for (std::string_view component : HostPathComponents(rest)) {
    if (!first) dos += '\\';
    dos += component;
    first = false;
  }
  return dos;
}

// Finds the longest run of trailing host components that equals the start of the DOS path; what
// precedes it is the root. For "/srv/bbs/QBBS/MENUS" and "C:\QBBS\MENUS\TOP.MNU", k = 3 fails on
// "bbs" against "QBBS", k = 2 matches, and the result is "/srv/bbs". Without any overlap there is
// no answer.
std::optional<std::string> InferDriveRoot(std::string_view hostDirectory,
                                          std::string_view dosPath) {
  DosPathParts dos = SplitDosPath(dosPath);
  if (!dos.drive || !dos.absolute) return std::nullopt;
  for (const std::string& component : dos.components) {
    if (component == "." || component == "..") return std::nullopt;
  }
  const bool absolute = !hostDirectory.empty() && hostDirectory[0] == '/';
  std::vector<std::string_view> host = HostPathComponents(hostDirectory);
  for (std::size_t k = std::min(host.size(), dos.components.size()); k > 0; --k) {
    bool matches = true;
    for (std::size_t i = 0; i < k && matches; ++i) {
      matches = EqualsIgnoringCase(host[host.size() - k + i], dos.components[i]);
    }
    if (!matches) continue;
    std::string root = absolute ? "/" : "";
    for (std::size_t i = 0; i + k < host.size(); ++i) {
      if (!root.empty() && root.back() != '/') root += '/';
      root += host[i];
    }
    // Empty only when a relative host directory matched whole, so the root is the directory it is
    // relative to.
    return root.empty() ? std::string(".") : root;
  }
  return std::nullopt;
}

}  // namespace kestrel
