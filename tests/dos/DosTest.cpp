/*
 * Runs Dos against a real directory tree on the host and checks both what its calls return and
 * what is left on disk afterwards. The fixture makes a new tree, maps drive C: to its bbs
 * directory and starts the session in C:\QBBS, so paths in DOS form go in through the Dos object
 * while the results are read back through the tree or plain system calls. Changes made by one test
 * do not reach another, but inside a test the steps build on each other and their order counts.
 * Cases that need a signal action, a resource limit or missing rights set them up in a child
 * process and report back by exit code. The tests of name conversion need no tree and call the
 * functions directly.
 */
#include "dos/Dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <functional>

#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "dos/Printer.h"
#include "support/PipeWriter.h"
#include "support/TempDir.h"
#include "support/WithoutOverride.h"

namespace kestrel {
namespace {

using test::InChildWithoutOverride;
using test::PipeWriter;
using test::TempDir;
using Names = std::vector<std::string>;

// A small BBS: C: is <tree>/bbs, and the session starts in C:\QBBS.
class DosTest : public ::testing::Test {
 protected:
  // Returns true only so that a member initializer can call it. MENUS ends up with eight entries
  // in a mix of upper, lower and mixed case; later tests compare whole listings and counts with
  // them, so an entry added here changes those expectations too.
  static bool Build(const TempDir& tree) {
    tree.File("bbs/QBBS/MENUS/TOP.MNU", "top menu");
    tree.File("bbs/QBBS/MENUS/main.mnu", "main");
    tree.File("bbs/QBBS/MENUS/Sub.Mnu", "sub menu!");
    tree.File("bbs/QBBS/MENUS/NOTES.TXT", "notes");
    tree.File("bbs/QBBS/MENUS/readme", "read me");
    tree.File("bbs/QBBS/MENUS/.hidden.mnu", "x");
    tree.Dir("bbs/QBBS/MENUS/Art");
    tree.Dir("bbs/QBBS/MENUS/OLD.MNU");  // a directory that looks like a menu
    tree.Dir("bbs/QBBS/TEXT");
    tree.Dir("bbs/Both/Menu");
    tree.Dir("bbs/Both/MENU");
    return true;
  }

  // Gives a Dos of its own at each call, so a test can make a second session over the same tree.
  // The start directory is handed over as a host path, not as C:\QBBS.
  Dos MakeDos() const {
    DriveMap drives;
    EXPECT_TRUE(drives.Set('C', tree.Path("bbs")));
    return Dos(drives, tree.Path("bbs/QBBS"));
  }

  // `relative` inside the tree as a host path.
  std::string At(const std::string& relative) const { return tree.Path(relative); }

  // The order of these three members matters: C++ initializes members as declared, so the
  // directory exists first, Build fills it next, and only then is the Dos made over it.
  // Destruction runs the other way round, with the tree going last.
  TempDir tree;
  // Here for the effect of its initializer, which runs Build between the making of the tree and of
  // the Dos.
  bool built = Build(tree);
  Dos dos = MakeDos();
};

// Pairs a DOS path with the host path it must become. Parts that exist come back in the spelling
// of the disk, so a lower case top.mnu gives TOP.MNU and an upper case MAIN.MNU gives main.mnu.
TEST_F(DosTest, ResolvesPathsTheDosWay) {
  const struct {
    const char* path;
    const char* hostRelative;
  } cases[] = {
      // Drive paths go through the map; either separator; case ignored.
      {"C:\\QBBS\\MENUS", "bbs/QBBS/MENUS"},
      {"c:/qbbs/menus/", "bbs/QBBS/MENUS"},
      {"C:\\qbbs\\Menus\\top.mnu", "bbs/QBBS/MENUS/TOP.MNU"},
      {"C:\\QBBS\\MENUS\\MAIN.MNU", "bbs/QBBS/MENUS/main.mnu"},
      {"C:\\QBBS\\MENUS\\sub.mnu", "bbs/QBBS/MENUS/Sub.Mnu"},
      // "C:" and "C:name" start at the drive's root.
      {"C:", "bbs"},
      {"C:qbbs\\text", "bbs/QBBS/TEXT"},
      // ".." stops at the drive's root; "." is dropped.
      {"C:\\..\\..\\QBBS", "bbs/QBBS"},
      {"C:\\QBBS\\..\\QBBS\\.\\MENUS\\.", "bbs/QBBS/MENUS"},
      // Relative paths start at the current directory, C:\QBBS.
      {"", "bbs/QBBS"},
      {".", "bbs/QBBS"},
      {"menus\\Top.Mnu", "bbs/QBBS/MENUS/TOP.MNU"},
      {"MENUS/ART", "bbs/QBBS/MENUS/Art"},
      {"..\\qbbs\\text", "bbs/QBBS/TEXT"},
      // What does not exist is kept as given, from the first missing part on.
      {"MENUS\\New.Mnu", "bbs/QBBS/MENUS/New.Mnu"},
      {"c:\\qbbs\\NewDir\\menus\\x.MNU", "bbs/QBBS/NewDir/menus/x.MNU"},
  };
  // The error goes into the message before the result is dereferenced; ASSERT ends the test there,
  // since a failed result has no path to compare.
  for (const auto& c : cases) {
    auto host = dos.Resolve(c.path);
    ASSERT_TRUE(host) << c.path << ": " << host.error();
    EXPECT_EQ(*host, At(c.hostRelative)) << c.path;
  }
}

// A path without a drive letter that starts with a separator is a host path from the host's root,
// even though C: is mapped. Each part is looked up ignoring case, the directories above the tree
// included.
TEST_F(DosTest, FindsAnUpperCasedHostPath) {
  auto host = dos.Resolve(AsciiUpper(At("bbs/QBBS/MENUS/main.mnu")));
  ASSERT_TRUE(host) << host.error();
  EXPECT_EQ(*host, At("bbs/QBBS/MENUS/main.mnu"));
  // Only the leading slash becomes a backslash; the rest keeps its forward slashes, so this also
  // covers both separators in one absolute path.
  auto backslashed = dos.Resolve("\\" + At("bbs/qbbs/menus").substr(1));
  ASSERT_TRUE(backslashed) << backslashed.error();
  EXPECT_EQ(*backslashed, At("bbs/QBBS/MENUS"));
}

// BOTH and both find the one directory Both, and the choice is made at the last part. For menu
// neither name is exact, and MENU wins because its second byte, E (0x45), sorts before the e
// (0x65) of Menu.
TEST_F(DosTest, PrefersTheExactNameWhenSeveralDifferOnlyInCase) {
  const struct {
    const char* path;
    const char* hostRelative;
  } cases[] = {
      {"C:\\BOTH\\Menu", "bbs/Both/Menu"},
      {"C:\\both\\MENU", "bbs/Both/MENU"},
      {"C:\\both\\menu", "bbs/Both/MENU"},  // neither exact: the first by bytes
  };
  for (const auto& c : cases) {
    auto host = dos.Resolve(c.path);
    ASSERT_TRUE(host) << host.error();
    EXPECT_EQ(*host, At(c.hostRelative)) << c.path;
  }
}

// Resolving, listing and reading must all give this same text, so the user learns the remedy
// whichever call failed first. The letter is shown in upper case even when typed as d:.
TEST_F(DosTest, AnUnmappedDriveSaysHowToMapIt) {
  const std::string message =
      "drive D: is not mapped to a directory; start kestrel with --drive D=DIRECTORY";
  auto host = dos.Resolve("d:\\QBBS\\MENUS");
  ASSERT_FALSE(host);
  EXPECT_EQ(host.error(), message);
  auto listed = dos.List("D:", "*.*");
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error(), message);
  auto read = dos.ReadFile("D:TOP.MNU");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), message);
  // A yes-or-no question has no room for an error, so an unmapped drive counts as not existing.
  EXPECT_FALSE(dos.Exists("D:\\"));
}

