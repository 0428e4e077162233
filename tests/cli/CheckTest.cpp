/*
 * Runs the check command over small QuickBBS trees written to disk, and compares its exit status,
 * standard output and standard error with what is expected. A test writes menus and display files
 * through the fixture, calls Run, and often rewrites a file and runs again, so later steps depend
 * on what earlier ones left on disk. Most expected texts are whole, which pins wording, order and
 * counts together. The last tests turn to the suggestions for mistyped names: a short table of
 * typos, then the name index against a plain scan of the names.
 */
#include "cli/Check.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliFixture.h"
#include "cli/NameIndex.h"
#include "dos/DosPath.h"

namespace kestrel::test {
namespace {

constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kDisplay = 5, kPageSysop = 11, kReadMessages = 23,
                      kScanMessages = 24, kPostMessage = 27, kListFiles = 31, kDownload = 32, kHotKeysDisplay = 40;

// A tree with one of every finding, beside commands that are sound:
//   TOP      links to MAIN and (by another case) FILES; a broken link;
//            a missing display file; a related text file that exists
//   MAIN     a known board, an unknown one, a board that is no number; a
//            display file found ignoring case; security above every level;
//            a missing related text file; a link back in lower case
//   files    (lower case on disk) a file area that exists, one that does not
//   ORPHAN   linked from nowhere; DAMAGED: a partial record and a length
//            past its field; SHORT: less than one record
class CheckTree : public CliFixture {
 protected:
  CheckTree() {
    // Findings carry a command's place in its menu, counted from 1, so the broken link MIAN is
    // reported as command 3 and WELCOME as command 4. A command put in before them shifts the
    // numbers in several expected texts.
    Menu("TOP.MNU", {FixtureCommand(kGoto, "MAIN", 'M'), FixtureCommand(kGosub, "FILES", 'F', "", 10),
                     FixtureCommand(kGoto, "MIAN", 'X'), FixtureCommand(kDisplay, "WELCOME", 'W'),
                     FixtureCommand(kHotKeysDisplay, "TOPSCR", ' ')});
    Menu("MAIN.MNU", {FixtureCommand(kReadMessages, "1", 'R'), FixtureCommand(kScanMessages, "7", 'S'),
                      FixtureCommand(kDisplay, "news", 'N'), FixtureCommand(kPageSysop, "Wait", 'P', "", 500),
                      FixtureCommand(kHotKeysDisplay, "MAINSCR", ' '), FixtureCommand(kGoto, "top", 'Q'),
                      FixtureCommand(kPostMessage, "abc", 'E')});
    Menu("files.mnu", {FixtureCommand(kListFiles, "FILES\\GENERAL\\", 'L'),
                       FixtureCommand(kDownload, "FILES\\NOPE\\", 'D'), FixtureCommand(kReturn, "", 'Q')});
    Menu("ORPHAN.MNU", {FixtureCommand(kReturn, "", 'Q')});
    std::string damaged = FixtureMenu({FixtureCommand(kReturn, "", 'Q', "Back")});
    // Record 0 holds the menu's prompt, so command 1 begins at kRecordSize. The 10 bytes added in
    // the next step come after two whole records and are therefore the start of command 2.
    damaged[kRecordSize + 7] = static_cast<char>(200);  // the display text's length byte
    dir.File("QBBS/MENUS/DAMAGED.MNU", damaged + std::string(10, 'x'));
    dir.File("QBBS/MENUS/SHORT.MNU", std::string(50, 'x'));
    dir.File("QBBS/TEXT/TOPSCR.ANS", "\x1B[0mTop");
    // One of the two extensions is enough for a display file, and its lower case on disk must not
    // matter.
    dir.File("QBBS/TEXT/news.asc", "News");
    dir.Dir("QBBS/FILES/GENERAL");
  }
};

// The whole report on the tree. Menus come in byte order of their names as they are on disk, which
// puts files.mnu after TOP.MNU, and within a menu by command, with 0 standing for the file as a
// whole. The link from MAIN to "top" must give no finding, since links ignore case.
TEST_F(CheckTree, ReportsEveryFindingLikeACompiler) {
  const CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitFindings) << run.err;
  EXPECT_EQ(run.err, "");
  // The command runs in the KESTREL directory beside QBBS, so paths are shown relative to it.
  const std::string m = "../QBBS/MENUS/";
  EXPECT_EQ(run.out,
            m + "DAMAGED.MNU:0: error: the file ends in a partial record: its last 10 bytes (the start of command 2) "
                "are not read, and a save drops them\n" +
            m + "DAMAGED.MNU:0: warning: no chain of links from TOP.MNU reaches this menu\n" +
            m + "DAMAGED.MNU:1: error: the display text's length byte is 200, past the 75 characters of its field: "
                "it is read as 75 characters\n" +
            m + "MAIN.MNU:2: error: Scan Messages names board 7, which CONFIG.BBS does not have\n" +
            m + "MAIN.MNU:4: warning: security 500 is above every level of LIMITS.CTL (the highest is 100): no caller "
                "can use it\n" +
            m + "MAIN.MNU:5: error: the menu's related text file MAINSCR is missing: neither MAINSCR.ANS nor "
                "MAINSCR.ASC is in the text directory\n" +
            m + "MAIN.MNU:7: error: Post a New Message has \"abc\" for its board, which is not a board number\n" +
            m + "ORPHAN.MNU:0: warning: no chain of links from TOP.MNU reaches this menu\n" +
            m + "SHORT.MNU:0: error: the file is not a menu: it is shorter than one record (50 bytes of 167); the "
                "editor opens it as an empty menu\n" +
            m + "SHORT.MNU:0: warning: no chain of links from TOP.MNU reaches this menu\n" +
            m + "TOP.MNU:3: error: Goto New Menu leads to MIAN.MNU, which is not in the menu directory; did you mean "
                "MAIN?\n" +
            m + "TOP.MNU:4: error: Display .ASC/.ANS File shows WELCOME, but neither WELCOME.ANS nor WELCOME.ASC is in "
                "the text directory\n" +
            m + "files.mnu:2: error: Download a File names the directory FILES\\NOPE\\, which does not exist\n" +
            "6 menus checked: 9 errors, 4 warnings\n");
}

// Calls CheckMenus directly, to hold the file of each finding to a path that opens from where the
// user stands. That needs the spelling on disk: files.mnu in capitals would not be found on a file
// system that minds case.
TEST_F(CheckTree, FileNamesOpenFromTheCurrentDirectory) {
  Installation installation = Open();
  auto report = CheckMenus(installation, {});
  ASSERT_TRUE(report.ok()) << report.error();
  // Without a finding the loop below would pass having checked nothing.
  ASSERT_FALSE(report->findings.empty());
  for (const Finding& f : report->findings) {
    const std::string shown = PathFrom(StartDirectory(), f.file);
    ASSERT_EQ(shown.rfind("../QBBS/MENUS/", 0), 0u) << shown;
    EXPECT_TRUE(dir.Has("KESTREL/" + shown)) << shown;
  }
  // The tree has one finding with a suggestion, the link to MIAN in TOP. The suggestion is the
  // bare name, without .MNU, as it would stand in the command's data.
  const auto broken = std::find_if(report->findings.begin(), report->findings.end(),
                                   [](const Finding& f) { return !f.suggestion.empty(); });
  ASSERT_NE(broken, report->findings.end());
  EXPECT_EQ(broken->suggestion, "MAIN");
  EXPECT_EQ(broken->command, 3);
}

// Names are given without extension and in any case, and the report shows the spelling on disk.
// files.mnu is not called unreachable although TOP, which links to it, was not named: links are
// followed through the whole tree, and the names choose only what is reported and counted.
TEST_F(CheckTree, NamedMenusAloneAreReportedButTheWholeTreeCountsForReaching) {
  const CliRun run = Run({"check", "orphan", "files"});
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.out,
            "../QBBS/MENUS/ORPHAN.MNU:0: warning: no chain of links from TOP.MNU reaches this menu\n"
            "../QBBS/MENUS/files.mnu:2: error: Download a File names the directory FILES\\NOPE\\, which does not "
            "exist\n"
            "2 menus checked: 1 error, 1 warning\n");
}

