#include "text/TextFiles.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;

// Lines 1..50 numbered "L1".., as a text file with CR LF ends.
std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "L" + std::to_string(i) + "\r\n";
  return bytes;
}

TEST(TextFiles, ATextFileIsReadLineByLineUpToFiftyLinesOfSeventyFive) {
  const std::string hundred(100, 'h');
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {""}},                               // an empty file is one empty line
      {"\x1A" "after", {""}},                   // Ctrl-Z ends the file
      {"A\r\nB", {"A", "B"}},                   // the last line needs no end
      {"A\r\n", {"A"}},                         // a final end starts no line
      {"A\rB\r\n", {"A", "B"}},                 // CR alone ends a line
      {"A\r\r\nB", {"A", "", "B"}},             // the LF belongs to the second CR only
      {"A\nB\n", {"A", "B"}},                   // a file written on Linux
      {"A\r\nB\x1A" "C\r\n", {"A", "B"}},       // nothing after Ctrl-Z
      {"^Hi^;\r\n;\r\n", {"^Hi^;", ";"}},       // marks are plain characters
      {hundred + "\r\nnext", {hundred.substr(0, 75), "next"}},
      {std::string(300, 'x') + "\r\ny", {std::string(75, 'x'), "y"}},
      {"\xC9\xCD\xBB\xBA\r\n", {"\xC9\xCD\xBB\xBA"}},  // PC characters, no UTF-8
  };
  for (const auto& c : cases) {
    const TextFileLines read = DecodeTextFile(c.bytes);
    EXPECT_EQ(read.lines, c.lines) << c.bytes;
    EXPECT_FALSE(read.fromUtf8) << c.bytes;
  }

  const TextFileLines sixty = DecodeTextFile(NumberedLines(60));
  ASSERT_EQ(sixty.lines.size(), 50u);
  EXPECT_EQ(sixty.lines.front(), "L1");
  EXPECT_EQ(sixty.lines.back(), "L50");
}

TEST(TextFiles, AUtf8FileIsTakenInPcCharacters) {
  const struct {
    std::string bytes;
    Lines lines;
    std::size_t unmatched;
  } cases[] = {
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Caf\xC3\xA9\r\n", {"\xC9\xCD\xBB Caf\x82"}, 0},  // ╔═╗ Café
      {"Men\xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC\n2\n", {"Men\x81 ??", "2"}, 2},                 // Menü 日本
      {"\xEF\xBB\xBFHi \xC3\xA9", {"Hi \x82"}, 0},  // the byte-order mark is dropped
      // The PC forms of a note, an arrow and the inverse circle are the bytes
      // of CR, Ctrl-Z and LF: they stay characters of the line.
      {"\xE2\x99\xAA\xE2\x86\x92\xE2\x97\x99!\r\nnext", {"\x0D\x1A\x0A!", "next"}, 0},
  };
  for (const auto& c : cases) {
    const TextFileLines read = DecodeTextFile(c.bytes);
    EXPECT_TRUE(read.fromUtf8) << c.bytes;
    EXPECT_EQ(read.lines, c.lines) << c.bytes;
    EXPECT_EQ(read.unmatched, c.unmatched) << c.bytes;
  }

  // Seventy-five characters are kept, not 75 bytes, and only those count.
  std::string wide;
  for (int i = 0; i < 80; ++i) wide += "\xE6\x97\xA5";
  const TextFileLines read = DecodeTextFile("\xC3\xA9" + wide);
  EXPECT_EQ(read.lines, Lines{"\x82" + std::string(74, '?')});
  EXPECT_EQ(read.unmatched, 74u);
  // Plain ASCII is not a conversion, and bytes that are no UTF-8 stay PC bytes.
  EXPECT_FALSE(DecodeTextFile("plain\r\n").fromUtf8);
  EXPECT_FALSE(DecodeTextFile("Caf\xC3\xA9 \x82").fromUtf8);
  EXPECT_EQ(DecodeTextFile("Caf\xC3\xA9 \x82").lines, Lines{"Caf\xC3\xA9 \x82"});
}

