#include "files/FileOperations.h"

#include <sys/stat.h>

#include "commands/MenuLoading.h"
#include "menu/MenuFile.h"
#include "session/DocumentFiles.h"
#include "session/FileNameBox.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::FixtureCommand;
using test::FixtureMenu;
using test::Shows;
using test::TextOf;

class FileOperationsTest : public test::SessionFixture {
 protected:
  FileOperationsTest() {
    dir.File("TOP.MNU", FixtureMenu({FixtureCommand(2, "MAIN", 'M', "Main menu")}));
    dir.File("MAIN.MNU", FixtureMenu({FixtureCommand(23, "1", 'R'), FixtureCommand(9, "", 'G')}));
  }
  // A menu of two commands named `name`, with unsaved changes.
  void Edited(const std::string& name) {
    Commands(2);
    Doc().fileName = Doc().previousFileName = name;
    Doc().saved = false;
  }
  // An executable script in the temporary directory.
  std::string Script(const std::string& relative, const std::string& body) {
    const std::string path = dir.File(relative, "#!/bin/sh\n" + body);
    EXPECT_EQ(::chmod(path.c_str(), 0755), 0);
    return path;
  }
};

TEST_F(FileOperationsTest, LoadThenEscapeChangesNothing) {
  Edited("MAIN.MNU");
  ShowFileNameBox(session);
  session.menuStackDepth = 2;
  const auto before = Snapshot();
  Type("<Esc>");
  FileLoad(session);
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
  EXPECT_EQ(Doc().commandCount, 2);
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(session.menuStackDepth, 2);
  EXPECT_TRUE(session.fileNameBox.has_value());
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FileOperationsTest, LongHostNamesAreKeptWholeInTheBoxesAndTheQuestionStaysOnTheScreen) {
  // A menu opened by a long host path: Write to offers it whole, and Enter
  // writes under that very name.
  const std::string deep = dir.Dir("a-directory-with-a-long-name/another-level-of-directories/and-one-more-level");
  Edited(deep + "/LONGNAME.MNU");
  ASSERT_GT(Doc().fileName.size(), 100u);
  Type("<Enter>");
  FileWriteTo(session);
  EXPECT_TRUE(dir.Has("a-directory-with-a-long-name/another-level-of-directories/and-one-more-level/LONGNAME.MNU"));
  EXPECT_EQ(Doc().fileName, deep + "/LONGNAME.MNU");

  // The save question shows the end of the name and its (Y/N) on the screen.
  Doc().saved = false;
  Type("<Pause><Esc>");
  EXPECT_EQ(AskSaveMenu(ui, 15, 6, Doc().fileName), kEscapeChar);
  EXPECT_EQ(TextOf(waits.back(), 72, 7, 9), "U (Y/N) │");
  EXPECT_EQ(TextOf(waits.back(), 80, 7, 1), "│");
  EXPECT_EQ(TextOf(waits.back(), 16, 7, 14), " Save menu ...");
}

TEST_F(FileOperationsTest, LoadOffersToSaveANewMenuUnderANameFirst) {
  Edited("NONAME.MNU");
  session.menuStackDepth = 2;
  // The picker lists MAIN and TOP; Right, Enter: TOP. The question, then
  // the name box, at column 15, row 6.
  Type("<Right><Enter><Pause>y<Pause>keep<Enter>");
  FileLoad(session);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 15, 7, 30), "│ Save menu NONAME.MNU (Y/N) │");
  EXPECT_EQ(TextOf(waits[1], 15, 6, 1), "╔");
  EXPECT_TRUE(Shows(waits[1], " Save Name "));
  MenuDocument kept;
  DecodeMenu(dir.Read("KEEP.MNU"), kept);
  EXPECT_EQ(kept.commandCount, 2);
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_EQ(Doc().Command(1).data, "MAIN");
  EXPECT_EQ(session.menuStackDepth, 0);
  EXPECT_EQ(TextAt(45, 25, 9), "─────────");  // the list drawn anew, no status yet

  // Escape in the name box keeps the menu: the operator wanted it saved.
  Edited("NONAME.MNU");
  Type("<Enter>y<Pause><Esc>");
  FileLoad(session);
  EXPECT_EQ(Doc().fileName, "NONAME.MNU");
  EXPECT_FALSE(Doc().saved);
}

