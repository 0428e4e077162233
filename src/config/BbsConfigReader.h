// BbsConfigReader: what the QuickBBS installation tells Kestrel, from its
// CONFIG.BBS (the menu and text directories, the message boards) and its
// LIMITS.CTL (the security levels). Both are only read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/BbsConfig.h"
#include "dos/Dos.h"

namespace kestrel {

// The fields of the first kConfigBbsSize bytes of CONFIG.BBS: the two
// directories with one trailing backslash dropped ("C:\" becomes "C:"), and
// the boards: "Combined" (0) first, then every named board in number order,
// names cut to 16 characters.
BbsConfig ParseConfigBbs(std::string_view bytes);

// The levels of LIMITS.CTL's lines: each line's text before its first blank
// as a signed 16-bit whole number (0 when it is not one); at least one level
// (an empty file gives 0), at most 50.
std::vector<std::int16_t> ParseLimits(const std::vector<std::string>& lines);

struct BbsReadOutcome {
  enum class Failure { None, ConfigMissing, LimitsMissing, Unusable };
  Failure failure = Failure::None;
  BbsConfig config;                // only when failure is None
  std::string message;             // what went wrong, for the operator
  std::vector<std::string> notes;  // things the operator should know (a drive taken from the files)
};

// Reads both files from `quickBbsDirectory` (empty: the start directory).
// Directories relative in CONFIG.BBS are taken from `startDirectory`. When
// the menu directory names a drive that is not mapped and the QuickBBS
// directory shows where that drive lies on this machine, the drive is mapped
// there and a note says so.
BbsReadOutcome ReadBbsConfiguration(Dos& dos, const std::string& quickBbsDirectory,
                                    const std::string& startDirectory);

// `directory` as the program should use it: relative ones are taken from
// `startDirectory`, so that they keep their meaning when the current
// directory changes; absolute ones and those with a drive letter stay.
std::string AgainstStartDirectory(const std::string& directory, const std::string& startDirectory);

}  // namespace kestrel