TEST(TextFiles, ExportsWriteTheLinesUpToTheLastThatHoldsText) {
  TextBuffer text;
  EXPECT_EQ(EncodeTextFile(text), "\r\n");  // an empty buffer: one empty line
  EXPECT_EQ(EncodeColorFile(text), EncodeColorRecord({"", ColorPair{7, 0}}));

  text.Line(1).text = "one";
  text.Line(7) = TextLine{"seven", ColorPair{14, 1}};
  EXPECT_EQ(EncodeTextFile(text), "one\r\n\r\n\r\n\r\n\r\n\r\nseven\r\n");
  const std::string colors = EncodeColorFile(text);
  ASSERT_EQ(colors.size(), 7 * kColorRecordSize);
  EXPECT_EQ(DecodeColorRecord(colors.substr(6 * kColorRecordSize)), (ColorFileRecord{"seven", ColorPair{14, 1}}));

  TextBuffer three;
  for (int i = 1; i <= 3; ++i) three.Line(i).text = "line";
  EXPECT_EQ(EncodeColorFile(three).size(), 234u);
}

TEST(TextFiles, AColourRecordIsALengthSeventyFiveCharactersAndTwoColours) {
  const std::string record = EncodeColorRecord({"Hi", ColorPair{20, 9}});
  std::string expected(78, '\0');
  expected[0] = 2;
  expected[1] = 'H';
  expected[2] = 'i';
  expected[76] = 20;  // colours from a file are kept as they are
  expected[77] = 9;
  EXPECT_EQ(record, expected);
  EXPECT_EQ(DecodeColorRecord(record), (ColorFileRecord{"Hi", ColorPair{20, 9}}));

  std::string full = EncodeColorRecord({std::string(75, 'x'), ColorPair{1, 2}});
  EXPECT_EQ(static_cast<unsigned char>(full[0]), 75);
  full[0] = static_cast<char>(200);  // a damaged length counts as the room
  EXPECT_EQ(DecodeColorRecord(full).text, std::string(75, 'x'));
  EXPECT_EQ(DecodeColorRecord(full).color, (ColorPair{1, 2}));
}

TEST(TextFiles, AColourFileGivesItsWholeRecordsUpToFifty) {
  std::string bytes;
  for (int k = 1; k <= 60; ++k)
    bytes += EncodeColorRecord({"R" + std::to_string(k), ColorPair{static_cast<std::uint8_t>(k % 16), 1}});
  const struct {
    std::size_t size;
    std::size_t records;
  } cases[] = {{0, 0}, {77, 0}, {78, 1}, {3 * 78 + 40, 3}, {50 * 78, 50}, {60 * 78, 50}};
  for (const auto& c : cases) {
    const auto records = DecodeColorFile(std::string_view(bytes).substr(0, c.size));
    ASSERT_EQ(records.size(), c.records) << c.size;
    if (!records.empty()) {
      EXPECT_EQ(records.back().text, "R" + std::to_string(c.records)) << c.size;
    }
  }
}

TEST(TextFiles, AnImportFillsTheLinesItHasAndKeepsTheRest) {
  TextBuffer text;
  for (int i = 1; i <= 10; ++i)
    text.Line(i) = TextLine{"old " + std::to_string(i), ColorPair{static_cast<std::uint8_t>(i), 1}};
  PutTextLines(text, {"a", "b", "c"});
  EXPECT_EQ(text.Line(3).text, "c");
  EXPECT_EQ(text.Line(3).color, (ColorPair{3, 1}));  // a text file leaves the colours
  EXPECT_EQ(text.Line(4).text, "old 4");
  EXPECT_EQ(text.Line(10).text, "old 10");

  PutColorRecords(text, {{"x", ColorPair{14, 4}}, {"", ColorPair{0, 7}}});
  EXPECT_EQ(text.Line(1).text, "x");
  EXPECT_EQ(text.Line(1).color, (ColorPair{14, 4}));
  EXPECT_EQ(text.Line(2).text, "");
  EXPECT_EQ(text.Line(2).color, (ColorPair{0, 7}));
  EXPECT_EQ(text.Line(3).text, "c");
  PutColorRecords(text, {});
  EXPECT_EQ(text.Line(1).text, "x");
}

}  // namespace
}  // namespace kestrel
