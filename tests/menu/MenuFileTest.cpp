/*
 * Checks how menu files become documents and go back to bytes. A file is a run of 167-byte
 * records: the header is record 0 and command j starts at byte j * 167. Decoding splits a menu
 * into a command list and a buffer of display lines; JoinDisplayText puts the lines back into the
 * commands, so the in-memory round trips call it before EncodeMenu. Fixtures come from two places:
 * MenuBytes uses the encoder, while RecordOf lays the bytes out by hand. The file tests run the
 * same path through a Dos whose current directory is a temporary one.
 */
#include "menu/MenuFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace kestrel {
namespace {

// A command record for fixtures.
MenuCommand Command(CommandType type, const std::string& text, const std::string& data = "",
                    std::uint8_t key = ' ', std::int16_t security = 0) {
  MenuCommand c;
  c.type = type;
  c.displayText = text;
  c.data = data;
  c.hotKey = key;
  c.security = security;
  // Not the 7 on 0 that JoinDisplayText gives its filler lines, so a test can tell a kept colour
  // from a filled one.
  c.foreground = 14;
  c.background = 1;
  return c;
}

// The bytes of a menu file: a header and these command records.
std::string MenuBytes(const std::vector<MenuCommand>& commands, MenuHeader header = {}) {
  std::string out;
  auto append = [&out](const RecordBytes& r) { out.append(reinterpret_cast<const char*>(r.data()), r.size()); };
  // The header has to go first: a record's place in the file is all that marks it as header or
  // command.
  append(EncodeHeader(header));
  for (const auto& c : commands) append(EncodeCommand(c));
  return out;
}

// Copies record j out of the file and decodes it as a command; j = 1 is the first command, at byte
// 167. Nothing is checked here, so the file must hold at least (j + 1) * 167 bytes.
MenuCommand Decoded(const std::string& file, int j) {
  RecordBytes r;
  std::copy_n(reinterpret_cast<const std::uint8_t*>(file.data()) + j * kRecordSize, kRecordSize, r.begin());
  return DecodeCommand(r);
}

// One record is decoded both as a command and as a header, since the two kinds share their layout:
// bytes 1-2 are a signed security in one and an unsigned highlight background in the other, so FF
// FF gives -1 and then 0xFFFF.
TEST(MenuRecord, FieldsStandAtTheirOffsets) {
  RecordBytes r{};
  // Neighbouring bytes differ, so a field read one byte off its place gives another value.
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(0xA0 + i % 7);  // bytes after lengths
  r[0] = 23;
  r[1] = 0xFF, r[2] = 0xFF;  // security 65535
  r[3] = 0x81, r[4] = 2, r[5] = 3, r[6] = 4;
  r[7] = 3, r[8] = 'T', r[9] = 'o', r[10] = 'p';
  r[83] = 'R';
  r[84] = 2, r[85] = '1', r[86] = '2';
  r[165] = 20, r[166] = 9;
  const MenuCommand c = DecodeCommand(r);
  EXPECT_EQ(c.type, 23);
  EXPECT_EQ(c.security, -1);
  EXPECT_EQ(c.Flags(), (std::array<std::uint8_t, 4>{0x81, 2, 3, 4}));
  EXPECT_EQ(c.displayText, "Top");
  EXPECT_EQ(c.hotKey, 'R');
  EXPECT_EQ(c.data, "12");
  EXPECT_EQ(c.foreground, 20);  // kept as stored
  EXPECT_EQ(c.background, 9);
  // Holds only if the decoded command also carries the bytes past each string's length, such as
  // 11..82 after "Top", and the encoder writes them back.
  EXPECT_EQ(EncodeCommand(c), r);

  const MenuHeader h = DecodeHeader(r);
  EXPECT_EQ(h.highlightForeground, 23);
  EXPECT_EQ(h.highlightBackground, 0xFFFF);
  EXPECT_EQ(h.promptText, "Top");
  EXPECT_EQ(h.promptForeground, 20);
  RecordBytes written = r;
  written[2] = 0;  // the highlight background's high byte is always written as 0
  EXPECT_EQ(EncodeHeader(h), written);
}

// ---- Files written byte by byte from the record layout ----------------------
// These fixtures do not come from the encoder under test, so a round trip
// cannot hide a fault that the encoder and the decoder share.

struct RecordSpec {
  // The fixtures fill these members by position, so their order must stay the order of the fields
  // in the file.
  std::uint8_t type;           // byte 0
  std::uint8_t security[2];    // bytes 1-2, little-endian
  std::uint8_t flags[4];       // bytes 3-6
  std::string text;            // 7: length, then 75 characters
  std::uint8_t key;            // 83
  std::string data;            // 84: length, then 80 characters
  std::uint8_t colours[2];     // 165-166
};

// Lays the fields over a record of 0x55 bytes. Text may be at most 75 characters and data at most
// 80; this is not checked, and longer ones would run into the fields behind them.
std::string RecordOf(const RecordSpec& fields) {
  std::string r(kRecordSize, '\x55');  // what follows each string's length is not zero
  r[0] = static_cast<char>(fields.type);
  r[1] = static_cast<char>(fields.security[0]);
  r[2] = static_cast<char>(fields.security[1]);
  for (int i = 0; i < 4; ++i) r[3 + i] = static_cast<char>(fields.flags[i]);
  r[7] = static_cast<char>(fields.text.size());
  // Replaces as many characters as it puts in, so the record stays 167 bytes long and the later
  // offsets hold.
  r.replace(8, fields.text.size(), fields.text);
  r[83] = static_cast<char>(fields.key);
  r[84] = static_cast<char>(fields.data.size());
  r.replace(85, fields.data.size(), fields.data);
  r[165] = static_cast<char>(fields.colours[0]);
  r[166] = static_cast<char>(fields.colours[1]);
  return r;
}

TEST(MenuFileBytes, WordsAndFieldsAreReadAndWrittenAtTheirOffsets) {
  test::TempDir dir;
  Dos dos(DriveMap{}, dir.Path());
  const RecordSpec header{0x0E, {0x02, 0x01}, {1, 2, 3, 4}, "Pick: ", 'K', "hdr", {0x0B, 0x01}};
  // The securities need both bytes in the right order: 00 01 is 256, but would be 1 if swapped and
  // 0 if the high byte were lost. FE FF is 65534 unsigned, hence -2 as a signed word.
  const RecordSpec records[] = {
      {1, {0x00, 0x01}, {0x81, 0, 0, 0x7E}, "Main", 'M', "MAIN", {15, 0}},          // security 256
      {23, {0x34, 0x12}, {0, 0xFF, 0, 0}, "Read", 'R', "12", {14, 1}},              // 0x1234
      {7, {0xFE, 0xFF}, {0, 0, 0x10, 0}, "Run", 'X', "C:\\DOORS\\GO.BAT", {7, 0}},  // -2
  };
  std::string file = RecordOf(header);
  for (const RecordSpec& r : records) file += RecordOf(r);
  dir.File("BYTES.MNU", file);

  MenuDocument doc;
  doc.fileName = "BYTES.MNU";
  auto read = ReadMenuFile(dos, doc);
  ASSERT_TRUE(read) << read.error();
  // The last record is of type 7, not a Text Line, so no record is trimmed from the list.
  ASSERT_EQ(doc.commandCount, 3);
  EXPECT_EQ(doc.Command(1).security, 256);
  EXPECT_EQ(doc.Command(2).security, 0x1234);
  EXPECT_EQ(doc.Command(3).security, -2);
  EXPECT_EQ(doc.Command(1).Flags(), (std::array<std::uint8_t, 4>{0x81, 0, 0, 0x7E}));
  EXPECT_EQ(doc.Command(3).data, "C:\\DOORS\\GO.BAT");
  EXPECT_EQ(doc.text.Line(2).text, "Read");
  EXPECT_EQ(doc.text.Line(2).color, (ColorPair{14, 1}));
  EXPECT_EQ(doc.header.highlightBackground, 0x0102);

  // Edits reach every byte of their words; the rest of each record stays.
  doc.Command(1).security = 5;      // the high byte must go back to 0
  doc.Command(2).security = 0x0300;  // the low byte must go to 0
  doc.Command(3).hotKey = 'Y';
  ASSERT_TRUE(WriteMenuFile(dos, doc, "OUT.MNU", ""));
  // The expected file is the input with the edited bytes patched in, so the comparison also covers
  // the 0x55 bytes behind each string, which must survive reading and writing.
  std::string expected = file;
  expected[2] = 0x00;                        // the header's highlight background: high byte 0
  expected[kRecordSize + 1] = 0x05, expected[kRecordSize + 2] = 0x00;
  expected[2 * kRecordSize + 1] = 0x00, expected[2 * kRecordSize + 2] = 0x03;
  expected[3 * kRecordSize + 83] = 'Y';
  EXPECT_EQ(dir.Read("OUT.MNU"), expected);
}

TEST(MenuFileBytes, NewDataChangesOnlyTheDataFieldsLengthAndCharacters) {
  const std::string file = MenuBytes({Command(1, "Main", "MAINMENU", 'M'), Command(2, "Files", "FILES", 'F')});
  const std::string shorter = WithCommandData(file, 1, "NEW");
  std::string expected = file;
  // Byte 167 + 84 = 251 is the length byte of command 1's data; its characters start at 252.
  const std::size_t at = kRecordSize + 84;
  expected[at] = 3;
  // The field's bytes become "NEWNMENU", of which the length 3 lets just "NEW" count.
  expected.replace(at + 1, 3, "NEW");  // "MENU" after it stays, past the length
  EXPECT_EQ(shorter, expected);
  EXPECT_EQ(Decoded(shorter, 1).data, "NEW");
  EXPECT_EQ(Decoded(shorter, 2).data, "FILES");

  // 85 characters are cut to the field's 80. An uncut write would run over the two colour bytes,
  // which stand right behind the field.
  const std::string longest = WithCommandData(file, 2, std::string(85, 'X'));
  EXPECT_EQ(Decoded(longest, 2).data, std::string(80, 'X'));
  EXPECT_EQ(longest.substr(0, 2 * kRecordSize + 84), file.substr(0, 2 * kRecordSize + 84));
  // 3 * 167 - 2 = 499 is the first of command 2's colour bytes, at 165 and 166 of its record.
  EXPECT_EQ(longest.substr(3 * kRecordSize - 2), file.substr(3 * kRecordSize - 2));  // the colours after it
  // The file ends at byte 501, just where record 3 would start, so it comes back unchanged and
  // does not grow.
  EXPECT_EQ(WithCommandData(file, 3, "X"), file);  // no such record
}

TEST(MenuRecord, ALengthByteBeyondItsFieldIsTakenAsTheFieldsRoom) {
  RecordBytes r{};
  r[7] = 200;   // display text: room for 75
  r[84] = 255;  // data: room for 80
  // Both rooms are filled to their last byte, 82 and 164, while the hot key at 83 stays 0 and
  // would show a text that ran on.
  for (size_t i = 8; i < 83; ++i) r[i] = 'x';
  for (size_t i = 85; i < 165; ++i) r[i] = 'd';
  const MenuCommand c = DecodeCommand(r);
  EXPECT_EQ(c.displayText, std::string(75, 'x'));
  EXPECT_EQ(c.data, std::string(80, 'd'));
  const RecordBytes back = EncodeCommand(c);
  EXPECT_EQ(back[7], 75);
  EXPECT_EQ(back[83], 0);  // the hot key byte was not overrun
  EXPECT_EQ(back[84], 80);
}

TEST(MenuFormat, AHeaderOnlyFileHasNoCommandsAndNoText) {
  MenuDocument doc;
  EXPECT_TRUE(DecodeMenu(MenuBytes({}), doc).empty());
  EXPECT_EQ(doc.commandCount, 0);
  for (int i = 1; i <= 51; ++i) EXPECT_EQ(doc.text.Line(i).text, "");
  EXPECT_EQ(doc.header.promptText, "Command : ");
  EXPECT_TRUE(doc.saved);
}

// Reading trims Text Line records from the end of the list and stops at the first command of
// another type: of four records, 3 and 4 go, while record 1 stays because command 2 follows it.
// The display buffer keeps the trimmed lines' text and colours.
TEST(MenuFormat, TrailingTextLinesLeaveTheListAndComeBackAsEmptySlots) {
  MenuDocument doc;
  DecodeMenu(MenuBytes({Command(0, "Welcome"), Command(1, "Main menu", "MAIN", 'M', 10),
                        Command(0, "  line 3"), Command(0, "  line 4")}),
             doc);
  EXPECT_EQ(doc.commandCount, 2);  // the leading Text Line stays
  EXPECT_EQ(doc.Command(1).type, kTextLineType);
  EXPECT_EQ(doc.text.Line(3).text, "  line 3");
  EXPECT_EQ(doc.text.Line(4).text, "  line 4");
  EXPECT_EQ(doc.text.Line(4).color, (ColorPair{14, 1}));
  EXPECT_EQ(doc.Command(3).type, kEmptySlotType);

  JoinDisplayText(doc);
  const std::string written = EncodeMenu(doc);
  ASSERT_EQ(written.size(), 5 * kRecordSize);
  const MenuCommand fourth = Decoded(written, 4);
  // The type does not come back: the record was a Text Line (0) and is now an empty slot with
  // blank fields, holding the line's text alone.
  EXPECT_EQ(fourth.type, kEmptySlotType);
  EXPECT_EQ(fourth.security, 0);
  EXPECT_EQ(fourth.Flags(), (std::array<std::uint8_t, 4>{}));
  EXPECT_EQ(fourth.hotKey, ' ');
  EXPECT_EQ(fourth.data, "");
  EXPECT_EQ(fourth.displayText, "  line 4");

  MenuDocument again;  // and the next read trims them again
  DecodeMenu(written, again);
  EXPECT_EQ(again.commandCount, 2);
  EXPECT_EQ(again.text.Line(4).text, "  line 4");
}

// Joins the same document twice, first with more lines than commands, then with fewer, since the
// two cases are filled in differently.
TEST(MenuFormat, JoiningLinesAndCommands) {
  MenuDocument doc;
  ClearDocument(doc);
  doc.commandCount = 3;
  for (int j = 1; j <= 3; ++j) doc.Command(j) = Command(1, "", "M", 'A');
  doc.text.Line(1).text = "first";
  doc.text.Line(6) = {"sixth", ColorPair{12, 3}};
  JoinDisplayText(doc);  // more lines than commands: the count grows
  EXPECT_EQ(doc.commandCount, 6);
  EXPECT_EQ(doc.Command(6).displayText, "sixth");
  EXPECT_EQ(doc.Command(6).foreground, 12);
  EXPECT_EQ(doc.Command(6).type, kEmptySlotType);

  doc.text.Line(6).text.clear();
  doc.text.Line(2).text = "second";
  JoinDisplayText(doc);  // more commands than lines: ";" in 7 on 0 after the last line
  EXPECT_EQ(doc.Command(2).displayText, "second");
  for (int j = 3; j <= 6; ++j) {
    EXPECT_EQ(doc.Command(j).displayText, ";") << j;
    EXPECT_EQ(doc.Command(j).foreground, 7);
    EXPECT_EQ(doc.Command(j).background, 0);
  }
}

TEST(MenuFormat, AnEmptyDocumentWritesTheHeaderAndOneEmptySlot) {
  MenuDocument doc;
  ClearDocument(doc);
  doc.text.Line(1).color = ColorPair{11, 2};
  JoinDisplayText(doc);
  const std::string written = EncodeMenu(doc);
  ASSERT_EQ(written.size(), 2 * kRecordSize);
  const MenuCommand slot = Decoded(written, 1);
  EXPECT_EQ(slot.type, kEmptySlotType);
  EXPECT_EQ(slot.displayText, "");
  EXPECT_EQ(slot.foreground, 11);
  EXPECT_EQ(slot.background, 2);
}

// The counterpart of the filler that JoinDisplayText writes: ";" lines after the last real line
// are dropped from the text on reading, but their commands stay in the list. Without this, filler
// would turn into display text at the next read.
TEST(MenuFormat, SemicolonLinesAtTheEndAreNoText) {
  MenuDocument doc;
  DecodeMenu(MenuBytes({Command(1, ";", "A", 'A'), Command(1, "shown", "B", 'B'), Command(1, ";", "C", 'C')}), doc);
  EXPECT_EQ(doc.commandCount, 3);
  EXPECT_EQ(doc.text.Line(1).text, ";");  // before a real line it stays
  EXPECT_EQ(doc.text.Line(2).text, "shown");
  EXPECT_EQ(doc.text.Line(3).text, "");

  MenuDocument all;
  DecodeMenu(MenuBytes({Command(1, ";", "A", 'A'), Command(2, ";", "B", 'B')}), all);
  for (int i = 1; i <= 51; ++i) EXPECT_EQ(all.text.Line(i).text, "");
}

TEST(MenuFormat, FiftyTwoRecordsAreReadAsFiftyOneAndTheLossIsSaid) {
  std::vector<MenuCommand> commands;
  // With the header these 51 commands make 52 records, one more than a menu holds.
  for (int j = 1; j <= 51; ++j) commands.push_back(Command(7, "line " + std::to_string(j), "RUN", 'R'));
  MenuDocument doc;
  doc.fileName = "BIG.MNU";
  const std::vector<std::string> notes = DecodeMenu(MenuBytes(commands), doc);
  // Has to stop the test on a mismatch, since notes[0] is read next.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "BIG.MNU holds more than a menu: only its first 51 records (the header and 50 commands) were read, "
            "and the rest will not be kept when the menu is saved.");
  EXPECT_EQ(doc.commandCount, 50);
  EXPECT_EQ(doc.text.Line(50).text, "line 50");
  EXPECT_EQ(doc.text.Line(51).text, "");
}

