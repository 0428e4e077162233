#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "dos/HostNames.h"

namespace kestrel::test {
namespace {

class Subcommands : public CliFixture {};

TEST_F(Subcommands, EachHasItsHelpWithTheSharedOptions) {
  ASSERT_FALSE(SubcommandTable().empty());
  for (const SubcommandEntry& entry : SubcommandTable()) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(IsSubcommand(entry.name));
    const CliRun run = RunAsGiven({entry.name, "--help"});
    EXPECT_EQ(run.status, kExitDone);
    EXPECT_EQ(run.out.rfind(std::string(entry.summary) + "\nUsage: kestrel " + entry.name + " [OPTIONS]", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("Exit status: 0"), std::string::npos);
    // Those on the installation take the shared options; demo makes one.
    const bool onInstallation = entry.make != nullptr;
    EXPECT_NE(onInstallation, entry.makeStandalone != nullptr);
    for (const char* option : {"--drive L=DIR", "--menus DIR", "--text DIR"})
      EXPECT_EQ(run.out.find(option) != std::string::npos, onInstallation) << option;
  }
  EXPECT_FALSE(IsSubcommand("TOP"));
  EXPECT_FALSE(IsSubcommand("--help"));
}

// The lines of `text` longer than `width`, one per line.
std::string LinesWiderThan(const std::string& text, size_t width) {
  std::string wide;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = std::min(text.find('\n', start), text.size());
    if (end - start > width) wide += text.substr(start, end - start) + "\n";
  }
  return wide;
}

// Every help fits a terminal of 80 columns: the editor's, and that of each
// subcommand of the table with the options it has.
TEST_F(Subcommands, EveryHelpFitsEightyColumns) {
  const std::string editor = KestrelHelp();
  EXPECT_NE(editor.find("\n  check"), std::string::npos);
  EXPECT_EQ(LinesWiderThan(editor, 80), "");
  for (const SubcommandEntry& entry : SubcommandTable()) {
    SCOPED_TRACE(entry.name);
    const CliRun run = RunAsGiven({entry.name, "--help"});
    ASSERT_EQ(run.status, kExitDone);
    EXPECT_EQ(LinesWiderThan(run.out, 80), "");
  }
  // What an option does, wrapped, goes on in its column; a positional
  // argument is named once.
  const std::string check = RunAsGiven({"check", "--help"}).out;
  EXPECT_NE(check.find("\n  MENU ...                the menus to check"), std::string::npos) << check;
  const std::string dump = RunAsGiven({"dump", "--help"}).out;
  EXPECT_NE(dump.find("\n  MENU                    the menu (its"), std::string::npos) << dump;
  EXPECT_NE(check.find("\n  --drive L=DIR ...       map the DOS drive L: to the directory DIR (L=DIR);\n"
                       "                          may be given more than once (also\n"),
            std::string::npos)
      << check;
}

// "kestrel help" is "kestrel --help"; "kestrel help COMMAND" is "kestrel
// COMMAND --help", for every subcommand of the table.
TEST_F(Subcommands, HelpShowsTheEditorsOrASubcommands) {
  const CliRun editor = RunAsGiven({"help"});
  EXPECT_EQ(editor.status, kExitDone);
  EXPECT_EQ(editor.out.rfind("Usage: kestrel [options] [MENU]\n", 0), 0u) << editor.out;
  EXPECT_EQ(editor.out, KestrelHelp());
  // It names the options that may come before a subcommand.
  EXPECT_NE(editor.out.find("The editor's options that a subcommand takes too (--drive) may also come\nbefore it."),
            std::string::npos)
      << editor.out;
  for (const SubcommandEntry& entry : SubcommandTable()) {
    SCOPED_TRACE(entry.name);
    const CliRun asked = RunAsGiven({"help", entry.name});
    const CliRun given = RunAsGiven({entry.name, "--help"});
    EXPECT_EQ(asked.status, kExitDone);
    EXPECT_EQ(asked.out, given.out);
    EXPECT_EQ(asked.err, "");
  }
  struct Mistake {
    std::vector<std::string> args;
    std::string err;
  };
  std::string every;  // the table's names, in its order
  for (const SubcommandEntry& entry : SubcommandTable()) every += (every.empty() ? "" : ", ") + std::string(entry.name);
  const Mistake mistakes[] = {
      {{"help", "chekc"}, "kestrel help: 'chekc' is not a subcommand; did you mean 'check'?\n"},
      {{"help", "Export"}, "kestrel help: 'Export' is not a subcommand; did you mean 'export'?\n"},
      {{"help", "frobnicate"}, "kestrel help: 'frobnicate' is not a subcommand; the subcommands are " + every + "\n"},
      {{"help", "check", "dump"},
       "kestrel help: The following argument was not expected: dump\nTry 'kestrel help --help' for more "
       "information.\n"},
  };
  for (const Mistake& m : mistakes) {
    SCOPED_TRACE(m.args.back());
    const CliRun run = RunAsGiven(m.args);
    EXPECT_EQ(run.status, kExitCannotRun);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, m.err);
  }
}

