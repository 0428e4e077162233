/*
 * Checks how the board's configuration is read from CONFIG.BBS and LIMITS.CTL. The first tests
 * give the two parsers encoded bytes or plain lines, with no files involved. The fixture tests
 * then go through ReadBbsConfiguration, which finds the files, parses them, resolves the
 * directories and reports a failure kind with its message, or notes on what it assumed.
 * EncodeConfigBbs builds the binary input, so a test states only the directories and board names
 * it cares about.
 */
#include "config/BbsConfigReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "config/ConfigBbsLayout.h"
#include "support/TempDir.h"

namespace kestrel {
namespace {

// Entry 0 is the built-in "Combined" board, present even when no board has a name. Unnamed boards
// take no entry, so an index is not a board number: with boards 1, 3 and 7 named, index 2 is board
// 3. Names are cut at 16 characters.
TEST(ConfigBbs, Boards) {
  EXPECT_EQ(ParseConfigBbs(EncodeConfigBbs("", "", {})).boards.size(), 1u);
  EXPECT_EQ(ParseConfigBbs(EncodeConfigBbs("", "", {})).boards[0].boardName, "Combined");

  const BbsConfig gaps =
      ParseConfigBbs(EncodeConfigBbs("", "", {{1, "General"}, {3, "Games"}, {7, "A name much longer than 16"}}));
  ASSERT_EQ(gaps.boards.size(), 4u);
  EXPECT_EQ(gaps.boards[0].boardNumber, 0);
  EXPECT_EQ(gaps.boards[2].boardName, "Games");
  EXPECT_EQ(gaps.boards[2].boardNumber, 3);  // board 2 has no name: the later ones keep their numbers
  EXPECT_EQ(gaps.boards[3].boardName, "A name much long");
  EXPECT_EQ(gaps.boards[3].boardNumber, 7);

  std::map<int, std::string> all;
  for (int b = 1; b <= 200; ++b) all[b] = "Board " + std::to_string(b);
  // With no gaps the 200 boards follow "Combined", so here index and number agree.
  const BbsConfig full = ParseConfigBbs(EncodeConfigBbs("", "", all));
  ASSERT_EQ(full.boards.size(), 201u);
  EXPECT_EQ(full.boards[200].boardNumber, 200);
}

// Just one backslash goes, so a doubled one leaves one behind, and the root "C:\" is shortened to
// "C:" like the rest.
TEST(ConfigBbs, DirectoriesLoseOneTrailingBackslash) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {{"C:\\QBBS\\MENUS\\", "C:\\QBBS\\MENUS"},
               {"C:\\QBBS\\MENUS", "C:\\QBBS\\MENUS"},
               {"C:\\QBBS\\TXT\\\\", "C:\\QBBS\\TXT\\"},
               {"C:\\", "C:"}};
  for (const auto& c : cases) {
    const BbsConfig config = ParseConfigBbs(EncodeConfigBbs(c.stored, c.stored, {}));
    EXPECT_EQ(config.menuDirectory, c.read) << c.stored;
    EXPECT_EQ(config.textDirectory, c.read) << c.stored;
  }
}

// A word counts only if all of it is a number that fits 16 signed bits: "12x" gives 0, and so does
// 40000, which is above 32767. Such lines still take a level, and an empty file gives a single 0.
// At most 50 levels are kept, so 60 lines give 50.
TEST(Limits, TheFirstWordOfEachLine) {
  const struct {
    std::vector<std::string> lines;
    std::vector<std::int16_t> levels;
  } cases[] = {
      {{}, {0}},                              // an empty file: one level
      {{"100 200 300"}, {100}},
      {{" 100"}, {0}},                        // a leading blank: the first word is empty
      {{"100\t5"}, {0}},                      // a tab is not a blank
      {{"-5", "+7", "abc", "12x", "40000"}, {-5, 7, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLimits(c.lines), c.levels);
  EXPECT_EQ(ParseLimits(std::vector<std::string>(60, "10")).size(), 50u);
}

class ReadBbsConfigurationTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Declared after dir because its initializer uses the path of dir.
  Dos dos{DriveMap{}, dir.Path()};
};

TEST_F(ReadBbsConfigurationTest, ReadsBothFilesFromTheQuickBbsDirectory) {
  // The names on disk are in lower case and asked for as QBBS/, so this also covers the search
  // without regard to case. MENUS itself is never created: its path is worked out all the same.
  dir.File("qbbs/config.bbs", EncodeConfigBbs("MENUS\\", "/abs/text", {{2, "Sysop"}}));
  dir.File("qbbs/limits.ctl", "10 x\r\n100\r\n");
  const BbsReadOutcome read = ReadBbsConfiguration(dos, "QBBS/", dir.Path());
  ASSERT_EQ(read.failure, BbsReadOutcome::Failure::None) << read.message;
  EXPECT_EQ(read.config.menuDirectory, dir.Path("MENUS"));  // relative: from the start directory
  EXPECT_EQ(read.config.textDirectory, "/abs/text");
  EXPECT_EQ(read.config.boards.size(), 2u);
  EXPECT_EQ(read.config.securityLevels, (std::vector<std::int16_t>{10, 100}));
  // Without a trailing separator the directory still works.
  EXPECT_EQ(ReadBbsConfiguration(dos, dir.Path("qbbs"), "/").failure, BbsReadOutcome::Failure::None);
}

// Each step mends what the step before reported. With both files absent, CONFIG.BBS is the one
// named.
TEST_F(ReadBbsConfigurationTest, MissingAndDamagedFiles) {
  BbsReadOutcome read = ReadBbsConfiguration(dos, "", dir.Path());
  EXPECT_EQ(read.failure, BbsReadOutcome::Failure::ConfigMissing);
  EXPECT_EQ(read.message, "CONFIG.BBS could not be found.Please read documentation.");

  dir.File("CONFIG.BBS", EncodeConfigBbs("", "", {}));
  read = ReadBbsConfiguration(dos, "", dir.Path());
  EXPECT_EQ(read.failure, BbsReadOutcome::Failure::LimitsMissing);
  EXPECT_EQ(read.message, "LIMITS.CTL could not be found.Please read documentation.");

  // An empty LIMITS.CTL is valid, which leaves the shortened CONFIG.BBS as the only fault.
  dir.File("LIMITS.CTL", "");
  dir.File("CONFIG.BBS", EncodeConfigBbs("", "", {}).substr(0, 5000));
  read = ReadBbsConfiguration(dos, "", dir.Path());
  EXPECT_EQ(read.failure, BbsReadOutcome::Failure::Unusable);
  EXPECT_NE(read.message.find("CONFIG.BBS"), std::string::npos);
  EXPECT_NE(read.message.find("5000 bytes"), std::string::npos);
}

TEST_F(ReadBbsConfigurationTest, AFileThatIsThereButCannotBeReadSaysWhy) {
  dir.File("CONFIG.BBS", EncodeConfigBbs("", "", {}));
  // Opening a FIFO to read normally blocks until a writer comes, so a reader that did not check
  // the file type first would hang here.
  ASSERT_EQ(::mkfifo(dir.Path("LIMITS.CTL").c_str(), 0644), 0);  // nothing may wait on it
  BbsReadOutcome read = ReadBbsConfiguration(dos, "", dir.Path());
  // The failure kind stays the same as for an absent file; only the added reason tells them apart.
  EXPECT_EQ(read.failure, BbsReadOutcome::Failure::LimitsMissing);
  EXPECT_EQ(read.message, "LIMITS.CTL could not be found.Please read documentation.\n(cannot read " +
                              dir.Path("LIMITS.CTL") + ": it is a FIFO (named pipe), not a regular file)");
}

// The message names both the drive and the option that maps it.
TEST_F(ReadBbsConfigurationTest, AnUnmappedDriveIsNamed) {
  const BbsReadOutcome read = ReadBbsConfiguration(dos, "D:\\QBBS\\", dir.Path());
  EXPECT_EQ(read.failure, BbsReadOutcome::Failure::ConfigMissing);
  EXPECT_NE(read.message.find("drive D: is not mapped"), std::string::npos) << read.message;
  EXPECT_NE(read.message.find("--drive D="), std::string::npos);
}

TEST_F(ReadBbsConfigurationTest, ADriveThatTheFilesShowIsMappedAndSaidSo) {
  // CONFIG.BBS lies in bbs/QBBS and speaks of C:\QBBS, so C: must be bbs; then C:\QBBS\MENUS is
  // the directory made below.
  dir.File("bbs/QBBS/CONFIG.BBS", EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", {}));
  dir.File("bbs/QBBS/LIMITS.CTL", "5\r\n");
  dir.Dir("bbs/QBBS/MENUS");
  const BbsReadOutcome read = ReadBbsConfiguration(dos, dir.Path("bbs/QBBS/"), "/");
  ASSERT_EQ(read.failure, BbsReadOutcome::Failure::None);
  ASSERT_EQ(read.notes.size(), 1u);
  EXPECT_NE(read.notes[0].find("Drive C: is taken to be " + (dir.Path("bbs"))), std::string::npos) << read.notes[0];
  // Holds only if the drive was really mapped in dos, not just mentioned in the note.
  EXPECT_TRUE(dos.IsDirectory(read.config.menuDirectory));
}

}  // namespace
}  // namespace kestrel
