// CliFixture: a small QuickBBS installation on a scratch drive C: for the
// subcommands, and a way to run them as the command line does.
//   KESTREL/KESTREL.CTL     names C:\QBBS\ (the subcommands run here)
//   QBBS/CONFIG.BBS         C:\QBBS\MENUS, C:\QBBS\TEXT, boards 1 and 3
//   QBBS/LIMITS.CTL         levels 10 and 100
// Menus and screens are the test's own.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Installation.h"
#include "cli/Subcommand.h"
#include "support/AppFixture.h"

namespace kestrel::test {

struct CliRun {
  int status = -1;
  std::string out, err;
};

class CliFixture : public ::testing::Test {
 protected:
  TempDir dir;
  // What the runs see: the environment's variables, and whether standard
  // output is a terminal.
  std::map<std::string, std::string> environment;
  bool outputIsTerminal = false;

  CliFixture() {
    SetupConfig setup;
    setup.quickBbsDirectory = "C:\\QBBS\\";
    dir.File("KESTREL/KESTREL.CTL", EncodeSetupRecord(setup));
    dir.File("QBBS/CONFIG.BBS",
             EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", {{1, "General"}, {3, "Announcements"}}));
    dir.File("QBBS/LIMITS.CTL", "10 60\r\n100 90\r\n");
    dir.Dir("QBBS/MENUS");
    dir.Dir("QBBS/TEXT");
  }

  std::string StartDirectory() const { return dir.Path("KESTREL"); }

  void Menu(const std::string& name, const std::vector<MenuCommand>& commands) const {
    dir.File("QBBS/MENUS/" + name, FixtureMenu(commands));
  }

  // `kestrel ARGS... --drive C=DIR` run in the start directory.
  CliRun Run(std::vector<std::string> args) const {
    args.push_back("--drive");
    args.push_back("C=" + dir.Path());
    return RunAsGiven(args);
  }

  // `kestrel ARGS...` run in the start directory, without a drive.
  CliRun RunAsGiven(const std::vector<std::string>& args) const {
    std::ostringstream out, err;
    CliRun run;
    const auto lookup = [this](const std::string& name) {
      const auto found = environment.find(name);
      return found == environment.end() ? std::optional<std::string>() : found->second;
    };
    run.status = RunSubcommand(args, SubcommandStart{StartDirectory(), lookup, outputIsTerminal}, Streams{out, err});
    run.out = out.str();
    run.err = err.str();
    return run;
  }

  Installation Open() const {
    SharedOptions options;
    options.drives = {"C=" + dir.Path()};
    auto opened = OpenInstallation(options, StartDirectory(), [](const std::string&) { return std::nullopt; });
    EXPECT_TRUE(opened.ok()) << opened.error();
    return std::move(opened.value());
  }
};

}  // namespace kestrel::test
