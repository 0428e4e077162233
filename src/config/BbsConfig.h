// BbsConfig and SetupConfig: the settings of the run. SetupConfig is
// Kestrel's own (the setup file); BbsConfig is what the QuickBBS files say.
// Both are plain data, read by every feature.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {

struct BoardEntry {
  std::string boardName;      // at most 16 characters
  std::uint8_t boardNumber;   // 0 for the combined board
};

struct BbsConfig {
  std::string menuDirectory;  // no trailing separator
  std::string textDirectory;
  std::vector<BoardEntry> boards{{"Combined", 0}};
  std::vector<std::int16_t> securityLevels{0};
};

struct SetupConfig {
  std::string quickBbsDirectory;  // ends in a separator; empty: the current directory
  std::string asciiEditor;
  std::string ansiEditor;
  char directVideo = 'Y';
  char flagsEditModeDefault = 'Y';
};

}  // namespace kestrel