// The suggestion key is there only for a finding that has one: command 3 carries it and command 4
// does not. The status is the same as for text output.
TEST_F(CheckTree, JsonCarriesTheSameFindings) {
  const CliRun run = Run({"check", "--format", "json", "TOP"});
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.out,
            "{\n"
            "  \"menus\": 1,\n"
            "  \"errors\": 2,\n"
            "  \"warnings\": 0,\n"
            "  \"findings\": [\n"
            "    {\"file\": \"../QBBS/MENUS/TOP.MNU\", \"command\": 3, \"severity\": \"error\", \"text\": \"Goto New "
            "Menu leads to MIAN.MNU, which is not in the menu directory; did you mean MAIN?\", \"suggestion\": "
            "\"MAIN\"},\n"
            "    {\"file\": \"../QBBS/MENUS/TOP.MNU\", \"command\": 4, \"severity\": \"error\", \"text\": \"Display "
            ".ASC/.ANS File shows WELCOME, but neither WELCOME.ANS nor WELCOME.ASC is in the text directory\"}\n"
            "  ]\n"
            "}\n");
  // The message about board "abc" has quotation marks in it, which must be escaped to keep the
  // JSON valid.
  const CliRun quoted = Run({"check", "--format", "json", "MAIN"});
  EXPECT_NE(quoted.out.find(R"(has \"abc\" for its board)"), std::string::npos) << quoted.out;
}