TEST(MenuFormat, ARoundTripIsByteExactUpToTheLastDisplayLine) {
  // Records whose bytes after each string's length are not zero, as other
  // editors leave them.
  std::vector<MenuCommand> commands = {Command(40, "^Main^ menu;", "MAINSCR", 1, 5),
                                       Command(23, "  [R] Read", "12", 'R', 100),
                                       Command(3, "", "", 'Q', 0)};
  MenuHeader header;
  header.flagBytes = {1, 2, 3, 4};
  header.keyByte = 'K';
  header.dataString = "kept";
  // Fills the bytes that no field covers; the encoder lays the fields over raw, so the rest of it
  // reaches the file. The values wrap past 255.
  for (size_t i = 0; i < kRecordSize; ++i) header.raw[i] = static_cast<std::uint8_t>(i * 3);
  for (auto& c : commands)
    for (size_t i = 0; i < kRecordSize; ++i) c.raw[i] = static_cast<std::uint8_t>(0xFF - i);
  // The last line needs text: left empty, it would come back as ";" and the files would differ.
  commands[2].displayText = "last";
  const std::string file = MenuBytes(commands, header);

  MenuDocument doc;
  DecodeMenu(file, doc);
  JoinDisplayText(doc);
  EXPECT_EQ(EncodeMenu(doc), file);
}

