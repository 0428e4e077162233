/*
 * Turns two QuickBBS files into one BbsConfig. ReadBbsConfiguration opens and reads them in turn,
 * CONFIG.BBS first, and hands their contents to two parsers that work on memory alone. Any failure
 * returns at once with its kind and a message, and the configuration is moved into the outcome
 * only at the very end. Before that, a drive that the menu directory names may be mapped, and
 * relative directories are tied to the start directory.
 */
#include "config/BbsConfigReader.h"

#include <algorithm>

#include "config/ConfigBbsLayout.h"
#include "dos/DosPath.h"
#include "dos/LengthPrefixed.h"
#include "screen/FieldEntry.h"

namespace kestrel {
namespace {

// Limits both the lines read from LIMITS.CTL and the levels ParseLimits returns.
constexpr size_t kMaxLevels = 50;
constexpr size_t kLimitsLineMax = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string WithoutTrailingSeparator(std::string directory) {
  if (!directory.empty() && IsSeparator(directory.back())) directory.pop_back();
  return directory;
}

// An empty directory gives the bare name, and a separator is added only where none ends the
// directory: "C:\QBBS" and "CONFIG.BBS" give "C:\QBBS/CONFIG.BBS".
std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty() || IsSeparator(directory.back())) return directory + name;
  return directory + "/" + name;
}

// Why a file cannot be reached, when it is a drive that is not mapped.
std::string UnmappedDriveReason(Dos& dos, const std::string& path) {
  // An empty result means that the drive is not to blame, so the caller can look for another
  // reason.
  if (!SplitDosPath(path).drive) return "";
  auto resolved = dos.Resolve(path);
  return resolved ? "" : resolved.error();
}

}  // namespace

BbsConfig ParseConfigBbs(std::string_view given) {
  const std::string_view bytes = given.substr(0, kConfigBbsSize);
  BbsConfig config;
  config.menuDirectory = WithoutTrailingSeparator(GetLengthPrefixed(bytes, kConfigMenuDirectoryAt, kConfigDirectoryRoom));
  config.textDirectory = WithoutTrailingSeparator(GetLengthPrefixed(bytes, kConfigTextDirectoryAt, kConfigDirectoryRoom));
  config.boards = {{"Combined", 0}};
  for (int b = 1; b <= kConfigBoardCount; ++b) {
    const std::string name = GetLengthPrefixed(bytes, ConfigBoardAt(b), kConfigBoardNameRoom);
    // The number is the board's place in the file, not in the list: when board 2 has no name,
    // board 3 follows board 1 and is still number 3.
    if (!name.empty()) config.boards.push_back({name.substr(0, kBoardNameShown), static_cast<std::uint8_t>(b)});
  }
  return config;
}

std::vector<std::int16_t> ParseLimits(const std::vector<std::string>& lines) {
  std::vector<std::int16_t> levels;
  // No lines still make one pass, which reads an empty line and gives level 0; 60 lines make 50
  // passes.
  const size_t count = std::clamp<size_t>(lines.size(), 1, kMaxLevels);
  for (size_t i = 0; i < count; ++i) {
    const std::string line = i < lines.size() ? lines[i] : "";
    const std::string word = line.substr(0, line.find(' '));
    long value = 0;
    // The range is checked while the value is still a long: 40000 becomes 0, where the cast alone
    // would wrap it to -25536. A word that is no number is set to 0 as well, so each line keeps
    // its place in the list.
    if (!ParseWholeNumber(word, value) || value < -32768 || value > 32767) value = 0;
    levels.push_back(static_cast<std::int16_t>(value));
  }
  return levels;
}

// With the start directory "C:\BBS", "MENUS" becomes "C:\BBS/MENUS", while "\MENUS" and "D:\MENUS"
// stay as they are and an empty one becomes "C:\BBS".
std::string AgainstStartDirectory(const std::string& directory, const std::string& startDirectory) {
  if (directory.empty()) return startDirectory;
  if (IsSeparator(directory.front()) || SplitDosPath(directory).drive) return directory;
  return Joined(startDirectory, directory);
}