// Begins with no menus at all, so each test writes its own and can count them exactly.
class CheckStatus : public CliFixture {};

// The steps build on each other: LONELY.MNU stays, and so does the broken link to NOWHERE, until
// MAIN is written again. The order matters, as CONFIG.BBS is removed last and no check can run
// after that.
TEST_F(CheckStatus, ZeroOneOrTwo) {
  Menu("TOP.MNU", {FixtureCommand(kGoto, "MAIN", 'M')});
  Menu("MAIN.MNU", {FixtureCommand(kGoto, "TOP", 'T')});
  CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.out, "2 menus checked: 0 errors, 0 warnings\n");

  Menu("LONELY.MNU", {});  // a warning alone keeps the status 0
  run = Run({"check"});
  EXPECT_EQ(run.status, kExitDone);
  // Skips the line of the warning and compares the counts, where "1 warning" must be singular.
  EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), "3 menus checked: 0 errors, 1 warning\n");

  Menu("MAIN.MNU", {FixtureCommand(kGoto, "NOWHERE", 'T')});
  EXPECT_EQ(Run({"check"}).status, kExitFindings);

  struct CannotRun {
    std::vector<std::string> args;
    std::string said;
  };
  // Each row gives the arguments and how standard error must begin; the system's own reason may
  // follow. An empty text marks the one row that does run: it ends with kExitFindings because of
  // the link to NOWHERE.
  const CannotRun cases[] = {
      {{"check", "NOSUCH"}, "kestrel check: there is no menu NOSUCH (../QBBS/MENUS/NOSUCH.MNU)\n"},
      {{"check", "--menus", dir.Path("GONE")}, "kestrel check: the menu directory cannot be read: cannot list "},
      {{"check", "--text", dir.Path("GONE")}, ""},  // no display command: the text directory is not needed
      {{"check", "--format", "xml"}, "kestrel check: --format: xml not in {text,json}\n"},
      {{"check", "--frobnicate"}, "kestrel check: The following argument was not expected: --frobnicate\n"},
  };
  for (const CannotRun& c : cases) {
    run = Run(c.args);
    EXPECT_EQ(run.err.substr(0, c.said.size()), c.said) << c.args.back();
    EXPECT_EQ(run.status, c.said.empty() ? kExitFindings : kExitCannotRun) << c.args.back();
  }

  // The same missing text directory now stops the check, since MAIN has a display command that
  // needs it.
  Menu("MAIN.MNU", {FixtureCommand(kDisplay, "NEWS", 'N')});
  run = Run({"check", "--text", dir.Path("GONE")});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err.rfind("kestrel check: the text directory cannot be read: ", 0), 0u) << run.err;

  std::remove(dir.Path("QBBS/CONFIG.BBS").c_str());
  run = Run({"check"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err,
            "kestrel check: CONFIG.BBS could not be found.Please read documentation.\n"
            "(the QuickBBS directory is C:\\QBBS\\, as KESTREL.CTL says)\n");
  // When the check cannot run, nothing goes to standard output, so a program reading it gets no
  // half report.
  EXPECT_EQ(run.out, "");
}