TEST_F(FileOperationsTest, OfTwoMenusThatDifferOnlyInCaseThePickedOneIsLoadedSavedAndCopied) {
  const std::string upper = FixtureMenu({FixtureCommand(23, "UPPER", 'R')});
  dir.File("DUP.MNU", upper);
  dir.File("dup.mnu", FixtureMenu({FixtureCommand(23, "lower", 'R')}));
  // DUP, MAIN, TOP, dup: the fourth entry.
  Type("<Right><Right><Right><Enter>");
  FileLoad(session);
  EXPECT_EQ(Doc().Command(1).data, "lower");
  EXPECT_EQ(Doc().fileName, "dup.mnu");
  EXPECT_EQ(TextAt(24, 11, 28), "Menu File Name     : dup.mnu");
  // Saved, it goes back into its own file.
  Doc().Command(1).data = "changed";
  Doc().saved = false;
  FileSave(session);
  MenuDocument written;
  DecodeMenu(dir.Read("dup.mnu"), written);
  EXPECT_EQ(written.Command(1).data, "changed");
  EXPECT_EQ(dir.Read("DUP.MNU"), upper);
  // Copied, its own bytes are copied.
  Type("<Right><Right><Right><Enter>copy<Enter>");
  FileCopyMenu(session);
  EXPECT_EQ(dir.Read("COPY.MNU"), dir.Read("dup.mnu"));
}

TEST_F(FileOperationsTest, WhereADriveHoldsTheMenuItsNameIsShownAndOfferedInItsDosForm) {
  ASSERT_TRUE(dos.MapDrive('C', dir.Path()));
  session.bbs.menuDirectory = dir.Path("QBBS/MENUS");
  session.startDirectory = dir.Dir("KESTREL");
  dir.File("QBBS/MENUS/TOP.MNU", FixtureMenu({FixtureCommand(23, "1", 'R')}));
  dir.File("QBBS/MENUS/SUB/INNER.MNU", FixtureMenu({FixtureCommand(23, "inner", 'R')}));
  // Picked in a directory below the menu directory.
  Type("<Pause><End><Enter><Pause><Enter>");
  FileLoad(session);
  EXPECT_TRUE(Shows(waits[0], " C:\\QBBS\\MENUS\\*.MNU "));
  EXPECT_TRUE(Shows(waits[1], " C:\\QBBS\\MENUS\\SUB\\*.MNU "));
  EXPECT_EQ(Doc().fileName, "C:\\QBBS\\MENUS\\SUB\\INNER.MNU");
  EXPECT_EQ(Doc().Command(1).data, "inner");
  RunList("<Pause><Esc>");
  EXPECT_EQ(TextOf(AtWait(), 45, 25, 29), " C:\\QBBS\\MENUS\\SUB\\INNER.MNU ");
  // Write to offers it so.
  Type("<Pause><Esc>");
  FileWriteTo(session);
  EXPECT_EQ(TextOf(AtWait(), 12, 11, 25), std::string("C:\\QBBS\\MENUS\\SUB\\INNER.MNU").substr(0, 25));
  // A menu opened by its host path, as on the command line, the same.
  ASSERT_TRUE(LoadMenu(session, dir.Path("QBBS/MENUS/SUB/inner")));
  EXPECT_EQ(Doc().fileName, "C:\\QBBS\\MENUS\\SUB\\INNER.MNU");
  EXPECT_EQ(TextAt(45, 25, 29), " C:\\QBBS\\MENUS\\SUB\\INNER.MNU ");
  // Written under a host path, the document takes its DOS form.
  Doc().saved = false;
  Type("<Pause>" + dir.Path("QBBS/MENUS/NEW") + "<Enter>");
  FileWriteTo(session);
  EXPECT_TRUE(dir.Has("QBBS/MENUS/NEW.MNU"));
  EXPECT_EQ(Doc().fileName, "C:\\QBBS\\MENUS\\NEW.MNU");
  // The Directory box, from the start directory.
  Type("<Pause><Esc>");
  FileDirectory(session);
  EXPECT_EQ(TextOf(AtWait(), 12, 12, 15), "C:\\KESTREL\\*.* ");
  session.startDirectory = dir.Path();
  Type("<Pause><Enter><Pause><Esc>");
  FileDirectory(session);
  EXPECT_EQ(TextOf(waits[waits.size() - 2], 12, 12, 7), "C:\\*.* ");
  EXPECT_TRUE(Shows(AtWait(), " C:\\*.* "));
}