// Checks that relative roots are made absolute when they are taken. If they were kept relative, a
// later change of the process's directory would silently move the drive.
TEST_F(DosTest, DriveRootsAndStartDirectoryMayBeRelative) {
  char started[PATH_MAX];
  ASSERT_NE(::getcwd(started, sizeof started), nullptr);
  // Relative to the process's directory, whatever it is; ".." enough times
  // reaches "/", from where the tree is named.
  std::string up;
  // Adds one "../" for each part of the process's directory: from /home/work that gives "../../",
  // which is the host's root. Only the number of parts is used, not their names.
  for (const std::string& part : SplitDosPath(started).components) {
    (void)part;
    up += "../";
  }
  DriveMap drives;
  // Dropping the leading slash with substr(1) keeps the joined path relative; the climb in front
  // of it leads to the root that the slash stood for.
  ASSERT_TRUE(drives.Set('C', up + At("bbs").substr(1)));
  Dos relative(drives, up + At("bbs/qbbs/").substr(1));
  // The start directory was given as qbbs with a slash at its end; it is reported absolute, in the
  // spelling of the disk and without that slash.
  EXPECT_EQ(relative.CurrentDirectory(), At("bbs/QBBS"));
  EXPECT_EQ(relative.Drives().Root('C'), At("bbs"));
  auto host = relative.Resolve("C:\\QBBS\\MENUS");
  ASSERT_TRUE(host) << host.error();
  EXPECT_EQ(*host, At("bbs/QBBS/MENUS"));
}

// The current directory is state of the Dos object. Going through chdir instead would move all
// sessions of the process at once and shift the relative paths of code that knows nothing of Dos.
TEST_F(DosTest, ChangesItsOwnCurrentDirectoryNotTheProcesss) {
  char before[PATH_MAX], after[PATH_MAX];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);

  EXPECT_EQ(dos.CurrentDirectory(), At("bbs/QBBS"));
  ASSERT_TRUE(dos.SetCurrentDirectory("menus\\"));
  EXPECT_EQ(dos.CurrentDirectory(), At("bbs/QBBS/MENUS"));  // as spelled on disk
  auto top = dos.Resolve("top.mnu");
  ASSERT_TRUE(top);
  EXPECT_EQ(*top, At("bbs/QBBS/MENUS/TOP.MNU"));
  ASSERT_TRUE(dos.SetCurrentDirectory("C:\\QBBS\\TEXT"));
  EXPECT_EQ(dos.CurrentDirectory(), At("bbs/QBBS/TEXT"));
  // A lone slash is the host's root and not the root of C:, which is written C:\.
  ASSERT_TRUE(dos.SetCurrentDirectory("/"));
  EXPECT_EQ(dos.CurrentDirectory(), "/");
  ASSERT_TRUE(dos.SetCurrentDirectory(At("bbs/QBBS/")));
  EXPECT_EQ(dos.CurrentDirectory(), At("bbs/QBBS"));

  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);

  // A second session over the same tree moves to the drive's root; the first must stay where it
  // was.
  Dos other = MakeDos();
  ASSERT_TRUE(other.SetCurrentDirectory("C:\\"));
  EXPECT_EQ(dos.CurrentDirectory(), At("bbs/QBBS"));
}

// A refused change must leave the session where it was, which is checked after each case. The
// messages repeat the path as the caller typed it, not the host path it was resolved to.
TEST_F(DosTest, RefusesToChangeToWhatIsNotADirectory) {
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"NOWHERE", "cannot change to NOWHERE: No such file or directory"},
      {"MENUS\\TOP.MNU", "cannot change to MENUS\\TOP.MNU: it is not a directory"},
      {"E:\\", "drive E: is not mapped to a directory; start kestrel with --drive E=DIRECTORY"},
  };
  for (const auto& c : cases) {
    Result<void> changed = dos.SetCurrentDirectory(c.path);
    ASSERT_FALSE(changed) << c.path;
    EXPECT_EQ(changed.error(), c.message);
    EXPECT_EQ(dos.CurrentDirectory(), At("bbs/QBBS"));
  }
}

// The new directory keeps the spelling it was given, while the check for an existing one ignores
// case. The first refused case, NEWDIR, relies on the NewDir made just above it.
TEST_F(DosTest, MakesOneDirectoryLevelAndNoMore) {
  ASSERT_TRUE(dos.MakeDirectory("NewDir"));
  EXPECT_EQ(tree.Names("bbs/QBBS"), (Names{"MENUS", "NewDir", "TEXT"}));
  EXPECT_TRUE(dos.IsDirectory("newdir"));

  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"NEWDIR", "cannot create directory NEWDIR: it already exists"},
      {"c:\\qbbs\\text", "cannot create directory c:\\qbbs\\text: it already exists"},
      {"MENUS\\TOP.MNU", "cannot create directory MENUS\\TOP.MNU: it already exists"},
      {"MISSING\\SUB", "cannot create directory MISSING\\SUB: No such file or directory"},
      {"MENUS\\TOP.MNU\\SUB", "cannot create directory MENUS\\TOP.MNU\\SUB: Not a directory"},
  };
  for (const auto& c : cases) {
    Result<void> made = dos.MakeDirectory(c.path);
    ASSERT_FALSE(made) << c.path;
    EXPECT_EQ(made.error(), c.message);
  }
  // A missing parent is an error and is not made along the way, so the failed MISSING\SUB must not
  // leave MISSING behind.
  EXPECT_FALSE(tree.Has("bbs/QBBS/MISSING"));
}

// Existing and being readable are separate questions. A dangling link exists, since its name is
// taken in the directory, but has nothing to read; a directory exists and still counts as not
// readable as a file.
TEST_F(DosTest, TellsWhatExistsAndWhatCanBeRead) {
  ASSERT_EQ(::symlink("nowhere", At("bbs/QBBS/MENUS/DANGLING").c_str()), 0);
  const struct {
    const char* path;
    bool exists, isDirectory, canRead;
  } cases[] = {
      {"MENUS\\top.mnu", true, false, true},
      {"menus", true, true, false},
      {"C:", true, true, false},
      {"MENUS\\NONE.MNU", false, false, false},
      {"MENUS\\dangling", true, false, false},
      {"Z:\\X", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(dos.Exists(c.path), c.exists);
    EXPECT_EQ(dos.IsDirectory(c.path), c.isDirectory);
    EXPECT_EQ(dos.CanRead(c.path), c.canRead);
  }
}

TEST_F(DosTest, TellsFileSizes) {
  auto size = dos.FileSize("menus\\SUB.MNU");
  ASSERT_TRUE(size) << size.error();
  // The nine bytes of "sub menu!", counted without any terminator.
  EXPECT_EQ(*size, 9u);
  auto directory = dos.FileSize("MENUS");
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(), "cannot size MENUS: it is a directory");
  auto missing = dos.FileSize("NONE.MNU");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cannot find NONE.MNU: No such file or directory");
}

