#include "screen/TerminalTerminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace kestrel {
namespace {

std::optional<TerminfoEntry> Entry(const char* type) {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  auto entry = ReadTerminfo(type, fd);
  ::close(fd);
  return entry;
}

std::string Ecma(int a, int b, char final) {
  return "\x1b[" + std::to_string(a) + ";" + std::to_string(b) + final;
}

// The strings come out as the terminal wants them, whether the entry's
// form is one formatted directly (xterm, tmux, and vt100 once its padding
// is gone) or one that terminfo's own machine expands (vt52's characters,
// the colours of the 256-colour entries).
TEST(TerminalTerminfo, ParameterisedStringsAreExpandedForEveryValue) {
  for (const char* type : {"xterm-256color", "tmux-256color", "vt100"}) {
    SCOPED_TRACE(type);
    const auto entry = Entry(type);
    ASSERT_TRUE(entry);
    const TerminalStrings& s = entry->strings;
    ASSERT_TRUE(s.cupAt);
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col) ASSERT_EQ(s.cupAt(row, col), Ecma(row + 1, col + 1, 'H'));
    EXPECT_EQ(s.cupAt(40, 120), Ecma(41, 121, 'H'));
    for (int n = 1; n <= 80; ++n) ASSERT_EQ(s.cuf[static_cast<size_t>(n)], "\x1b[" + std::to_string(n) + "C");
    for (int n = 1; n <= 25; ++n) ASSERT_EQ(s.cuu[static_cast<size_t>(n)], "\x1b[" + std::to_string(n) + "A");
    ASSERT_TRUE(s.csr);
    EXPECT_EQ(s.csr(1, 23), Ecma(2, 24, 'r'));
  }
  const auto tmux = Entry("tmux-256color");
  ASSERT_TRUE(tmux);
  EXPECT_EQ(tmux->strings.indn[3], "\x1b[3S");
  EXPECT_EQ(tmux->strings.rin[12], "\x1b[12T");
  EXPECT_EQ(tmux->strings.ind, "\n");
  EXPECT_EQ(tmux->strings.ri, "\x1bM");
  EXPECT_FALSE(tmux->strings.backColorErase);
  ASSERT_EQ(tmux->strings.setaf.size(), 16u);
  EXPECT_EQ(tmux->strings.setaf[3], "\x1b[33m");
  EXPECT_EQ(tmux->strings.setab[12], "\x1b[104m");

  const auto xterm = Entry("xterm-256color");
  ASSERT_TRUE(xterm);
  EXPECT_TRUE(xterm->strings.backColorErase);

  const auto vt52 = Entry("vt52");
  ASSERT_TRUE(vt52);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col)
      ASSERT_EQ(vt52->strings.cupAt(row, col),
                std::string("\x1bY") + static_cast<char>(' ' + row) + static_cast<char>(' ' + col));
  EXPECT_FALSE(vt52->strings.csr);
}

}  // namespace
}  // namespace kestrel