TEST(MenuFormat, AnEmptyLastDisplayLineComesBackAsSemicolon) {
  MenuDocument doc;
  DecodeMenu(MenuBytes({Command(1, "one", "A", 'A'), Command(1, "", "B", 'B')}), doc);
  JoinDisplayText(doc);
  EXPECT_EQ(Decoded(EncodeMenu(doc), 2).displayText, ";");
}

TEST(MenuFormat, DamagedFilesAreReadAsFarAsTheyGoAndSaySo) {
  MenuDocument doc;
  doc.fileName = "SHORT.MNU";
  // A leftover count from an earlier menu; decoding has to reset it to 0 even when the file holds
  // no whole record.
  doc.commandCount = 3;
  auto notes = DecodeMenu(std::string(12, 'x'), doc);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("SHORT.MNU is shorter than one record"), std::string::npos);
  EXPECT_EQ(doc.fileName, "SHORT.MNU");
  EXPECT_EQ(doc.commandCount, 0);
  EXPECT_TRUE(doc.saved);

  doc.fileName = "CUT.MNU";
  std::string cut = MenuBytes({Command(1, "one", "A", 'A'), Command(2, "two", "B", 'B')});
  // Three records are 501 bytes; 401 remain, which is two whole records (334) and 67 bytes of the
  // third.
  cut.resize(cut.size() - 100);
  notes = DecodeMenu(cut, doc);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("partial record of 67 bytes"), std::string::npos);
  EXPECT_EQ(doc.commandCount, 1);
  EXPECT_EQ(doc.text.Line(1).text, "one");
}

