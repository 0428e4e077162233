#include "text/SecurityLetter.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(SecurityLetter, TheHighestLevelNotAboveTheSecurityNamesTheLetter) {
  const std::vector<std::int16_t> levels = {5, 10, 50, 100};
  struct Case {
    std::int16_t security;
    char letter;
  } cases[] = {
      {-32768, 'A'}, {0, 'A'}, {4, 'A'}, {5, 'A'}, {9, 'A'}, {10, 'B'},
      {49, 'B'},     {50, 'C'}, {99, 'C'}, {100, 'D'}, {32767, 'D'},
  };
  for (const Case& c : cases) EXPECT_EQ(SecurityLetter(c.security, levels), c.letter) << c.security;
}

TEST(SecurityLetter, TheFirstLevelIsNeverComparedAndLevelsNeedNotRise) {
  EXPECT_EQ(SecurityLetter(0, {100}), 'A');
  EXPECT_EQ(SecurityLetter(-6, {-10, -5}), 'A');
  EXPECT_EQ(SecurityLetter(-5, {-10, -5}), 'B');  // signed comparisons
  // Out of order: the walk from the last level stops at the first that is
  // not above the security, whatever lies below it.
  EXPECT_EQ(SecurityLetter(20, {0, 10, 100, 15}), 'D');
  EXPECT_EQ(SecurityLetter(12, {0, 10, 100, 15}), 'B');
  EXPECT_EQ(SecurityLetter(7, {}), 'A');
}

}  // namespace
}  // namespace kestrel
