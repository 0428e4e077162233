#include "ui/TextWrap.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(WrapText, BreaksAtBlanksAndCutsLongWords) {
  EXPECT_EQ(WrapText("short", 10), (std::vector<std::string>{"short"}));
  EXPECT_EQ(WrapText("one two three four", 9), (std::vector<std::string>{"one two", "three", "four"}));
  EXPECT_EQ(WrapText("/a/very/long/path", 6), (std::vector<std::string>{"/a/ver", "y/long", "/path"}));
}

TEST(WrapText, LinesOfATextEachWrappedTheirEndsKept) {
  EXPECT_EQ(WrapLines("one two three\nfour\n", 9), "one two\nthree\nfour\n");
  EXPECT_EQ(WrapLines("no end here", 7), "no end\nhere");
  EXPECT_EQ(WrapLines("a\n\nb\n", 9), "a\n\nb\n");
  EXPECT_EQ(WrapLines("", 9), "");
}

// The names in a column, the text beside them from the column on; names
// that reach the column, and every line past the first, leave it alone.
TEST(HelpItem, TextBesideTheNamesWithinTheWidth) {
  struct Case {
    std::string_view names, text;
    std::string item;
  };
  const Case cases[] = {
      {"--x", "short", "  --x     short\n"},
      {"--x", "one two three four", "  --x     one two\n          three\n          four\n"},
      {"--long-name", "text", "  --long-name\n          text\n"},
      {"--abcdef", "text", "  --abcdef\n          text\n"},  // "  --abcdef" fills the column
      {"--x", "first\nsecond", "  --x     first\n          second\n"},
      {"--x", "", "  --x\n"},
      {"--x", "abcdefghijkl", "  --x     abcdefg\n          hijkl\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HelpItem(c.names, c.text, 10, 17), c.item);
  }
}

}  // namespace
}  // namespace kestrel
