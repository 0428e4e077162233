/*
 * Checks both directions of the 203-byte KESTREL.CTL record: three strings at 0, 67 and 134, each
 * a length byte with room for 66 characters, then two answer bytes at 201 and 202. MakeSetup and
 * ExpectSame let a test encode a setup, look at the raw bytes and compare what decoding gives
 * back, field by field. Damaged lengths and short input are covered as well.
 */
#include "config/SetupRecord.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

SetupConfig MakeSetup(const std::string& dir, const std::string& ascii, const std::string& ansi,
                  char video = 'Y', char flagsMode = 'N') {
  SetupConfig s;
  s.quickBbsDirectory = dir;
  s.asciiEditor = ascii;
  s.ansiEditor = ansi;
  s.directVideo = video;
  s.flagsEditModeDefault = flagsMode;
  return s;
}

void ExpectSame(const SetupConfig& a, const SetupConfig& b) {
  EXPECT_EQ(a.quickBbsDirectory, b.quickBbsDirectory);
  EXPECT_EQ(a.asciiEditor, b.asciiEditor);
  EXPECT_EQ(a.ansiEditor, b.ansiEditor);
  EXPECT_EQ(a.directVideo, b.directVideo);
  EXPECT_EQ(a.flagsEditModeDefault, b.flagsEditModeDefault);
}

TEST(SetupRecord, FieldsStandAtTheirOffsets) {
  const SetupConfig setup = MakeSetup("C:\\QBBS\\", "nano", "vi -b", 'N', 'Y');
  const std::string bytes = EncodeSetupRecord(setup);
  std::string expected(kSetupRecordSize, '\0');
  // The literal is split after \x08 because C is a hex digit and would otherwise be read as part
  // of the escape.
  expected.replace(0, 9, std::string("\x08" "C:\\QBBS\\"));
  expected.replace(67, 5, std::string("\x04" "nano"));
  expected.replace(134, 6, std::string("\x05" "vi -b"));
  expected[201] = 'N';
  expected[202] = 'Y';
  EXPECT_EQ(bytes, expected);
  ExpectSame(DecodeSetupRecord(bytes), setup);
}

TEST(SetupRecord, StringsLongerThan66AreCut) {
  struct Case {
    std::size_t given, kept;
  };
  // 66 is the longest string kept whole; 67 is the first one cut, and 250 still fits the length
  // byte, so the cut comes from the room and not from the byte.
  for (const Case& c : {Case{0, 0}, Case{65, 65}, Case{66, 66}, Case{67, 66}, Case{250, 66}}) {
    const std::string bytes = EncodeSetupRecord(
        MakeSetup(std::string(c.given, 'd'), std::string(c.given, 'a'), std::string(c.given, 'n'), 'Y', 'Y'));
    ASSERT_EQ(bytes.size(), kSetupRecordSize) << c.given;
    EXPECT_EQ(static_cast<unsigned char>(bytes[kSetupQuickBbsDirectoryAt]), c.kept) << c.given;
    EXPECT_EQ(static_cast<unsigned char>(bytes[kSetupAsciiEditorAt]), c.kept) << c.given;
    EXPECT_EQ(bytes[kSetupDirectVideoAt], 'Y') << c.given;  // not overrun by the editor's name
    ExpectSame(DecodeSetupRecord(bytes), MakeSetup(std::string(c.kept, 'd'), std::string(c.kept, 'a'),
                                               std::string(c.kept, 'n'), 'Y', 'Y'));
  }
}

TEST(SetupRecord, ALengthByteBeyond66IsTakenAs66) {
  std::string bytes(kSetupRecordSize + 10, 'x');  // a longer file: the first record counts
  // 255 and 67 are both beyond the room and 66 is just within it, so all three strings must come
  // out 66 long.
  bytes[kSetupQuickBbsDirectoryAt] = '\xFF';
  bytes[kSetupAsciiEditorAt] = 67;
  bytes[kSetupAnsiEditorAt] = 66;
  bytes[kSetupDirectVideoAt] = 'N';
  bytes[kSetupFlagsEditModeAt] = 'Y';
  const SetupConfig setup = DecodeSetupRecord(bytes);
  EXPECT_EQ(setup.quickBbsDirectory, std::string(66, 'x'));
  EXPECT_EQ(setup.asciiEditor, std::string(66, 'x'));
  EXPECT_EQ(setup.ansiEditor, std::string(66, 'x'));
  EXPECT_EQ(setup.directVideo, 'N');
  EXPECT_EQ(setup.flagsEditModeDefault, 'Y');

  // A short record reads as if the missing bytes were zero.
  const SetupConfig cut = DecodeSetupRecord(std::string("\x03" "C:\\", 4));
  EXPECT_EQ(cut.quickBbsDirectory, "C:\\");
  EXPECT_EQ(cut.asciiEditor, "");
  // The decoder hands back a zero and does not put in the default Y; a caller has to supply that.
  EXPECT_EQ(cut.directVideo, '\0');
}

}  // namespace
}  // namespace kestrel