// A word that is a subcommand in other case or a few slips away from one
// is taken for it; names of menus, and words far from every subcommand, are
// not.
TEST(NearestSubcommand, SlipsOfTheKeyboardAndOtherWords) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"exprot", "export"}, {"chekc", "check"},  {"CHECK", "check"}, {"Export", "export"}, {"imoprt", "import"},
      {"hepl", "help"},     {"grahp", "graph"},  {"dmup", "dump"},   {"checks", "check"},  {"rendr", "render"},
      {"top", ""},          {"main", ""},        {"do", ""},         {"exp", ""},          {"files", ""},
      {"message", ""},      {"", ""},
  };
  for (const auto& [word, subcommand] : cases) EXPECT_EQ(NearestSubcommand(word), subcommand) << word;
}

// The option names the manual page is held to are the ones each help shows.
TEST_F(Subcommands, OptionNamesAreThoseOfTheHelp) {
  std::map<std::string, std::vector<std::string>> byName;
  for (const SubcommandEntry& entry : SubcommandTable()) {
    const std::vector<std::string> names = SubcommandOptionNames(entry);
    if (entry.make == nullptr) {
      EXPECT_EQ(names, std::vector<std::string>{}) << entry.name;
      continue;
    }
    ASSERT_GE(names.size(), 3u) << entry.name;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"--drive", "--menus", "--text"}));
    const std::string help = Run({entry.name, "--help"}).out;
    // "  --format FORMAT", or a short and a long name together: "  -q,--quiet".
    for (const std::string& name : names) {
      const bool shown = help.find("  " + name + " ") != std::string::npos ||
                         help.find("  " + name + ",") != std::string::npos ||
                         help.find("," + name + " ") != std::string::npos;
      EXPECT_TRUE(shown) << name << "\n" << help;
    }
    byName[entry.name] = std::vector<std::string>(names.begin() + 3, names.end());
  }
  EXPECT_EQ(byName["check"],
            (std::vector<std::string>{"--format", "--quiet", "-q", "--warnings-as-errors", "--color"}));
  EXPECT_EQ(byName["graph"], std::vector<std::string>{"--level"});
  EXPECT_EQ(byName["dump"], std::vector<std::string>{"--cp437"});
  EXPECT_EQ(byName["export"], (std::vector<std::string>{"--output", "-o"}));
  EXPECT_EQ(byName["import"], std::vector<std::string>{});
  EXPECT_EQ(byName["refs"], std::vector<std::string>{"--format"});
  EXPECT_EQ(byName["mv"], (std::vector<std::string>{"--dry-run", "--with-screens"}));
  EXPECT_EQ(byName["render"],
            (std::vector<std::string>{"--level", "--format", "--output", "-o", "--cp437", "--font-width", "--ascii"}));
  EXPECT_EQ(byName["site"], (std::vector<std::string>{"--level", "--ascii"}));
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

// Text a terminal shows as it is and every UTF-8 reader takes: valid UTF-8
// without control characters (C0, DEL, C1) but the line ends and `also`.
::testing::AssertionResult Writable(const std::string& text, std::string_view also = "") {
  if (!IsValidUtf8(text)) return ::testing::AssertionFailure() << "not UTF-8: " << text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const bool control = ((byte < 0x20 || byte == 0x7F) && text[i] != '\n' && also.find(text[i]) == also.npos) ||
                         (byte == 0xC2 && next >= 0x80 && next <= 0x9F);
    if (control) return ::testing::AssertionFailure() << "a control character at " << i << ": " << text;
  }
  return ::testing::AssertionSuccess();
}

// Menu files named as the disk may hold them: in PC characters as a DOS
// program wrote them, with a line break, with sequences a terminal acts on
// (a new title, a cleared screen), with bytes that are no UTF-8 or a C1
// control that is, with a double quote.
class HostileNames : public CliFixture {
 protected:
  static constexpr CommandType kGoto = 1, kDisplay = 5;
  const std::vector<std::string> names = {"CAF\x82",       "N\nL",           "T\x1b]2;owned\x07", "C\x1b[2J",
                                          "B\x9b\xff",     "U\xC2\x9B[2J",   "Q\"T"};

  HostileNames() {
    std::vector<MenuCommand> top = {FixtureCommand(kGoto, "CAF\x82", 'C'), FixtureCommand(kGoto, "SUB\\GONE", 'G'),
                                    FixtureCommand(kDisplay, "W\nX", 'W')};
    Menu("TOP.MNU", top);
    for (const std::string& name : names) Menu(name + ".MNU", {FixtureCommand(kGoto, "TOP", 'Q')});
  }
};

