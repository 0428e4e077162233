#include "files/FilePicker.h"

#include "support/SentFrames.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class FilePickerTest : public test::SessionFixture {
 protected:
  std::string Pick(std::string_view keys, std::string_view pattern = "*.MNU", PickMode mode = PickMode::BaseNames) {
    Type(keys);
    return PickFile(ui, dos, pattern, mode).name;
  }
  // The 15 columns of cell `slot` (0..35) of a screen.
  static std::string CellAt(const TextScreen& s, int slot) {
    return TextOf(s, 11 + slot % 4 * 15, 11 + slot / 4, 15);
  }
  static Attr CellAttr(const TextScreen& s, int slot) { return s.At(11 + slot % 4 * 15, 11 + slot / 4).attr; }
  void Files(int count) {
    for (int i = 1; i <= count; ++i) dir.File((i < 10 ? "F0" : "F") + std::to_string(i) + ".MNU");
  }
};

TEST_F(FilePickerTest, FilesSortedThenTheParentAndSubdirectoriesInTheirWindow) {
  for (const char* name : {"B.MNU", "C.MNU", "A.MNU", "NOTES.TXT"}) dir.File(name);
  dir.Dir("SUB");
  EXPECT_EQ(Pick("<Pause><Right><Enter>"), "B");
  const TextScreen& s = waits.front();
  const std::string top = TextOf(s, 10, 10, 63);
  EXPECT_EQ(top.find("┌─"), 0u);
  EXPECT_NE(top.find("─ " + dir.Path() + "/*.MNU ─"), std::string::npos) << top;
  EXPECT_EQ(TextOf(s, 11, 11, 61), " A              B              C              ../            ");
  EXPECT_EQ(TextOf(s, 11, 12, 16), " SUB/           ");
  EXPECT_EQ(CellAttr(s, 0), 0x78);
  EXPECT_EQ(CellAttr(s, 1), 0x5E);
  EXPECT_EQ(s.At(71, 19).attr, 0x5E);
  EXPECT_EQ(s.At(10, 10).attr, 0x7E);
  EXPECT_EQ(TextOf(s, 10, 20, 1), "└");
  EXPECT_EQ(s.GetCursorShape(), CursorShape::Hidden);
  // Afterwards: the screen as it was, the output window from row 2.
  EXPECT_EQ(windows.Depth(), 0u);
  EXPECT_EQ(TextAt(11, 11, 3), "   ");
  EXPECT_EQ(screen.Window(), (Rect{1, 2, 80, 25}));
}

TEST_F(FilePickerTest, MovingTheHighlightRedrawsTwoCellsAndScrollingOneRow) {
  Files(40);
  std::vector<long> written;  // cells written since the wait before
  console.OnWait([&] {
    written.push_back(screen.WritesSinceMark());
    waits.push_back(screen);
    screen.MarkWrites();
  });
  // Right: two cells. Down eight times to the last row shown, then once
  // more: the list scrolls by a row.
  Type("<Pause><Right><Pause><Down><Down><Down><Down><Down><Down><Down><Down><Pause><Down><Pause><Esc>");
  EXPECT_EQ(PickFile(ui, dos, "*.MNU", PickMode::BaseNames).name, kPickCancelled);
  ASSERT_EQ(written.size(), 4u);
  // The two cells, and of the name in the bottom line the one that changed
  // (F01.MNU to F02.MNU).
  EXPECT_EQ(written[1], 2 * 15 + 1);
  EXPECT_EQ(written[3], 61 + 4 * 15 + 2 * 15 + 1);  // the freed row, its four cells, the two highlights
  const TextScreen& scrolled = waits.back();
  EXPECT_EQ(CellAt(scrolled, 0), " F05           ");  // entry 5 on top now
  EXPECT_EQ(CellAt(scrolled, 33), " F38           ");
  EXPECT_EQ(CellAttr(scrolled, 33), 0x78);
  EXPECT_EQ(CellAttr(scrolled, 29), 0x5E);
}