// With no TOP.MNU no chain of links can begin, and a warning for each menu would only repeat the
// one error. The missing menu is not counted: MAIN and FILES make 2.
TEST_F(CheckStatus, AMissingStartUpMenuIsAnErrorAndNothingIsUnreachable) {
  Menu("MAIN.MNU", {FixtureCommand(kGoto, "FILES", 'F')});
  Menu("FILES.MNU", {});
  const CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.out,
            "../QBBS/MENUS/TOP.MNU:0: error: there is no start-up menu TOP.MNU in the menu directory: callers cannot "
            "get in\n"
            "2 menus checked: 1 error, 0 warnings\n");
}

TEST_F(CheckStatus, ALinkToAMenuWhoseNameHasFullStopsIsFoundAsTheEditorFindsIt) {
  // Data that already ends in .MNU keeps its other full stops, as F1 and the
  // walk take it; dump finds the menu the same way.
  Menu("TOP.MNU", {FixtureCommand(kGoto, "OLD.TOP.MNU", 'O')});
  // The two menus link to each other, so a name cut at its first full stop would show up as a
  // broken link and an unreachable menu.
  Menu("OLD.TOP.MNU", {FixtureCommand(kGoto, "TOP", 'T')});
  const CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitDone) << run.out;
  EXPECT_EQ(run.out, "2 menus checked: 0 errors, 0 warnings\n");
  EXPECT_EQ(Run({"dump", "old.top.mnu"}).status, kExitDone);
}

