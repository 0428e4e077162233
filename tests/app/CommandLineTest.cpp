/*
 * Checks how the command line is parsed, what the two help texts say, and when the mouse is taken.
 * The option table and the key tables are walked row by row, so the parser, the screens and the
 * help are held to the same rows. NamedKeys turns the key names printed in the help back into
 * keys, which are then put to the command list and the text editor. Both help texts are also
 * measured line by line against 76 columns.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "commands/CommandList.h"
#include "text/TextEditor.h"

namespace kestrel {
namespace {

TEST(CommandLine, MenuDrivesAndPrinter) {
  const CommandLine cl = ParseCommandLine(
      {"--drive", "C=/srv/bbs", "--drive=D=/mnt/d", "main", "--printer", "|lpr -P x", "extra"});
  // The second bare word, "extra", is no mistake and does not replace "main": the first one names
  // the menu.
  EXPECT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_EQ(cl.menu, "main");
  EXPECT_EQ(cl.drives, (std::vector<std::string>{"C=/srv/bbs", "D=/mnt/d"}));
  EXPECT_EQ(cl.printer, "|lpr -P x");
}

TEST(CommandLine, Mistakes) {
  EXPECT_EQ(ParseCommandLine({"--drive"}).error, "--drive needs a value");
  EXPECT_EQ(ParseCommandLine({"--colour"}).error, "unknown option '--colour'");
  // A name that merely begins like a known option must not be taken for it.
  EXPECT_EQ(ParseCommandLine({"--drivex"}).error, "unknown option '--drivex'");
  // After "--" a word that begins with a hyphen is a menu name, not an option.
  EXPECT_EQ(ParseCommandLine({"--", "-odd-name"}).menu, "-odd-name");
  EXPECT_FALSE(ParseCommandLine({}).menu.has_value());
  EXPECT_TRUE(ParseCommandLine({"-h"}).help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).version);
}

// Each row of the table, in each of its spellings, does what it says, and
// the help lists it at the start of a line, within 76 columns.
TEST(CommandLine, EveryOptionOfTheTableIsUnderstoodAndListed) {
  const std::string help = UsageText();
  for (const EditorOptionRow& row : EditorOptions()) {
    const std::string names = OptionNames(row);
    // The blank after the names keeps a name from being found as the beginning of a longer one.
    EXPECT_NE(help.find("\n  " + names + " "), std::string::npos) << names;
    std::vector<std::vector<std::string>> spellings = {{std::string(row.longName)}};
    if (!row.shortName.empty()) spellings.push_back({std::string(row.shortName)});
    if (!row.value.empty()) {
      // The value has an equals sign of its own, so the joined spelling must be split at its first
      // one: "--drive=x=1" gives "x=1".
      spellings[0].push_back("x=1");
      spellings.push_back({std::string(row.longName) + "=x=1"});
    }
    for (const auto& args : spellings) {
      const CommandLine cl = ParseCommandLine(args);
      SCOPED_TRACE(args[0]);
      EXPECT_EQ(cl.error, "");
      EXPECT_FALSE(cl.menu.has_value());
      switch (row.option) {
        case EditorOption::Drive: EXPECT_EQ(cl.drives, std::vector<std::string>{"x=1"}); break;
        case EditorOption::Printer: EXPECT_EQ(cl.printer, "x=1"); break;
        case EditorOption::Setup: EXPECT_TRUE(cl.setup); break;
        case EditorOption::NoMouse: EXPECT_TRUE(cl.noMouse); break;
        case EditorOption::Help: EXPECT_TRUE(cl.help); break;
        case EditorOption::Version: EXPECT_TRUE(cl.version); break;
      }
    }
  }
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 76u) << help.substr(start, end - start);
}

TEST(CommandLine, TheMouseIsTakenUnlessTheOptionOrTheVariableSaysNo) {
  const CommandLine plain = ParseCommandLine({"main"});
  const CommandLine noMouse = ParseCommandLine({"--no-mouse", "main"});
  EXPECT_FALSE(plain.noMouse);
  EXPECT_EQ(noMouse.menu, "main");
  const struct {
    std::optional<std::string> variable;
    bool wanted;
  } cases[] = {{std::nullopt, true}, {"1", true},    {"", true},   {"yes", true},
               {"0", false},         {"no", false},  {"OFF", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(WantsMouse(plain, c.variable), c.wanted) << c.variable.value_or("(unset)");
    EXPECT_FALSE(WantsMouse(noMouse, c.variable));
  }
}

// The keys "Alt-Up, Alt-Down or Ctrl-Up, Ctrl-Down" names, one by one.
std::vector<Key> NamedKeys(std::string_view names) {
  std::vector<Key> keys;
  while (!names.empty()) {
    // A separator that is not found gives npos, the largest size_t, so min takes the one that
    // comes first, or npos at the last name.
    const size_t comma = names.find(", "), or_ = names.find(" or ");
    const size_t end = std::min(comma, or_);
    keys.push_back(ParseKeys("<" + std::string(names.substr(0, end)) + ">").at(0));
    // Skips the two characters of ", " or the four of " or "; after the last name the view becomes
    // empty, which ends the loop.
    names = end == std::string_view::npos ? std::string_view{} : names.substr(end + (end == comma ? 2 : 4));
  }
  return keys;
}

TEST(CommandLine, TheHelpNamesTheAddedKeysThatTheScreensHave) {
  const std::string help = AddedKeysHelp();
  // An item of the help: its names at the start of a line, then a blank or the line's end.
  auto listed = [&help](std::string_view names) {
    const size_t at = help.find("\n    " + std::string(names));
    // at is the newline before the item; 5 steps over it and the four blanks, so the character
    // looked at is the one just after the names.
    return at != std::string::npos && std::string(" \n").find(help[at + 5 + names.size()]) != std::string::npos;
  };
  for (const KeyHelp& row : AddedListKeys()) {
    for (const Key& key : NamedKeys(row.keys)) EXPECT_TRUE(ListHandles(key)) << key;
    EXPECT_TRUE(listed(row.keys)) << row.keys;
  }
  for (const KeyHelp& row : AddedEditorKeys())
    for (const Key& key : NamedKeys(row.keys)) EXPECT_TRUE(EditorHandles(key)) << key;
  // The mouse, screen by screen, and how to leave it to the terminal.
  for (const KeyHelp& row : MouseHelp()) EXPECT_TRUE(listed(row.keys)) << row.keys;
  // Newlines become blanks so that a line's end does not by itself hide a phrase. Without the
  // mouse heading, substr throws and the test fails.
  std::string flat;
  for (char c : help.substr(help.find("  With the mouse:"))) flat += c == '\n' ? ' ' : c;
  for (std::string_view words : {"--no-mouse", "KESTREL_MOUSE=0", "Shift with the mouse selects text"})
    EXPECT_NE(flat.find(words), std::string::npos) << words;
  EXPECT_EQ(NamedKeys("Alt-U or Alt-Backspace"), (std::vector<Key>{keys::Alt('u'), keys::AltBackspace}));
  // Keys that must be refused: without them, a ListHandles or EditorHandles that accepts
  // everything would pass.
  EXPECT_FALSE(ListHandles(keys::Alt('z')));
  EXPECT_FALSE(EditorHandles(keys::Alt('v')));
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 76u) << help.substr(start, end - start);
    EXPECT_NE(help[end - 1], ' ') << help.substr(start, end - start);
  }
}

}  // namespace
}  // namespace kestrel
