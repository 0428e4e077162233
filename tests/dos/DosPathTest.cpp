#include "dos/DosPath.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

struct SplitCase {
  const char* path;
  std::optional<char> drive;
  bool absolute;
  std::vector<std::string> components;
};

TEST(DosPath, SplitsDriveAbsoluteAndComponentsWithEitherSeparator) {
  const SplitCase cases[] = {
      {"C:\\QBBS\\MENUS", 'C', true, {"QBBS", "MENUS"}},
      {"c:/qbbs/menus/", 'C', true, {"qbbs", "menus"}},
      {"d:menus\\top.mnu", 'D', false, {"menus", "top.mnu"}},
      {"C:", 'C', false, {}},
      {"C:\\", 'C', true, {}},
      {"/srv//bbs/", std::nullopt, true, {"srv", "bbs"}},
      {"\\QBBS/TEXT\\", std::nullopt, true, {"QBBS", "TEXT"}},
      {"..\\TEXT\\.\\A.ANS", std::nullopt, false, {"..", "TEXT", ".", "A.ANS"}},
      {"top.mnu", std::nullopt, false, {"top.mnu"}},
      {"", std::nullopt, false, {}},
      {"1:x", std::nullopt, false, {"1:x"}},  // not a drive letter
      {"./a:b", std::nullopt, false, {".", "a:b"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    DosPathParts parts = SplitDosPath(c.path);
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.absolute, c.absolute);
    EXPECT_EQ(parts.components, c.components);
  }
}

TEST(DosPath, FoldsAsciiCaseOnly) {
  EXPECT_TRUE(EqualsIgnoringCase("Top.Mnu", "TOP.MNU"));
  EXPECT_FALSE(EqualsIgnoringCase("TOP.MNU", "TOP.MN"));
  EXPECT_FALSE(EqualsIgnoringCase("A[", "a{"));  // 0x5B and 0x7B are not letters
  // Code page 437 letters above 0x7F are left alone: 0x84 (a umlaut) is not
  // folded to 0x8E (A umlaut).
  EXPECT_FALSE(EqualsIgnoringCase("\x84", "\x8E"));
  EXPECT_EQ(AsciiUpper("main-menu.mnu\x84"), "MAIN-MENU.MNU\x84");
}

struct MatchCase {
  const char* name;
  const char* pattern;
  bool matches;
};

TEST(Wildcard, MatchesTheDosWay) {
  const MatchCase cases[] = {
      // *.* and * match everything, names without a full stop included.
      {"TOP.MNU", "*.*", true},
      {"README", "*.*", true},
      {".profile", "*.*", true},
      {"..", "*.*", true},
      {"README", "*", true},
      {"a.b.c", "*", true},
      {"anything", "", true},
      // Case is ignored both ways.
      {"top.mnu", "*.MNU", true},
      {"TOP.MNU", "*.mnu", true},
      {"Top.Mnu", "TOP.MNU", true},
      {"top.mnx", "*.MNU", false},
      {"top.mnuu", "*.MNU", false},
      {"topmnu", "*.MNU", false},
      // ? is one character, and at the end of a part also none.
      {"ABC.MNU", "A??.MNU", true},
      {"AB.MNU", "A??.MNU", true},
      {"A.MNU", "A??.MNU", true},
      {"ABCD.MNU", "A??.MNU", false},
      {"x.ans", "*.a??", true},
      {"x.asc", "*.A??", true},
      {"X.A", "*.a??", true},
      {"X.", "*.a??", false},
      {"x.ansi", "*.a??", false},
      {"AXC", "A?C", true},
      {"AC", "A?C", false},  // a ? inside a part needs its character
      {"A", "A?*", true},
      // * is any run within its part, and needs what follows it.
      {"MAIN.MNU", "M*.MNU", true},
      {"M.MNU", "M*.MNU", true},
      {"XMAIN.MNU", "M*.MNU", false},
      {"AXXB.TXT", "A*B.TXT", true},
      {"AXXC.TXT", "A*B.TXT", false},
      {"MAIN.MNU", "*N.*", true},
      // Split at the last full stop: base with base, extension with extension.
      {"menu.bak.mnu", "*.MNU", true},
      {"menu.mnu.bak", "*.MNU", false},
      {"menu.bak.mnu", "MENU.*", false},
      {"menu.bak.mnu", "MENU.BAK.*", true},
      // No full stop in the pattern: only names without an extension.
      {"README", "README", true},
      {"readme.txt", "README", false},
      {"TOP", "T*", true},
      {"TOP.MNU", "T*", false},
      {"TOP", "*.", true},
      {"TOP.MNU", "*.", false},
      {"..", "*.", true},
      {"TOP", "TOP.", true},
      // A leading full stop makes the whole name the extension.
      {".profile", "*.PROFILE", true},
      {".profile", "PROFILE", false},
      // *.* is every name, with an extension, without one, hidden.
      {"README", "*.*", true},
      {".profile", "*.*", true},
      {"menu.bak.mnu", "*.*", true},
      {"TOP.", "*.*", true},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches)
        << "'" << c.name << "' against '" << c.pattern << "'";
  }
}

