#include "text/CharacterSets.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// The sets as the PC's byte values, against the glyphs the code is written in.
TEST(SpecialCharSets, EachSetHoldsItsTenPcCharacters) {
  const char* bytes[] = {
      "\xDA\xBF\xC0\xD9\xC4\xB3\xC3\xB4\xC1\xC2", "\xC9\xBB\xC8\xBC\xCD\xBA\xCC\xB9\xCA\xCB",
      "\xD5\xB8\xD4\xBE\xCD\xB3\xC6\xB5\xCF\xD1", "\xD6\xB7\xD3\xBD\xC4\xBA\xC7\xB6\xD0\xD2",
      "\xC5\xCE\xD8\xD7\xCD\xBA\xC4\xB3\xFE\xFA", "\xB0\xB1\xB2\xDB\xDF\xDC\xDD\xDE\xFE\xFA",
  };
  for (int set = 1; set <= kCharSetCount; ++set) EXPECT_EQ(SpecialCharSet(set), bytes[set - 1]) << set;
}

}  // namespace
}  // namespace kestrel