TEST_F(FileOperationsTest, NewAsksFirstAndEscapeKeepsTheMenu) {
  Edited("MAIN.MNU");
  Type("<Pause><Esc>");
  FileNew(session);
  EXPECT_EQ(TextOf(AtWait(), 10, 9, 28), "│ Save menu MAIN.MNU (Y/N) │");
  EXPECT_EQ(Doc().commandCount, 2);
  EXPECT_FALSE(Doc().saved);

  Type("n");
  FileNew(session);
  EXPECT_EQ(Doc().fileName, "NONAME.MNU");
  EXPECT_EQ(Doc().commandCount, 0);
  EXPECT_TRUE(Doc().saved);
  EXPECT_TRUE(Doc().previousFileName.empty());
  EXPECT_EQ(AttrAt(3, 2), 0x16);  // the list, on the add row of an empty menu
  EXPECT_EQ(AttrAt(3, 3), 0x0F);

  // Nothing unsaved: no question (the script is empty).
  FileNew(session);
  EXPECT_EQ(Doc().fileName, "NONAME.MNU");
}

TEST_F(FileOperationsTest, ANameOfBlanksIsNoNameAndTheBoxAsksAgain) {
  Edited("NONAME");
  // A blank (the first key replaces the offered name) and Enter: a beep and
  // the box again; then a real name.
  Type("<Pause> <Enter><Pause>real<Enter>");
  FileSave(session);
  EXPECT_EQ(console.Beeps(), 1);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_TRUE(Shows(waits[1], " Save Name "));
  EXPECT_FALSE(dir.Has(".MNU"));
  EXPECT_TRUE(dir.Has("REAL.MNU"));
}

TEST_F(FileOperationsTest, SaveWritesOnlyWhatChangedAndNamesANewMenu) {
  Commands(2);
  Doc().fileName = "SAVED.MNU";
  FileSave(session);
  EXPECT_FALSE(dir.Has("SAVED.MNU"));  // no changes: nothing written

  Doc().saved = false;
  FileSave(session);
  EXPECT_TRUE(dir.Has("SAVED.MNU"));
  EXPECT_TRUE(Doc().saved);

  Edited("NONAME");
  Type("<Pause>fresh<Enter>");
  FileSave(session);
  EXPECT_EQ(TextOf(waits.back(), 10, 9, 1), "╔");
  EXPECT_TRUE(Shows(waits.back(), " Save Name "));
  EXPECT_EQ(TextOf(waits.back(), 12, 10, 10), "NONAME.MNU");
  EXPECT_TRUE(dir.Has("FRESH.MNU"));
  EXPECT_EQ(Doc().fileName, "FRESH.MNU");
  EXPECT_EQ(Doc().previousFileName, "FRESH.MNU");
  EXPECT_TRUE(Doc().saved);
}

