/*
 * Runs the commands that import, export and clear the menu's text, and the one that starts a new
 * menu, against real files in a test directory. Keys are queued with Type before a command is
 * called, because the command reads them while it runs; each <Pause> keeps a copy of the screen in
 * waits for the checks that follow. The checks then compare the text buffer, the file names the
 * session remembers, the saved flag and the bytes on disk. Tests write to the buffer directly,
 * which leaves the saved flag alone, so a cleared flag comes from the command.
 */
#include "text/TextFileCommands.h"

#include <sys/stat.h>

#include "files/FileOperations.h"
#include "support/SessionFixture.h"
#include "text/TextFiles.h"

namespace kestrel {
namespace {

using test::Shows;
using test::TextOf;

class TextFileCommandsTest : public test::SessionFixture {
 protected:
  // The fixture base is built before this member, so dir already exists here, and textDir is set
  // by the time the constructor body passes it to the session.
  std::string textDir = dir.Dir("TEXT");

  TextFileCommandsTest() { session.bbs.textDirectory = textDir; }

  TextBuffer& Text() { return Doc().text; }
  // Lines 1..count "old i" in colour i on 1.
  void OldLines(int count) {
    for (int i = 1; i <= count; ++i)
      Text().Line(i) = TextLine{"old " + std::to_string(i), ColorPair{static_cast<std::uint8_t>(i), 1}};
  }
  void ExpectOldLine(int i) {
    EXPECT_EQ(Text().Line(i).text, "old " + std::to_string(i)) << i;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Text().Line(i).color, (ColorPair{static_cast<std::uint8_t>(i), 1})) << i;
  }
};

TEST_F(TextFileCommandsTest, ATextImportReplacesTheLinesItHoldsAndKeepsTheRestAndTheColours) {
  dir.File("TEXT/menu.txt", "first\r\nsecond\r\nthird\r\n");
  OldLines(10);
  // Taken before the picker opens, to show at the end that the command put back every cell it
  // covered.
  const auto before = Snapshot();
  Type("<Pause><Enter>");
  ImportTextFile(session);
  EXPECT_NE(TextOf(waits[0], 10, 10, 63).find("*.* "), std::string::npos);  // the picker's title
  EXPECT_EQ(Text().Line(1).text, "first");
  EXPECT_EQ(Text().Line(3).text, "third");
  EXPECT_EQ(Text().Line(3).color, (ColorPair{3, 1}));
  for (int i = 4; i <= 10; ++i) ExpectOldLine(i);
  EXPECT_FALSE(Doc().saved);  // a change, which Quit asks about
  EXPECT_EQ(session.textFileName, "menu.txt");  // as the disk spells it
  EXPECT_EQ(dos.CurrentDirectory(), textDir);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(TextFileCommandsTest, OfTwoFilesThatDifferOnlyInCaseThePickedOneIsImportedAndItsNameKept) {
  // The two names can only exist side by side on a file system that tells upper from lower case.
  dir.File("TEXT/NOTES.TXT", "upper\r\n");
  dir.File("TEXT/notes.txt", "lower\r\n");
  Type("<Right><Enter>");  // NOTES.TXT, notes.txt
  ImportTextFile(session);
  EXPECT_EQ(Text().Line(1).text, "lower");
  EXPECT_EQ(session.textFileName, "notes.txt");
  // The export offers it, and writes it back into that file.
  Text().Line(1).text = "again";
  // Enter accepts the name offered, and y answers the overwrite question, since the file is
  // already there.
  Type("<Pause><Enter>y");
  ExportTextFile(session);
  EXPECT_EQ(TextOf(AtWait(), 41, 12, 9), "notes.txt");
  EXPECT_EQ(dir.Read("TEXT/notes.txt"), "again\r\n");
  EXPECT_EQ(dir.Read("TEXT/NOTES.TXT"), "upper\r\n");
}

TEST_F(TextFileCommandsTest, ALongLineIsCutAndASixtyLineFileFillsFiftyLines) {
  std::string bytes = std::string(100, 'w') + "\r\n";
  for (int i = 2; i <= 60; ++i) bytes += "L" + std::to_string(i) + "\r\n";
  dir.File("TEXT/LONG.TXT", bytes);
  // The buffer has lines beyond the fiftieth. An import that ran on would put "L51" here.
  Text().Line(51).text = "spare";
  Type("<Enter>");
  ImportTextFile(session);
  EXPECT_EQ(Text().Line(1).text, std::string(75, 'w'));
  EXPECT_EQ(Text().Line(2).text, "L2");
  EXPECT_EQ(Text().Line(50).text, "L50");
  EXPECT_EQ(Text().Line(51).text, "spare");
}

TEST_F(TextFileCommandsTest, EscapeInThePickerChangesNothing) {
  dir.File("TEXT/MENU.TXT", "new\r\n");
  dir.File("TEXT/MENU.CBT", EncodeColorRecord({"new", ColorPair{1, 2}}));
  OldLines(2);
  session.textFileName = "OLD.TXT";
  session.colorFileName = "OLD.CBT";
  Type("<Esc>");
  ImportTextFile(session);
  Type("<Esc>");
  ImportColorFile(session);
  ExpectOldLine(1);
  EXPECT_EQ(session.textFileName, "OLD.TXT");
  EXPECT_EQ(session.colorFileName, "OLD.CBT");
  EXPECT_TRUE(Doc().saved);
}

TEST_F(TextFileCommandsTest, AnImportThatFailsSaysWhyAndKeepsTheBuffer) {
  // One byte over 1 MB: 1,048,576 + 1.
  dir.File("TEXT/HUGE.TXT", std::string((1u << 20) + 1, 'x'));
  OldLines(3);
  const auto before = Snapshot();
  // Enter picks the file, the pause catches the error box, and x closes it.
  Type("<Enter><Pause>x");
  ImportTextFile(session);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(Shows(waits[0], " Error "));
  EXPECT_TRUE(Shows(waits[0], "larger than 1 MB"));
  EXPECT_TRUE(Shows(waits[0], "left as it was."));
  for (int i = 1; i <= 3; ++i) ExpectOldLine(i);
  EXPECT_TRUE(Doc().saved);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(TextFileCommandsTest, AUtf8FileIsTakenInPcCharactersAndTheOperatorIsTold) {
  // ╔═╗ Café 日, as a Linux editor writes it.
  dir.File("TEXT/UTF.TXT", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Caf\xC3\xA9 \xE6\x97\xA5\n");
  Type("<Enter><Pause>x");
  ImportTextFile(session);
  // Each UTF-8 sequence becomes one byte: the three bytes E2 95 94 turn into C9, and C3 A9 into
  // 82. The last character has no counterpart, so it becomes "?" and is the one the notice counts.
  EXPECT_EQ(Text().Line(1).text, "\xC9\xCD\xBB Caf\x82 ?");
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(Shows(waits[0], " Notice "));
  EXPECT_TRUE(Shows(waits[0], "UTF.TXT is UTF-8 text"));
  EXPECT_TRUE(Shows(waits[0], "1 character has none"));
  EXPECT_EQ(console.Beeps(), 0);
  EXPECT_EQ(windows.Depth(), 0u);

  // A file in PC characters is taken as it is, without a word.
  dir.File("TEXT/UTF.TXT", "\xC9\xCD\xBB Caf\x82\r\n");
  // Emptied so that the last check can tell that no box came up. The bytes C9 CD cannot be UTF-8,
  // where a lead byte needs one from 80 to BF after it.
  waits.clear();
  Type("<Enter>");
  ImportTextFile(session);
  EXPECT_EQ(Text().Line(1).text, "\xC9\xCD\xBB Caf\x82");
  EXPECT_TRUE(waits.empty());
}

TEST_F(TextFileCommandsTest, AColourImportTakesTextsAndColoursOfItsRecords) {
  // The second record has an empty text, which must still replace "old 2" along with its colours.
  dir.File("TEXT/A.CBT", EncodeColorRecord({"red", ColorPair{4, 0}}) + EncodeColorRecord({"", ColorPair{20, 9}}));
  dir.File("TEXT/B.CBT", "");
  dir.File("TEXT/ANOTHER.TXT", "not listed");
  OldLines(4);
  Type("<Pause><Enter>");
  ImportColorFile(session);
  EXPECT_NE(TextOf(waits[0], 10, 10, 63).find("*.CBT "), std::string::npos);
  EXPECT_EQ(Text().Line(1).text, "red");
  EXPECT_EQ(Text().Line(1).color, (ColorPair{4, 0}));
  EXPECT_EQ(Text().Line(2).text, "");
  EXPECT_EQ(Text().Line(2).color, (ColorPair{20, 9}));
  ExpectOldLine(3);
  ExpectOldLine(4);
  EXPECT_EQ(session.colorFileName, "A.CBT");
  EXPECT_FALSE(Doc().saved);

  // Set back by hand, because the first import cleared it; otherwise the check below could not
  // tell whether the empty file counts as a change.
  Doc().saved = true;
  // In name order ANOTHER.TXT would stand between the two, so reaching B.CBT with one Right also
  // shows that it is not listed.
  Type("<Right><Enter>");  // the empty one changes nothing
  ImportColorFile(session);
  EXPECT_EQ(Text().Line(1).text, "red");
  EXPECT_EQ(session.colorFileName, "B.CBT");
  EXPECT_TRUE(Doc().saved);
}

TEST_F(TextFileCommandsTest, ATextExportWritesLinesOneToTheLastWithTextAndAnEmptyBufferAsOneLine) {
  Text().Line(1).text = "one";
  Text().Line(7).text = "seven";
  Type("<Pause>out.txt<Enter>");
  ExportTextFile(session);
  EXPECT_TRUE(test::EntryBoxAt(waits[0], 39, 11, 25, "Text Save Name"));
  EXPECT_EQ(dir.Read("TEXT/OUT.TXT"), "one\r\n\r\n\r\n\r\n\r\n\r\nseven\r\n");
  EXPECT_EQ(session.textFileName, "OUT.TXT");
  EXPECT_TRUE(Doc().saved);

  // The name is offered again; the file is there, so Y is asked for.
  for (int i = 1; i <= 50; ++i) Text().Line(i).text.clear();
  Type("<Pause><Enter><Pause>y");
  ExportTextFile(session);
  // waits still holds the picture from the first export, so this export's pictures start at index
  // 1.
  EXPECT_EQ(TextOf(waits[1], 41, 12, 7), "OUT.TXT");
  EXPECT_EQ(TextOf(waits[2], 46, 14, 32), "│ File Exist.Overwrite ? (Y/N) │");
  EXPECT_EQ(dir.Read("TEXT/OUT.TXT"), "\r\n");
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(TextFileCommandsTest, ADeclinedOverwriteAsksAgainAndEscapeKeepsTheFile) {
  dir.File("TEXT/TAKEN.TXT", "keep me\r\n");
  Text().Line(1).text = "new";
  session.textFileName = "OLD.TXT";
  // The pauses catch the name box, the overwrite question and the box that returns after n; Escape
  // then ends the command.
  Type("<Pause>taken.txt<Enter><Pause>n<Pause><Esc>");
  ExportTextFile(session);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 41, 12, 7), "OLD.TXT");
  EXPECT_TRUE(Shows(waits[1], " Text Save Name "));  // the box stays under the question
  EXPECT_EQ(TextOf(waits[2], 41, 12, 9), "TAKEN.TXT");  // asked again with the name typed
  EXPECT_EQ(dir.Read("TEXT/TAKEN.TXT"), "keep me\r\n");
  // A text export falls back on the name of the pass that Escape ended (the
  // one typed before the declined overwrite); a colour export on the name
  // from before the command.
  EXPECT_EQ(session.textFileName, "TAKEN.TXT");
  EXPECT_EQ(windows.Depth(), 0u);

  dir.File("TEXT/TAKEN.CBT", "keep me too");
  session.colorFileName = "OLD.CBT";
  // "taken" becomes TAKEN.CBT, which exists, so the question comes up here too.
  Type("<Pause>taken<Enter><Pause>n<Pause><Esc>");
  ExportColorFile(session);
  EXPECT_EQ(dir.Read("TEXT/TAKEN.CBT"), "keep me too");
  EXPECT_EQ(session.colorFileName, "OLD.CBT");
}

TEST_F(TextFileCommandsTest, AColourExportIsNamedDotCbtAndHoldsSeventyEightBytesALine) {
  for (int i = 1; i <= 3; ++i) Text().Line(i) = TextLine{"line " + std::to_string(i), ColorPair{14, 1}};
  session.colorFileName = "OLD.CBT";
  // Typing replaces the name offered instead of adding to it: the result is MENU.CBT, with nothing
  // left of OLD.CBT.
  Type("<Pause>menu<Enter>");
  ExportColorFile(session);
  EXPECT_TRUE(test::EntryBoxAt(waits[0], 39, 12, 25, "Text Save Name"));
  EXPECT_EQ(TextOf(waits[0], 41, 13, 7), "OLD.CBT");
  EXPECT_EQ(dir.Names("TEXT"), (std::vector<std::string>{"MENU.CBT"}));
  const std::string written = dir.Read("TEXT/MENU.CBT");
  EXPECT_EQ(written.size(), 234u);
  EXPECT_EQ(DecodeColorFile(written)[2], (ColorFileRecord{"line 3", ColorPair{14, 1}}));
  EXPECT_EQ(session.colorFileName, "MENU.CBT");

  // menu.txt names the same file, which is there now.
  Text().Line(4).text = "four";
  // The extension typed gives way to .CBT, so this is the file just written and the overwrite
  // question appears.
  Type("<Pause>menu.txt<Enter><Pause>Y");
  ExportColorFile(session);
  EXPECT_EQ(TextOf(waits[2], 46, 15, 32), "│ File Exist.Overwrite ? (Y/N) │");
  EXPECT_EQ(dir.Names("TEXT"), (std::vector<std::string>{"MENU.CBT"}));
  EXPECT_EQ(dir.Read("TEXT/MENU.CBT").size(), 4 * kColorRecordSize);
  EXPECT_EQ(session.colorFileName, "MENU.CBT");
}

TEST_F(TextFileCommandsTest, AnExportWithoutANameAsksAgainAndWritesNoHiddenFile) {
  Text().Line(1).text = "text";
  // A real subdirectory, so that "SUB/" names an existing place but no file in it.
  dir.Dir("TEXT/SUB");
  const struct {
    // A pointer to the command lets one loop drive both exports, whose boxes stand on different
    // rows.
    void (*command)(Session&);
    const char* typed;
    int row;  // the box's
  } cases[] = {{ExportColorFile, "", 12},   {ExportColorFile, "   ", 12}, {ExportColorFile, ".", 12},
               {ExportColorFile, ".txt", 12}, {ExportColorFile, "SUB\\", 12}, {ExportTextFile, "", 11},
               {ExportTextFile, "SUB/", 11}};
  for (const auto& c : cases) {
    waits.clear();
    Type(std::string(c.typed) + "<Enter><Pause><Esc>");
    c.command(session);
    ASSERT_EQ(waits.size(), 1u) << c.typed;
    EXPECT_TRUE(test::EntryBoxAt(waits[0], 39, c.row, 25, "Text Save Name")) << c.typed;  // asked again
    // The box comes back blank: a refused entry is not offered again, unlike a name whose
    // overwrite was declined.
    EXPECT_EQ(TextOf(waits[0], 41, c.row + 1, 25), std::string(25, ' ')) << c.typed;
    EXPECT_EQ(dir.Names("TEXT"), (std::vector<std::string>{"SUB"})) << c.typed;
    EXPECT_EQ(dir.Names("TEXT/SUB"), (std::vector<std::string>{})) << c.typed;
    EXPECT_EQ(windows.Depth(), 0u);
  }
  EXPECT_TRUE(session.colorFileName.empty());
  EXPECT_TRUE(session.textFileName.empty());
}

TEST_F(TextFileCommandsTest, AnExportThatFailsSaysWhyAndLeavesWhatWasThere) {
  // A pipe counts as an existing file, so y is needed first. An ordinary blocking open for writing
  // would wait for a reader and hang the test.
  ASSERT_EQ(::mkfifo(dir.Path("TEXT/PIPE.TXT").c_str(), 0644), 0);
  Text().Line(1).text = "text";
  Type("pipe.txt<Enter>y<Pause>x");
  ExportTextFile(session);
  EXPECT_TRUE(Shows(AtWait(), " Error "));
  EXPECT_TRUE(Shows(AtWait(), "nothing was written."));
  struct stat st;
  // lstat looks at the entry itself; it must still be the pipe, not a regular file put in its
  // place.
  ASSERT_EQ(::lstat(dir.Path("TEXT/PIPE.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(TextFileCommandsTest, ClearTextAsksAndOnlyYesEmptiesTheLinesAndTheNames) {
  OldLines(3);
  session.textFileName = "MENU.TXT";
  session.colorFileName = "MENU.CBT";
  for (const char* answer : {"N", "n", "<Esc>"}) {
    // Emptied for each answer, so that waits[0] is the question this answer was given to.
    waits.clear();
    Type(std::string("<Pause>") + answer);
    ClearText(session);
    EXPECT_EQ(TextOf(waits[0], 34, 11, 24), "│ Are you sure ? (Y/N) │") << answer;
    for (int i = 1; i <= 3; ++i) ExpectOldLine(i);
    EXPECT_EQ(session.textFileName, "MENU.TXT");
    EXPECT_EQ(session.colorFileName, "MENU.CBT");
    EXPECT_TRUE(Doc().saved) << answer;
  }
  Type("x<F1>y");  // other keys do nothing
  ClearText(session);
  // Goes past the three lines filled above, and expects the colours back at 7 on 0 as well as the
  // texts gone.
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ(Text().Line(i).text, "") << i;
    EXPECT_EQ(Text().Line(i).color, (ColorPair{7, 0})) << i;
  }
  EXPECT_TRUE(session.textFileName.empty());
  EXPECT_TRUE(session.colorFileName.empty());
  EXPECT_FALSE(Doc().saved);
  // Nothing left over means the question stayed open through x and F1 and ended only on y.
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(TextFileCommandsTest, NewForgetsTheRememberedNames) {
  session.textFileName = "MENU.TXT";
  session.colorFileName = "MENU.CBT";
  // The exports offer the remembered name, so one that survived would be proposed for the new
  // menu's text.
  FileNew(session);
  EXPECT_TRUE(session.textFileName.empty());
  EXPECT_TRUE(session.colorFileName.empty());
}

}  // namespace
}  // namespace kestrel