TEST_F(FilePickerTest, TheRootOfADriveHasNoParentAndAnEmptyListPicksNothing) {
  dir.Dir("c/EMPTY");
  DriveMap drives;
  ASSERT_TRUE(drives.Set('C', dir.Path("c")));
  Dos rooted(drives, dir.Path("c"));
  dir.File("c/TOP.MNU");
  Type("<Pause><Right><Right><Enter><Pause><Enter><Esc>");
  EXPECT_EQ(PickFile(ui, rooted, "*.MNU", PickMode::BaseNames).name, kPickCancelled);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(TextOf(waits[0], 11, 11, 30), " TOP            EMPTY/        ");
  // In EMPTY: the parent only, no file.
  EXPECT_EQ(TextOf(waits[1], 11, 11, 30), " ../                          ");

  dir.Dir("void");
  Dos empty(drives, dir.Path("c"));
  ASSERT_TRUE(empty.MapDrive('D', dir.Path("void")));
  ASSERT_TRUE(empty.SetCurrentDirectory("D:\\"));
  Type("<Pause><Enter><Down><End><Esc>");
  EXPECT_EQ(PickFile(ui, empty, "*.*", PickMode::FullNames).name, kPickCancelled);
  EXPECT_EQ(TextOf(waits.back(), 11, 11, 61), std::string(61, ' '));
  EXPECT_EQ(empty.CurrentDirectory(), dir.Path("void"));
}

TEST_F(FilePickerTest, AFileChosenAtTheRootOfADriveComesBackWithItsPath) {
  DriveMap drives;
  ASSERT_TRUE(drives.Set('C', dir.Path("c")));
  dir.File("c/TOP.MNU");
  Dos rooted(drives, dir.Path("c"));
  Type("<Enter>");
  EXPECT_EQ(PickFile(ui, rooted, "*.MNU", PickMode::BaseNames).name, "C:\\TOP");
  // Below the root, a file of the current directory is its name alone.
  dir.File("c/MENUS/MAIN.MNU");
  ASSERT_TRUE(rooted.SetCurrentDirectory("C:\\MENUS"));
  Type("<Enter>");
  EXPECT_EQ(PickFile(ui, rooted, "*.MNU", PickMode::BaseNames).name, "MAIN");
}

TEST_F(FilePickerTest, WalksIntoSubdirectoriesAndReturnsTheirPath) {
  dir.File("sub/Deep.mnu");
  dir.File("TOP.MNU");
  // TOP, ../, sub/: into sub, the file there is chosen with its directory.
  EXPECT_EQ(Pick("<Right><Right><Enter><Pause><Enter>"), dir.Path("sub") + "/DEEP");
  EXPECT_NE(TextOf(waits.front(), 10, 10, 63).find(dir.Path("sub") + "/*.MNU"), std::string::npos);
  EXPECT_EQ(dos.CurrentDirectory(), dir.Path());
  // Up again with ../, and the first entry there.
  EXPECT_EQ(Pick("<Right><Right><Enter><Right><Enter><Enter>"), "TOP");
}

TEST_F(FilePickerTest, AClickHighlightsAndADoubleClickPicksOrEntersADirectory) {
  dir.File("sub/Deep.mnu");
  dir.File("TOP.MNU");
  // TOP, ../, sub/ on the first row: a click on sub/, a double click on it,
  // and one on the file there.
  EXPECT_EQ(Pick("<Click 45,11><Pause><DoubleClick 45,11><Pause><DoubleClick 12,11>"), dir.Path("sub") + "/DEEP");
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(CellAttr(waits[0], 2), 0x78);
  EXPECT_EQ(CellAttr(waits[0], 0), 0x5E);
  EXPECT_NE(TextOf(waits[1], 10, 10, 63).find(dir.Path("sub") + "/*.MNU"), std::string::npos);
  // Beside the entries, other buttons, releases: nothing.
  waits.clear();
  EXPECT_EQ(Pick("<Click 60,11><Click 12,15><RightClick 26,11><Release 26,11><Pause><Esc>"), kPickCancelled);
  EXPECT_EQ(CellAttr(AtWait(), 0), 0x78);
}