TEST_F(FileOperationsTest, WriteToTakesTheNameAndAsksBeforeReplacingAnotherMenu) {
  Edited("TOP.MNU");
  const std::string top = dir.Read("TOP.MNU");
  // MAIN exists: N goes back to the name, Escape leaves it as it was.
  Type("<Pause>main<Enter><Pause>n<Pause><Esc>");
  FileWriteTo(session);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 10, 10, 1), "╔");
  EXPECT_TRUE(Shows(waits[0], " New Name "));
  EXPECT_EQ(TextOf(waits[0], 12, 11, 7), "TOP.MNU");
  EXPECT_EQ(TextOf(waits[1], 15, 13, 32), "│ File Exist.Overwrite ? (Y/N) │");
  EXPECT_EQ(TextOf(waits[2], 12, 11, 4), "MAIN");
  EXPECT_EQ(Doc().fileName, "TOP.MNU");
  EXPECT_FALSE(Doc().saved);
  EXPECT_EQ(dir.Read("MAIN.MNU"), FixtureMenu({FixtureCommand(23, "1", 'R'), FixtureCommand(9, "", 'G')}));

  Type("main<Enter>y");
  FileWriteTo(session);
  EXPECT_EQ(Doc().fileName, "MAIN.MNU");
  EXPECT_EQ(Doc().previousFileName, "MAIN.MNU");
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(dir.Read("MAIN.MNU"), EncodeMenu(Doc()));
  EXPECT_EQ(dir.Read("TOP.MNU"), top);

  // Onto its own file, and onto a new name: no question.
  Doc().saved = false;
  Doc().Command(1).data = "CHANGED";
  Type("<Enter>");
  FileWriteTo(session);
  EXPECT_EQ(dir.Read("MAIN.MNU"), EncodeMenu(Doc()));
  Type("other<Enter>");
  FileWriteTo(session);
  EXPECT_TRUE(dir.Has("OTHER.MNU"));
  EXPECT_EQ(Doc().fileName, "OTHER.MNU");
}

TEST_F(FileOperationsTest, SaveWriteToAndCopyRefuseAReadOnlyFile) {
  session.bbs.textDirectory = dir.Dir("TEXT");
  dir.File("TEXT/NEWS.ASC", "news");
  dir.File("TEXT/OLD.ASC", "old");
  for (const char* file : {"MAIN.MNU", "TEXT/OLD.ASC"}) ASSERT_EQ(::chmod(dir.Path(file).c_str(), 0444), 0);
  const std::string main = dir.Read("MAIN.MNU");
  const struct {
    const char* what;
    void (*command)(Session&);
    const char* keys;
    const char* message;
  } cases[] = {
      {"Save", FileSave, "<Pause>x", "MAIN.MNU is read-only - the menu was not saved."},
      {"Write to", FileWriteTo, "main<Enter>y<Pause>x", "MAIN.MNU is read-only - the menu was not saved."},
      {"Copy menu file", FileCopyMenu, "<Right><Enter>main<Enter>y<Pause>x",  // MAIN, TOP
       "MAIN.MNU is read-only - nothing was copied."},
      {"Copy text file", FileCopyText, "<Enter>old.asc<Enter>y<Pause>x",  // NEWS, OLD
       "OLD.ASC is read-only - nothing was copied."},
  };
  for (const auto& c : cases) {
    Edited(std::string(c.what) == "Save" ? "MAIN.MNU" : "TOP.MNU");
    waits.clear();
    Type(c.keys);
    c.command(session);
    EXPECT_TRUE(Shows(AtWait(), " Error ")) << c.what;
    EXPECT_EQ(MessageAtWait(), std::string(c.message) + " Press any key") << c.what;
    EXPECT_FALSE(Doc().saved) << c.what;  // the changes stay, to be saved elsewhere
    EXPECT_EQ(console.KeysLeft(), 0u) << c.what;
    HideFileNameBox(session);  // Save and Write to show it again
    EXPECT_EQ(windows.Depth(), 0u) << c.what;
  }
  EXPECT_EQ(Doc().fileName, "TOP.MNU");  // Write to did not take the name
  EXPECT_EQ(dir.Read("MAIN.MNU"), main);
  EXPECT_EQ(dir.Read("TEXT/OLD.ASC"), "old");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"MAIN.MNU", "TEXT", "TOP.MNU"}));
  EXPECT_EQ(dir.Names("TEXT"), (std::vector<std::string>{"NEWS.ASC", "OLD.ASC"}));
}