TEST(MenuFormat, RecordsKeepWhatTheCommandListLeavesOut) {
  // Trailing text-only records leave the command list; as records they stay whole.
  const std::string file = MenuBytes({Command(1, "Go", "MAIN", 'M', 5), Command(0, "text", "kept", 'T', 9)});
  MenuDocument doc;
  DecodeMenu(file, doc);
  EXPECT_EQ(doc.commandCount, 1);
  // DecodeRecords does not trim, so the Text Line's data and security, which the document has no
  // place for, are still there to be written back.
  const MenuRecords records = DecodeRecords(file);
  ASSERT_EQ(records.commands.size(), 2u);
  EXPECT_EQ(records.commands[1].type, 0);
  EXPECT_EQ(records.commands[1].data, "kept");
  EXPECT_EQ(records.commands[1].security, 9);
  EXPECT_EQ(EncodeRecords(records), file);
  // Whole records only, at most 51; less than one is a new menu's header.
  EXPECT_EQ(DecodeRecords(file + "partial").commands.size(), 2u);
  // Of 60 records the first 51 are taken: the header and 50 commands.
  EXPECT_EQ(DecodeRecords(std::string(kRecordSize * 60, '\0')).commands.size(), 50u);
  EXPECT_EQ(DecodeRecords("tiny").header.promptText, "Command : ");
  EXPECT_TRUE(DecodeRecords("tiny").commands.empty());
}