BbsReadOutcome ReadBbsConfiguration(Dos& dos, const std::string& quickBbsDirectory,
                                    const std::string& startDirectory) {
  BbsReadOutcome out;
  const std::string base = AgainstStartDirectory(quickBbsDirectory, startDirectory);
  // `opened` says why the file could not be opened: worth a line when it is
  // there all the same (a directory, a FIFO, a dangling link).
  auto missing = [&](BbsReadOutcome::Failure failure, const std::string& name, const std::string& opened) {
    out.failure = failure;
    out.message = name + " could not be found.Please read documentation.";
    // An unmapped drive is named first, as it explains the failure better than the error from
    // opening; a file that is simply absent gets no reason.
    if (const std::string reason = UnmappedDriveReason(dos, Joined(base, name)); !reason.empty()) {
      out.message += "\n(" + reason + ")";
    } else if (dos.Exists(Joined(base, name))) {
      out.message += "\n(" + opened + ")";
    }
    return out;
  };

  const std::string configPath = Joined(base, "CONFIG.BBS");
  auto configFile = dos.Open(configPath);  // the name found once
  if (!configFile) return missing(BbsReadOutcome::Failure::ConfigMissing, "CONFIG.BBS", configFile.error());
  auto bytes = configFile->Read(kConfigBbsSize);
  if (!bytes) {
    out.failure = BbsReadOutcome::Failure::Unusable;
    out.message = bytes.error();
    return out;
  }
  // A short file is refused here, before parsing, so that missing fields are not taken for empty
  // directories and unnamed boards.
  if (bytes->size() < kConfigBbsSize) {
    out.failure = BbsReadOutcome::Failure::Unusable;
    out.message = "CONFIG.BBS in " + base + " is too short to be read: " + std::to_string(bytes->size()) +
                  " bytes, where " + std::to_string(kConfigBbsSize) + " are needed.";
    return out;
  }
  BbsConfig config = ParseConfigBbs(*bytes);

  const std::string limitsPath = Joined(base, "LIMITS.CTL");
  auto limitsFile = dos.Open(limitsPath);
  if (!limitsFile) return missing(BbsReadOutcome::Failure::LimitsMissing, "LIMITS.CTL", limitsFile.error());
  TextReadOptions text;
  text.maxLineLength = kLimitsLineMax;
  text.maxLines = kMaxLevels;
  auto lines = Dos::ReadLines(*limitsFile, text);
  if (!lines) {
    out.failure = BbsReadOutcome::Failure::Unusable;
    out.message = lines.error();
    return out;
  }
  config.securityLevels = ParseLimits(lines->lines);
  if (lines->cut)
    out.notes.push_back("LIMITS.CTL holds more than " + std::to_string(kMaxLevels) +
                        " lines; the levels after line " + std::to_string(kMaxLevels) + " are not used.");

  // A drive the files name but nobody mapped: where the QuickBBS directory
  // shows it lies, say so once.
  if (auto drive = SplitDosPath(config.menuDirectory).drive; drive && !dos.Drives().Root(*drive)) {
    // Any step that fails here leaves the drive unmapped without failing the read; the note is
    // written only once MapDrive has succeeded.
    if (auto host = dos.Resolve(base); host) {
      if (auto root = InferDriveRoot(*host, config.menuDirectory); root && dos.MapDrive(*drive, *root)) {
        out.notes.push_back("Drive " + std::string(1, *drive) + ": is taken to be " + *root + ", as CONFIG.BBS names " +
                            config.menuDirectory + "; start kestrel with --drive " + std::string(1, *drive) +
                            "=DIRECTORY to choose another.");
      }
    }
  }
  // Done after the drive check, so that the drive looked at there is one CONFIG.BBS itself names
  // and not that of the start directory.
  config.menuDirectory = AgainstStartDirectory(config.menuDirectory, startDirectory);
  config.textDirectory = AgainstStartDirectory(config.textDirectory, startDirectory);
  out.config = std::move(config);
  return out;
}

}  // namespace kestrel