TEST_F(FileOperationsTest, CopyMenuFileAsksForAnotherNameUntilItMayCopy) {
  const std::string main = dir.Read("MAIN.MNU"), top = dir.Read("TOP.MNU");
  // MAIN, then TOP: N asks again, Escape ends it.
  Type("<Enter><Pause>top<Enter><Pause>n<Pause><Esc>");
  FileCopyMenu(session);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 15, 15, 1), "╔");
  EXPECT_EQ(TextOf(waits[0], 43, 17, 1), "╝");
  EXPECT_TRUE(Shows(waits[0], "  Copy File Name  "));
  EXPECT_EQ(TextOf(waits[1], 20, 18, 32), "│ File Exist.Overwrite ? (Y/N) │");
  EXPECT_TRUE(Shows(waits[1], "  Copy File Name  "));  // the name box stays under the question
  EXPECT_EQ(TextOf(waits[2], 17, 16, 3), "   ");     // empty again
  EXPECT_EQ(dir.Read("TOP.MNU"), top);
  EXPECT_EQ(dir.Read("MAIN.MNU"), main);
  EXPECT_EQ(windows.Depth(), 0u);

  Type("<Enter>top<Enter>Y");
  FileCopyMenu(session);
  EXPECT_EQ(dir.Read("TOP.MNU"), main);
}

TEST_F(FileOperationsTest, AMenuFileIsCopiedAsItsWholeRecords) {
  std::string odd(1000, '\0');
  for (size_t i = 0; i < odd.size(); ++i) odd[i] = static_cast<char>(i * 7);
  dir.File("ODD.MNU", odd);
  Type("<Right><Enter>copy<Enter>");  // MAIN, ODD, TOP: ODD
  FileCopyMenu(session);
  EXPECT_EQ(dir.Read("COPY.MNU"), odd.substr(0, 5 * 167));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"COPY.MNU", "MAIN.MNU", "ODD.MNU", "TOP.MNU"}));
}

TEST_F(FileOperationsTest, CopyTextFileCopiesTheBytesInTheTextDirectory) {
  session.bbs.textDirectory = dir.Dir("TEXT");
  // A screen of one long line, its end marked with Ctrl-Z and a record after.
  const std::string screenFile = std::string(300, 'x') + "\x1B[0m\x1A" "SAUCE00 record";
  dir.File("TEXT/WELCOME.ANS", screenFile);
  dir.File("TEXT/OLD.ASC", "old\r\n");
  Type("<Right><Enter><Pause>old.asc<Enter><Pause>n<Esc>");  // OLD.ASC, WELCOME.ANS
  FileCopyText(session);
  EXPECT_EQ(TextOf(waits[0], 15, 16, 1), "╔");
  EXPECT_EQ(TextOf(waits[1], 20, 19, 32), "│ File Exist.Overwrite ? (Y/N) │");
  EXPECT_EQ(dir.Read("TEXT/OLD.ASC"), "old\r\n");

  Type("<Right><Enter>copy.ans<Enter>");
  FileCopyText(session);
  EXPECT_EQ(dir.Read("TEXT/COPY.ANS"), screenFile);
}

TEST_F(FileOperationsTest, RenameNeverReplaces) {
  const std::string main = dir.Read("MAIN.MNU"), top = dir.Read("TOP.MNU");
  Type("<Enter><Pause>top<Enter>");
  FileRenameMenu(session);
  EXPECT_EQ(TextOf(waits[0], 15, 16, 1), "╔");
  EXPECT_TRUE(Shows(waits[0], "  New File Name  "));
  EXPECT_EQ(TextOf(waits[0], 17, 17, 8), "MAIN.MNU");
  EXPECT_EQ(dir.Read("MAIN.MNU"), main);
  EXPECT_EQ(dir.Read("TOP.MNU"), top);
  EXPECT_EQ(windows.Depth(), 0u);

  Type("<Enter>start<Enter>");
  FileRenameMenu(session);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"START.MNU", "TOP.MNU"}));
  EXPECT_EQ(dir.Read("START.MNU"), main);
  // A host name shows in PC characters.
  dir.File("menü.mnu");
  Type("<End><Left><Enter><Pause><Esc>");  // START, TOP, menü, ../
  FileRenameMenu(session);
  EXPECT_EQ(TextOf(AtWait(), 17, 17, 9), "menü.mnu ");  // the name picked, as the disk spells it

  session.bbs.textDirectory = dir.Dir("TEXT");
  dir.File("TEXT/NEWS.ASC", "news");
  Type("<Pause><Enter><Pause>news.old<Enter>");
  FileRenameText(session);
  EXPECT_EQ(TextOf(waits.back(), 15, 17, 1), "╔");
  EXPECT_EQ(dir.Names("TEXT"), (std::vector<std::string>{"NEWS.OLD"}));
  EXPECT_TRUE(dir.Has("menü.mnu"));
}