// Keeps the order of the listing, so callers can tell from the first name whether ".." leads it.
Names NamesOf(const std::vector<DirEntry>& entries) {
  Names names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// The pattern and the filter must both let an entry through. Hidden names appear only when the
// filter's second value asks for them. The parent entry counts as a directory and must match the
// pattern too, so "*.MNU" leaves it out while "*.*" and "*." keep it.
TEST_F(DosTest, ListsWhatMatchesThePatternAndTheFilter) {
  const ListFilter files{EntryKinds::Files};
  const ListFilter directories{EntryKinds::Directories};
  const ListFilter all{EntryKinds::All};
  const ListFilter allHidden{EntryKinds::All, true};
  const struct {
    const char* pattern;
    ListFilter filter;
    Names names;  // sorted, ".." apart
    bool dotDot;
  } cases[] = {
      {"*.MNU", files, {"TOP.MNU", "Sub.Mnu", "main.mnu"}, false},
      {"*.mnu", all, {"OLD.MNU", "TOP.MNU", "Sub.Mnu", "main.mnu"}, false},
      {"*.MNU", directories, {"OLD.MNU"}, false},
      {"*.MNU", allHidden, {".hidden.mnu", "OLD.MNU", "TOP.MNU", "Sub.Mnu", "main.mnu"}, false},
      {"*.*", files, {"NOTES.TXT", "Sub.Mnu", "TOP.MNU", "main.mnu", "readme"}, false},
      {"*", directories, {"Art", "OLD.MNU"}, true},
      {"*.*", all,
       {"Art", "NOTES.TXT", "OLD.MNU", "Sub.Mnu", "TOP.MNU", "main.mnu", "readme"}, true},
      {"*.", all, {"Art", "readme"}, true},
      {"?O?.*", files, {"TOP.MNU"}, false},
      {"M???.*", files, {"main.mnu"}, false},
      {"s*.m??", files, {"Sub.Mnu"}, false},
      {"*.TXT", directories, {}, false},
      {"NOTHING.*", all, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    auto listed = dos.List("C:\\QBBS\\MENUS", c.pattern, c.filter);
    ASSERT_TRUE(listed) << listed.error();
    Names names = NamesOf(*listed);
    // The parent entry has to come first, so it is looked for only there and taken off before
    // sorting. Found anywhere else, it would stay in the names and fail the comparison.
    const bool hasDotDot = !names.empty() && names.front() == "..";
    EXPECT_EQ(hasDotDot, c.dotDot);
    if (hasDotDot) names.erase(names.begin());
    std::sort(names.begin(), names.end());
    Names expected = c.names;
    // The order of the remaining entries is not part of what is checked, so both sides are sorted
    // the same way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }
}

TEST_F(DosTest, ListedEntriesCarryTheirKindAndSize) {
  auto listed = dos.List("MENUS", "*.*", {EntryKinds::All, true});
  ASSERT_TRUE(listed) << listed.error();
  auto find = [&](const std::string& name) {
    auto it = std::find_if(listed->begin(), listed->end(),
                           [&](const DirEntry& entry) { return entry.name == name; });
    // A name that is not listed gives a stand-alone entry called "(missing)", so the comparison
    // fails with a readable name instead of dereferencing the end iterator.
    return it == listed->end() ? DirEntry{"(missing)"} : *it;
  };
  // The parent entry is not marked hidden although its name starts with a full stop, and like
  // other directories it carries size 0.
  EXPECT_EQ(listed->front(), (DirEntry{"..", true, false, 0}));
  EXPECT_EQ(find("Sub.Mnu"), (DirEntry{"Sub.Mnu", false, false, 9}));
  EXPECT_EQ(find("Art"), (DirEntry{"Art", true, false, 0}));
  EXPECT_EQ(find(".hidden.mnu"), (DirEntry{".hidden.mnu", false, true, 1}));
  // Counts "." and ".." together. One means that the parent is listed once and "." not at all,
  // even with hidden entries asked for.
  EXPECT_EQ(std::count_if(listed->begin(), listed->end(),
                          [](const DirEntry& entry) { return entry.name == "." || entry.name == ".."; }),
            1);
}

// Leaving out the sizes can save a look at each file, but a directory entry by itself says only
// "link" for a link. ToArt must still be told as a directory, as its target is one, so links need
// to be followed in both modes.
TEST_F(DosTest, AListingWithoutSizesTellsTheKindsAsOneWithThem) {
  ASSERT_EQ(::symlink("Art", At("bbs/QBBS/MENUS/ToArt").c_str()), 0);
  ASSERT_EQ(::symlink("TOP.MNU", At("bbs/QBBS/MENUS/LINK.MNU").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere", At("bbs/QBBS/MENUS/DANGLING").c_str()), 0);
  ASSERT_EQ(::mkfifo(At("bbs/QBBS/MENUS/PIPE").c_str(), 0600), 0);
  // Lists MENUS with or without sizes and gives back sorted pairs of name and "is a directory", so
  // that two runs can be compared whatever order the entries came in.
  auto kinds = [&](bool sizes) {
    std::vector<std::pair<std::string, bool>> seen;
    ListFilter filter;
    filter.sizes = sizes;
    auto listed = dos.ForEachEntry("MENUS", "*.*", filter, [&](const DirEntry& entry) {
      // Without sizes the field must stay 0 and not hold a leftover from another entry.
      if (!sizes) {
        EXPECT_EQ(entry.size, 0u) << entry.name;
      }
      seen.emplace_back(entry.name, entry.isDirectory);
    });
    EXPECT_TRUE(listed) << listed.error();
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  const auto told = kinds(false);
  EXPECT_EQ(told, kinds(true));
  // Comparing the two runs would also pass if both were wrong in the same way, so the linked
  // directory and the FIFO are checked by name as well.
  EXPECT_NE(std::find(told.begin(), told.end(), std::make_pair(std::string("ToArt"), true)), told.end());
  EXPECT_NE(std::find(told.begin(), told.end(), std::make_pair(std::string("PIPE"), false)), told.end());
}

// This is the way back from Resolve: a host path below a drive's root becomes a path on that
// drive, with the parts that exist spelled as on the disk. A path on no drive, a relative one and
// one already in DOS form come back unchanged.
TEST_F(DosTest, AHostPathOnAMappedDriveTakesItsDosForm) {
  std::string upper = AsciiUpper(At("bbs/QBBS/MENUS/sub.mnu"));
  const struct {
    std::string path, form;
  } cases[] = {
      {At("bbs/QBBS/MENUS"), "C:\\QBBS\\MENUS"},
      {At("bbs") + "/", "C:\\"},
      {upper, "C:\\QBBS\\MENUS\\Sub.Mnu"},  // spelled as on the disk
      {At("bbs/Both/Menu"), "C:\\Both\\Menu"},    // of two that differ in case, its own
      {At("bbs/Both/MENU"), "C:\\Both\\MENU"},
      {At("bbs/QBBS/NEW.MNU"), "C:\\QBBS\\NEW.MNU"},  // not there yet
      {At("elsewhere/X.MNU"), At("elsewhere/X.MNU")},  // on no drive
      {"MENUS/TOP.MNU", "MENUS/TOP.MNU"},
      {"C:\\QBBS\\MENUS", "C:\\QBBS\\MENUS"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos.DosForm(c.path), c.form) << c.path;
    // Only for absolute host paths is the round trip checked: the DOS form must lead to the same
    // file as the path it was made from.
    if (c.path[0] == '/') {
      EXPECT_EQ(dos.Resolve(c.form).value(), dos.Resolve(c.path).value()) << c.path;
    }
  }
}

// A drive's root has nothing above it that a DOS path could reach, so no parent is offered, though
// the host directory does have one. The host's own root is treated alike.
TEST_F(DosTest, DriveRootsHaveNoParentEntry) {
  for (const char* root : {"C:\\", "C:", "/"}) {
    auto listed = dos.List(root, "*.*", {EntryKinds::Directories});
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(std::count_if(listed->begin(), listed->end(),
                            [](const DirEntry& entry) { return entry.name == ".."; }),
              0)
        << root;
  }
  auto below = dos.List("C:\\QBBS", "*.*", {EntryKinds::Directories});
  ASSERT_TRUE(below);
  EXPECT_EQ(NamesOf(*below).front(), "..");

  auto missing = dos.List("C:\\NOWHERE", "*.*");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cannot list C:\\NOWHERE: No such file or directory");
}

// The target is looked up ignoring case before anything moves. Plain rename() would replace an
// existing target, or on a case-sensitive disk leave two files whose names differ only in case.
TEST_F(DosTest, RenamesButNeverReplaces) {
  ASSERT_TRUE(dos.Rename("menus\\main.mnu", "MENUS\\START.MNU"));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/START.MNU"), "main");
  EXPECT_FALSE(tree.Has("bbs/QBBS/MENUS/main.mnu"));

  // The target exists, here under another case: both files stay as they are.
  Result<void> clash = dos.Rename("MENUS\\START.MNU", "menus\\top.mnu");
  ASSERT_FALSE(clash);
  EXPECT_EQ(clash.error(), "cannot rename MENUS\\START.MNU to menus\\top.mnu: menus\\top.mnu already exists");
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/START.MNU"), "main");
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "top menu");

  Result<void> missing = dos.Rename("MENUS\\NONE.MNU", "MENUS\\OTHER.MNU");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cannot rename MENUS\\NONE.MNU to MENUS\\OTHER.MNU: No such file or directory");

  // A change of case only takes the new spelling.
  ASSERT_TRUE(dos.Rename("MENUS\\SUB.MNU", "MENUS\\sub.mnu"));
  // Ignoring case, the target name finds the source file itself. That must not count as a clash,
  // or the case of a name could never be changed.
  EXPECT_TRUE(tree.Has("bbs/QBBS/MENUS/sub.mnu"));
  EXPECT_FALSE(tree.Has("bbs/QBBS/MENUS/Sub.Mnu"));
  ASSERT_TRUE(dos.Rename("MENUS\\sub.mnu", "MENUS\\sub.mnu"));  // the same name: nothing to do
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/sub.mnu"), "sub menu!");
}

// The second removal of the same name fails with the system's reason, so a caller can tell a file
// that was already gone from one it has just deleted. A directory gets a reason of its own and
// stays.
TEST_F(DosTest, RemovesFilesNotDirectories) {
  ASSERT_TRUE(dos.RemoveFile("MENUS\\notes.txt"));
  EXPECT_FALSE(tree.Has("bbs/QBBS/MENUS/NOTES.TXT"));
  Result<void> again = dos.RemoveFile("MENUS\\notes.txt");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "cannot delete MENUS\\notes.txt: No such file or directory");
  Result<void> directory = dos.RemoveFile("MENUS\\ART");
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(), "cannot delete MENUS\\ART: it is a directory");
  EXPECT_TRUE(tree.Has("bbs/QBBS/MENUS/Art"));
}

TEST_F(DosTest, ReadsWholeFilesOrTheirStart) {
  std::string big(200000, '\0');
  // Multiplying by 7, an odd number, runs through all 256 byte values before repeating. The file
  // therefore holds NUL, CR, LF and Ctrl-Z, and a read that treated any of them as text would not
  // give the same bytes back.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  tree.File("bbs/QBBS/BIG.DAT", big);

  auto whole = dos.ReadFile("big.dat");
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(*whole, big);
  // The bound cuts the result without being an error. In the next read the bound of 100 is larger
  // than the file, and just its eight bytes come back, with no padding.
  auto start = dos.ReadFile("BIG.DAT", 70000);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, big.substr(0, 70000));
  auto small = dos.ReadFile("MENUS\\TOP.MNU", 100);
  ASSERT_TRUE(small);
  EXPECT_EQ(*small, "top menu");

  auto missing = dos.ReadFile("C:\\QBBS\\NONE.MNU");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cannot open C:\\QBBS\\NONE.MNU: No such file or directory");
  auto directory = dos.ReadFile("MENUS");
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(), "cannot read MENUS: it is a directory");
}

// The opened object holds on to the file itself, not to its name. Looking the name up again for
// the read could find another file, or none, after a rename in between.
TEST_F(DosTest, AnOpenedFileIsTheOneItsNameWasFoundFor) {
  auto opened = dos.Open("menus\\top.mnu");
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(opened->HostPath(), At("bbs/QBBS/MENUS/TOP.MNU"));
  // Renamed after the open: what was found is what is read, from its start
  // each time.
  ASSERT_TRUE(dos.Rename("MENUS\\TOP.MNU", "MENUS\\GONE.MNU"));
  auto bytes = opened->Read();
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(*bytes, "top menu");
  // A read of three bytes after a full one still gives "top", so the position left by one read
  // does not affect the next.
  auto start = opened->Read(3);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, "top");

  // A directory is refused at the open already, with the wording ReadFile uses for it.
  auto directory = dos.Open("MENUS");
  ASSERT_FALSE(directory);
  EXPECT_EQ(directory.error(), "cannot read MENUS: it is a directory");
}