TEST_F(CheckStatus, AMenuNamedInPcCharactersOnTheDiskIsFoundAndReportedInUtf8) {
  // As a DOS program in an emulator writes it: the name's bytes are PC
  // characters (0x9A is Ü), not UTF-8.
  Menu("TOP.MNU", {FixtureCommand(kGoto, "MEN\x9A", 'M'), FixtureCommand(kGoto, "GONE", 'G')});
  // The missing NOSCREEN is there to give this menu a finding: a menu without one is not named in
  // the report, and its converted name could not be seen.
  Menu("MEN\x9A.MNU", {FixtureCommand(kGoto, "TOP", 'T'), FixtureCommand(kDisplay, "NOSCREEN", 'S')});
  const CliRun run = Run({"check", "--format", "json"});
  EXPECT_EQ(run.status, kExitFindings);
  EXPECT_EQ(run.out.find("MEN\x9A"), std::string::npos) << "a raw byte reached the JSON";
  // Byte 0x9A must come out as the two UTF-8 bytes C3 9C; JSON text has to be valid UTF-8.
  EXPECT_NE(run.out.find("\"file\": \"../QBBS/MENUS/MEN\xC3\x9C.MNU\""), std::string::npos) << run.out;
  // The converted name is for showing only. The file must still be opened by its raw bytes, or it
  // would be reported as unreadable.
  EXPECT_EQ(run.out.find("cannot be read"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("GONE"), std::string::npos);
}

// Empty data weighs differently by type: a link or a display command without a name is an error,
// while a missing board or directory is a warning.
TEST_F(CheckStatus, ValuesNoMenuShouldHoldAndEmptyDataAreNamed) {
  Menu("TOP.MNU", {FixtureCommand(kGoto, "", 'G'), FixtureCommand(kDisplay, "", 'D'), FixtureCommand(kReadMessages, "", 'R'),
                   FixtureCommand(kListFiles, "", 'L'), FixtureCommand(47, "", 'X', "odd")});
  std::string bytes = dir.Read("QBBS/MENUS/TOP.MNU");
  // 16 is one past the highest foreground, 15. Record 0 is the prompt, so the offset needs no
  // kRecordSize added.
  bytes[165] = 16;                    // the prompt's foreground
  // With records of 167 bytes this is byte 5 * 167 + 166 = 1001. Background 9 is past the highest,
  // 7.
  bytes[5 * kRecordSize + 166] = 9;   // command 5's line: background 9
  dir.File("QBBS/MENUS/TOP.MNU", bytes);
  // Opening a FIFO for reading waits until someone writes to it, so a check that opened this one
  // would hang the test.
  ASSERT_EQ(::mkfifo(dir.Path("QBBS/MENUS/PIPE.MNU").c_str(), 0600), 0);
  const CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitFindings);
  const std::string top = "../QBBS/MENUS/TOP.MNU:";
  // Cuts off the line for PIPE.MNU, which sorts before TOP.MNU and is looked at below. It still
  // counts: 2 menus, and the third error beside those of commands 1 and 2. It gets no warning
  // about being unreachable.
  EXPECT_EQ(run.out.substr(run.out.find(top)),
            top + "0: warning: the prompt's colour 16 on 0 is outside 0..15 on 0..7\n" +
            top + "1: error: Goto New Menu names no menu\n" +
            top + "2: error: Display .ASC/.ANS File names no display file\n" +
            top + "3: warning: Read Messages names no board\n" +
            top + "4: warning: List FILES.BBS names no directory\n" +
            top + "5: warning: the display line's colour 7 on 9 is outside 0..15 on 0..7\n" +
            top + "5: warning: type 47 is no command type Kestrel knows\n" +
            "2 menus checked: 3 errors, 5 warnings\n");
  // A FIFO is never opened to wait on: it is named, as it is.
  EXPECT_EQ(run.out.rfind("../QBBS/MENUS/PIPE.MNU:0: error: the file cannot be read: cannot read ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("a FIFO (named pipe), not a regular file\n"), std::string::npos) << run.out;
}

// One command for each kind of thing that can stand where a display file should, and FINE as the
// sound one that must add no sixth error.
TEST_F(CheckStatus, ADisplayFileThatIsThereButIsNoFileIsNamedAsWhatItIs) {
  // Nothing is opened to find out: a FIFO would wait for a writer.
  Menu("TOP.MNU", {FixtureCommand(kHotKeysDisplay, "TOPSCR", ' '), FixtureCommand(kDisplay, "WELCOME", 'W'),
                   FixtureCommand(kDisplay, "NULL", 'N'), FixtureCommand(kDisplay, "SUB\\PIPE", 'S'),
                   FixtureCommand(kDisplay, "GONE", 'G'), FixtureCommand(kDisplay, "FINE", 'F')});
  ASSERT_EQ(::mkfifo(dir.Path("QBBS/TEXT/TOPSCR.ANS").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.Path("QBBS/TEXT/welcome.ans").c_str(), 0600), 0);
  // The .ANS file is looked at first, so this regular .ASC file does not make up for the FIFO
  // welcome.ans. The message writes the name in capitals as WELCOME.ANS, whatever its case on
  // disk.
  dir.File("QBBS/TEXT/WELCOME.ASC", "the ASCII screen is a file");
  // The link is followed and its target named: the report says character device, not symbolic
  // link.
  ASSERT_EQ(::symlink("/dev/null", dir.Path("QBBS/TEXT/NULL.ASC").c_str()), 0);
  dir.Dir("QBBS/TEXT/SUB");
  ASSERT_EQ(::mkfifo(dir.Path("QBBS/TEXT/SUB/PIPE.ANS").c_str(), 0600), 0);
  // A link whose target does not exist gets a text of its own instead of being reported as a
  // missing file.
  ASSERT_EQ(::symlink("nowhere", dir.Path("QBBS/TEXT/GONE.ANS").c_str()), 0);
  dir.File("QBBS/TEXT/FINE.ANS", "fine");
  const CliRun run = Run({"check"});
  EXPECT_EQ(run.status, kExitFindings);
  const std::string top = "../QBBS/MENUS/TOP.MNU:";
  EXPECT_EQ(run.out,
            top + "1: error: the menu's related text file TOPSCR cannot be read: TOPSCR.ANS is a FIFO (named pipe), not "
                  "a regular file\n" +
            top + "2: error: Display .ASC/.ANS File shows WELCOME, but WELCOME.ANS is a FIFO (named pipe), not a "
                  "regular file\n" +
            top + "3: error: Display .ASC/.ANS File shows NULL, but NULL.ASC is a character device, not a regular "
                  "file\n" +
            top + "4: error: Display .ASC/.ANS File shows SUB\\PIPE, but SUB\\PIPE.ANS is a FIFO (named pipe), not a "
                  "regular file\n" +
            top + "5: error: Display .ASC/.ANS File shows GONE, but GONE.ANS is a symbolic link to nothing that "
                  "exists\n"
                  "1 menu checked: 5 errors, 0 warnings\n");
}

// As a linter: --quiet, --warnings-as-errors, and colours as compilers
// write them where standard output is a terminal.
class CheckAsLinter : public CliFixture {
 protected:
  // TOP and MAIN link to each other and are sound, so the tree's single finding is the warning
  // about LONELY.
  CheckAsLinter() {
    Menu("TOP.MNU", {FixtureCommand(kGoto, "MAIN", 'M')});
    Menu("MAIN.MNU", {FixtureCommand(kGoto, "TOP", 'T')});
    Menu("LONELY.MNU", {});  // a warning
  }
  const std::string warning = "../QBBS/MENUS/LONELY.MNU:0: warning: no chain of links from TOP.MNU reaches this menu\n";
};

TEST_F(CheckAsLinter, QuietLeavesOutTheCountsAndWarningsCanFail) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // Naming TOP alone leaves LONELY's warning out of the report, and then --warnings-as-errors has
  // nothing to fail on. With --quiet a sound menu prints nothing at all.
  const Case cases[] = {
      {{"check"}, kExitDone, warning + "3 menus checked: 0 errors, 1 warning\n"},
      {{"check", "--quiet"}, kExitDone, warning},
      {{"check", "-q", "--warnings-as-errors"}, kExitFindings, warning},
      {{"check", "--warnings-as-errors", "TOP"}, kExitDone, "1 menu checked: 0 errors, 0 warnings\n"},
      {{"check", "--quiet", "TOP", "MAIN"}, kExitDone, ""},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.back() << "\n" << run.err;
    EXPECT_EQ(run.out, c.out) << c.args.back();
  }
  // JSON is whole whatever --quiet says, and its status is the same.
  const CliRun json = Run({"check", "--quiet", "--warnings-as-errors", "--format", "json", "LONELY"});
  EXPECT_EQ(json.status, kExitFindings);
  // The counts are part of the JSON document, so --quiet must not take them out.
  EXPECT_NE(json.out.find("\"warnings\": 1,"), std::string::npos) << json.out;

  // An error fails with or without the option.
  Menu("MAIN.MNU", {FixtureCommand(kGoto, "NOWHERE", 'T')});
  EXPECT_EQ(Run({"check", "--quiet"}).status, kExitFindings);
}

TEST_F(CheckAsLinter, ColoursOnATerminalUnlessNoColorOrTheOptionSays) {
  // Adds an error to the tree, so that one run shows the colours of both severities.
  Menu("MAIN.MNU", {FixtureCommand(kGoto, "TOPP", 'T')});
  const std::string plain = Run({"check"}).out;
  // The place is bold, the word warning magenta and the word error red, each reset right after.
  // The message and the line of counts stay plain.
  const std::string colored =
      "\x1b[1m../QBBS/MENUS/LONELY.MNU:0:\x1b[0m \x1b[1;35mwarning:\x1b[0m no chain of links from TOP.MNU reaches "
      "this menu\n"
      "\x1b[1m../QBBS/MENUS/MAIN.MNU:1:\x1b[0m \x1b[1;31merror:\x1b[0m Goto New Menu leads to TOPP.MNU, which is "
      "not in the menu directory; did you mean TOP?\n"
      "3 menus checked: 1 error, 1 warning\n";
  struct Case {
    bool terminal;
    std::map<std::string, std::string> environment;
    std::string option;  // --color=...
    bool colors;
  };
  // An explicit always or never wins over everything else. Without it, colour needs a terminal, no
  // NO_COLOR with a value, and a TERM other than dumb.
  const Case cases[] = {
      {true, {}, "", true},
      {false, {}, "", false},
      {true, {{"NO_COLOR", "1"}}, "", false},
      {true, {{"NO_COLOR", ""}}, "", true},  // set but empty: no request
      {true, {{"TERM", "dumb"}}, "", false},
      {true, {{"TERM", "xterm-256color"}}, "--color=auto", true},
      {true, {}, "--color=never", false},
      {false, {{"NO_COLOR", "1"}}, "--color=always", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.terminal ? "terminal " : "pipe ") + c.option);
    // Both are fixture members that stand in for the real terminal and environment, so they must
    // be set before Run.
    outputIsTerminal = c.terminal;
    environment = c.environment;
    std::vector<std::string> args = {"check"};
    if (!c.option.empty()) args.push_back(c.option);
    const CliRun run = Run(args);
    EXPECT_EQ(run.status, kExitFindings);
    EXPECT_EQ(run.out, c.colors ? colored : plain);
  }
  // JSON never: it is read by programs.
  outputIsTerminal = true;
  // The last case left NO_COLOR set. Unless it is cleared, the missing colours would prove nothing
  // about JSON.
  environment.clear();
  EXPECT_EQ(Run({"check", "--format", "json"}).out.find('\x1b'), std::string::npos);
  const CliRun wrong = Run({"check", "--color=sometimes"});
  EXPECT_EQ(wrong.status, kExitCannotRun);
  EXPECT_EQ(wrong.err.rfind("kestrel check: --color: sometimes not in {auto,always,never}\n", 0), 0u) << wrong.err;
}