TEST_F(FileOperationsTest, RenamingTheOpenMenuTakesTheDocumentWithIt) {
  ASSERT_TRUE(LoadDocument(session, "TOP.MNU", true));
  Doc().Command(1).data = "EDITED";
  Doc().saved = false;
  ShowFileNameBox(session);
  ASSERT_TRUE(dir.Has(".TOP.MNU.kestrel.lock"));

  // Another menu renamed leaves the document alone.
  Type("<Enter>other<Enter>");
  FileRenameMenu(session);
  EXPECT_EQ(Doc().fileName, "TOP.MNU");

  Type("<Right><Enter><Pause>start<Enter>");  // OTHER, TOP
  FileRenameMenu(session);
  EXPECT_EQ(TextOf(waits[0], 17, 17, 7), "TOP.MNU");
  EXPECT_EQ(Doc().fileName, "START.MNU");
  EXPECT_FALSE(Doc().saved);  // the changes are still to be saved
  EXPECT_EQ(TextAt(24, 11, 30), "Menu File Name     : START.MNU");
  // The edit lock went with it.
  EXPECT_FALSE(dir.Has(".TOP.MNU.kestrel.lock"));
  EXPECT_TRUE(dir.Has(".START.MNU.kestrel.lock"));

  // The save writes the new name, and nothing comes back under the old one.
  FileSave(session);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".START.MNU.kestrel.lock", "OTHER.MNU", "START.MNU"}));
  MenuDocument written;
  DecodeMenu(dir.Read("START.MNU"), written);
  EXPECT_EQ(written.Command(1).data, "EDITED");

  // The file it holds to before a save is the renamed one: a change made
  // there by another program is asked about.
  HideFileNameBox(session);
  Type("<Right><Enter>top<Enter>");  // OTHER, START
  FileRenameMenu(session);
  ASSERT_EQ(Doc().fileName, "TOP.MNU");
  dir.File("TOP.MNU", FixtureMenu({FixtureCommand(9, "", 'G')}));
  Doc().saved = false;
  waits.clear();
  Type("<Pause>n");
  FileSave(session);
  EXPECT_TRUE(Shows(AtWait(), "TOP.MNU changed on disk since it was read."));
  EXPECT_FALSE(dir.Has("START.MNU"));
}