TEST_F(DosTest, WritesAtomicallyReplacingTheFileFoundIgnoringCase) {
  ASSERT_EQ(::chmod(At("bbs/QBBS/MENUS/TOP.MNU").c_str(), 0640), 0);
  // The length is passed because the bytes hold a NUL; without it the string would end after
  // "new". All nine bytes must reach the disk.
  ASSERT_TRUE(dos.WriteFileAtomic("menus\\top.mnu", std::string("new\0bytes", 9)));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), std::string("new\0bytes", 9));
  struct stat st;
  ASSERT_EQ(::stat(At("bbs/QBBS/MENUS/TOP.MNU").c_str(), &st), 0);
  // Replacing a file by way of a temporary one would give it the mode of the new file unless the
  // old mode is carried over. The mask covers the set-id and sticky bits as well as the
  // permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\New.Mnu", "fresh"));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/New.Mnu"), "fresh");
  EXPECT_EQ(tree.Names("bbs/QBBS/MENUS"),
            (Names{".hidden.mnu", "Art", "NOTES.TXT", "New.Mnu", "OLD.MNU", "Sub.Mnu",
                   "TOP.MNU", "main.mnu", "readme"}));  // no temporary file left

  // Empty content is a valid save: it leaves an empty file and neither removes it nor keeps the
  // old bytes.
  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\New.Mnu", ""));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/New.Mnu"), "");
}

// The name counts as taken by a file spelled in another case, by a link whose target does not
// exist, and by a directory. A check that followed the link would find nothing there and wrongly
// go ahead.
TEST_F(DosTest, AWriteThatMustNotReplaceLeavesWhatIsThereAlone) {
  ASSERT_EQ(::symlink("nowhere", At("bbs/QBBS/MENUS/DANGLING.MNU").c_str()), 0);
  for (const char* taken : {"MENUS\\top.mnu", "MENUS\\DANGLING.MNU", "MENUS\\OLD.MNU"}) {
    const Result<void> written = dos.WriteFileAtomic(taken, "new", IfExists::Fail);
    ASSERT_FALSE(written) << taken;
    EXPECT_NE(written.error().find("already exists"), std::string::npos) << written.error();
  }
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "top menu");
  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\COPY.MNU", "copied", IfExists::Fail));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/COPY.MNU"), "copied");
  EXPECT_EQ(tree.Names("bbs/QBBS/MENUS").size(), 10u);  // 8 before, no temporary file left
}