TEST_F(FilePickerTest, AClickSendsWhatTheArrowSendsAndTheWheelMovesARow) {
  Files(40);  // and ../: 41 entries
  test::SentFrames frames;
  console.OnWait(frames.Recording(screen, waits, 2));
  Type("<Pause><Right><Pause><Left><Pause><Click 30,11><Pause><WheelDown 30,15><Pause><WheelDown 30,15>"
       "<WheelDown 30,15><Pause><WheelUp 30,15><Pause><Esc>");
  EXPECT_EQ(PickFile(ui, dos, "*.MNU", PickMode::BaseNames).name, kPickCancelled);
  ASSERT_EQ(waits.size(), 7u);
  EXPECT_EQ(frames.bytes[3], frames.bytes[1]);
  EXPECT_EQ(frames.cells[3], frames.cells[1]);
  // The wheel: the freed row and its four cells, the highlight moved onto
  // the page (F02 to F06 in the bottom line: one character).
  EXPECT_EQ(frames.cells[4], 61 + 4 * 15 + 15 + 1);
  EXPECT_EQ(CellAt(waits[4], 0), " F05           ");
  EXPECT_EQ(CellAttr(waits[4], 1), 0x78);  // entry 6, second cell of the top row
  EXPECT_EQ(CellAt(waits[5], 0), " F09           ");  // and no further: entry 41 on the page
  EXPECT_EQ(CellAt(waits[6], 0), " F05           ");
  EXPECT_EQ(CellAttr(waits[6], 5), 0x78);  // entry 10 stays highlighted
}

TEST_F(FilePickerTest, EntriesKeepWholeNamesAndShowThemCut) {
  for (const char* name : {"README", "TOP.MNU", "a.b.mnu", "averyverylongmenuname.mnu", "menü.mnu"}) dir.File(name);
  dir.Dir("a-rather-long-directory");
  Type("<Pause><Esc>");
  EXPECT_EQ(PickFile(ui, dos, "*.*", PickMode::BaseNames).name, kPickCancelled);
  // Sorted by their bytes: README, TOP, a.b, averyvery..., menü; the
  // directories after them; a long name cut with "»".
  EXPECT_EQ(TextOf(AtWait(), 11, 11, 60), " README         TOP            a.b            averyverylong»");
  EXPECT_EQ(TextOf(AtWait(), 11, 12, 45), " menü           ../            a-rather-lon»/");
  // Chosen, the whole name comes back, upper-cased.
  EXPECT_EQ(Pick("<Right><Right><Enter>"), "AVERYVERYLONGMENUNAME");
  EXPECT_EQ(Pick("<Right><Enter>"), "A.B");
  EXPECT_EQ(Pick("<End><Left><Left><Enter>", "*.*", PickMode::FullNames), "MENü.MNU");
}

TEST_F(FilePickerTest, AltLetterJumpsToTheNextEntryOfThatInitialAndWraps) {
  for (const char* name : {"A.MNU", "MA.MNU", "MB.MNU", "MC.MNU", "X.MNU"}) dir.File(name);
  const struct {
    const char* keys;
    const char* chosen;
  } cases[] = {
      {"<Alt-M><Enter>", "MA"},
      {"<Alt-M><Alt-M><Enter>", "MB"},
      {"<End><Left><Left><Alt-M><Enter>", "MA"},  // from MC, the last M: round to the first
      {"<Alt-X><Alt-Q><Enter>", "X"},  // no Q: the highlight stays
      {"<Right><Alt-A><Enter>", "A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Pick(c.keys), c.chosen) << c.keys;
}

TEST_F(FilePickerTest, ATypedNameIsTakenWhenTheFileExists) {
  dir.File("top.mnu");
  dir.File("NOTES.TXT");
  // x and YZ: no such menu, the list stays; t and op: TOP.MNU.
  EXPECT_EQ(Pick("x<Pause>yz<Enter><Pause>top<Pause><Enter>"), "TOP");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 30, 14, 21), "╔═══════════════════╗");
  EXPECT_EQ(TextOf(waits[0], 32, 15, 15), "X              ");
  EXPECT_EQ(waits[0].At(32, 15).attr, 0x70);
  EXPECT_EQ(waits[0].CursorColumn(), 33);
  EXPECT_EQ(TextOf(waits[1], 30, 14, 21), std::string(21, ' '));  // the box is gone, the list open
  EXPECT_EQ(waits[1].At(30, 14).attr, 0x5E);
  EXPECT_EQ(TextOf(waits[2], 32, 15, 15), "TOP            ");
  // Full names as typed; characters that cannot start a name do nothing.
  EXPECT_EQ(Pick(".=+notes.txt<Enter>", "*.*", PickMode::FullNames), "NOTES.TXT");
  EXPECT_EQ(Pick("q<Esc><Esc>"), kPickCancelled);
}