TEST_F(FileOperationsTest, ViewTextShowsTheFileUntilAKeyArrives) {
  session.bbs.textDirectory = dir.Dir("TEXT");
  dir.File("TEXT/NEWS.ASC", std::string(500, 'A'));
  int polls = 0;
  std::optional<TextScreen> shown;  // when the key arrived
  console.OnKeyWaiting([&] {
    if (++polls == 100) {
      shown = screen;
      console.Type("q");
    }
  });
  const auto before = Snapshot();
  Type("<Enter>");
  FileViewText(session);
  // 99 characters, then the key that arrived stops the output and ends
  // the view; the screen is back as it was. The screen is cleared in white
  // on black; the console writes in its own grey on black.
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(TextOf(*shown, 1, 1, 80), std::string(80, 'A'));
  EXPECT_EQ(TextOf(*shown, 1, 2, 20), std::string(19, 'A') + " ");
  EXPECT_EQ(shown->At(1, 1).attr, 0x07);
  EXPECT_EQ(shown->At(20, 2).attr, 0x0F);
  EXPECT_EQ(polls, 100);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(dos.CurrentDirectory(), dir.Path("TEXT"));

  // An ANSI screen shows in colour; LF goes one row down in the same
  // column, as on the PC; a Ctrl-Z ends the text.
  dir.File("TEXT/NEWS.ASC", "\x1B[1;33;44mAB\nC\x1B[0m\r\nD\x1A" "EF");
  console.OnKeyWaiting({});
  Type("<Enter><Pause>x");
  FileViewText(session);
  EXPECT_EQ(TextOf(AtWait(), 1, 1, 4), "AB  ");
  EXPECT_EQ(TextOf(AtWait(), 1, 2, 4), "  C ");
  EXPECT_EQ(TextOf(AtWait(), 1, 3, 4), "D   ");
  EXPECT_EQ(AtWait().At(1, 1).attr, 0x1E);
  EXPECT_EQ(AtWait().At(3, 2).attr, 0x1E);
  EXPECT_EQ(AtWait().At(1, 3).attr, 0x07);
  // A file that cannot be read is said to be so.
  ASSERT_EQ(::mkfifo(dir.Path("TEXT/PIPE.ASC").c_str(), 0600), 0);
  Type("<Right><Enter><Pause>x");  // NEWS.ASC, PIPE.ASC
  FileViewText(session);
  EXPECT_TRUE(Shows(AtWait(), " Error "));
  EXPECT_TRUE(Shows(AtWait(), "FIFO"));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FileOperationsTest, DirectoryBrowsesFromTheStartDirectory) {
  dir.Dir("SUB");
  Type("<Pause><Enter><Pause><Esc>");
  FileDirectory(session);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 10, 11, 1), "╔");
  EXPECT_TRUE(Shows(waits[0], " Path "));
  EXPECT_EQ(TextOf(waits[0], 12, 12, 25), (dir.Path() + "/*.*").substr(0, 25));
  EXPECT_TRUE(Shows(waits[1], " " + dir.Path() + "/*.* "));
  EXPECT_TRUE(Shows(waits[1], " MAIN.MNU "));
  EXPECT_TRUE(Shows(waits[1], " SUB/ "));
  EXPECT_EQ(dos.CurrentDirectory(), dir.Path());

  session.startDirectory = "/";
  Type("<Pause><Esc>");
  FileDirectory(session);
  EXPECT_EQ(TextOf(AtWait(), 12, 12, 5), "/*.* ");
}

TEST_F(FileOperationsTest, OsShellRunsInTheStartDirectoryAndSaysHowToLeave) {
  session.startDirectory = dir.Dir("START");
  Script("bin/fish", "pwd > \"$0.where\"; echo \"$#\" > \"$0.args\"\n");
  Script("bin/bash", "printf '%s|' \"$@\" > \"$0.args\"\n");
  const auto before = Snapshot();
  session.shell = Shell(dir.Path("bin/fish"));
  FileOsShell(session);
  EXPECT_EQ(dir.Read("bin/fish.where"), dir.Path("START") + "\n");
  EXPECT_EQ(dir.Read("bin/fish.args"), "0\n");
  EXPECT_EQ(console.Suspensions(), 1);
  EXPECT_EQ(console.Printed(),
            (std::vector<std::string>{"Type `EXIT` to return to kestrel", "(in fish, type exit)"}));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(screen.GetCursorShape(), CursorShape::Hidden);

  // A bash gets our start-up file, which makes EXIT leave it.
  session.shell = Shell(dir.Path("bin/bash"));
  FileOsShell(session);
  EXPECT_EQ(console.Printed().back(), "Type `EXIT` to return to kestrel");
  const std::string args = dir.Read("bin/bash.args");
  EXPECT_EQ(args.find("--rcfile|"), 0u) << args;
  EXPECT_NE(args.find("/bashrc|-i|"), std::string::npos) << args;

  // One that cannot start is reported on the screen it came back to.
  session.shell = Shell(dir.Path("bin/none"));
  Type("<Pause>x");
  FileOsShell(session);
  EXPECT_TRUE(Shows(AtWait(), "cannot start"));
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace kestrel