// Renaming a new file over the link would turn the link into a plain file and leave TOP.MNU with
// its old content. The link has to be followed first, so that the file it names is the one
// replaced.
TEST_F(DosTest, WritingThroughALinkReplacesTheFileItNames) {
  ASSERT_EQ(::symlink("TOP.MNU", At("bbs/QBBS/MENUS/LINK.MNU").c_str()), 0);
  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\link.mnu", "through"));
  struct stat st;
  // lstat looks at the link itself, where stat would report on TOP.MNU and could not tell whether
  // the link survived.
  ASSERT_EQ(::lstat(At("bbs/QBBS/MENUS/LINK.MNU").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "through");
}

// Each failure has another cause: a missing directory, a file used as a directory, a directory as
// the target, and an unmapped drive. Comparing the listing afterwards shows that neither a
// temporary file nor a missing directory was made.
TEST_F(DosTest, AFailedWriteReportsAndLeavesNoTrace) {
  tree.File("bbs/QBBS/AFILE", "plain");
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"NODIR\\TOP.MNU", "cannot write NODIR\\TOP.MNU: No such file or directory"},
      {"AFILE\\TOP.MNU", "cannot write AFILE\\TOP.MNU: Not a directory"},
      {"MENUS\\ART", "cannot write MENUS\\ART: it is a directory"},
      {"Q:\\TOP.MNU", "drive Q: is not mapped to a directory; start kestrel with --drive Q=DIRECTORY"},
  };
  for (const auto& c : cases) {
    Result<void> written = dos.WriteFileAtomic(c.path, "lost");
    ASSERT_FALSE(written) << c.path;
    EXPECT_EQ(written.error(), c.message);
  }
  EXPECT_EQ(tree.Names("bbs/QBBS"), (Names{"AFILE", "MENUS", "TEXT"}));
  EXPECT_EQ(tree.Read("bbs/QBBS/AFILE"), "plain");
}

// Replacing a file needs the right to write in its directory, not just to the file. The message
// names that directory, since the file's own permissions would give the user no clue.
TEST_F(DosTest, AReadOnlyDirectoryKeepsTheOldFileAndIsNamed) {
  ASSERT_EQ(::chmod(At("bbs/QBBS/MENUS").c_str(), 0555), 0);
  const std::string expected = "cannot write MENUS\\TOP.MNU: the directory " + At("bbs/QBBS/MENUS") +
                               " is not writable (Permission denied)";
  // The outcome comes back as a number: 0 for the expected message, 2 for another one, and 77
  // where the test cannot tell anything and is skipped. A process with the right to override
  // permissions would not be refused, hence the helper.
  const int result = InChildWithoutOverride([&] {
    Result<void> written = dos.WriteFileAtomic("MENUS\\TOP.MNU", "lost");
    if (written) return 77;  // this system lets the write through
    return written.error() == expected ? 0 : 2;
  });
  if (result == 77) GTEST_SKIP() << "writes into read-only directories are not refused here";
  EXPECT_EQ(result, 0) << "the message is not: " << expected;
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "top menu");
}

// The directory here is writable, so renaming a new file into place would succeed in spite of the
// file's mode 0444. The file's own permission must therefore be looked at before replacing it,
// also when it is reached through a link.
TEST_F(DosTest, AFileThatMayNotBeWrittenIsNeverReplaced) {
  ASSERT_EQ(::chmod(At("bbs/QBBS/MENUS/TOP.MNU").c_str(), 0444), 0);
  ASSERT_EQ(::symlink("TOP.MNU", At("bbs/QBBS/MENUS/LINK.MNU").c_str()), 0);
  const Names before = tree.Names("bbs/QBBS/MENUS");
  for (const char* path : {"MENUS\\top.mnu", "MENUS\\LINK.MNU"}) {
    const Result<void> written = dos.WriteFileAtomic(path, "lost");
    ASSERT_FALSE(written) << path;
    EXPECT_EQ(written.error(), std::string(path) + " is read-only");
    // With no earlier state to hold the file to, the checked write must still refuse a read-only
    // file, in the same words.
    const auto checked = dos.WriteFileChecked(path, "lost", std::nullopt);
    ASSERT_FALSE(checked) << path;
    EXPECT_EQ(checked.error(), std::string(path) + " is read-only");
  }
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "top menu");
  EXPECT_EQ(tree.Names("bbs/QBBS/MENUS"), before);  // no temporary file left
  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\NEW.MNU", "new", IfExists::Fail));  // a new file beside it is no matter

  // Writable by others but not by us: the same.
  ASSERT_EQ(::chmod(At("bbs/QBBS/MENUS/TOP.MNU").c_str(), 0464), 0);
  // Mode 0464 lets the owner only read while the group may write. Looking for any write bit in the
  // mode would let this save through; what counts is whether this process may write.
  const int result = InChildWithoutOverride([&] {
    const Result<void> written = dos.WriteFileAtomic("MENUS\\TOP.MNU", "lost");
    return !written && written.error() == "MENUS\\TOP.MNU is read-only" ? 0 : 2;
  });
  if (result == 77) GTEST_SKIP() << "cannot run without the capability to write anywhere";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "top menu");
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so a mistake
// here shows as a test that hangs and not as a failed comparison. The two LOOP links name each
// other, which the system reports as too many levels.
TEST_F(DosTest, OnlyRegularFilesAreReadAndNothingWaits) {
  ASSERT_EQ(::mkfifo(At("bbs/QBBS/MENUS/PIPE.MNU").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", At("bbs/QBBS/MENUS/NULL.MNU").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", At("bbs/QBBS/LIMITS.CTL").c_str()), 0);
  ASSERT_EQ(::symlink("GONE.MNU", At("bbs/QBBS/MENUS/DANGLING.MNU").c_str()), 0);
  ASSERT_EQ(::symlink("LOOP2.MNU", At("bbs/QBBS/MENUS/LOOP1.MNU").c_str()), 0);
  ASSERT_EQ(::symlink("LOOP1.MNU", At("bbs/QBBS/MENUS/LOOP2.MNU").c_str()), 0);
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"MENUS\\PIPE.MNU", "cannot read MENUS\\PIPE.MNU: it is a FIFO (named pipe), not a regular file"},
      {"menus\\null.mnu", "cannot read menus\\null.mnu: it is a character device, not a regular file"},
      {"LIMITS.CTL", "cannot read LIMITS.CTL: it is a character device, not a regular file"},
      {"MENUS\\DANGLING.MNU",
       "cannot open MENUS\\DANGLING.MNU: it is a symbolic link to GONE.MNU, which does not exist"},
      {"MENUS\\LOOP1.MNU", "cannot open MENUS\\LOOP1.MNU: Too many levels of symbolic links"},
      {"MENUS\\ART", "cannot read MENUS\\ART: it is a directory"},
  };
  // The check, the whole read and the read by lines must agree on the reason, so the message does
  // not depend on which one a caller happens to use first.
  for (const auto& c : cases) {
    EXPECT_FALSE(dos.CanRead(c.path)) << c.path;
    Result<void> readable = dos.CheckReadable(c.path);
    ASSERT_FALSE(readable) << c.path;
    EXPECT_EQ(readable.error(), c.message);
    auto bytes = dos.ReadFile(c.path);
    ASSERT_FALSE(bytes) << c.path;
    EXPECT_EQ(bytes.error(), c.message);
    auto lines = dos.ReadLines(c.path);
    ASSERT_FALSE(lines) << c.path;
    EXPECT_EQ(lines.error(), c.message);
  }
}