TEST_F(FilePickerTest, ThirtySevenEntriesMakeTwoPages) {
  Files(36);  // and the parent, the 37th
  EXPECT_EQ(Pick("<PgDn><Pause><PgUp><Pause><End><Pause><Esc>"), kPickCancelled);
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(CellAt(waits[0], 0), " ../           ");  // alone on the second page
  EXPECT_EQ(CellAttr(waits[0], 0), 0x78);
  EXPECT_EQ(CellAt(waits[0], 1), std::string(15, ' '));
  EXPECT_EQ(CellAt(waits[0], 35), std::string(15, ' '));
  EXPECT_EQ(CellAt(waits[1], 0), " F01           ");
  EXPECT_EQ(CellAttr(waits[1], 0), 0x78);
  EXPECT_EQ(CellAt(waits[2], 0), " F05           ");  // End: entry 37 on the last row
  EXPECT_EQ(CellAt(waits[2], 32), " ../           ");
  EXPECT_EQ(CellAttr(waits[2], 32), 0x78);
}

TEST_F(FilePickerTest, ADirectoryThatCannotBeEnteredIsReportedAndTheListStays) {
  dir.File("A.MNU");
  dir.Dir("GONE");
  console.OnWait([&] {
    waits.push_back(screen);
    if (waits.size() == 1) std::filesystem::remove(dir.Path("GONE"));
  });
  EXPECT_EQ(Pick("<Right><Right><Pause><Enter><Pause>x<Pause><Left><Left><Enter>"), "A");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_TRUE(test::Shows(waits[1], " Error "));
  EXPECT_TRUE(test::Shows(waits[1], "GONE"));
  EXPECT_EQ(CellAt(waits[2], 2), " GONE/         ");
  EXPECT_EQ(CellAttr(waits[2], 2), 0x78);
}

TEST_F(FilePickerTest, NamesThatDifferOnlyInCaseAreBothListedAndEachPicksItsOwnFile) {
  dir.File("DUP.MNU");
  dir.File("dup.mnu");
  dir.File("sub/INNER.MNU");
  dir.File("SUB/INNER.MNU");
  Type("<Pause><Right><Enter>");
  const PickedFile lower = PickFile(ui, dos, "*.MNU", PickMode::BaseNames);
  EXPECT_EQ(TextOf(AtWait(), 11, 11, 61), " DUP            dup            ../            SUB/           ");
  EXPECT_EQ(TextOf(AtWait(), 11, 12, 15), " sub/          ");
  // The DOS name is upper-cased; the file is the one the entry stands for.
  EXPECT_EQ(lower.name, "DUP");
  EXPECT_EQ(lower.file, "dup.mnu");
  Type("<Enter>");
  EXPECT_EQ(PickFile(ui, dos, "*.MNU", PickMode::BaseNames).file, "DUP.MNU");
  Type("<Right><Enter>");
  EXPECT_EQ(PickFile(ui, dos, "*.*", PickMode::FullNames).file, "dup.mnu");

  // Into sub/, not SUB/: the directory's own spelling comes back.
  Type("<End><Enter><Pause><Enter>");
  const PickedFile inner = PickFile(ui, dos, "*.MNU", PickMode::BaseNames);
  EXPECT_NE(TextOf(AtWait(), 10, 10, 63).find(dir.Path("sub") + "/*.MNU"), std::string::npos);
  EXPECT_EQ(inner.name, dir.Path("sub") + "/INNER");
  EXPECT_EQ(inner.file, dir.Path("sub") + "/INNER.MNU");
}

