#include "config/ConfigBbsLayout.h"

#include <algorithm>
#include <stdexcept>

namespace kestrel {
namespace {

void PutString(std::string& bytes, std::size_t at, std::size_t room, const std::string& s) {
  const std::size_t length = std::min(s.size(), room);
  bytes[at] = static_cast<char>(length);
  bytes.replace(at + 1, length, s, 0, length);
}

}  // namespace

std::string EncodeConfigBbs(const std::string& menuDirectory, const std::string& textDirectory,
                            const std::map<int, std::string>& boardNames) {
  std::string bytes(kConfigBbsSize, '\0');
  PutString(bytes, kConfigMenuDirectoryAt, kConfigDirectoryRoom, menuDirectory);
  PutString(bytes, kConfigTextDirectoryAt, kConfigDirectoryRoom, textDirectory);
  for (const auto& [board, name] : boardNames) {
    if (board < 1 || board > kConfigBoardCount)
      throw std::out_of_range("board " + std::to_string(board) + " is outside 1.." +
                              std::to_string(kConfigBoardCount));
    PutString(bytes, ConfigBoardAt(board), kConfigBoardNameRoom, name);
  }
  return bytes;
}

}  // namespace kestrel
