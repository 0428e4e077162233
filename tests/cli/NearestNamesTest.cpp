/*
 * Checks which names NearestNames suggests for a misspelt or half-remembered one, and how
 * QuotedList joins names for a message. The table compares whole result lists, so the order of the
 * suggestions is tested along with the choice.
 */
#include "cli/NearestNames.h"

#include <gtest/gtest.h>

#include "menu/ColorNames.h"
#include "menu/CommandTypes.h"

namespace kestrel::test {
namespace {

// Codes whose catalogue name is empty are skipped, so no blank entry stands among the candidates.
std::vector<std::string> TypeNames() {
  std::vector<std::string> names;
  for (int code = 0; code < kCatalogueTypes; ++code)
    if (!CatalogueName(static_cast<CommandType>(code)).empty())
      names.emplace_back(CatalogueName(static_cast<CommandType>(code)));
  return names;
}

TEST(NearestNames, NamesThatShareTheWordsOrNearlyTheSpellingAreSuggested) {
  const std::vector<std::string> types = TypeNames();
  const std::vector<std::string> colors(kColorNames.begin(), kColorNames.end());
  using Names = std::vector<std::string>;
  struct Case {
    std::string wanted;
    // Held by reference: `types` and `colors` are declared before the table and must outlive it,
    // so a temporary list must not be put here.
    const std::vector<std::string>& among;
    Names expected;
  };
  const Case cases[] = {
      {"Display ANSI/ASCII File", types, {"Display .ASC/.ANS File"}},         // words begun
      {"Version Information", types, {"Vertion Information"}},               // a letter wrong
      {"read message", types, {"Read Messages"}},                            // case, a letter left out
      {"Post Message", types, {"Post a New Message"}},                       // the one that has both
      {"display file", types, {"Display a Text File", "Display .ASC/.ANS File"}},  // as many: nearer first
      {"Gosub", types, {"Gosub New Menu", "Return from Gosub", "Clear Gosub and Goto"}},
      {"GotoNewMenu", types, {"Goto New Menu", "Clear Gosub and Goto"}},
      {"light gray", colors, {"light grey"}},
      {"yelow", colors, {"yellow"}},
      {"cyna", colors, {"cyan", "light cyan"}},                              // two swapped
      {"Frobnicate", types, {}},
      {"Display Nonsense Blah", types, {}},                                  // one word of three
      {"", types, {}},
      {std::string(5000, 'a') + " display", types, {}},                      // no name is that long
  };
  for (const Case& c : cases) EXPECT_EQ(NearestNames(c.wanted, c.among), c.expected) << c.wanted.substr(0, 40);
  // The third argument caps the list: the same word gives three names in the table above, and only
  // the nearest is left.
  EXPECT_EQ(NearestNames("Gosub", types, 1), Names{"Gosub New Menu"});
}

TEST(NearestNames, ListsReadAsEnglish) {
  // The joining word stands before the last name only, with no comma in front of it; an empty list
  // gives an empty string and a single name leaves the word out.
  EXPECT_EQ(QuotedList({}, "or"), "");
  EXPECT_EQ(QuotedList({"a"}, "or"), "\"a\"");
  EXPECT_EQ(QuotedList({"a", "b"}, "or"), "\"a\" or \"b\"");
  EXPECT_EQ(QuotedList({"a", "b", "c"}, "and"), "\"a\", \"b\" and \"c\"");
}

}  // namespace
}  // namespace kestrel::test
