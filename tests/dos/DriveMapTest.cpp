#include "dos/DriveMap.h"

#include <gtest/gtest.h>

#include <map>

#include "support/FakeEnvironment.h"

namespace kestrel {
namespace {

using test::FakeEnvironment;

TEST(DriveMap, MapsLettersInEitherCase) {
  DriveMap map;
  ASSERT_TRUE(map.Add("c=/srv/bbs/"));
  ASSERT_TRUE(map.Add("D:=/srv/files"));
  EXPECT_EQ(map.Root('C'), "/srv/bbs");
  EXPECT_EQ(map.Root('c'), "/srv/bbs");
  EXPECT_EQ(map.Root('d'), "/srv/files");
  EXPECT_EQ(map.Root('E'), std::nullopt);
  EXPECT_EQ(map.Root('1'), std::nullopt);
  ASSERT_TRUE(map.Add("C=/other"));  // a later entry replaces an earlier one
  EXPECT_EQ(map.Root('C'), "/other");
  // Both letters come back in upper case, and the roots have lost their trailing slash. The
  // replaced C entry appears once, not twice.
  EXPECT_EQ(map.Entries(), (std::vector<std::pair<char, std::string>>{
                               {'C', "/other"}, {'D', "/srv/files"}}));
  EXPECT_FALSE(map.Empty());
  EXPECT_TRUE(DriveMap().Empty());
}

TEST(DriveMap, ReportsMalformedEntriesNamingTheirSource) {
  const struct {
    const char* entry;
    const char* message;
  } cases[] = {
      {"C:DIR", "--drive: 'C:DIR' is not of the form LETTER=DIRECTORY"},
      {"C=", "--drive: 'C=' is not of the form LETTER=DIRECTORY"},
      {"=/srv", "--drive: '=/srv' is not of the form LETTER=DIRECTORY"},
      {"CD=/srv", "--drive: 'CD=/srv' is not of the form LETTER=DIRECTORY"},
      {"1=/srv", "--drive: '1=/srv' is not of the form LETTER=DIRECTORY"},
      {"/srv/bbs", "--drive: '/srv/bbs' is not of the form LETTER=DIRECTORY"},
  };
  // A fresh map for each case lets the last check prove that a refused entry stores nothing.
  for (const auto& c : cases) {
    DriveMap map;
    Result<void> added = map.Add(c.entry);
    ASSERT_FALSE(added) << c.entry;
    EXPECT_EQ(added.error(), c.message);
    EXPECT_TRUE(map.Empty()) << c.entry;
  }
}

TEST(DriveMap, ReadsTheEnvironmentListAndLetsOptionsWin) {
  // Empty items, here between the two semicolons and after the last one, are skipped rather than
  // refused. The lower-case d in the environment and the D in the option are the same drive, so
  // only one root can survive.
  auto map = DriveMap::FromOptions(
      {"D=/from/option"},
      FakeEnvironment({{"KESTREL_DRIVES", "C=/srv/bbs;;d=/from/env;"}}));
  ASSERT_TRUE(map) << map.error();
  EXPECT_EQ(map->Root('C'), "/srv/bbs");
  EXPECT_EQ(map->Root('D'), "/from/option");

  // One bad item fails the whole list even though C=/a before it is good, and the message quotes
  // only that item.
  auto badEnvironment =
      DriveMap::FromOptions({}, FakeEnvironment({{"KESTREL_DRIVES", "C=/a;D/b"}}));
  ASSERT_FALSE(badEnvironment);
  EXPECT_EQ(badEnvironment.error(), "KESTREL_DRIVES: 'D/b' is not of the form LETTER=DIRECTORY");

  auto badOption = DriveMap::FromOptions({"C=/a", "X"}, FakeEnvironment({}));
  ASSERT_FALSE(badOption);
  EXPECT_EQ(badOption.error(), "--drive: 'X' is not of the form LETTER=DIRECTORY");

  auto none = DriveMap::FromOptions({}, FakeEnvironment({}));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->Empty());
}

TEST(DriveMap, ShowsHostPathsUnderARootAsDosPaths) {
  // The roots overlap on purpose: D lies inside C, and E covers the whole host tree. A root
  // matches whole path components only, so /srv/bbsx falls through to E although it begins with
  // the same characters as C's root.
  DriveMap map;
  ASSERT_TRUE(map.Add("C=/srv/bbs"));
  ASSERT_TRUE(map.Add("D=/srv/bbs/FILES"));
  ASSERT_TRUE(map.Add("E=/"));
  EXPECT_EQ(map.ToDosPath("/srv/bbs/QBBS/MENUS"), "C:\\QBBS\\MENUS");
  EXPECT_EQ(map.ToDosPath("/srv/bbs/"), "C:\\");
  EXPECT_EQ(map.ToDosPath("/srv/bbs/FILES/UP"), "D:\\UP");  // the deepest root wins
  EXPECT_EQ(map.ToDosPath("/srv/bbsx/y"), "E:\\srv\\bbsx\\y");  // not under C:
  EXPECT_EQ(map.ToDosPath("/"), "E:\\");

  DriveMap only;
  ASSERT_TRUE(only.Add("C=/srv/bbs"));
  EXPECT_EQ(only.ToDosPath("/home/sysop"), std::nullopt);
}

TEST(DriveMap, InfersTheRootFromWhereTheFilesLive) {
  // The end of the host directory is matched against the leading components of the DOS path,
  // ignoring case, and what stands before the match is the root. For /a/X/X, the path C:\X\X
  // matches both components and leaves /a, while C:\X\Y matches one and leaves /a/X.
  const struct {
    const char* hostDirectory;
    const char* dosPath;
    std::optional<std::string> root;
  } cases[] = {
      {"/srv/bbs/QBBS/", "C:\\QBBS\\MENUS", "/srv/bbs"},
      {"/srv/bbs/qbbs", "c:/QBBS/MENUS/", "/srv/bbs"},
      {"/srv/bbs/QBBS/MENUS", "C:\\QBBS\\MENUS", "/srv/bbs"},  // the longest match
      {"/srv/bbs/QBBS/MENUS", "C:\\QBBS\\MENUS\\TOP.MNU", "/srv/bbs"},
      {"/a/X/X", "C:\\X\\X", "/a"},
      {"/a/X/X", "C:\\X\\Y", "/a/X"},
      {"/QBBS", "C:\\QBBS\\MENUS", "/"},
      {"/srv/bbs/QBBS", "C:\\OTHER\\MENUS", std::nullopt},
      {"/srv/bbs/QBBS", "C:\\", std::nullopt},
      {"/srv/bbs/QBBS", "QBBS\\MENUS", std::nullopt},    // no drive
      {"/srv/bbs/QBBS", "C:QBBS\\MENUS", std::nullopt},  // not absolute
      {"/srv/bbs/QBBS", "C:\\QBBS\\..\\MENUS", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InferDriveRoot(c.hostDirectory, c.dosPath), c.root)
        << c.hostDirectory << " naming " << c.dosPath;
  }
}

}  // namespace
}  // namespace kestrel