TEST_F(FilePickerTest, FiveHundredMenusAreAllListedSortedWithTheDirectoriesSortedAfterThem) {
  dir.File("TOP.MNU");
  for (int i = 1; i < 500; ++i) dir.File("M" + std::to_string(1000 + i).substr(1) + ".MNU");
  for (const char* name : {"ZED", "ALPHA", "OMEGA"}) dir.Dir(name);
  // End: the last row holds the parent and the three directories by name;
  // Alt-T from there finds TOP, the 500th entry; Alt-M wraps to the first.
  Type("<End><Pause><Alt-T><Pause><Alt-M><Pause><Alt-T><Enter>");
  EXPECT_EQ(Pick(""), "TOP");
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_EQ(TextOf(waits[0], 11, 19, 61), " ../            ALPHA/         OMEGA/         ZED/           ");
  EXPECT_EQ(CellAttr(waits[0], 35), 0x78);
  EXPECT_EQ(TextOf(waits[0], 11, 11, 30), " M469           M470          ");
  EXPECT_EQ(CellAt(waits[1], 31), " TOP           ");  // entry 500, before the parent
  EXPECT_EQ(CellAttr(waits[1], 31), 0x78);
  EXPECT_EQ(CellAt(waits[2], 0), " M001          ");
  EXPECT_EQ(CellAttr(waits[2], 0), 0x78);
}

TEST_F(FilePickerTest, AtItsBoundTheListKeepsTheFirstFilesByNameAndSaysWhatItLeftOut) {
  for (size_t i = kMaxPickFiles; i >= 1; --i) dir.File("F" + std::to_string(100000 + i).substr(1) + ".MNU");
  // As many as it holds: all of them, and no word.
  Type("<End><Left><Pause><Esc>");
  EXPECT_EQ(Pick(""), kPickCancelled);
  EXPECT_FALSE(ShownAtWait(" Notice "));
  EXPECT_EQ(TextOf(AtWait(), 10, 20, 16), "└─ F20000.MNU ──");
  // One more: the last by name is the one left out, and a notice says so
  // over the list before the first key moves in it.
  dir.File("F20001.MNU");
  Type("<Pause><Enter><Esc>");
  EXPECT_EQ(Pick(""), kPickCancelled);
  EXPECT_TRUE(ShownAtWait(" Notice "));
  EXPECT_NE(MessageAtWait().find("20,000 of them files, the first by name: 1 file here is not listed."),
            std::string::npos)
      << MessageAtWait();
  Type("<Pause><Enter><End><Left><Pause><Esc>");
  EXPECT_EQ(Pick(""), kPickCancelled);
  EXPECT_EQ(TextOf(AtWait(), 10, 20, 16), "└─ F20000.MNU ──");
  EXPECT_EQ(CellAt(AtWait(), 32), " ../           ");  // alone on the last row
}