TEST(NearestName, OnlyNamesNearEnoughAreSuggested) {
  const std::vector<std::string> names = {"FILES", "FILM", "MAIN", "MESSAGE", "TOP"};
  struct Case {
    const char* wanted;
    const char* expected;
  };
  // The rows agree with a limit of a third of the word's length, and at least one edit: MIAN (4
  // letters) allows 1, and MAINMENU (8) allows 2, too few for the four letters it has too many.
  const Case cases[] = {
      {"MIAN", "MAIN"},        // two letters swapped
      {"main2", "MAIN"},       // one added, case ignored
      {"mesage", "MESSAGE"},   // one left out
      {"FILE", "FILES"},       // as near as FILM: the first
      {"TIP", "TOP"},          // one wrong
      {"XY", ""},              // two of two wrong
      {"MAINMENU", ""},        // four added
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestName(c.wanted, names), c.expected) << c.wanted;
}

// The distance the search stands for, in full: the whole table.
std::size_t FullDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the fewest edits that turn the first i letters of a into the first j of b.
  std::size_t d[20][20];
  // The table holds words of up to 19 letters. The 99 for longer ones is past any limit used here,
  // so they would never be chosen.
  if (a.size() >= 20 || b.size() >= 20) return 99;
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of leaving out a letter, adding one, and keeping or replacing one.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbouring letters swapped count as one edit. For MIAN and MAIN, d[3][3] becomes
      // d[1][1] + 1 = 1, where two replacements would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// Many names of few letters, short and long (the long ones allow more
