/*
 * Writes the demo installation into a temporary directory and checks it from two sides: against
 * the tree in demo/, byte for byte, and through the program's own readers, which must find menus,
 * links, setup and configuration that agree with each other. The fixture makes the tree anew for
 * each test and maps C: to its root, so DOS paths stored in the files resolve inside it. A
 * deliberate change to the generator needs demo/ written again and, where names or counts change,
 * new expected values here.
 */
#include "app/DemoInstallation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "dos/Dos.h"
#include "menu/MenuFile.h"
#include "support/TempDir.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

// Every file and directory under `root`: relative path to bytes (a
// directory maps to "/").
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).generic_string();
    if (entry.is_directory()) {
      // Directories are entries too, so an empty one that is missing or extra shows as a
      // difference.
      tree[name] = "/";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

// A demo installation written afresh, with C: mapped to it.
class DemoInstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto written = WriteDemoInstallation(root_);
    ASSERT_TRUE(written) << written.error();
    ASSERT_TRUE(drives_.Set('C', root_));
  }
  Dos DosIn(const std::string& directory) const { return Dos(drives_, root_ + "/" + directory); }

  test::TempDir temp_;
  // Initialised after temp_, whose path it takes, so the order of these members matters.
  std::string root_ = temp_.Path("C");  // not there yet: the writer makes it
  DriveMap drives_;
};

TEST_F(DemoInstallationTest, IsByteForByteTheCommittedDemoTree) {
  const auto made = Tree(root_);
  const auto committed = Tree(fs::path(KESTREL_SOURCE_DIR) / "demo");
  EXPECT_GE(made.size(), DemoInstallationFiles().size());
  for (const auto& [name, bytes] : made) {
    const auto there = committed.find(name);
    if (there == committed.end())
      ADD_FAILURE() << name << " is missing from demo/ (run kestrel_make_demo demo)";
    else
      EXPECT_TRUE(there->second == bytes) << "demo/" << name << " differs from what the generator writes";
  }
  // The loop above finds what is missing or different in demo/; this one finds leftovers that the
  // generator does not make.
  for (const auto& entry : committed)
    EXPECT_TRUE(made.count(entry.first)) << "demo/" << entry.first << " is not made by the generator";
}

TEST_F(DemoInstallationTest, MenusDecodeAndEveryLinkLeadsToAFileOfTheDemo) {
  Dos menus = DosIn("QBBS/MENUS");
  const Dos bbs = DosIn("QBBS");
  const std::map<std::string, int> expectedCommands = {{"TOP", 6}, {"MAIN", 5}, {"MESSAGE", 6}, {"FILES", 6}};
  std::set<std::string> linked;
  for (const auto& [name, count] : expectedCommands) {
    MenuDocument doc;
    doc.fileName = name + ".MNU";
    auto notes = ReadMenuFile(menus, doc);
    ASSERT_TRUE(notes) << notes.error();
    EXPECT_TRUE(notes->empty()) << name;
    EXPECT_EQ(doc.commandCount, count) << name;
    EXPECT_FALSE(doc.text.Line(1).text.empty()) << name;
    for (int j = 1; j <= doc.commandCount; ++j) {
      const MenuCommand& c = doc.Command(j);
      const std::string where = name + " command " + std::to_string(j) + " (" + c.data + ")";
      switch (c.type) {
        case 1:  // Goto
        case 2:  // Gosub
          EXPECT_TRUE(menus.Exists(c.data + ".MNU")) << where;
          linked.insert(c.data);
          break;
        case 5:   // display a file
        case 40:  // display a file with the menu's hot keys
          EXPECT_TRUE(bbs.Exists("C:\\QBBS\\TEXT\\" + c.data + ".ANS")) << where;
          EXPECT_TRUE(bbs.Exists("C:\\QBBS\\TEXT\\" + c.data + ".ASC")) << where;
          break;
        case 31:  // list, download, upload
        case 32:
        case 33:
          // The file name is joined straight on, so the data must bring its own closing backslash.
          EXPECT_TRUE(bbs.Exists(c.data + "FILES.BBS")) << where;
          break;
        default:
          EXPECT_GE(c.type, 1) << where;
          EXPECT_LE(c.type, 45) << where;
      }
    }
  }
  // Equality works both ways: each of the four menus is the target of some link, and no link goes
  // to a fifth.
  EXPECT_EQ(linked, (std::set<std::string>{"TOP", "MAIN", "MESSAGE", "FILES"}));

  // TOP.MNU has text lines after its last command, kept in empty records.
  auto top = menus.FileSize("TOP.MNU");
  ASSERT_TRUE(top) << top.error();
  // One record for the prompt and six for the commands make seven; the other three are there for
  // text lines alone.
  EXPECT_EQ(*top, 10 * kRecordSize);
}

TEST_F(DemoInstallationTest, SetupFileAndConfigurationNameTheDemosDirectories) {
  const Dos start = DosIn("KESTREL");
  auto setupBytes = start.ReadFile("KESTREL.CTL");
  ASSERT_TRUE(setupBytes) << setupBytes.error();
  EXPECT_EQ(setupBytes->size(), kSetupRecordSize);
  const SetupConfig setup = DecodeSetupRecord(*setupBytes);
  EXPECT_EQ(setup.quickBbsDirectory, "C:\\QBBS\\");
  EXPECT_EQ(setup.asciiEditor, "nano");

  auto config = start.ReadFile(setup.quickBbsDirectory + "CONFIG.BBS");
  ASSERT_TRUE(config) << config.error();
  ASSERT_EQ(config->size(), kConfigBbsSize);
  auto field = [&](std::size_t at) {
    // A string is stored as a length byte and then its characters. The cast keeps a length of 128
    // or more from turning negative where char is signed, which would make substr take the rest of
    // the file.
    return config->substr(at + 1, static_cast<unsigned char>((*config)[at]));
  };
  EXPECT_TRUE(start.Exists(field(kConfigMenuDirectoryAt) + "\\TOP.MNU"));
  EXPECT_TRUE(start.Exists(field(kConfigTextDirectoryAt) + "\\NEWS.ANS"));
  int named = 0;
  std::size_t longest = 0;
  for (int b = 1; b <= kConfigBoardCount; ++b) {
    const std::string name = field(ConfigBoardAt(b));
    named += name.empty() ? 0 : 1;
    longest = std::max(longest, name.size());
  }
  EXPECT_EQ(named, 12);
  // At least one name must go past kBoardNameShown, so that the demo has an example beyond that
  // limit.
  EXPECT_GT(longest, kBoardNameShown);
  EXPECT_EQ(field(ConfigBoardAt(30)), "Help Desk");

  auto limits = DosIn("QBBS").ReadLines("LIMITS.CTL");
  ASSERT_TRUE(limits) << limits.error();
  ASSERT_FALSE(limits->lines.empty());
  EXPECT_FALSE(limits->cut);
  // The space after the number is compared too, so a first level of 50 would not pass for 5.
  EXPECT_EQ(limits->lines.front().substr(0, 2), "5 ");
  EXPECT_EQ(limits->lines.back().substr(0, 6), "32000 ");
}

}  // namespace
}  // namespace kestrel