TEST(PickListBuilder, KeepsTheFirstEntriesByTheirOrderUpToTheBounds) {
  // Files and directories given in no order; every pattern and kind counted.
  const auto list = [](size_t files, size_t directories) {
    PickListBuilder builder("*.MNU", PickMode::BaseNames);
    builder.Add({"..", true, false, 0});
    for (size_t i = files; i >= 1; --i) builder.Add({"F" + std::to_string(100000 + i).substr(1) + ".MNU", false});
    builder.Add({"NOTES.TXT", false});
    for (size_t i = directories; i >= 1; --i) builder.Add({"D" + std::to_string(100000 + i).substr(1), true});
    return builder.Finish();
  };
  const size_t room = kMaxPickEntries - kMaxPickFiles;  // for directories, the parent one of them
  const struct {
    size_t files, directories;
    size_t count, filesLeftOut, directoriesLeftOut;
    const char* last;  // the last entry listed
  } cases[] = {
      {kMaxPickFiles, room - 1, kMaxPickEntries, 0, 0, "D00999/"},
      {kMaxPickFiles + 1, room - 1, kMaxPickEntries, 1, 0, "D00999/"},
      {kMaxPickFiles, room, kMaxPickEntries, 0, 1, "D00999/"},
      {kMaxPickFiles * 3, 0, kMaxPickFiles + 1, 2 * kMaxPickFiles, 0, "../"},
      {10, kMaxPickEntries, kMaxPickEntries, 0, 11, "D20989/"},
  };
  for (const auto& c : cases) {
    const PickListing listing = list(c.files, c.directories);
    EXPECT_EQ(listing.entries.size(), c.count) << c.files << " " << c.directories;
    EXPECT_EQ(listing.filesLeftOut, c.filesLeftOut) << c.files << " " << c.directories;
    EXPECT_EQ(listing.directoriesLeftOut, c.directoriesLeftOut) << c.files << " " << c.directories;
    EXPECT_EQ(listing.entries.front().entry, "F00001");
    EXPECT_EQ(listing.entries.back().entry, c.last) << c.files << " " << c.directories;
    const size_t files = std::min(c.files, kMaxPickFiles);
    EXPECT_EQ(listing.entries[files - 1].entry, "F" + std::to_string(100000 + files).substr(1));
    EXPECT_EQ(listing.entries[files].entry, "../");
    EXPECT_EQ(LeftOutNote(listing).empty(), c.filesLeftOut + c.directoriesLeftOut == 0);
  }
  EXPECT_EQ(LeftOutNote({{}, 2, 1}),
            "The list holds 21,000 entries at most, 20,000 of them files, the first by name: 2 files and 1 "
            "directory here are not listed.");
}

// Names alike in their first bytes, shorter ones, bytes past ASCII, names
// that differ only after the eighth byte: the files in the order of their
// bytes, as a plain sort of the names gives it.
TEST(PickListBuilder, FilesAreInTheOrderOfTheirBytes) {
  const std::vector<std::string> names = {"abcdefghij1", "abcdefghij0", "abcdefgh", "abcdefg", "ab", "abc", "ab~",
                                          "aB", "\xC3\xA9t\xC3\xA9", "Z", "entry10", "entry9", "abcdefghi",
                                          "abcdefgh~", "a", "A", "\x7F", "\xFF"};
  PickListBuilder builder("*.*", PickMode::FullNames);
  for (const std::string& name : names) builder.Add({name, false});
  builder.Add({"sub", true});
  const PickListing listing = builder.Finish();
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> listed;
  for (const PickEntry& entry : listing.entries)
    if (!entry.directory) listed.push_back(entry.entry);
  EXPECT_EQ(listed, sorted);
  EXPECT_TRUE(listing.entries.back().directory);
}

TEST_F(FilePickerTest, TheHighlightedNameStandsWholeInTheBottomFrameLine) {
  const std::string longest = std::string(60, 'x') + "-THE-END.MNU";
  for (const std::string& name : {std::string("AVERYLONGMENUNAME1.MNU"), std::string("AVERYLONGMENUNAME2.MNU"),
                                  longest})
    dir.File(name);
  dir.Dir("SUB");
  std::vector<long> written;
  console.OnWait([&] {
    written.push_back(screen.WritesSinceMark());
    waits.push_back(screen);
    screen.MarkWrites();
  });
  EXPECT_EQ(Pick("<Pause><Right><Pause><Right><Pause><End><Pause><Esc>"), kPickCancelled);
  ASSERT_EQ(waits.size(), 4u);
  // Two entries alike in their cells, told apart below them.
  EXPECT_EQ(TextOf(waits[0], 11, 11, 30), " AVERYLONGMENU» AVERYLONGMENU»");
  EXPECT_EQ(TextOf(waits[0], 10, 20, 63), "└─ AVERYLONGMENUNAME1.MNU " + [] {
    std::string rule;
    for (int i = 0; i < 36; ++i) rule += "─";
    return rule;
  }() + "┘");
  for (int col = 11; col <= 71; ++col) EXPECT_EQ(waits[0].At(col, 20).attr, 0x7E) << col;
  EXPECT_EQ(TextOf(waits[1], 10, 20, 28), "└─ AVERYLONGMENUNAME2.MNU ──");
  EXPECT_EQ(written[1], 2 * 15 + 1);  // the two cells and the one character that changed
  // Too long for the line: its end, after the mark.
  EXPECT_EQ(TextOf(waits[2], 10, 20, 63), "└─ «" + longest.substr(longest.size() - 56) + " ─┘");
  EXPECT_EQ(TextOf(waits[3], 10, 20, 10), "└─ SUB/ ──");
}