// edits than the index holds), asked for with every kind of typo: the
// index answers as a look at every name does, the first of equally near
// ones included, and looks at only a few of the names for a short one.
TEST(NearestName, TheIndexAnswersAsAScanOfEveryName) {
  // The seed is fixed, so each run makes the same names and typos and a failure can be repeated.
  std::uint32_t seed = 12345;
  // The product wraps at 32 bits, as unsigned arithmetic may. The low 16 bits are dropped because
  // in such a generator they repeat in short cycles.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  auto word = [&](std::size_t length) {
    std::string w;
    // Just four letters, so that many names lie close together and ties are common.
    for (std::size_t i = 0; i < length; ++i) w += static_cast<char>('A' + next() % 4);
    return w;
  };
  std::vector<std::string> names;
  for (int i = 0; i < 800; ++i) names.push_back(word(3 + next() % 4));
  for (int i = 0; i < 100; ++i) names.push_back(word(9 + next() % 6));
  for (int i = 0; i < 5000; ++i) names.push_back("M" + std::to_string(i));
  const NameIndex index(names);
  int checked = 0;
  for (int i = 0; i < 300; ++i) {
    // By turns a short word of 2 to 6 letters, a long one of 9 to 15, and a name from the list.
    std::string wanted = i % 3 == 2 ? names[next() % names.size()] : word(i % 3 == 0 ? 2 + next() % 5 : 9 + next() % 7);
    // No name contains an E, so this letter cannot match anything and costs an edit.
    if (!wanted.empty() && i % 4 == 0) wanted[next() % wanted.size()] = 'E';
    if (wanted.size() > 1 && i % 5 == 0) std::swap(wanted[0], wanted[1]);
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 3);
    std::string expected;
    // Starting one past the limit lets d < best accept exactly the distances allowed. As the
    // comparison is strict, the first of equally near names stays.
    std::size_t best = allowed + 1;
    for (const std::string& name : names) {
      // A name is no suggestion for itself: a wanted word that is in the list must get its nearest
      // other name.
      if (name == wanted) continue;
      const std::size_t d = FullDistance(wanted, name);
      if (d < best) best = d, expected = name;
    }
    // Find takes the word in lower case and answers in the case of the list, while the scan above
    // compares capitals with capitals.
    const std::string lower = [&] {
      std::string l = wanted;
      for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return l;
    }();
    ASSERT_EQ(index.Find(lower), expected) << wanted;
    ++checked;
  }
  EXPECT_EQ(checked, 300);

  EXPECT_EQ(index.Find("N4321"), "M4321");
  // The list has 800 + 100 + 5000 = 5900 names, so a scan would go far past this bound.
  EXPECT_LT(index.Measured(), 50u) << "a short name is answered from the index, not by a look at every name";
  // Six letters allow two edits, so M432, which stands earlier in the list, is within reach too;
  // M4321 at one edit must win over it.
  EXPECT_EQ(index.Find("MM4321"), "M4321");
  // Leaving out the 4 gives M321, and swapping the first two letters gives M4321: one edit each,
  // so the place in the list decides.
  EXPECT_EQ(index.Find("4M321"), "M321") << "as near as M4321, and before it";
}

}  // namespace
}  // namespace kestrel::test