TEST(Wildcard, ManyStarsStayFast) {
  // Backtracking matchers take exponential time here; this must not.
  const std::string name(200, 'a');
  EXPECT_FALSE(MatchesPattern(name + ".X", "*a*a*a*a*a*a*a*a*a*a*a*a*a*ab.X"));
  EXPECT_TRUE(MatchesPattern(name + ".X", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a.X"));
}

TEST(Wildcard, KnowsWhatIsAWildcard) {
  EXPECT_TRUE(HasWildcards("*.MNU"));
  EXPECT_TRUE(HasWildcards("TOP?.MNU"));
  EXPECT_FALSE(HasWildcards("TOP.MNU"));
}

struct DisplayCase {
  const char* path;
  std::size_t width;
  const char* shown;
};

TEST(DosPath, ShowsHostPathsTidiedAndShortenedToFit) {
  const DisplayCase cases[] = {
      {"/srv//bbs/QBBS/", 0, "/srv/bbs/QBBS"},
      {"/", 0, "/"},
      {"//", 0, "/"},
      {"menus/", 0, "menus"},
      {"/srv/bbs/QBBS/MENUS/SUB", 23, "/srv/bbs/QBBS/MENUS/SUB"},
      {"/srv/bbs/QBBS/MENUS/SUB", 20, "/srv/.../MENUS/SUB"},
      {"/srv/bbs/QBBS/MENUS/SUB", 14, "/srv/.../SUB"},
      {"/srv/bbs/QBBS/MENUS/SUB", 10, ".../SUB"},
      {"/srv/bbs/QBBS/MENUS/SUBDIRECTORY", 10, "...RECTORY"},
      {"/verylongname", 8, "...gname"},
      {"/srv/bbs", 2, "bs"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + std::to_string(c.width));
    std::string shown = DisplayPath(c.path, c.width);
    EXPECT_EQ(shown, c.shown);
    if (c.width != 0) {
      EXPECT_LE(shown.size(), c.width);
    }
  }
}

TEST(DosPath, PathsFromADirectoryAreShortWhereTheyCanBe) {
  const struct {
    const char* from;
    const char* to;
    const char* shown;
  } cases[] = {
      {"/srv/bbs/KESTREL", "/srv/bbs/KESTREL/TOP.MNU", "TOP.MNU"},
      {"/srv/bbs/KESTREL", "/srv/bbs/QBBS/MENUS/TOP.MNU", "../QBBS/MENUS/TOP.MNU"},
      {"/srv/bbs/KESTREL/sub", "/srv/bbs/QBBS/TOP.MNU", "../../QBBS/TOP.MNU"},
      {"/srv/bbs/KESTREL/a/b", "/srv/bbs/QBBS/TOP.MNU", "/srv/bbs/QBBS/TOP.MNU"},  // three levels up
      {"/home/sysop", "/srv/bbs/TOP.MNU", "/srv/bbs/TOP.MNU"},                     // nothing in common
      {"/srv/bbs/KESTREL", "/srv/bbs", "/srv/bbs"},                                // a directory above
      {"/srv//bbs/", "/srv/bbs/x/y", "x/y"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathFrom(c.from, c.to), c.shown) << c.from << " " << c.to;
}

}  // namespace
}  // namespace kestrel