// What the user names on a command line may be a pipe: it is waited on and
// read as its writer gives it, up to the bound; devices are still refused.
TEST_F(DosTest, AFifoOrStandardInputIsReadAsItsWriterGivesIt) {
  // Comes to 208,890 bytes: 20,000 times the six characters of "line " and the line end, plus
  // 88,890 digits. One read cannot fetch it all, so the reader has to go on until the writer
  // closes.
  std::string document;
  for (int i = 0; i < 20000; ++i) document += "line " + std::to_string(i) + "\n";  // more than a pipe holds
  const std::string fifo = At("bbs/QBBS/DOC.FIFO");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // The writer opens the FIFO only after the read began.
    PipeWriter writer = PipeWriter::ToFifo(fifo, document);
    auto read = dos.ReadFileOrFifo("doc.fifo", Dos::kWholeFile);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, document);
  }
  {
    // Here the reader stops at 1,001 bytes while the writer still has most of the document left.
    // Each writer lives in a block of its own, so it is gone before the next one starts.
    PipeWriter writer = PipeWriter::ToFifo(fifo, document);
    auto start = dos.ReadFileOrFifo("DOC.FIFO", 1001);
    ASSERT_TRUE(start) << start.error();
    EXPECT_EQ(*start, document.substr(0, 1001));
  }
  // On a non-blocking pipe a read that finds nothing yet fails at once instead of waiting. Taking
  // that for the end of input would cut the document short.
  for (bool nonBlocking : {false, true}) {
    PipeWriter writer = PipeWriter::ToStandardInput(document, nonBlocking);
    // The bound is one byte more than the document, so the read has to end because the input ended
    // and not because the bound was reached.
    auto read = ReadStandardInput(document.size() + 1);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, document) << "non-blocking " << nonBlocking;
  }
  {
    PipeWriter writer = PipeWriter::ToStandardInput(document);
    auto start = ReadStandardInput(100);
    ASSERT_TRUE(start) << start.error();
    EXPECT_EQ(*start, document.substr(0, 100));
  }

  // A regular file is read as ReadFile reads it; what is neither is refused the same way.
  auto file = dos.ReadFileOrFifo("MENUS\\TOP.MNU", 3);
  ASSERT_TRUE(file) << file.error();
  EXPECT_EQ(*file, "top");
  ASSERT_EQ(::symlink("/dev/zero", At("bbs/QBBS/ZERO").c_str()), 0);
  // Comparing with ReadFile keeps the two calls in step. The check of the full text after the loop
  // makes sure they do not agree on a wrong message.
  for (const char* refused : {"ZERO", "MENUS\\ART", "MENUS\\NONE.TXT"}) {
    auto read = dos.ReadFileOrFifo(refused, 100);
    ASSERT_FALSE(read) << refused;
    EXPECT_EQ(read.error(), dos.ReadFile(refused, 100).error());
  }
  EXPECT_EQ(dos.ReadFileOrFifo("ZERO", 100).error(), "cannot read ZERO: it is a character device, not a regular file");
}

