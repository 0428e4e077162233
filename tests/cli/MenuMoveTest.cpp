#include "cli/MenuMove.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "cli/CliFixture.h"
#include "dos/DosPath.h"
#include "dos/EditLock.h"
#include "support/WithoutOverride.h"
#include "ui/Dialogs.h"

namespace kestrel::test {
namespace {

constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kClearGoto = 4, kDisplay = 5, kHotKeysDisplay = 40;
constexpr std::uint8_t kAuto = 0x01;

// Every file under a directory and its bytes, by path.
using Snapshot = std::map<std::string, std::string>;

// A tree whose links to FILES take every form a sysop writes:
//   TOP      Goto MAIN; Gosub "files" (lower case)
//   MAIN     Gosub "FILES.MNU" (with the extension); Clear Gosub and Goto
//            "..\MENUS\Files" (a path, mixed case); Goto "..\EXTRA\MORE"
//            (a menu outside the directory); Goto "top"
//   FILES    its screens FILES.ANS and FILES.ASC (hot keys display "FILES",
//            display "files"); a Gosub chain on to sub.mnu (lower case on
//            disk) and DEEP; a Goto back to itself, "files.mnu"
//   MORE     (in EXTRA, beside the menu directory) Gosub "C:\QBBS\MENUS\FILES"
class MenuMove : public CliFixture {
 protected:
  const std::vector<MenuCommand> top = {FixtureCommand(kHotKeysDisplay, "TOPSCR", ' '),
                                        FixtureCommand(kGoto, "MAIN", 'M'), FixtureCommand(kGosub, "files", 'F', "", 10)};
  const std::vector<MenuCommand> main = {
      FixtureCommand(kGosub, "FILES.MNU", 'F', "", 10), FixtureCommand(kClearGoto, "..\\MENUS\\Files", 'C'),
      FixtureCommand(kGoto, "..\\EXTRA\\MORE", 'X', "", 100), FixtureCommand(kGoto, "top", 'Q')};
  const std::vector<MenuCommand> files = {FixtureCommand(kHotKeysDisplay, "FILES", kAuto),
                                          FixtureCommand(kGosub, "SUB", 'S', "", 20),
                                          FixtureCommand(kGoto, "files.mnu", 'R'), FixtureCommand(kDisplay, "files", 'V'),
                                          FixtureCommand(kReturn, "", 'Q')};
  const std::vector<MenuCommand> sub = {FixtureCommand(kGosub, "DEEP", 'D'), FixtureCommand(kReturn, "", 'Q')};
  const std::vector<MenuCommand> deep = {FixtureCommand(kReturn, "", 'Q')};
  const std::vector<MenuCommand> more = {FixtureCommand(kGosub, "C:\\QBBS\\MENUS\\FILES", 'F'),
                                         FixtureCommand(kReturn, "", 'Q')};

  MenuMove() {
    Menu("TOP.MNU", top);
    Menu("MAIN.MNU", main);
    Menu("FILES.MNU", files);
    Menu("sub.mnu", sub);
    Menu("DEEP.MNU", deep);
    dir.File("QBBS/EXTRA/MORE.MNU", FixtureMenu(more));
    dir.File("QBBS/TEXT/TOPSCR.ANS", "top");
    dir.File("QBBS/TEXT/FILES.ANS", "\x1B[1mfiles");
    dir.File("QBBS/TEXT/FILES.ASC", "files");
  }

  Snapshot Files() const {
    Snapshot files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
      if (entry.is_regular_file())
        files[entry.path().string().substr(dir.Path().size() + 1)] = dir.Read(entry.path().string().substr(dir.Path().size() + 1));
    return files;
  }

  // `commands` with the data of command j (1-based) replaced.
  static std::vector<MenuCommand> With(std::vector<MenuCommand> commands, const std::map<int, std::string>& data) {
    for (const auto& [j, text] : data) commands[static_cast<std::size_t>(j - 1)].data = text;
    return commands;
  }