TEST_F(FilePickerTest, WhereADriveHoldsTheDirectoryTheTitleAndTheChoiceAreInDosForm) {
  dir.File("QBBS/MENUS/TOP.MNU");
  dir.File("QBBS/MENUS/sub/inner.mnu");
  DriveMap drives;
  ASSERT_TRUE(drives.Set('C', dir.Path()));
  Dos mapped(drives, dir.Path("QBBS/MENUS"));
  Type("<Pause><End><Enter><Pause><Enter>");
  const PickedFile inner = PickFile(ui, mapped, "*.MNU", PickMode::BaseNames);
  EXPECT_NE(TextOf(waits[0], 10, 10, 63).find("─ C:\\QBBS\\MENUS\\*.MNU ─"), std::string::npos)
      << TextOf(waits[0], 10, 10, 63);
  EXPECT_NE(TextOf(waits[1], 10, 10, 63).find("─ C:\\QBBS\\MENUS\\sub\\*.MNU ─"), std::string::npos);
  EXPECT_EQ(inner.name, "C:\\QBBS\\MENUS\\SUB\\INNER");
  EXPECT_EQ(inner.file, "C:\\QBBS\\MENUS\\sub\\inner.mnu");
  EXPECT_EQ(mapped.Resolve(inner.file).value(), dir.Path("QBBS/MENUS/sub/inner.mnu"));
  // A long path loses its middle in the title, after the drive.
  const std::string deep = "QBBS/MENUS/a-directory-with-a-long-name/another-level-of-them/and-one-more-level";
  dir.Dir(deep);
  ASSERT_TRUE(mapped.SetCurrentDirectory("C:\\" + deep));
  Type("<Pause><Esc>");
  EXPECT_EQ(PickFile(ui, mapped, "*.MNU", PickMode::BaseNames).name, kPickCancelled);
  const std::string title = TextOf(AtWait(), 10, 10, 63);
  EXPECT_NE(title.find(" C:\\QBBS\\...\\another-level-of-them\\and-one-more-level\\*.MNU "), std::string::npos)
      << title;
}

TEST(PickerView, MovesAsTheKeysSay) {
  const struct {
    int count, first, highlight;
    Key key;
    int toFirst, toHighlight;
    PickerRedraw redraw;
  } cases[] = {
      {10, 1, 3, keys::Up, 1, 3, PickerRedraw::None},        // on the first row
      {10, 1, 7, keys::Up, 1, 3, PickerRedraw::Cells},
      {10, 1, 6, keys::Down, 1, 10, PickerRedraw::Cells},    // 6 < 10 - 3
      {10, 1, 7, keys::Down, 1, 7, PickerRedraw::None},      // no entry below
      {10, 1, 4, keys::Right, 1, 5, PickerRedraw::Cells},    // along the rows
      {10, 1, 10, keys::Right, 1, 10, PickerRedraw::None},
      {10, 1, 1, keys::Left, 1, 1, PickerRedraw::None},
      {40, 1, 36, keys::Right, 5, 37, PickerRedraw::ScrollUp},
      {40, 5, 5, keys::Left, 1, 4, PickerRedraw::ScrollDown},
      {40, 5, 7, keys::Up, 1, 3, PickerRedraw::ScrollDown},
      {40, 9, 20, keys::Home, 1, 1, PickerRedraw::Page},
      {37, 1, 2, keys::End, 5, 37, PickerRedraw::Page},
      {100, 61, 70, keys::End, 65, 100, PickerRedraw::Page},
      {100, 69, 80, keys::End, 69, 100, PickerRedraw::Page},  // already further down
      {100, 37, 50, keys::PgUp, 1, 14, PickerRedraw::Page},
      {100, 5, 20, keys::PgUp, 1, 16, PickerRedraw::Page},    // not above the first entry
      {100, 1, 23, keys::PgUp, 1, 3, PickerRedraw::Cells},    // on the first page: to its first row
      {100, 1, 10, keys::PgDn, 37, 46, PickerRedraw::Page},
      {37, 1, 2, keys::PgDn, 33, 34, PickerRedraw::Page},      // 38 steps back to 34, before 37
      {37, 1, 1, keys::PgDn, 37, 37, PickerRedraw::Page},
      {36, 1, 1, keys::PgDn, 33, 33, PickerRedraw::Page},
      {0, 1, 1, keys::End, 1, 1, PickerRedraw::None},
  };
  for (const auto& c : cases) {
    PickerView view{c.count, c.first, c.highlight};
    EXPECT_EQ(MovePicker(view, c.key), c.redraw) << c.count << " " << c.first << " " << c.highlight << " " << c.key;
    EXPECT_EQ(view.first, c.toFirst) << c.count << " " << c.first << " " << c.highlight << " " << c.key;
    EXPECT_EQ(view.highlight, c.toHighlight) << c.count << " " << c.first << " " << c.highlight << " " << c.key;
  }
}

