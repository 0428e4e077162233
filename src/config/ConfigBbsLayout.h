// ConfigBbsLayout: where the fields Kestrel uses stand in QuickBBS's
// CONFIG.BBS. The file is binary; a string field is a length byte followed
// by room for its characters (code page 437). Only the first kConfigBbsSize
// bytes hold anything Kestrel reads: the menu and text directories and the
// names of boards 1..200, one 39-byte record each, the last ending exactly at
// kConfigBbsSize.
//
// Kestrel never writes CONFIG.BBS: EncodeConfigBbs exists for test fixtures
// and the bundled demo installation.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace kestrel {

inline constexpr std::size_t kConfigBbsSize = 9711;

// The directories: a length byte and room for 66 characters.
inline constexpr std::size_t kConfigMenuDirectoryAt = 355;
inline constexpr std::size_t kConfigTextDirectoryAt = 422;
inline constexpr std::size_t kConfigDirectoryWidth = 67;
inline constexpr std::size_t kConfigDirectoryRoom = kConfigDirectoryWidth - 1;

// Board records: the name's length byte, then its characters; the bytes
// after the name are not interpreted.
inline constexpr int kConfigBoardCount = 200;
inline constexpr std::size_t kConfigBoardsAt = 1911;
inline constexpr std::size_t kConfigBoardWidth = 39;
inline constexpr std::size_t kConfigBoardNameRoom = kConfigBoardWidth - 1;
// Kestrel shows at most this much of a board's name.
inline constexpr std::size_t kBoardNameShown = 16;

// The offset of board `board`'s record (1..200).
constexpr std::size_t ConfigBoardAt(int board) {
  return kConfigBoardsAt + kConfigBoardWidth * static_cast<std::size_t>(board - 1);
}
static_assert(ConfigBoardAt(kConfigBoardCount + 1) == kConfigBbsSize);
static_assert(kConfigTextDirectoryAt == kConfigMenuDirectoryAt + kConfigDirectoryWidth);

// kConfigBbsSize bytes, zero but for the two directories and the names of
// the boards given (board number to name). Strings longer than their room
// are cut; a board number outside 1..200 throws std::out_of_range.
std::string EncodeConfigBbs(const std::string& menuDirectory, const std::string& textDirectory,
                            const std::map<int, std::string>& boardNames);

}  // namespace kestrel
