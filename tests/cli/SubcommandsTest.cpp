/*
 * Checks what the subcommands have in common: help text, option names, the shared --drive, --menus
 * and --text, and the search for the QuickBBS directory. The help tests walk the table of
 * subcommands, so a new entry is covered as soon as it is listed. The others use `check` as their
 * sample, since its closing count shows which menus were read. Run adds its own --drive C= at the
 * end, so a test that names another drive passes the option twice.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/CliFixture.h"

namespace kestrel::test {
namespace {

class Subcommands : public CliFixture {};

TEST_F(Subcommands, EachHasItsHelpWithTheSharedOptions) {
  ASSERT_FALSE(SubcommandTable().empty());
  for (const SubcommandEntry& entry : SubcommandTable()) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(IsSubcommand(entry.name));
    const CliRun run = Run({entry.name, "--help"});
    EXPECT_EQ(run.status, kExitDone);
    EXPECT_EQ(run.out.rfind(std::string(entry.summary) + "\nUsage: kestrel " + entry.name + " [OPTIONS]", 0), 0u)
        << run.out;
    for (const char* option : {"--drive L=DIR", "--menus DIR", "--text DIR", "Exit status: 0"})
      EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_FALSE(IsSubcommand("TOP"));
  EXPECT_FALSE(IsSubcommand("--help"));
}

// The option names the manual page is held to are the ones each help shows.
TEST_F(Subcommands, OptionNamesAreThoseOfTheHelp) {
  std::map<std::string, std::vector<std::string>> byName;
  for (const SubcommandEntry& entry : SubcommandTable()) {
    const std::vector<std::string> names = SubcommandOptionNames(entry);
    // Stops the test if there are fewer than three names, because the iterators below step over
    // the three shared ones.
    ASSERT_GE(names.size(), 3u) << entry.name;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"--drive", "--menus", "--text"}));
    const std::string help = Run({entry.name, "--help"}).out;
    // The blanks around the name keep it from matching inside a longer option.
    for (const std::string& name : names) EXPECT_NE(help.find("  " + name + " "), std::string::npos) << name;
    byName[entry.name] = std::vector<std::string>(names.begin() + 3, names.end());
  }
  EXPECT_EQ(byName["check"], std::vector<std::string>{"--format"});
  EXPECT_EQ(byName["graph"], std::vector<std::string>{"--level"});
  EXPECT_EQ(byName["dump"], std::vector<std::string>{"--cp437"});
  EXPECT_EQ(byName["import"], std::vector<std::string>{});
}

TEST_F(Subcommands, SharedOptionsWhereverTheyStand) {
  Menu("TOP.MNU", {FixtureCommand(1, "MAIN", 'M')});
  dir.File("ELSEWHERE/MENUS/TOP.MNU", FixtureMenu({}));
  // --drive takes one value each time: the menu after it stays a menu.
  CliRun run = Run({"check", "--drive", "D=" + dir.Path("ELSEWHERE"), "TOP"});
  // TOP on C: leads to MAIN, which does not exist: that is the one error.
  EXPECT_EQ(run.status, kExitFindings) << run.err;
  // Takes the last line of the output by searching from before the final newline. If there is no
  // earlier newline, npos + 1 wraps to 0 and the whole text is taken.
  EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), "1 menu checked: 1 error, 0 warnings\n");
  // --menus replaces CONFIG.BBS's menu directory, DOS paths through the drives.
  run = Run({"check", "--menus", "D:\\MENUS", "--drive", "D=" + dir.Path("ELSEWHERE")});
  // D:\MENUS is resolved although its --drive comes after it; the TOP there has no commands, hence
  // no errors.
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "1 menu checked: 0 errors, 0 warnings\n");

  run = Run({"check", "--drive", "C:nothing"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err, "kestrel check: --drive: 'C:nothing' is not of the form LETTER=DIRECTORY\n");
  EXPECT_EQ(Run({"frobnicate"}).status, kExitCannotRun);
}

TEST_F(Subcommands, WithoutASetupFileTheStartDirectoryIsTheQuickBbsDirectory) {
  // QBBS still has its CONFIG.BBS, but nothing names that directory now, so the command looks in
  // KESTREL and fails.
  std::remove(dir.Path("KESTREL/KESTREL.CTL").c_str());
  CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err, "kestrel check: CONFIG.BBS could not be found.Please read documentation.\n(the QuickBBS directory is " +
                         StartDirectory() + "; there is no KESTREL.CTL here to name another)\n");
  dir.File("KESTREL/CONFIG.BBS", EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", {}));
  dir.File("KESTREL/LIMITS.CTL", "10\r\n");
  Menu("TOP.MNU", {});
  run = Run({"check"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out, "1 menu checked: 0 errors, 0 warnings\n");

  // A setup file that exists but is too short is an error. There is no falling back to the start
  // directory, although the run just before succeeded from there.
  dir.File("KESTREL/KESTREL.CTL", "short");
  run = Run({"check"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_NE(run.err.find("KESTREL.CTL in " + StartDirectory() + " is shorter than its one record"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace kestrel::test