TEST_F(HostileNames, EveryNameASubcommandWritesIsUtf8WithoutControlCharacters) {
  std::vector<std::vector<std::string>> runs = {{"check"}, {"check", "--format", "json"}, {"graph"},
                                                {"refs", "TOP"},  {"refs", "--format", "json", "TOP"}};
  for (const std::string& name : names) {
    runs.push_back({"dump", name});
    runs.push_back({"export", name});
  }
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const CliRun run = Run(args);
    EXPECT_NE(run.status, kExitCannotRun) << run.err;
    EXPECT_TRUE(Writable(run.out, "\f"));  // the dump's form feed, as printed
    EXPECT_TRUE(Writable(run.err));
  }

  // One line for each finding, whatever the names in it hold.
  const std::string check = Run({"check"}).out;
  for (std::size_t line = 0; check.find('\n', line) + 1 < check.size(); line = check.find('\n', line) + 1)
    EXPECT_EQ(check.compare(line, 14, "../QBBS/MENUS/"), 0) << check;
  EXPECT_NE(check.find("TOP.MNU:3: error: Display .ASC/.ANS File shows W\xE2\x97\x99X, but"), std::string::npos) << check;

  const std::string graph = Run({"graph"}).out;
  for (const char* node : {"\"CAF\xC3\xA9\" [label=\"CAF\xC3\xA9\\n1 command\"]",  // é
                           "\"N\xE2\x97\x99L\" [label=\"N\xE2\x97\x99L\\n1 command\", color=gray60",  // ◙
                           "\"T\xE2\x86\x90]2;owned\xE2\x80\xA2\" -> \"TOP\"",                     // ← and •
                           "\"B\xC2\xA2\xC2\xA0\" [label=",                                          // ¢ and a hard blank
                           "\"U\xE2\x94\xAC\xC2\xA2[2J\" [label=",                                   // ┬¢
                           "\"Q\\\"T\" [label=\"Q\\\"T\\n1 command\"", "\"TOP\" -> \"missing:SUB\\\\GONE.MNU\""})
    EXPECT_NE(graph.find(node), std::string::npos) << node << "\n" << graph;

  // Damage is told with the file's name; an import names its document and
  // the menu it wrote the same way.
  dir.File("QBBS/MENUS/S\x1b[2J.MNU", "short");
  const CliRun damaged = Run({"export", "S\x1b[2J"});
  EXPECT_EQ(damaged.err.rfind("kestrel export: ../QBBS/MENUS/S\xE2\x86\x90[2J.MNU: the file is not a menu", 0), 0u)
      << damaged.err;
  dir.File("KESTREL/bad\x1b[2J.toml", "[[command]]\ntype = 99\n");
  const CliRun refused = Run({"import", "bad\x1b[2J.toml", "NEW"});
  EXPECT_EQ(refused.err, "kestrel import: bad\xE2\x86\x90[2J.toml:2: command 1: type 99 is unknown (the types are "
                         "0..45, and 52 for an empty slot); nothing was written\n");
  dir.File("KESTREL/key.toml", "\"\\u001b]2;x\\u0007\" = 1\n");  // a key of ESC ] 2 ; x BEL
  EXPECT_EQ(Run({"import", "key.toml", "NEW"}).err,
            "kestrel import: key.toml:1: there is no key \"\xE2\x86\x90]2;x\xE2\x80\xA2\" (the keys are header, command); "
            "nothing was written\n");
}

TEST_F(HostileNames, ImportTakesTheExportOfEveryOne) {
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const CliRun exported = Run({"export", name});
    ASSERT_EQ(exported.status, kExitDone) << exported.err;
    // The name stays in the comment's line.
    EXPECT_TRUE(exported.out.substr(0, exported.out.find('\n')).ends_with("kestrel import makes the menu from it again."))
        << exported.out;
    dir.File("KESTREL/menu.toml", exported.out);
    const CliRun imported = Run({"import", "menu.toml", "COPY"});
    ASSERT_EQ(imported.status, kExitDone) << imported.err;
    EXPECT_EQ(dir.Read("QBBS/MENUS/COPY.MNU"), dir.Read("QBBS/MENUS/" + name + ".MNU"));
  }
  EXPECT_EQ(Run({"export", "CAF\x82"}).out.rfind("# CAF\xC3\xA9.MNU as text", 0), 0u);
  const CliRun written = Run({"import", "menu.toml", "W\x1b[2J"});
  EXPECT_EQ(written.out, "wrote ../QBBS/MENUS/W\xE2\x86\x90[2J.MNU: the header and 1 command\n");
}

}  // namespace
}  // namespace kestrel::test
