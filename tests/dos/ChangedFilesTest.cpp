// Two runs on one file: a save that finds the file changed since it was
// read writes nothing, and the edit lock tells the second run of the first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "dos/Dos.h"
#include "dos/EditLock.h"
#include "support/TempDir.h"

namespace kestrel {
namespace {

using test::TempDir;

class ChangedFilesTest : public ::testing::Test {
 public:  // the cases' changes use it too
  ChangedFilesTest() { dir.File("TOP.MNU", "as read"); }

  FileOnDisk ReadNow(const std::string& name = "TOP.MNU") {
    auto opened = dos.Open(name);
    EXPECT_TRUE(opened) << opened.error();
    auto onDisk = opened->OnDisk();
    EXPECT_TRUE(onDisk) << onDisk.error();
    return *onDisk;
  }

  // Sets the modification time of `name` to `seconds` since 1970.
  void Touch(const std::string& name, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.Path(name).c_str(), times, 0), 0);
  }

  TempDir dir;
  Dos dos{DriveMap{}, dir.Path()};
};

TEST_F(ChangedFilesTest, ASaveOverAFileChangedSinceItWasReadWritesNothing) {
  const struct {
    const char* what;
    std::function<void(ChangedFilesTest&)> change;
  } cases[] = {
      {"written in place, another size", [](ChangedFilesTest& t) { t.dir.File("TOP.MNU", "theirs, longer"); }},
      {"written in place, the same size, later",
       [](ChangedFilesTest& t) {
         t.dir.File("TOP.MNU", "theirs!");
         t.Touch("TOP.MNU", 2000000000);
       }},
      {"another file renamed over it, the same size and time",
       [](ChangedFilesTest& t) {
         t.dir.File("COPY", "theirs!");
         t.Touch("TOP.MNU", 1000000000);
         t.Touch("COPY", 1000000000);
         ASSERT_EQ(std::rename(t.dir.Path("COPY").c_str(), t.dir.Path("TOP.MNU").c_str()), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.File("TOP.MNU", "as read");
    Touch("TOP.MNU", 1000000000);
    const FileOnDisk read = ReadNow();
    c.change(*this);
    auto written = dos.WriteFileChecked("top.mnu", "ours", read);
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(written->changedOnDisk);
    EXPECT_NE(dir.Read("TOP.MNU"), "ours");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"TOP.MNU"}));  // no temporary file left
  }
}

TEST_F(ChangedFilesTest, ASaveOverTheFileAsItWasReadWritesAndTellsTheNewState) {
  FileOnDisk read = ReadNow();
  auto written = dos.WriteFileChecked("TOP.MNU", "ours", read);
  ASSERT_TRUE(written) << written.error();
  EXPECT_FALSE(written->changedOnDisk);
  EXPECT_EQ(dir.Read("TOP.MNU"), "ours");
  // What it tells is what the next save is held to: a second save passes.
  EXPECT_EQ(written->written, ReadNow());
  written = dos.WriteFileChecked("TOP.MNU", "ours again", written->written);
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->changedOnDisk);
  EXPECT_EQ(dir.Read("TOP.MNU"), "ours again");

  // A file that is gone is written anew; another file is not held to the stamp.
  read = ReadNow();
  ASSERT_EQ(::unlink(dir.Path("TOP.MNU").c_str()), 0);
  written = dos.WriteFileChecked("TOP.MNU", "back", read);
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->changedOnDisk);
  EXPECT_EQ(dir.Read("TOP.MNU"), "back");
  written = dos.WriteFileChecked("OTHER.MNU", "other", read);
  ASSERT_TRUE(written);
  EXPECT_FALSE(written->changedOnDisk);
  EXPECT_EQ(dir.Read("OTHER.MNU"), "other");
}

TEST_F(ChangedFilesTest, AFileNearThePathLimitIsSavedAsItIsRead) {
  // Directories of 200 characters down to a menu whose path is 4,080
  // characters long: the temporary file's path would be longer than the
  // system takes.
  std::string relative;
  while (dir.Path(relative).size() + 202 < 4080 - 12) relative += (relative.empty() ? "" : "/") + std::string(200, 'd');
  const std::string name = std::string(4080 - dir.Path(relative).size() - 1 - 4, 'm') + ".MNU";
  const std::string path = dir.Path(relative) + "/" + name;
  ASSERT_EQ(path.size(), 4080u);
  dir.Dir(relative);
  ASSERT_TRUE(dos.WriteFileAtomic(path, "first"));
  auto read = dos.ReadFile(path);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, "first");
  auto opened = dos.Open(path);
  ASSERT_TRUE(opened);
  auto written = dos.WriteFileChecked(path, "second", *opened->OnDisk());
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*dos.ReadFile(path), "second");
  EXPECT_EQ(dir.Names(relative), (std::vector<std::string>{name}));
}

TEST_F(ChangedFilesTest, TheEditLockTellsASecondRunAndGoesWithItsHolder) {
  const std::string file = dir.Path("TOP.MNU");
  ASSERT_EQ(::symlink("TOP.MNU", dir.Path("LINK.MNU").c_str()), 0);
  LockAttempt first = LockForEditing(file);
  ASSERT_TRUE(first.lock.Held());
  EXPECT_EQ(first.heldBy, 0);
  EXPECT_EQ(first.lock.File(), file);
  EXPECT_EQ(dir.Read(".TOP.MNU.kestrel.lock"), std::to_string(::getpid()) + "\n");

  // Another open of the lock (as another run makes) finds it held, also by
  // way of a link to the file.
  for (const std::string& path : {file, dir.Path("LINK.MNU")}) {
    const LockAttempt second = LockForEditing(path);
    EXPECT_FALSE(second.lock.Held()) << path;
    EXPECT_EQ(second.heldBy, ::getpid()) << path;
    EXPECT_EQ(EditLockHolder(path), ::getpid()) << path;  // asked without taking it
  }

  first.lock.Release();
  EXPECT_FALSE(dir.Has(".TOP.MNU.kestrel.lock"));
  EXPECT_EQ(EditLockHolder(file), 0);
  EXPECT_FALSE(dir.Has(".TOP.MNU.kestrel.lock"));  // asking makes no lock file
  LockAttempt again = LockForEditing(file);
  EXPECT_TRUE(again.lock.Held());
  again = LockAttempt{};  // a lock that goes away lets go
  EXPECT_FALSE(dir.Has(".TOP.MNU.kestrel.lock"));
}

TEST_F(ChangedFilesTest, TheEditLockTakesOverWhatADeadRunLeftAndNeverFollowsALink) {
  const std::string file = dir.Path("TOP.MNU");
  dir.File(".TOP.MNU.kestrel.lock", "999999999\n");  // its run ended without a word
  EXPECT_EQ(EditLockHolder(file), 0);
  const LockAttempt taken = LockForEditing(file);
  EXPECT_TRUE(taken.lock.Held());
  EXPECT_EQ(taken.heldBy, 0);
  EXPECT_EQ(dir.Read(".TOP.MNU.kestrel.lock"), std::to_string(::getpid()) + "\n");

  dir.File("MAIN.MNU", "main");
  dir.File("victim", "keep me");
  ASSERT_EQ(::symlink("victim", dir.Path(".MAIN.MNU.kestrel.lock").c_str()), 0);
  const LockAttempt refused = LockForEditing(dir.Path("MAIN.MNU"));
  EXPECT_FALSE(refused.lock.Held());
  EXPECT_EQ(refused.heldBy, 0);
  EXPECT_EQ(dir.Read("victim"), "keep me");
}

}  // namespace
}  // namespace kestrel
