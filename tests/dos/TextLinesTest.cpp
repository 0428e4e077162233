/*
 * Checks how a byte string is cut into text lines and how lines are joined into bytes again. Whole
 * vectors are compared, so a lost or extra empty line fails. The last test feeds the output of
 * JoinTextLines to SplitTextLines, so the two must agree on both line ends.
 */
#include "dos/TextLines.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;

TEST(DosTextLines, SplitsAtCrLfLfAndLoneCr) {
  const struct {
    const char* name;
    // A std::string, so that a row can hold a zero byte by giving its length.
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty", "", {}},
      {"no final line end", "ONE", {"ONE"}},
      {"CR LF", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"LF", "ONE\nTWO\n", {"ONE", "TWO"}},
      {"lone CR", "ONE\rTWO\r", {"ONE", "TWO"}},
      {"mixed", "A\r\nB\nC\rD", {"A", "B", "C", "D"}},
      {"LF CR is two ends", "A\n\rB", {"A", "", "B"}},
      {"empty lines kept", "\r\n\r\nX\r\n", {"", "", "X"}},
      {"CR CR LF", "A\r\r\nB", {"A", "", "B"}},
      {"other bytes kept", std::string("\x01\xB0\t\0z", 5), {std::string("\x01\xB0\t\0z", 5)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << c.name;
  }
}

TEST(DosTextLines, CtrlZEndsTheTextOnlyWhenAsked) {
  const std::string bytes = "ONE\r\nTW\x1AO\r\nTHREE\r\n";
  EXPECT_EQ(SplitTextLines(bytes), (Lines{"ONE", "TW"}));
  // Nothing stands between the line end and the Ctrl-Z, so no empty second line comes out.
  EXPECT_EQ(SplitTextLines("ONE\r\n\x1A garbage", {}), (Lines{"ONE"}));
  EXPECT_EQ(SplitTextLines(bytes, {.ctrlZEndsText = false}),
            (Lines{"ONE", "TW\x1AO", "THREE"}));
}

TEST(DosTextLines, CutsLongLinesAndSkipsTheirRest) {
  TextReadOptions options{.ctrlZEndsText = true, .maxLineLength = 4};
  // With a limit of 4, EFGH is dropped instead of starting a line; KLMN just fits.
  EXPECT_EQ(SplitTextLines("ABCDEFGH\r\nIJ\r\nKLMN\nOPQRS", options),
            (Lines{"ABCD", "IJ", "KLMN", "OPQR"}));
  EXPECT_EQ(SplitTextLines("ABCDEFGH\r\nIJ", {}), (Lines{"ABCDEFGH", "IJ"}));  // 0: no limit
}

TEST(DosTextLines, JoinsWithTheChosenLineEndAndSplitsBackTheSame) {
  const Lines lines{"MAIN MENU", "", "\xB0\xB1\xB2"};
  EXPECT_EQ(JoinTextLines(lines), "MAIN MENU\r\n\r\n\xB0\xB1\xB2\r\n");
  EXPECT_EQ(JoinTextLines(lines, LineEnd::Lf), "MAIN MENU\n\n\xB0\xB1\xB2\n");
  EXPECT_EQ(JoinTextLines({}), "");
  EXPECT_EQ(SplitTextLines(JoinTextLines(lines)), lines);
  EXPECT_EQ(SplitTextLines(JoinTextLines(lines, LineEnd::Lf)), lines);
}

}  // namespace
}  // namespace kestrel
