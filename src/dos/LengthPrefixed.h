// LengthPrefixed: the string fields of the DOS file formats: one length byte,
// then room for a fixed number of characters, of which only the first
// `length` count. Reading takes a length beyond the room as the room (and
// never reads past the bytes given); writing leaves the bytes after the
// characters as they were.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// `Bytes` is any indexable run of bytes (std::string, std::array<uint8_t, N>).
template <class Bytes>
std::string GetLengthPrefixed(const Bytes& bytes, std::size_t at, std::size_t room) {
  if (at >= bytes.size()) return {};
  const std::size_t length = std::min({static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at])), room,
                                       bytes.size() - at - 1});
  std::string out(length, '\0');
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(bytes[at + 1 + i]);
  return out;
}

template <class Bytes>
void PutLengthPrefixed(Bytes& bytes, std::size_t at, std::size_t room, std::string_view text) {
  using Byte = typename Bytes::value_type;
  const std::size_t length = std::min(text.size(), room);
  bytes[at] = static_cast<Byte>(length);
  for (std::size_t i = 0; i < length; ++i) bytes[at + 1 + i] = static_cast<Byte>(text[i]);
}

}  // namespace kestrel
