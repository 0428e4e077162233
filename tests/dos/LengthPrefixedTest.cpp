/*
 * Strings stored as a length byte followed by characters are read and written here at an offset,
 * within a fixed room.
 */
#include "dos/LengthPrefixed.h"

#include <gtest/gtest.h>

#include <array>

namespace kestrel {
namespace {

TEST(LengthPrefixed, ReadsNoFurtherThanTheRoomOrTheBytes) {
  // The length byte is a literal of its own because a hex escape would also swallow the a to f
  // that follow.
  const std::string bytes = std::string("\x05") + "abcdefg";
  EXPECT_EQ(GetLengthPrefixed(bytes, 0, 10), "abcde");
  EXPECT_EQ(GetLengthPrefixed(bytes, 0, 3), "abc");           // a length beyond the room
  EXPECT_EQ(GetLengthPrefixed(std::string("\x09" "ab"), 0, 80), "ab");  // beyond the bytes given
  EXPECT_EQ(GetLengthPrefixed(bytes, 20, 5), "");
}

TEST(LengthPrefixed, WritesTheCharactersAndLeavesTheRest) {
  // The nines show which bytes were touched. With room for 3, the stored length is 3 rather than
  // 5, and bytes 0 and 5 keep their 9.
  std::array<std::uint8_t, 6> record{9, 9, 9, 9, 9, 9};
  PutLengthPrefixed(record, 1, 3, "hello");
  EXPECT_EQ(record, (std::array<std::uint8_t, 6>{9, 3, 'h', 'e', 'l', 9}));
  EXPECT_EQ(GetLengthPrefixed(record, 1, 3), "hel");
}

}  // namespace
}  // namespace kestrel
