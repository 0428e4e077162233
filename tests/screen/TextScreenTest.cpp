#include "screen/TextScreen.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(TextScreen, StartsBlank) {
  TextScreen s;
  EXPECT_EQ(s.At(1, 1), (Cell{' ', 0x07}));
}

}  // namespace
}  // namespace kestrel
