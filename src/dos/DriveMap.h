// DriveMap: which host directory each DOS drive letter stands for. Filled
// from `--drive C=DIR` options and the KESTREL_DRIVES variable ("C=DIR;D=DIR"),
// or inferred from the BBS's own files. Pure: no filesystem calls.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/Environment.h"
#include "dos/Result.h"

namespace kestrel {

class DriveMap {
 public:
  // Maps `letter` (either case) to `hostDirectory`, replacing an earlier
  // mapping. The directory is kept as given, less doubled and trailing '/'.
  Result<void> Set(char letter, std::string_view hostDirectory);

  // One "LETTER=DIRECTORY" entry; `source` names where it came from in the
  // error message ("--drive: 'C:DIR' is not of the form LETTER=DIRECTORY").
  Result<void> Add(std::string_view entry, std::string_view source = "--drive");

  // A list of entries separated by ';' (empty entries are skipped), as
  // KESTREL_DRIVES holds them.
  Result<void> AddList(std::string_view entries,
                       std::string_view source = "KESTREL_DRIVES");

  // KESTREL_DRIVES first, then each --drive value, so the options win.
  static Result<DriveMap> FromOptions(const std::vector<std::string>& driveOptions,
                                      const EnvironmentLookup& environment);

  // The host directory of drive `letter` (either case), if mapped.
  std::optional<std::string> Root(char letter) const;

  bool Empty() const;

  // Every mapping, in letter order.
  std::vector<std::pair<char, std::string>> Entries() const;

  // `hostPath` as a DOS path ("C:\QBBS\MENUS") when it lies under a mapped
  // root (the deepest root wins), compared as written; nothing otherwise.
  std::optional<std::string> ToDosPath(std::string_view hostPath) const;

 private:
  std::array<std::string, 26> roots_;  // empty: not mapped
};

// The root of the drive that `dosPath` names, when it is plain from where the
// file that names it lives: a BBS directory "/srv/bbs/QBBS" whose files name
// "C:\QBBS\MENUS" means C: is "/srv/bbs". The leading components of the DOS
// path (after the drive) must match, ignoring case, the trailing components
// of the host directory; the longest such match wins. Nothing when `dosPath`
// is not absolute with a drive letter, or no component matches.
std::optional<std::string> InferDriveRoot(std::string_view hostDirectory,
                                          std::string_view dosPath);

}  // namespace kestrel
