/*
 * Looks up programs along PATH and runs them as filters from input text to output text. The
 * environment comes in as a lookup function, so a test can supply a PATH without changing the real
 * one. RunFilter returns the output or an error that starts with the program's path, and its
 * limits stop a program that runs or writes too long.
 */
#include "dos/Programs.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/TempDir.h"

namespace kestrel {
namespace {

EnvironmentLookup PathIs(std::optional<std::string> path) {
  return [path](const std::string& name) { return name == "PATH" ? path : std::nullopt; };
}

TEST(FindProgram, LooksAlongPathForAnExecutableFile) {
  test::TempDir dir;
  dir.File("bin/tool", "#!/bin/sh\n");  // not executable: passed over
  dir.File("other/tool", "#!/bin/sh\n");
  ::chmod(dir.Path("other/tool").c_str(), 0755);
  dir.Dir("bin/dir-tool");
  EXPECT_EQ(FindProgram("tool", PathIs(dir.Path("nothing") + ":" + dir.Path("bin") + ":" + dir.Path("other"))),
            dir.Path("other/tool"));
  // A directory usually has its execute bits set, so checking permission alone would accept it.
  EXPECT_EQ(FindProgram("dir-tool", PathIs(dir.Path("bin"))), std::nullopt);
  EXPECT_EQ(FindProgram("tool", PathIs(std::nullopt)), std::nullopt);
  // Joined to bin this would reach an executable file, so the name itself must be refused.
  EXPECT_EQ(FindProgram("../other/tool", PathIs(dir.Path("bin"))), std::nullopt);
}

TEST(RunFilter, GivesTheInputAndTakesTheOutputWithoutDeadlockOnLargeAmounts) {
  const std::string input(4u << 20, 'x');  // more than any pipe holds
  // cat writes while it reads, so sending all the input before reading any output would block
  // both.
  auto echoed = RunFilter({"/bin/cat"}, input);
  ASSERT_TRUE(echoed.ok()) << echoed.error();
  EXPECT_EQ(*echoed, input);
  auto none = RunFilter({"/bin/sh", "-c", "printf done"}, "");
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_EQ(*none, "done");
}

TEST(RunFilter, SaysWhyAProgramFailed) {
  auto status = RunFilter({"/bin/sh", "-c", "echo 'syntax error in line 1' >&2; echo more >&2; exit 3"}, "");
  ASSERT_FALSE(status.ok());
  // Only the first line of the error output is quoted.
  EXPECT_EQ(status.error(), "/bin/sh: it failed (status 3): syntax error in line 1");
  auto missing = RunFilter({"/nonexistent/dot"}, "");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "/nonexistent/dot: cannot start it: No such file or directory");
  const auto start = std::chrono::steady_clock::now();
  FilterLimits limits;
  limits.time = std::chrono::milliseconds(300);
  auto slow = RunFilter({"/bin/sleep", "30"}, "", limits);
  ASSERT_FALSE(slow.ok());
  EXPECT_EQ(slow.error(), "/bin/sleep: it ran longer than 300 ms and was ended");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Drops the 300 ms limit, so that only the output limit is under test.
  limits = FilterLimits{};
  limits.outputBytes = 1000;
  auto chatty = RunFilter({"/bin/sh", "-c", "yes"}, "", limits);
  ASSERT_FALSE(chatty.ok());
  EXPECT_EQ(chatty.error(), "/bin/sh: it wrote more than 1000 bytes");
}

}  // namespace
}  // namespace kestrel
