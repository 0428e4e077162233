/*
 * Builds a CONFIG.BBS image in memory from two directories and a map of board names, each put at
 * its fixed offset in a zero-filled string.
 */
#include "config/ConfigBbsLayout.h"

#include <stdexcept>

#include "dos/LengthPrefixed.h"

namespace kestrel {

std::string EncodeConfigBbs(const std::string& menuDirectory, const std::string& textDirectory,
                            const std::map<int, std::string>& boardNames) {
  std::string bytes(kConfigBbsSize, '\0');
  PutLengthPrefixed(bytes, kConfigMenuDirectoryAt, kConfigDirectoryRoom, menuDirectory);
  PutLengthPrefixed(bytes, kConfigTextDirectoryAt, kConfigDirectoryRoom, textDirectory);
  for (const auto& [board, name] : boardNames) {
    // Checked before ConfigBoardAt makes an unsigned offset of it: board 0 would land at 1872, in
    // front of the board records.
    if (board < 1 || board > kConfigBoardCount)
      throw std::out_of_range("board " + std::to_string(board) + " is outside 1.." +
                              std::to_string(kConfigBoardCount));
    PutLengthPrefixed(bytes, ConfigBoardAt(board), kConfigBoardNameRoom, name);
  }
  return bytes;
}

}  // namespace kestrel