  // `kestrel check` finds nothing wrong with the tree.
  void ExpectSound() const {
    const CliRun check = Run({"check"});
    EXPECT_EQ(check.status, kExitDone) << check.out;
    EXPECT_EQ(check.out, "6 menus checked: 0 errors, 0 warnings\n");
  }
};

TEST_F(MenuMove, RefsListsEveryLinkInTheFormsCheckResolves) {
  const CliRun run = Run({"refs", "files"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "../QBBS/MENUS/FILES.MNU:3: Goto New Menu, hot key R, security 0\n"
            "../QBBS/MENUS/MAIN.MNU:1: Gosub New Menu, hot key F, security 10\n"
            "../QBBS/MENUS/MAIN.MNU:2: Clear Gosub and Goto, hot key C, security 0\n"
            "../QBBS/MENUS/TOP.MNU:3: Gosub New Menu, hot key F, security 10\n"
            "../QBBS/EXTRA/MORE.MNU:1: Gosub New Menu, hot key F, security 0\n");

  // A menu outside the directory, named by its path; one found ignoring case.
  EXPECT_EQ(Run({"refs", "../QBBS/EXTRA/more"}).out, "../QBBS/MENUS/MAIN.MNU:3: Goto New Menu, hot key X, security 100\n");
  EXPECT_EQ(Run({"refs", "SUB"}).out, "../QBBS/MENUS/FILES.MNU:2: Gosub New Menu, hot key S, security 20\n");

  // None: status 1, nothing printed; a menu that is not there: status 2.
  Menu("ORPHAN.MNU", {FixtureCommand(kGoto, "", 'A'), FixtureCommand(kReturn, "", 'Q')});
  const CliRun none = Run({"refs", "ORPHAN"});
  EXPECT_EQ(none.status, kExitFindings);
  EXPECT_EQ(none.out, "");
  const CliRun missing = Run({"refs", "GONE"});
  EXPECT_EQ(missing.status, kExitCannotRun);
  EXPECT_EQ(missing.err, "kestrel refs: there is no menu GONE (../QBBS/MENUS/GONE.MNU)\n");

  // A menu that cannot be read is named: its links are not known.
  ASSERT_EQ(::mkfifo(dir.Path("QBBS/MENUS/PIPE.MNU").c_str(), 0644), 0);
  const CliRun unread = Run({"refs", "DEEP"});
  EXPECT_EQ(unread.status, kExitDone);
  EXPECT_EQ(unread.out, "../QBBS/MENUS/sub.mnu:1: Gosub New Menu, hot key D, security 0\n");
  EXPECT_EQ(unread.err.rfind("kestrel refs: ../QBBS/MENUS/PIPE.MNU cannot be read (", 0), 0u) << unread.err;
  EXPECT_NE(unread.err.find("FIFO"), std::string::npos) << unread.err;
}

TEST_F(MenuMove, RefsJsonCarriesTheSameLinks) {
  const CliRun run = Run({"refs", "--format", "json", "main"});
  EXPECT_EQ(run.status, kExitDone);
  EXPECT_EQ(run.out,
            "{\n"
            "  \"menu\": \"../QBBS/MENUS/MAIN.MNU\",\n"
            "  \"links\": [\n"
            "    {\"file\": \"../QBBS/MENUS/TOP.MNU\", \"command\": 2, \"type\": 1, \"type_name\": \"Goto New Menu\", "
            "\"hot_key\": \"M\", \"security\": 0, \"data\": \"MAIN\"}\n"
            "  ]\n"
            "}\n");
  Menu("ORPHAN.MNU", {});
  EXPECT_EQ(Run({"refs", "--format", "json", "orphan"}).out,
            "{\n  \"menu\": \"../QBBS/MENUS/ORPHAN.MNU\",\n  \"links\": []\n}\n");
}

TEST_F(MenuMove, MvRewritesEveryLinkInItsOwnFormAndRenamesTheMenuLast) {
  ExpectSound();
  const Snapshot before = Files();
  const CliRun dry = Run({"mv", "files", "Archive", "--dry-run"});
  EXPECT_EQ(dry.status, kExitDone) << dry.err;
  EXPECT_EQ(Files(), before);  // nothing written

  const CliRun run = Run({"mv", "files", "Archive"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "../QBBS/MENUS/FILES.MNU:3: Goto New Menu, hot key R, security 0: files.mnu -> archive.mnu\n"
            "../QBBS/MENUS/MAIN.MNU:1: Gosub New Menu, hot key F, security 10: FILES.MNU -> ARCHIVE.MNU\n"
            "../QBBS/MENUS/MAIN.MNU:2: Clear Gosub and Goto, hot key C, security 0: ..\\MENUS\\Files -> "
            "..\\MENUS\\Archive\n"
            "../QBBS/MENUS/TOP.MNU:3: Gosub New Menu, hot key F, security 10: files -> archive\n"
            "../QBBS/EXTRA/MORE.MNU:1: Gosub New Menu, hot key F, security 0: C:\\QBBS\\MENUS\\FILES -> "
            "C:\\QBBS\\MENUS\\ARCHIVE\n"
            "../QBBS/MENUS/FILES.MNU: renamed to ../QBBS/MENUS/ARCHIVE.MNU\n");
  EXPECT_EQ(dry.out, run.out);  // the dry run told what the move did

  // Each menu differs only in the data of its links; the screens stay.
  Snapshot after = before;
  after.erase("QBBS/MENUS/FILES.MNU");
  after["QBBS/MENUS/ARCHIVE.MNU"] = FixtureMenu(With(files, {{3, "archive.mnu"}}));
  after["QBBS/MENUS/MAIN.MNU"] = FixtureMenu(With(main, {{1, "ARCHIVE.MNU"}, {2, "..\\MENUS\\Archive"}}));
  after["QBBS/MENUS/TOP.MNU"] = FixtureMenu(With(top, {{3, "archive"}}));
  after["QBBS/EXTRA/MORE.MNU"] = FixtureMenu(With(more, {{1, "C:\\QBBS\\MENUS\\ARCHIVE"}}));
  EXPECT_EQ(Files(), after);
  ExpectSound();
  // The chain goes on from the new name.
  EXPECT_EQ(Run({"refs", "sub"}).out, "../QBBS/MENUS/ARCHIVE.MNU:2: Gosub New Menu, hot key S, security 20\n");
  EXPECT_EQ(Run({"refs", "FILES"}).status, kExitCannotRun);
}

TEST(RelinkedData, KeepsThePathTheExtensionAndTheCase) {
  const struct {
    const char* data;
    const char* newName;
    const char* relinked;
  } cases[] = {
      {"FILES", "Archive", "ARCHIVE"},
      {"files", "Archive", "archive"},
      {"Files", "ARCHIVE", "ARCHIVE"},
      {"Files", "archive", "archive"},
      {"files.mnu", "Archive", "archive.mnu"},
      {"FILES.Mnu", "Archive", "ARCHIVE.Mnu"},
      {"files.bak", "ARCHIVE", "archive.bak"},  // the editor cuts the extension and finds ARCHIVE.MNU
      {"my.old.MNU", "new", "new.MNU"},         // a name with full stops ends at its .MNU
      {"C:files", "Archive", "C:archive"},
      {"..\\MENUS\\Files", "Archive", "..\\MENUS\\Archive"},
      {"C:\\QBBS/menus/FILES.MNU", "b", "C:\\QBBS/menus/B.MNU"},
      {"F1", "Archive", "ARCHIVE"},   // the letters say upper case
      {"123", "Archive", "Archive"},  // no letters: as given
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RelinkedData(c.data, c.newName), c.relinked) << c.data;
    // What the editor looks for is the new menu, where the data led.
    const std::string looked = MenuFileName(RelinkedData(c.data, c.newName));
    EXPECT_EQ(std::string(FileNamePart(looked)), AsciiUpper(c.newName) + ".MNU") << c.data;
  }
}

// A name in lower case on disk keeps it; a link without a path or
// extension in upper case gets the new name in upper case; the middle of a
// Gosub chain moves and the chain holds.
TEST_F(MenuMove, TheFileKeepsTheCaseOfItsNameAndTheChainHolds) {
  const CliRun run = Run({"mv", "SUB", "branch.mnu"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out,
            "../QBBS/MENUS/FILES.MNU:2: Gosub New Menu, hot key S, security 20: SUB -> BRANCH\n"
            "../QBBS/MENUS/sub.mnu: renamed to ../QBBS/MENUS/branch.mnu\n");
  EXPECT_FALSE(dir.Has("QBBS/MENUS/sub.mnu"));
  EXPECT_EQ(dir.Read("QBBS/MENUS/branch.mnu"), FixtureMenu(sub));
  EXPECT_EQ(dir.Read("QBBS/MENUS/FILES.MNU"), FixtureMenu(With(files, {{2, "BRANCH"}})));
  EXPECT_EQ(Run({"refs", "deep"}).out, "../QBBS/MENUS/branch.mnu:1: Gosub New Menu, hot key D, security 0\n");
  ExpectSound();

  // A shorter name: the data's length byte says where it ends.
  ASSERT_EQ(Run({"mv", "branch", "B"}).status, kExitDone);
  const auto records = DecodeRecords(dir.Read("QBBS/MENUS/FILES.MNU"));
  EXPECT_EQ(records.commands[1].data, "B");
  ExpectSound();
}

TEST_F(MenuMove, WithScreensTheDisplayFilesAndTheCommandsThatShowThemFollow) {
  const Snapshot before = Files();
  const CliRun run = Run({"mv", "--with-screens", "FILES", "ARCHIVE"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  EXPECT_EQ(run.out,
            "../QBBS/MENUS/FILES.MNU:1: Display .A?? , Hot Keys, runs by itself, security 0: FILES -> ARCHIVE\n"
            "../QBBS/MENUS/FILES.MNU:3: Goto New Menu, hot key R, security 0: files.mnu -> archive.mnu\n"
            "../QBBS/MENUS/FILES.MNU:4: Display .ASC/.ANS File, hot key V, security 0: files -> archive\n"
            "../QBBS/MENUS/MAIN.MNU:1: Gosub New Menu, hot key F, security 10: FILES.MNU -> ARCHIVE.MNU\n"
            "../QBBS/MENUS/MAIN.MNU:2: Clear Gosub and Goto, hot key C, security 0: ..\\MENUS\\Files -> "
            "..\\MENUS\\ARCHIVE\n"
            "../QBBS/MENUS/TOP.MNU:3: Gosub New Menu, hot key F, security 10: files -> archive\n"
            "../QBBS/EXTRA/MORE.MNU:1: Gosub New Menu, hot key F, security 0: C:\\QBBS\\MENUS\\FILES -> "
            "C:\\QBBS\\MENUS\\ARCHIVE\n"
            "../QBBS/TEXT/FILES.ANS: renamed to ../QBBS/TEXT/ARCHIVE.ANS\n"
            "../QBBS/TEXT/FILES.ASC: renamed to ../QBBS/TEXT/ARCHIVE.ASC\n"
            "../QBBS/MENUS/FILES.MNU: renamed to ../QBBS/MENUS/ARCHIVE.MNU\n");
  Snapshot after = before;
  for (const char* gone : {"QBBS/MENUS/FILES.MNU", "QBBS/TEXT/FILES.ANS", "QBBS/TEXT/FILES.ASC"}) after.erase(gone);
  after["QBBS/TEXT/ARCHIVE.ANS"] = before.at("QBBS/TEXT/FILES.ANS");
  after["QBBS/TEXT/ARCHIVE.ASC"] = before.at("QBBS/TEXT/FILES.ASC");
  after["QBBS/MENUS/ARCHIVE.MNU"] = FixtureMenu(With(files, {{1, "ARCHIVE"}, {3, "archive.mnu"}, {4, "archive"}}));
  after["QBBS/MENUS/MAIN.MNU"] = FixtureMenu(With(main, {{1, "ARCHIVE.MNU"}, {2, "..\\MENUS\\ARCHIVE"}}));
  after["QBBS/MENUS/TOP.MNU"] = FixtureMenu(With(top, {{3, "archive"}}));
  after["QBBS/EXTRA/MORE.MNU"] = FixtureMenu(With(more, {{1, "C:\\QBBS\\MENUS\\ARCHIVE"}}));
  EXPECT_EQ(Files(), after);
  ExpectSound();  // the related text file is found under its new name
}

// Each refusal: status 2, the reason, and every file of the installation
// as it was, byte for byte.
TEST_F(MenuMove, ARefusedMoveChangesNothing) {
  std::string longPath;  // 74 characters that lead to the menu directory itself
  for (int i = 0; i < 37; ++i) longPath += ".\\";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::function<void()> setUp;
    std::string message;
  } cases[] = {
      {"the new name is taken (ignoring case)", {"mv", "FILES", "main"}, {},
       "../QBBS/MENUS/MAIN.MNU already exists"},
      {"the old menu is not there", {"mv", "GONE", "NEW"}, {}, "there is no menu GONE (../QBBS/MENUS/GONE.MNU)"},
      {"the new name holds a path", {"mv", "FILES", "A\\B"}, {}, "A\\B is not a menu name: a menu name is 1 to 8 letters, digits or _-$~!#%&'@^(){} (as DOS names its files), with or without .MNU"},
      {"the new name is too long", {"mv", "FILES", "ARCHIVES1"}, {}, "ARCHIVES1 is not a menu name: a menu name is 1 to 8 letters, digits or _-$~!#%&'@^(){} (as DOS names its files), with or without .MNU"},
      {"the new name has an extension of its own", {"mv", "FILES", "A.BAK"}, {}, "A.BAK is not a menu name: a menu name is 1 to 8 letters, digits or _-$~!#%&'@^(){} (as DOS names its files), with or without .MNU"},
      {"the new name is a device's", {"mv", "FILES", "con.mnu"}, {}, "con.mnu is not a menu name: DOS keeps CON for a device"},
      {"the name is the old one", {"mv", "FILES", "Files"}, {}, "Files is the name FILES.MNU has: menu names are found ignoring case"},
      {"the start-up menu", {"mv", "TOP", "START"}, {}, "../QBBS/MENUS/TOP.MNU is the start-up menu, where every caller comes in: it keeps its name"},
      {"a menu outside the directory", {"mv", "../QBBS/EXTRA/MORE", "NEW"}, {}, "../QBBS/EXTRA/MORE.MNU is not in the menu directory, where kestrel mv renames menus"},
      {"a menu that must change is damaged",
       {"mv", "FILES", "NEW"},
       [&] { dir.File("QBBS/MENUS/BAD.MNU", FixtureMenu({FixtureCommand(kGoto, "FILES", 'F')}) + "partial"); },
       "../QBBS/MENUS/BAD.MNU is damaged (the file ends in a partial record: its last 7 bytes (the start of command 2) "
       "are not read, and a save drops them): kestrel mv changes no damaged menu; kestrel check names what is wrong"},
      {"a menu cannot be read",
       {"mv", "FILES", "NEW"},
       [&] { ::mkfifo(dir.Path("QBBS/MENUS/PIPE.MNU").c_str(), 0644); },
       "../QBBS/MENUS/PIPE.MNU cannot be read (cannot read " + dir.Path("QBBS/MENUS/PIPE.MNU") +
           ": it is a FIFO (named pipe), not a regular file), so a link in it to FILES.MNU could not be rewritten"},
      {"a new data would not fit",
       {"mv", "FILES", "ARCHIVE"},
       [&] { Menu("LONG.MNU", {FixtureCommand(kGoto, longPath + "FILES", 'F')}); },
       "../QBBS/MENUS/LONG.MNU:1: " + longPath + "FILES would become " + longPath +
           "ARCHIVE, 81 characters: a command's data holds 80"},
      {"a menu that must change is read-only",
       {"mv", "FILES", "NEW"},
       [&] { ::chmod(dir.Path("QBBS/MENUS/MAIN.MNU").c_str(), 0444); },
       "../QBBS/MENUS/MAIN.MNU is read-only; nothing was changed"},
      {"a screen's new name is taken",
       {"mv", "FILES", "ARCHIVE", "--with-screens"},
       [&] { dir.File("QBBS/TEXT/archive.asc", "taken"); },
       "../QBBS/TEXT/archive.asc already exists"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.setUp) c.setUp();
    const Snapshot before = Files();
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.status, kExitCannotRun);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrel mv: " + c.message + "\n");
    EXPECT_EQ(Files(), before);
    ::chmod(dir.Path("QBBS/MENUS/MAIN.MNU").c_str(), 0644);
    for (const char* added : {"QBBS/MENUS/BAD.MNU", "QBBS/MENUS/PIPE.MNU", "QBBS/MENUS/LONG.MNU", "QBBS/TEXT/archive.asc"})
      std::filesystem::remove(dir.Path(added));
  }
}

TEST_F(MenuMove, AMenuOpenInTheEditorIsNotChanged) {
  LockAttempt editing = LockForEditing(dir.Path("QBBS/MENUS/MAIN.MNU"));
  ASSERT_TRUE(editing.lock.Held());
  const Snapshot before = Files();
  const CliRun run = Run({"mv", "FILES", "NEW"});
  EXPECT_EQ(run.status, kExitCannotRun);
  EXPECT_EQ(run.err, "kestrel mv: ../QBBS/MENUS/MAIN.MNU is open in Kestrel (process " + std::to_string(::getpid()) +
                         "): kestrel mv changes no menu while it is edited\n");
  EXPECT_EQ(Files(), before);
  editing.lock.Release();
  EXPECT_EQ(Run({"mv", "FILES", "NEW"}).status, kExitDone);
}

// The menu directory becomes read-only just before the third rename (the
// third menu's new bytes taking its place): that rename fails, and the two
// menus replaced before it get their old bytes back. Only the temporary
// file of the third stays (a read-only directory lets nothing be removed);
// the error says so, and the next move removes it.
TEST_F(MenuMove, AReadOnlyDirectoryAtTheThirdRenameLeavesEveryFileAsItWas) {
  const Snapshot before = Files();
  const int result = InChildWithoutOverride([&] {
    Installation installation = Open();
    MoveOptions options;
    options.beforeRename = [&](int number) {
      if (number == 3) ::chmod(dir.Path("QBBS/MENUS").c_str(), 0555);
    };
    auto moved = MoveMenu(installation, "FILES", "ARCHIVE", options);
    if (moved) return 77;  // this system lets the rename through
    const std::string start = "cannot write ../QBBS/MENUS/TOP.MNU: Permission denied; every file is as it was; a "
                              "temporary file stays, " + dir.Path("QBBS/MENUS/.TOP.MNU.kestrel-");
    return moved.error().rfind(start, 0) == 0 ? 0 : 2;
  });
  if (result == 77) GTEST_SKIP() << "renames in read-only directories are not refused here";
  EXPECT_EQ(result, 0) << "the error does not say what happened";
  Snapshot after = Files();
  std::vector<std::string> left;
  for (auto it = after.begin(); it != after.end();) {
    if (it->first.find("/.TOP.MNU.kestrel-") != std::string::npos) {
      left.push_back(it->first);
      it = after.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_EQ(left.size(), 1u);
  EXPECT_EQ(after, before);

  ASSERT_EQ(::chmod(dir.Path("QBBS/MENUS").c_str(), 0755), 0);
  EXPECT_EQ(Run({"mv", "FILES", "ARCHIVE"}).status, kExitDone);
  for (const auto& [path, bytes] : Files()) EXPECT_EQ(path.find(".kestrel-"), std::string::npos) << path;
  ExpectSound();
}

}  // namespace
}  // namespace kestrel::test
