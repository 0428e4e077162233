/*
 * Runs the demo subcommand on scratch directories and checks the files, both output streams and
 * the status. One test covers the directories it accepts, the other its refusals, which must leave
 * the disk as it was.
 */
#include <gtest/gtest.h>

#include "app/DemoInstallation.h"
#include "cli/CliFixture.h"

namespace kestrel::test {
namespace {

class DemoCommandTest : public CliFixture {};

TEST_F(DemoCommandTest, WritesTheDemoIntoANewDirectoryAndSaysHowToOpenIt) {
  // The path is taken from the start directory KESTREL, so this lands beside it. The space in the
  // name puts the quoting of the printed command to the test.
  const CliRun run = RunAsGiven({"demo", "../my demo"});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  const std::string where = dir.Path("my demo");
  for (const DemoFile& file : DemoInstallationFiles()) EXPECT_EQ(dir.Read("my demo/" + file.path), file.bytes) << file.path;
  // Standard output holds the command alone, so a shell can take it as it stands; the explanation
  // goes to standard error.
  EXPECT_EQ(run.out, "cd '" + where + "/KESTREL' && kestrel --drive 'C=" + where + "'\n");
  EXPECT_EQ(run.err, "kestrel demo: the demo installation is in " + where + "; this opens it:\n");

  // An empty directory takes it too.
  dir.Dir("empty");
  EXPECT_EQ(RunAsGiven({"demo", dir.Path("empty")}).status, kExitDone);
  EXPECT_TRUE(dir.Has("empty/QBBS/MENUS/TOP.MNU"));
}

TEST_F(DemoCommandTest, NeverWritesIntoADirectoryThatHoldsSomething) {
  dir.File("used/notes.txt", "mine");
  dir.File("used/.hidden", "mine too");
  dir.File("plain", "a file");
  const struct {
    std::string directory;
    std::string says;
  } cases[] = {
      {dir.Path("used"), "kestrel demo: " + dir.Path("used") + " is not empty: the demo goes into a new or empty directory\n"},
      {dir.Path("plain"), "kestrel demo: " + dir.Path("plain") + " is there and is not a directory\n"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunAsGiven({"demo", c.directory});
    EXPECT_EQ(run.status, kExitCannotRun);
    EXPECT_EQ(run.err, c.says);
    EXPECT_EQ(run.out, "");
  }
  // The listing includes hidden names, so an added file of either sort would show.
  EXPECT_EQ(dir.Names("used"), (std::vector<std::string>{".hidden", "notes.txt"}));
  EXPECT_EQ(dir.Read("plain"), "a file");

  // It takes no settings, so no shared options either, and needs its DIR.
  EXPECT_EQ(RunAsGiven({"demo"}).status, kExitCannotRun);
  // The directory itself would do; the added --drive causes the refusal, which must come before
  // anything is created.
  EXPECT_EQ(Run({"demo", dir.Path("fresh")}).status, kExitCannotRun);  // with --drive
  EXPECT_FALSE(dir.Has("fresh"));
}

}  // namespace
}  // namespace kestrel::test