TEST(MenuFormat, DamageIsNamedByRecordWithWhatReadingLoses) {
  std::string longText = MenuBytes({Command(1, "Go", "MAIN"), Command(1, "Go", "FILES")});
  // Byte 7 of record 0 is the prompt's length; 76 is the smallest value past its room of 75.
  longText[7] = static_cast<char>(76);                    // the prompt
  longText[2 * kRecordSize + 84] = static_cast<char>(255);  // command 2's data
  const std::string sound = MenuBytes({Command(1, "Go", "MAIN")});
  const struct {
    std::string bytes;
    // The size of the whole file, which may be more than the bytes handed over: with 53 records
    // and just over 51 of them read, 2 * 167 = 334 bytes are reported as lost.
    std::uintmax_t size;
    // Pairs of record number and message; 0 stands for the header and for damage to the file as a
    // whole, other numbers for commands.
    std::vector<std::pair<int, std::string>> damage;
  } cases[] = {
      {sound, sound.size(), {}},
      {sound.substr(0, 100), 100,
       {{0, "the file is not a menu: it is shorter than one record (100 bytes of 167); the editor opens it as an "
            "empty menu"}}},
      {"", 0, {{0, "the file is not a menu: it is shorter than one record (0 bytes of 167); the editor opens it as an "
                   "empty menu"}}},
      {sound + "x", sound.size() + 1,
       {{0, "the file ends in a partial record: its last byte (the start of command 2) is not read, and a save "
            "drops them"}}},
      // Only the first part read: the size says how much more there is.
      {std::string(kRecordSize * 51 + 1, '\0'), kRecordSize * 53,
       {{0, "the file holds more than the header and 50 commands: the 334 bytes after record 51 are not read, and a "
            "save drops them"}}},
      {longText, longText.size(),
       {{0, "the prompt's length byte is 76, past the 75 characters of its field: it is read as 75 characters"},
        {2, "the data's length byte is 255, past the 80 characters of its field: it is read as 80 characters"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, std::string>> found;
    for (const MenuDamage& d : InspectMenuBytes(c.bytes, c.size)) found.emplace_back(d.record, d.text);
    // Compares the lists in order, so damage must be reported from the front of the file to its
    // end. The size tells which case failed.
    EXPECT_EQ(found, c.damage) << c.size;
  }
}

TEST(MenuFile, WritesIntoTheMenuDirectoryAndReadsBack) {
  test::TempDir dir;
  dir.Dir("Menus");
  Dos dos(DriveMap{}, dir.Path());
  MenuDocument doc;
  ClearDocument(doc);
  doc.commandCount = 1;
  doc.Command(1) = Command(1, "Go", "FILES", 'F');
  doc.text.Line(1).text = "Go";
  // The directory on disk is "Menus", so it has to be found whatever the case of its letters.
  ASSERT_TRUE(WriteMenuFile(dos, doc, "MAIN.MNU", dir.Path("MENUS")));
  EXPECT_EQ(dir.Read("Menus/MAIN.MNU").size(), 2 * kRecordSize);

  MenuDocument back;
  // A bare name in lower case: it must be found in the menu directory, although dos started one
  // level above it.
  back.fileName = "main.mnu";
  auto read = ReadMenuFile(dos, back);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(back.Command(1).data, "FILES");
}

TEST(MenuFile, AFailedWriteKeepsTheOldFile) {
  test::TempDir dir;
  const std::string old = MenuBytes({Command(1, "old", "OLD", 'O')});
  dir.File("MAIN.MNU", old);
  Dos dos(DriveMap{}, dir.Path());
  MenuDocument doc;
  ClearDocument(doc);
  // Differs from the old file's text, so a write that did get through would show in the
  // comparisons below.
  doc.text.Line(1).text = "new";
  // The menu directory does not exist: nothing is written anywhere.
  auto missing = WriteMenuFile(dos, doc, "MAIN.MNU", dir.Path("NOSUCH"));
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("MAIN.MNU"), std::string::npos);
  // Also shows that the failed write did not fall back to the current directory, where a file of
  // the same name stands.
  EXPECT_EQ(dir.Read("MAIN.MNU"), old);
  // A name whose directory part is a file cannot be written either.
  auto blocked = WriteMenuFile(dos, doc, "MAIN.MNU/X.MNU", dir.Path());
  EXPECT_FALSE(blocked);
  EXPECT_EQ(dir.Read("MAIN.MNU"), old);
}

}  // namespace
}  // namespace kestrel