TEST(PickerView, CellsUnderTheMouseAndTheWheel) {
  // Nine rows of four cells of 15 columns from column 11, row 11.
  const PickerView view{40, 5, 9};
  const struct {
    int col, row, entry;
  } cells[] = {{11, 11, 5},  {25, 11, 5}, {26, 11, 6}, {70, 11, 8}, {71, 11, 0}, {11, 19, 37},
               {56, 19, 40}, {10, 11, 0}, {11, 10, 0}, {11, 20, 0}};
  for (const auto& c : cells) EXPECT_EQ(PickerEntryAt(view, c.col, c.row), c.entry) << c.col << "," << c.row;
  EXPECT_EQ(PickerEntryAt(PickerView{38, 5, 9}, 56, 19), 0);  // beyond the last entry

  const struct {
    int count, first, highlight, step;
    int toFirst, toHighlight;
    PickerRedraw redraw;
  } cases[] = {
      {41, 1, 1, +1, 5, 5, PickerRedraw::ScrollUp},     // the highlight kept on the page
      {41, 1, 10, +1, 5, 10, PickerRedraw::ScrollUp},
      {41, 5, 10, +1, 9, 10, PickerRedraw::ScrollUp},
      {41, 9, 10, +1, 9, 10, PickerRedraw::None},       // entry 41 is on the page already
      {41, 5, 40, -1, 1, 36, PickerRedraw::ScrollDown},
      {41, 1, 10, -1, 1, 10, PickerRedraw::None},
      {20, 1, 3, +1, 1, 3, PickerRedraw::None},         // one page
  };
  for (const auto& c : cases) {
    PickerView moved{c.count, c.first, c.highlight};
    EXPECT_EQ(ScrollPicker(moved, c.step), c.redraw) << c.count << " " << c.first << " " << c.step;
    EXPECT_EQ(moved.first, c.toFirst) << c.count << " " << c.first << " " << c.step;
    EXPECT_EQ(moved.highlight, c.toHighlight) << c.count << " " << c.first << " " << c.step;
  }
}

TEST(PickerPattern, SplitsOffTheDirectory) {
  const struct {
    const char* pattern;
    const char* directory;
    const char* files;
  } cases[] = {
      {"*.MNU", "", "*.MNU"},          {"C:\\QBBS\\*.MNU", "C:\\QBBS\\", "*.MNU"},
      {"\\", "\\", "*.*"},            {"/srv/bbs/", "/srv/bbs/", "*.*"},
      {"C:*.A??", "C:", "*.A??"},      {"", "", "*.*"},
      {"sub/x.mnu", "sub/", "x.mnu"},
  };
  for (const auto& c : cases) {
    const PickPattern parts = SplitPickPattern(c.pattern);
    EXPECT_EQ(parts.directory, c.directory) << c.pattern;
    EXPECT_EQ(parts.files, c.files) << c.pattern;
  }
}

}  // namespace
}  // namespace kestrel
