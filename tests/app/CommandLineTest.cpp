#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(CommandLine, MenuDrivesAndPrinter) {
  const CommandLine cl = ParseCommandLine(
      {"--drive", "C=/srv/bbs", "--drive=D=/mnt/d", "main", "--printer", "|lpr -P x", "extra"});
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_EQ(cl.menu, "main");
  EXPECT_EQ(cl.drives, (std::vector<std::string>{"C=/srv/bbs", "D=/mnt/d"}));
  EXPECT_EQ(cl.printer, "|lpr -P x");
}

TEST(CommandLine, Mistakes) {
  EXPECT_EQ(ParseCommandLine({"--drive"}).error, "--drive needs a value");
  EXPECT_EQ(ParseCommandLine({"--colour"}).error, "unknown option '--colour'");
  EXPECT_EQ(ParseCommandLine({"--drivex"}).error, "unknown option '--drivex'");
  EXPECT_EQ(ParseCommandLine({"--", "-odd-name"}).menu, "-odd-name");
  EXPECT_FALSE(ParseCommandLine({}).menu.has_value());
  EXPECT_TRUE(ParseCommandLine({"-h"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

}  // namespace
}  // namespace kestrel
