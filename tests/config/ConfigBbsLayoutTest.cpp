/*
 * Checks the CONFIG.BBS image that EncodeConfigBbs builds: a fixed size, two directory strings and
 * up to 200 board names, each stored as a length byte followed by its characters. FieldAt reads
 * such a field back, so the tests compare plain text without needing a decoder. Together they pin
 * the offsets, the cutting of long strings and the range of board numbers.
 */
#include "config/ConfigBbsLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace kestrel {
namespace {

// The string field at `at`: its length byte and that many characters.
std::string FieldAt(const std::string& bytes, std::size_t at) {
  // The cast keeps a length byte above 127 from turning negative where char is signed.
  return bytes.substr(at + 1, static_cast<unsigned char>(bytes[at]));
}

TEST(ConfigBbsLayout, FieldsStandAtTheirOffsetsAndAllElseIsZero) {
  const std::string bytes =
      EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", {{1, "General"}, {7, "Games"}, {200, "Last"}});
  ASSERT_EQ(bytes.size(), kConfigBbsSize);
  EXPECT_EQ(ConfigBoardAt(1), 1911u);
  EXPECT_EQ(ConfigBoardAt(200), 9672u);

  struct Field {
    std::size_t at;
    std::string text;
  };
  // Boards stand 39 bytes apart, a length byte and 38 characters: board 7 is at 1911 + 6 * 39 =
  // 2145 and board 200 at 1911 + 199 * 39 = 9672.
  const Field fields[] = {{355, "C:\\QBBS\\MENUS"}, {422, "C:\\QBBS\\TEXT"}, {1911, "General"},
                          {1911 + 6 * 39, "Games"},  {9672, "Last"}};
  std::string expected(kConfigBbsSize, '\0');
  for (const Field& f : fields) {
    EXPECT_EQ(FieldAt(bytes, f.at), f.text) << "at " << f.at;
    expected[f.at] = static_cast<char>(f.text.size());
    expected.replace(f.at + 1, f.text.size(), f.text);
  }
  EXPECT_EQ(bytes, expected);  // nothing else written
}

TEST(ConfigBbsLayout, LongStringsAreCutToTheirRoom) {
  struct Case {
    std::size_t given, kept;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{66, 66}, Case{67, 66}, Case{300, 66}}) {
    const std::string bytes = EncodeConfigBbs(std::string(c.given, 'm'), std::string(c.given, 't'), {});
    ASSERT_EQ(bytes.size(), kConfigBbsSize) << c.given;
    EXPECT_EQ(FieldAt(bytes, kConfigMenuDirectoryAt), std::string(c.kept, 'm')) << c.given;
    EXPECT_EQ(FieldAt(bytes, kConfigTextDirectoryAt), std::string(c.kept, 't')) << c.given;
    EXPECT_EQ(bytes[kConfigTextDirectoryAt + kConfigDirectoryWidth], '\0') << c.given;
  }
  for (const Case& c : {Case{16, 16}, Case{38, 38}, Case{39, 38}, Case{90, 38}}) {
    // Board 199 starts at 9633, so the 39th character of an uncut name would land on 9672, the
    // length byte of board 200.
    const std::string bytes = EncodeConfigBbs("", "", {{199, std::string(c.given, 'b')}});
    ASSERT_EQ(bytes.size(), kConfigBbsSize) << c.given;
    EXPECT_EQ(FieldAt(bytes, ConfigBoardAt(199)), std::string(c.kept, 'b')) << c.given;
    EXPECT_EQ(bytes[ConfigBoardAt(200)], '\0') << c.given;  // the next board's length byte
  }
}

TEST(ConfigBbsLayout, BoardNumbersOutsideOneTo200AreRefused) {
  EXPECT_THROW(EncodeConfigBbs("", "", {{0, "Zero"}}), std::out_of_range);
  EXPECT_THROW(EncodeConfigBbs("", "", {{201, "Beyond"}}), std::out_of_range);
}

}  // namespace
}  // namespace kestrel