// Following the link, as a save does, leads to /dev/null itself. With enough rights, renaming a
// file over it would replace the device for the whole system, so anything that is not a regular
// file has to be refused first.
TEST_F(DosTest, SavingNeverReplacesADevice) {
  ASSERT_EQ(::symlink("/dev/null", At("bbs/QBBS/MENUS/NULL.MNU").c_str()), 0);
  ASSERT_EQ(::mkfifo(At("bbs/QBBS/MENUS/PIPE.MNU").c_str(), 0644), 0);
  Result<void> device = dos.WriteFileAtomic("MENUS\\NULL.MNU", "menu");
  ASSERT_FALSE(device);
  EXPECT_EQ(device.error(), "cannot write MENUS\\NULL.MNU: it is a character device, not a regular file");
  Result<void> fifo = dos.WriteFileAtomic("MENUS\\PIPE.MNU", "menu");
  ASSERT_FALSE(fifo);
  EXPECT_EQ(fifo.error(), "cannot write MENUS\\PIPE.MNU: it is a FIFO (named pipe), not a regular file");
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // Both ends are checked: the device is still a character device, and the link to it was not
  // turned into a file.
  ASSERT_EQ(::lstat(At("bbs/QBBS/MENUS/NULL.MNU").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(DosTest, ReadsOfHugeFilesStopAtTheirBoundAndSaySo) {
  // A sparse file of 4 GiB: reading it whole would take all the memory.
  const std::string huge = tree.File("bbs/QBBS/HUGE.TXT");
  // 4 GiB is 4,294,967,296 bytes, exactly one more than a 32-bit number can hold; a size cut to 32
  // bits would come out as 0.
  ASSERT_EQ(::truncate(huge.c_str(), 4LL << 30), 0);
  auto start = dos.ReadFile("HUGE.TXT", 1000);
  ASSERT_TRUE(start) << start.error();
  EXPECT_EQ(start->size(), 1000u);
  // The file is all NUL bytes without a single line end, so only the limits can stop this read.
  // Ctrl-Z handling is off, and the cut flag tells the caller that there was more.
  auto text = dos.ReadLines("HUGE.TXT", {.ctrlZEndsText = false, .maxLineLength = 255, .maxLines = 50});
  ASSERT_TRUE(text) << text.error();
  EXPECT_TRUE(text->cut);
  EXPECT_LE(text->lines.size(), 50u);

  std::string sixty;
  for (int i = 1; i <= 60; ++i) sixty += std::to_string(i) + "\r\n";
  tree.File("bbs/QBBS/SIXTY.TXT", sixty);
  auto fifty = dos.ReadLines("SIXTY.TXT", {.maxLines = 50});
  ASSERT_TRUE(fifty);
  ASSERT_EQ(fifty->lines.size(), 50u);
  EXPECT_EQ(fifty->lines.back(), "50");
  EXPECT_TRUE(fifty->cut);
  // The limit equals the number of lines, so nothing is left out and the flag must stay false. A
  // check that set it as soon as the limit was reached would fail here.
  auto whole = dos.ReadLines("SIXTY.TXT", {.maxLines = 60});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->lines.size(), 60u);
  EXPECT_FALSE(whole->cut);
}

// A save clears away temporary files of its own target only, and only those whose writer is no
// longer at work. Four leftovers tell the cases apart: a dead writer's, one without a process
// number, a live writer's and another file's.
TEST_F(DosTest, ASaveRemovesWhatKilledSavesOfThatFileLeftBehind) {
  // A writer that died: its process number no longer runs.
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  // Waiting for the child also reaps it. Until then it would remain as a zombie, and its process
  // number would still count as in use.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = ".TOP.MNU.kestrel-" + std::to_string(gone) + "-Ab3dEf";
  tree.File("bbs/QBBS/MENUS/" + dead, "half a menu");
  tree.File("bbs/QBBS/MENUS/.TOP.MNU.kestrel-XyZ123", "older form");
  // A writer still at work: alive, and holding its file's lock.
  int ready[2];
  // The child sends one byte through this pipe once it has made its file and holds the lock.
  // Without that signal the save below could run before there was a live writer to spare.
  ASSERT_EQ(::pipe(ready), 0);
  const std::string liveName = At("bbs/QBBS/MENUS/.TOP.MNU.kestrel-");
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The name carries the child's own process number, so the parent can work out the same name
    // from what fork returned.
    const std::string mine = liveName + std::to_string(::getpid()) + "-Qw9eRt";
    const int fd = ::open(mine.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const std::string live = ".TOP.MNU.kestrel-" + std::to_string(writer) + "-Qw9eRt";
  // Belongs to MAIN.MNU, so a save of TOP.MNU has to leave it alone, whoever wrote it.
  tree.File("bbs/QBBS/MENUS/.MAIN.MNU.kestrel-Zz0000", "another file's");

  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\TOP.MNU", "saved"));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "saved");
  EXPECT_FALSE(tree.Has("bbs/QBBS/MENUS/" + dead));
  EXPECT_FALSE(tree.Has("bbs/QBBS/MENUS/.TOP.MNU.kestrel-XyZ123"));
  EXPECT_TRUE(tree.Has("bbs/QBBS/MENUS/" + live));
  EXPECT_TRUE(tree.Has("bbs/QBBS/MENUS/.MAIN.MNU.kestrel-Zz0000"));
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// Writes a set of files into one directory, with the same care for modes and leftovers as a single
// save. Atomic holds for each file by itself, not for the set.
TEST_F(DosTest, ManyFilesOfADirectoryAreWrittenAtomicallyInOneGo) {
  tree.File("bbs/SITE/index.html", "old");
  ::chmod(At("bbs/SITE/index.html").c_str(), 0640);
  tree.File("bbs/SITE/.index.html.kestrel-XyZ123", "a run cut short");
  // The target's name ends at the last mark, not at the first: cut at the first, this leftover
  // would seem to belong to a file called "a" and would not be cleared when a.kestrel-b.html is
  // written.
  tree.File("bbs/SITE/.a.kestrel-b.html.kestrel-XyZ123", "a run cut short");  // the mark in the name itself
  tree.File("bbs/SITE/.notes.txt.kestrel-XyZ123", "another file's");
  const std::string page = "a page";
  ASSERT_TRUE(dos.WriteFilesAtomic("C:\\SITE", {{"index.html", "new"}, {"a.kestrel-b.html", page}}));
  EXPECT_EQ(tree.Read("bbs/SITE/index.html"), "new");
  EXPECT_EQ(tree.Read("bbs/SITE/a.kestrel-b.html"), "a page");
  struct stat st;
  ASSERT_EQ(::stat(At("bbs/SITE/index.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The leftovers of both written files are gone, while the one of notes.txt, which was not in the
  // set, stays.
  EXPECT_EQ(tree.Names("bbs/SITE"),
            (std::vector<std::string>{".notes.txt.kestrel-XyZ123", "a.kestrel-b.html", "index.html"}));
  // A file that may not be written stops the run there, as it stops a save.
  ::chmod(At("bbs/SITE/index.html").c_str(), 0444);
  // The files are taken in the order given. first.html is already in place when index.html is
  // refused, and it stays; last.html is not reached.
  auto refused = dos.WriteFilesAtomic("C:\\SITE", {{"first.html", "1"}, {"index.html", "2"}, {"last.html", "3"}});
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("is read-only"), std::string::npos) << refused.error();
  EXPECT_TRUE(tree.Has("bbs/SITE/first.html"));
  EXPECT_FALSE(tree.Has("bbs/SITE/last.html"));
}

// Unlike Resolve, Confine does not take a leading separator as the host's root: \etc becomes
// C:\etc. For ..\..\..\etc from C:\QBBS the first ".." reaches C:\, the others stay there, and the
// result is C:\etc.
TEST_F(DosTest, PathsFromFilesStayOnTheMappedDrives) {
  ASSERT_TRUE(dos.SetCurrentDirectory("C:\\QBBS"));
  const struct {
    const char* path;
    const char* confined;
  } cases[] = {
      {"FILES\\UPLOADS", "C:\\QBBS\\FILES\\UPLOADS"},
      {"..\\..\\..\\etc", "C:\\etc"},
      {"FILES\\..\\..\\..\\..\\x", "C:\\x"},
      {"\\etc\\passwd", "C:\\etc\\passwd"},
      {"/etc", "C:\\etc"},
      {"\\", "C:\\"},
      {".", "C:\\QBBS"},
      {"D:\\..\\X", "D:\\..\\X"},  // a drive of its own: Resolve stops at its root
  };
  for (const auto& c : cases) {
    auto confined = dos.Confine(c.path);
    ASSERT_TRUE(confined) << c.path << ": " << confined.error();
    EXPECT_EQ(*confined, c.confined) << c.path;
  }
  // Confined first and then resolved, the path ends up inside the directory mapped to C:, far from
  // the host's own /etc. It does not exist there, so its parts are kept as given.
  auto resolved = dos.Resolve(*dos.Confine("..\\..\\..\\..\\etc\\passwd"));
  ASSERT_TRUE(resolved);
  EXPECT_EQ(*resolved, At("bbs/etc/passwd"));

  // Off the drives only what stays below the current directory is taken.
  Dos off(DriveMap{}, At("bbs/QBBS"));
  // Without a mapped drive the result is relative. MENUS\..\TEXT goes one level down and one up,
  // so it never leaves the current directory and shortens to TEXT.
  auto below = off.Confine("MENUS\\..\\TEXT");
  ASSERT_TRUE(below) << below.error();
  EXPECT_EQ(*below, "TEXT");
  // Two of these are absolute, one climbs at once, and the last goes down one level and up two.
  // With no drive to hold them they are refused, and the error points to the option that would map
  // one.
  for (const char* refused : {"\\etc", "/etc", "..\\x", "MENUS\\..\\..\\x"}) {
    auto confined = off.Confine(refused);
    ASSERT_FALSE(confined) << refused;
    EXPECT_NE(confined.error().find("--drive"), std::string::npos) << confined.error();
  }
}

TEST(HostNames, TypedNamesBecomeUtf8AndHostNamesShowInThePcSet) {
  const struct {
    const char* typed;  // code page 437
    const char* host;   // UTF-8
  } cases[] = {
      {"TOP.MNU", "TOP.MNU"},
      {"m\x82nu.mnu", "m\xC3\xA9nu.mnu"},          // é
      {"\x8E\x99\x9A", "\xC3\x84\xC3\x96\xC3\x9C"},  // ÄÖÜ
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},  // ╔═╗
  };
  // Each pair is checked in both directions, so a typed name that is stored and shown again comes
  // back byte for byte.
  for (const auto& c : cases) {
    EXPECT_EQ(HostName(c.typed), c.host) << c.typed;
    EXPECT_EQ(ShownName(c.host), c.typed) << c.host;
  }
  // Valid UTF-8 is a host name already; characters the PC lacks show as "?".
  EXPECT_EQ(HostName("m\xC3\xA9nu"), "m\xC3\xA9nu");
  // Six bytes make two characters, and each gives one question mark; the substitute stands for a
  // character, not for a byte.
  EXPECT_EQ(ShownName("\xE6\x97\xA5\xE6\x9C\xAC.MNU"), "??.MNU");
  // Bytes that are no UTF-8 are PC characters and show as they are.
  EXPECT_EQ(ShownName("cannot open m\x82nu: gone"), "cannot open m\x82nu: gone");
  // The same conversion counts the characters without a PC form and stops
  // after as many characters as asked for.
  const LossyPcText pc = Utf8ToPc("Men\xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC!", 6);
  // The limit of 6 counts characters: M, e, n, ü, the space and the first of the two the PC set
  // lacks. The second one is not reached, so one unmatched character is counted here and two in
  // the next call, which has no limit.
  EXPECT_EQ(pc.text, "Men\x81 ?");
  EXPECT_EQ(pc.unmatched, 1u);
  EXPECT_EQ(Utf8ToPc("\xE6\x97\xA5\xE6\x9C\xAC!").unmatched, 2u);
}

// Written raw, an escape character in a file name could start a terminal command, so control
// characters become the visible signs the PC set draws for them. The C1 controls are valid UTF-8
// too, but their two bytes are each taken as a PC character instead.
TEST(HostNames, NamesAreWrittenAsUtf8WithoutControlCharacters) {
  const struct {
    const char* name;
    const char* written;
  } cases[] = {
      {"m\xC3\xA9nu \xE6\x97\xA5", "m\xC3\xA9nu \xE6\x97\xA5"},              // UTF-8 stays, PC set or not
      {"CAF\x82.MNU", "CAF\xC3\xA9.MNU"},                                     // a PC é, as a DOS program wrote it
      {"\x1b]2;x\x07|\n|\x7F", "\xE2\x86\x90]2;x\xE2\x80\xA2|\xE2\x97\x99|\xE2\x8C\x82"},  // ← • ◙ ⌂
      {"\x9B\xFF", "\xC2\xA2\xC2\xA0"},                                       // no UTF-8: ¢ and a hard blank
      {"\xC2\x9B[2J \xC2\x85", "\xE2\x94\xAC\xC2\xA2[2J \xE2\x94\xAC\xC3\xA0"},  // C1 controls in UTF-8: ┬¢, ┬à
  };
  for (const auto& c : cases) EXPECT_EQ(HostTextAsUtf8(c.name), c.written) << c.name;
}

// Here nothing is replaced quietly: the text converts as a whole or is refused with the reason.
// Signs drawn for control codes are accepted, so the smiling face becomes byte 1.
TEST(HostNames, TextWrittenByHandIsTakenInThePcSetOrRefused) {
  auto pc = PcText("\xE2\x95\x94\xE2\x95\x90 \xC3\xA9\xE2\x98\xBA");  // ╔═ é☺
  ASSERT_TRUE(pc) << pc.error();
  EXPECT_EQ(*pc, "\xC9\xCD \x82\x01");
  auto euro = PcText("5 \xE2\x82\xAC");
  ASSERT_FALSE(euro);
  EXPECT_EQ(euro.error(), "the character \xE2\x82\xAC (U+20AC) is not in the PC character set");
  auto latin1 = PcText("caf\xE9");
  ASSERT_FALSE(latin1);
  // Bytes are counted from 1: c, a and f are the first three, and the lone 0xE9 is the fourth.
  EXPECT_EQ(latin1.error(), "byte 4 is not UTF-8");
  // A name from the command line stays as typed where the PC set fails it.
  EXPECT_EQ(PcName("5 \xE2\x82\xAC"), "5 \xE2\x82\xAC");
  // A name the PC set can express is converted, so é becomes the single byte 0x82. The name with
  // the euro sign keeps its UTF-8 bytes and gets no question mark, which would make it name
  // another file.
  EXPECT_EQ(PcName("m\xC3\xA9nu"), "m\x82nu");
}

// Callers type 0x82 for é, and the disk holds the two UTF-8 bytes. The listing gives the names as
// the host has them, so they are turned back with ShownName before they are compared.
TEST_F(DosTest, NamesTypedInThePcSetAreUtf8OnTheHost) {
  ASSERT_TRUE(dos.WriteFileAtomic("MENUS\\m\x82nu.MNU", "accent"));
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/m\xC3\xA9nu.MNU"), "accent");
  auto again = dos.ReadFile("menus\\m\x82nu.mnu");  // ASCII letters in any case
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, "accent");
  auto listed = dos.List("MENUS", "M*.MNU", {EntryKinds::Files});
  ASSERT_TRUE(listed);
  Names shown;
  for (const DirEntry& e : *listed) shown.push_back(ShownName(e.name));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (Names{"main.mnu", "m\x82nu.MNU"}));  // sorted as signed chars

  // A name a DOS program wrote to the disk in PC characters (not UTF-8) is
  // found too, by the same bytes, in any case of its ASCII letters.
  tree.File("bbs/QBBS/MENUS/MEN\x9A.MNU", "raw");
  // As UTF-8 the typed 0x9A would be Ü in two bytes, and no such name is on the disk. The lookup
  // must therefore also try the bytes as typed, with only the ASCII letters around them matched in
  // any case.
  auto raw = dos.ReadFile("menus\\men\x9A.mnu");
  ASSERT_TRUE(raw) << raw.error();
  EXPECT_EQ(*raw, "raw");
}

TEST_F(DosTest, ADiskThatFillsUpMidWriteKeepsTheOldFile) {
  // A file-size limit makes the write fail part way, as a full disk does,
  // and works for root too. It is set in a child process, which reports
  // through its exit code; the limit's signal must not end it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The limit applies to the whole process and, once the hard value is lowered, normally cannot be
  // raised again, so it must not be set in the test process. ::_exit leaves at once, without
  // running the fixture's destructors, which belong to the parent.
  if (child == 0) {
    // Starts from the default action, which ends the process. A signal already ignored by whoever
    // started the tests would otherwise hide a failure of the call that follows.
    std::signal(SIGXFSZ, SIG_DFL);
    IgnoreFileSizeSignal();
    // Sixteen bytes for both the soft and the hard limit: the write of 100,000 bytes gets under
    // way and then fails, which is the point where a half-written file could be left behind.
    struct rlimit limit {16, 16};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    Result<void> written = dos.WriteFileAtomic("menus\\TOP.MNU", std::string(100000, 'x'));
    if (written) ::_exit(1);
    if (written.error() != "cannot write menus\\TOP.MNU: File too large") ::_exit(2);
    // A program started from here has the signal's default action again
    // (bit 25 of its SigIgn mask, the lowest of the seventh hex digit, clear).
    PrintJobs jobs;
    // The grep reads its own status, so it sees the signal actions a started program inherits. The
    // "!" turns the answer round: the command succeeds only if the bit for the signal is not set.
    const Printer unignored("|! grep -q 'SigIgn:.*[13579bdf][0-9a-f]\\{6\\}$' /proc/self/status");
    if (!unignored.Print({""}, jobs)) ::_exit(4);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // If the signal had ended the child there would be no exit code to read, so this is checked
  // first.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: wrong message, 4: SIGXFSZ ignored in a child";
  EXPECT_EQ(tree.Read("bbs/QBBS/MENUS/TOP.MNU"), "top menu");
  EXPECT_EQ(tree.Names("bbs/QBBS/MENUS"),
            (Names{".hidden.mnu", "Art", "NOTES.TXT", "OLD.MNU", "Sub.Mnu", "TOP.MNU",
                   "main.mnu", "readme"}));
}

// Reading takes CRLF and plain LF in one file and by default ends at Ctrl-Z, so JUNK is not
// returned. Stopping there is the regular end of the text and does not set the cut flag.
TEST_F(DosTest, ReadsAndWritesTextLines) {
  tree.File("bbs/QBBS/TEXT/WELCOME.TXT", "Hello\r\nCaller\nbye\x1A\r\nJUNK");
  auto lines = dos.ReadLines("text\\welcome.txt");
  ASSERT_TRUE(lines) << lines.error();
  EXPECT_EQ(lines->lines, (Names{"Hello", "Caller", "bye"}));
  EXPECT_FALSE(lines->cut);
  // With Ctrl-Z as an ordinary character the last line is read too. Lines over three characters
  // lose their rest and do not run on into the next: Hello gives Hel, and bye with its Ctrl-Z
  // gives bye.
  auto cut = dos.ReadLines("TEXT\\WELCOME.TXT", {.ctrlZEndsText = false, .maxLineLength = 3});
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->lines, (Names{"Hel", "Cal", "bye", "JUN"}));

  ASSERT_TRUE(dos.WriteLines("TEXT\\OUT.TXT", {"one", "two"}));
  EXPECT_EQ(tree.Read("bbs/QBBS/TEXT/OUT.TXT"), "one\r\ntwo\r\n");
  // The line end applies only to what is appended; the lines already in the file keep their CRLF.
  ASSERT_TRUE(dos.AppendLines("text\\out.txt", {"three"}, LineEnd::Lf));
  EXPECT_EQ(tree.Read("bbs/QBBS/TEXT/OUT.TXT"), "one\r\ntwo\r\nthree\n");
  // Appending to a file that does not exist makes it. A missing directory is not made, as the last
  // case shows.
  ASSERT_TRUE(dos.AppendLines("TEXT\\LOG.TXT", {"first"}));
  EXPECT_EQ(tree.Read("bbs/QBBS/TEXT/LOG.TXT"), "first\r\n");

  auto missing = dos.ReadLines("TEXT\\NONE.TXT");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cannot open TEXT\\NONE.TXT: No such file or directory");
  Result<void> appended = dos.AppendLines("NODIR\\LOG.TXT", {"x"});
  ASSERT_FALSE(appended);
  EXPECT_EQ(appended.error(), "cannot write NODIR\\LOG.TXT: No such file or directory");
}

}  // namespace
}  // namespace kestrel
