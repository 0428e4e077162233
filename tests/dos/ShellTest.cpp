/*
 * Shell is exercised by running real interpreters in temporary directories. Run hands one command
 * line to the interpreter and RunInteractive starts it without one; both return the child's exit
 * status, or an error when the child could not be started. ExitWordStart supplies the start-up
 * files, settings and arguments that make EXIT work in any case, chosen by the kind that
 * KindOfShell finds. The tests also check that a run leaves the caller's working directory, signal
 * handling and temporary directory as they were.
 */
#include "dos/Shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <climits>
#include <cstdlib>
#include <map>

#include "support/FakeEnvironment.h"
#include "support/TempDir.h"

namespace kestrel {
namespace {

using test::TempDir;

using test::FakeEnvironment;

TEST(Shell, PicksComspecThenShellThenBinSh) {
  // A variable that is set but empty is passed over just like one that is missing.
  const struct {
    std::map<std::string, std::string> variables;
    const char* interpreter;
  } cases[] = {
      {{{"COMSPEC", "/opt/dos/command"}, {"SHELL", "/bin/bash"}}, "/opt/dos/command"},
      {{{"COMSPEC", ""}, {"SHELL", "/bin/bash"}}, "/bin/bash"},
      {{{"SHELL", "/usr/bin/zsh"}}, "/usr/bin/zsh"},
      {{{"SHELL", ""}}, "/bin/sh"},
      {{}, "/bin/sh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandInterpreter(FakeEnvironment(c.variables)), c.interpreter);
    EXPECT_EQ(Shell(FakeEnvironment(c.variables)).Interpreter(), c.interpreter);
  }
}

TEST(Shell, RunsTheCommandLineInTheGivenDirectory) {
  TempDir tree;
  // The space in the name shows that the directory is not split into words on its way to the
  // child. The relative out.txt must land inside it.
  const std::string work = tree.Dir("Work Dir");
  char before[PATH_MAX], after[PATH_MAX];
  // Only the child may change directory; a change in this process would move every relative path
  // used afterwards.
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);

  Result<int> status = Shell("/bin/sh").Run(work, "pwd > out.txt");
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(tree.Read("Work Dir/out.txt"), work + "\n");

  ASSERT_NE(::getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

TEST(Shell, ReportsTheExitStatus) {
  TempDir tree;
  const Shell shell("/bin/sh");
  // A command that ran and failed is still a successful Result. The last two cases follow the
  // shell convention: 127 for a command not found, and 128 plus the signal number for a death by
  // signal, so SIGTERM gives 143.
  const struct {
    const char* line;
    int status;
  } cases[] = {
      {"true", 0},
      {"exit 3", 3},
      {"false", 1},
      {"no-such-command-here 2>/dev/null", 127},
      {"kill -TERM $$", 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    Result<int> status = shell.Run(tree.Path(), c.line);
    ASSERT_TRUE(status) << c.line << ": " << status.error();
    EXPECT_EQ(*status, c.status) << c.line;
  }
}

TEST(Shell, PassesTheCommandLineOrNothingToTheInterpreter) {
  TempDir tree;
  const std::string fake = tree.File("fake-shell",
                                     "#!/bin/sh\n"
                                     "printf '%s|' \"$#\" \"$@\" >> args.txt\n"
                                     "echo >> args.txt\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  const Shell shell(fake);
  Result<int> line = shell.Run(tree.Path(), "echo 'two words' > x");
  ASSERT_TRUE(line) << line.error();
  Result<int> interactive = shell.RunInteractive(tree.Path());
  ASSERT_TRUE(interactive) << interactive.error();
  EXPECT_EQ(tree.Read("args.txt"), "2|-c|echo 'two words' > x|\n0|\n");
}

TEST(Shell, NamesFromFilesReachTheProgramAsOneWordAndRunNothing) {
  TempDir tree;
  // Each name would run a command if the interpreter read it as shell text.
  const std::vector<std::string> names = {"a; touch ran1",     "$(touch ran2)",  "`touch ran3`",
                                          "it's | touch ran4", "two  words & x", "'\''; touch ran5"};
  for (const char* interpreter : {"/bin/sh", "/bin/bash"}) {
    if (::access(interpreter, X_OK) != 0) continue;
    for (const std::string& name : names) {
      // The names travel apart from the command text and are added after it, so each becomes an
      // argument of printf. The redirection before them does no harm, since a shell accepts one
      // anywhere in a simple command.
      Result<int> status = Shell(interpreter).Run(tree.Path(), "printf '%s\\n' >> got.txt", {name});
      ASSERT_TRUE(status) << status.error();
      EXPECT_EQ(*status, 0) << name;
    }
  }
  std::string expected;
  for (const std::string& name : names) expected += name + "\n";
  const std::string got = tree.Read("got.txt");
  // Each interpreter present appends the full list to the same file, so only the first list's
  // length is compared.
  EXPECT_EQ(got.substr(0, expected.size()), expected);
  for (const char* ran : {"ran1", "ran2", "ran3", "ran4", "ran5"}) EXPECT_FALSE(tree.Has(ran)) << ran;

  // The explicit length keeps the NUL inside the string. Program arguments end at their first NUL,
  // so such a name could only arrive cut short, and it is refused instead.
  Result<int> nul = Shell("/bin/sh").Run(tree.Path(), "true", {std::string("a\0b", 3)});
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error(), "cannot pass a name that holds a NUL character");
}

TEST(Shell, IgnoresCtrlCWhileTheChildRunsAndRestoresItAfter) {
  TempDir tree;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &before), 0);
  // The child interrupts us (we must live) and then itself (it must die:
  // it gets SIGINT back at its default).
  Result<int> status = Shell("/bin/sh").Run(tree.Path(), "kill -INT $PPID; kill -INT $$; echo survived");
  ASSERT_TRUE(status) << status.error();
  // The status also proves that the child did not inherit the ignored SIGINT: had it done so, it
  // would have reached the echo and ended with 0.
  EXPECT_EQ(*status, 128 + SIGINT);
  struct sigaction after {};
  ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // SIGCHLD must not stay blocked in this process once the child has been collected.
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGCHLD), 0);
}

TEST(Shell, KnowsTheShellsWhoseStartUpItCanExtend) {
  // The kind comes from the last path component, compared as a whole, so bash-wrapper is not bash.
  // A leading dash, the mark of a login shell, is ignored.
  const struct {
    const char* interpreter;
    ShellKind kind;
  } cases[] = {{"/bin/bash", ShellKind::Bash}, {"bash", ShellKind::Bash},     {"-bash", ShellKind::Bash},
               {"/usr/bin/zsh", ShellKind::Zsh}, {"/bin/sh", ShellKind::Posix}, {"/usr/bin/dash", ShellKind::Posix},
               {"ash", ShellKind::Posix},       {"/usr/bin/fish", ShellKind::Other}, {"/bin/tcsh", ShellKind::Other},
               {"/opt/bash-wrapper", ShellKind::Other}};
  for (const auto& c : cases) EXPECT_EQ(KindOfShell(c.interpreter), c.kind) << c.interpreter;
  EXPECT_TRUE(Shell("/bin/dash").TakesExitWord());
  EXPECT_FALSE(Shell("/usr/bin/fish").TakesExitWord());
  EXPECT_TRUE(ExitWordStart(ShellKind::Other, "/tmp/x", FakeEnvironment({})).files.empty());
}

// EXIT in any case leaves each shell with the status given, after the
// operator's own start-up file ran, and their variables are theirs again.
TEST(Shell, ExitInAnyCaseLeavesBashZshAndPosixShells) {
  TempDir tree;
  // The operator's own files live in home and the generated ones in ours, so the check can tell
  // whether both sets were read.
  const std::string home = tree.Dir("home"), ours = tree.Dir("ours");
  tree.File("home/.bashrc", "kestrel_own=bash\n");
  tree.File("home/.zshenv", "kestrel_env=read\n");
  tree.File("home/.zshrc", "kestrel_own=zsh\n");
  tree.File("home/.shrc", "kestrel_own=sh\n");
  const struct {
    const char* interpreter;
    ShellKind kind;
    const char* check;  // true when the operator's start-up ran and their settings are back
  } cases[] = {
      {"/bin/bash", ShellKind::Bash, "[ \"$kestrel_own\" = bash ]"},
      {"/bin/dash", ShellKind::Posix, "[ \"$kestrel_own\" = sh ] && [ \"$ENV\" = '$HOME/.shrc' ]"},
      {"/usr/bin/zsh", ShellKind::Zsh,
       "[ \"$kestrel_own\" = zsh ] && [ \"$kestrel_env\" = read ] && [ -z \"${ZDOTDIR+set}\" ]"},
  };
  for (const auto& c : cases) {
    if (::access(c.interpreter, X_OK) != 0) {
      // A missing shell is recorded as a failure, but the loop goes on so that the others are
      // still tested.
      ADD_FAILURE() << c.interpreter << " is not installed (tools/install-deps.sh installs it)";
      continue;
    }
    // ENV holds a literal $HOME, which the shell itself expands at start-up. The operator's file
    // must be found through it, and the variable must later hold the same unexpanded text.
    const ShellStart start = ExitWordStart(c.kind, ours, FakeEnvironment({{"ENV", "$HOME/.shrc"}}));
    EXPECT_TRUE(start.takesExit);
    for (const auto& [name, contents] : start.files) tree.File("ours/" + name, contents);
    for (const char* word : {"EXIT", "Exit", "eXiT", "exit"}) {
      // std::system passes this line through another shell, so every path, setting and argument is
      // quoted for that one. ZDOTDIR is removed and HOME replaced to keep the real user's start-up
      // files out of the result.
      std::string line = "cd " + QuotedWord(tree.Path()) + " && env -u ZDOTDIR HOME=" + QuotedWord(home);
      for (const std::string& setting : start.settings) line += " " + QuotedWord(setting);
      line += " " + std::string(c.interpreter);
      for (const std::string& argument : start.arguments) line += " " + QuotedWord(argument);
      // Status 7 needs both halves: a failed check stops before the exit word, and an exit word
      // the shell does not know would end with 127.
      line += " -c " + QuotedWord(std::string(c.check) + " && " + word + " 7") + " </dev/null >/dev/null 2>&1";
      const int status = std::system(line.c_str());
      ASSERT_TRUE(WIFEXITED(status)) << line;
      EXPECT_EQ(WEXITSTATUS(status), 7) << c.interpreter << " " << word;
    }
  }
}

TEST(Shell, TheInteractiveShellGetsItsStartUpFilesAndLeavesNoneBehind) {
  TempDir tree;
  // A shell named sh whose start-up file says EXIT at once.
  const std::string fake = tree.File("bin/sh",
                                     "#!/bin/dash\n"
                                     "exec /bin/dash -i -c 'EXIT 5' </dev/null >/dev/null 2>&1\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  const std::string temporary = tree.Dir("tmp");
  const char* before = ::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid after setenv.
  const std::string kept = before ? before : "";
  ::setenv("TMPDIR", temporary.c_str(), 1);
  Result<int> status = Shell(fake).RunInteractive(tree.Path());
  // TMPDIR is put back before the first assertion, since a failing ASSERT returns from the test
  // and would leave the change in place for later ones.
  if (before) {
    ::setenv("TMPDIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ(*status, 5);
  // The start-up files were written under TMPDIR and must be gone once the shell has ended.
  EXPECT_TRUE(tree.Names("tmp").empty());
}

TEST(Shell, ReportsWhatCouldNotBeStarted) {
  TempDir tree;
  // An interpreter that cannot be started is an error, unlike the status 127 that a running shell
  // returns for an unknown command.
  Result<int> missing = Shell("/no/such/interpreter").Run(tree.Path(), "true");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "cannot start /no/such/interpreter: No such file or directory");

  const std::string nowhere = tree.Path("nowhere");
  Result<int> noDirectory = Shell("/bin/sh").Run(nowhere, "true");
  ASSERT_FALSE(noDirectory);
  EXPECT_EQ(noDirectory.error(), "cannot run /bin/sh in " + nowhere + ": No such file or directory");

  // The path exists but is a plain file, which gets its own wording instead of the system's error
  // text.
  const std::string file = tree.File("plain");
  Result<int> notDirectory = Shell("/bin/sh").RunInteractive(file);
  ASSERT_FALSE(notDirectory);
  EXPECT_EQ(notDirectory.error(), "cannot run /bin/sh in " + file + ": it is not a directory");
}

}  // namespace
}  // namespace kestrel
