/*
 * Asks for completions of half-typed command lines and checks what is offered. Each test passes
 * the words typed so far, the last being the one under the cursor, which may be empty. The fixture
 * first puts menus on the scratch drive, but a case sees them only when its own words lead there,
 * through --drive or --menus. Answers are either a list of words or a request that the shell list
 * paths itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "cli/CliFixture.h"
#include "cli/Completion.h"

namespace kestrel::test {
namespace {

class CompletionTest : public CliFixture {
 protected:
  CompletionTest() {
    // CHECK.MNU shares its name with the check subcommand, so that the "ch" cases can show the two
    // merging into one word.
    for (const char* name : {"TOP.MNU", "MAIN.MNU", "MESSAGE.MNU", "CHECK.MNU"}) Menu(name, {});
    // Lies in the menu directory without the .MNU extension, so it must not turn up among the
    // menus.
    dir.File("QBBS/MENUS/notes.txt", "not a menu");
    // Outside the configured menu directory, so OTHER can be offered only where --menus points
    // there.
    dir.File("ELSEWHERE/MENUS/OTHER.MNU", FixtureMenu({}));
  }

  // The qualified call is needed because this method hides the free function of the same name. The
  // lookup finds no variable, so the environment of the machine running the tests cannot change an
  // answer.
  Completion Complete(const std::vector<std::string>& words) const {
    return kestrel::Complete(words, SubcommandStart{StartDirectory(), [](const std::string&) {
                                                      return std::optional<std::string>();
                                                    }});
  }

  std::string Drive() const { return "C=" + dir.Path(); }

  static Completion Words(std::vector<std::string> words) { return Completion{Completion::Kind::Words, std::move(words), "", ""}; }
  // The prefix is the part of the word in front of the path: "--drive=D=/x" gives "--drive=D=".
  // The word list stays empty, since the shell does the listing.
  static Completion Paths(Completion::Kind kind, std::string prefix, std::string extension = "") {
    return Completion{kind, {}, std::move(prefix), std::move(extension)};
  }
};

// The text form covers kind, prefix, extension and words, so one comparison checks them all and a
// failure prints them readably.
std::string Shown(const Completion& c) { return CompletionText(c); }

TEST_F(CompletionTest, OffersWhatEachPlaceOfTheLineTakes) {
  using Kind = Completion::Kind;
  const std::string drive = Drive(), elsewhere = dir.Path("ELSEWHERE/MENUS");
  std::vector<std::string> subcommandsAndMenus;
  // Subcommands come first in table order, then menus sorted by name. With nothing typed, menus
  // are in upper case and CHECK stands beside check; after "ch" the menu name is lowered and the
  // two become one.
  for (const SubcommandEntry& entry : SubcommandTable()) subcommandsAndMenus.emplace_back(entry.name);
  for (const char* menu : {"CHECK", "MAIN", "MESSAGE", "TOP"}) subcommandsAndMenus.emplace_back(menu);
  const struct {
    std::vector<std::string> words;
    Completion offered;
  } cases[] = {
      // The first word: a subcommand, or the editor's menu.
      {{"--drive", drive, ""}, Words(subcommandsAndMenus)},
      {{"--drive", drive, "m"}, Words({"mv", "main", "message"})},
      {{"--drive", drive, "M"}, Words({"MAIN", "MESSAGE"})},
      {{"--drive", drive, "Ma"}, Words({"MAIN"})},
      {{"--drive", drive, "d"}, Words({"dump", "demo"})},
      {{"--drive", drive, "ch"}, Words({"check"})},  // the subcommand and CHECK.MNU, once
      {{"c"}, Words({"check"})},                    // no drive: no menus, and no word of that
      // After "--", or an option of the editor's own, it is a menu.
      {{"--drive", drive, "--", "ch"}, Words({"check"})},
      {{"--drive", drive, "--setup", "ch"}, Words({"check"})},
      {{"--setup", "--drive", drive, ""}, Words({"CHECK", "MAIN", "MESSAGE", "TOP"})},
      {{"--drive", drive, "TOP", ""}, Words({})},  // the editor takes one menu
      {{"--printer", "|l"}, Paths(Kind::Files, "")},
      // Options and their values.
      {{"--"}, Words({"--drive", "--printer", "--setup", "--no-mouse", "--help", "--version"})},
      {{"--drive", "C=/sr"}, Paths(Kind::Directories, "C=")},
      {{"--drive", "C"}, Words({})},
      {{"--drive=D=/x"}, Paths(Kind::Directories, "--drive=D=")},
      {{"check", "--format", ""}, Words({"text", "json"})},
      {{"check", "--format=j"}, Words({"--format=json"})},
      {{"check", "--format", "text", "--l"}, Words({})},
      {{"check", "--menus", "sub"}, Paths(Kind::Directories, "")},
      {{"check", "--menus=sub"}, Paths(Kind::Directories, "--menus=")},
      {{"graph", "--level", ""}, Words({})},
      {{"--drive", drive, "check", "--f"}, Words({"--format"})},
      // Menus of the subcommands, found as the subcommand would find them.
      {{"check", "--drive", drive, "m"}, Words({"main", "message"})},
      {{"check", "--drive", drive, "MAIN", "t"}, Words({"top"})},  // check takes any number
      {{"check", "--drive", drive, "--menus", elsewhere, ""}, Words({"OTHER"})},
      {{"check", "--menus=" + elsewhere, "--drive=" + drive, "o"}, Words({"other"})},
      {{"check", "--drive", drive, "--menus", "nowhere", ""}, Words({})},
      {{"dump", "--drive", drive, "MAIN", ""}, Words({})},  // dump takes one
      {{"dump", "../QBBS/M"}, Paths(Kind::Files, "", ".MNU")},  // a path: the shell lists it
      {{"import", ""}, Paths(Kind::Files, "", ".toml")},
      {{"import", "menu.toml", "--drive", drive, "t"}, Words({"top"})},
      {{"import", "menu.toml", "TOP", ""}, Words({})},
      {{"demo", ""}, Paths(Kind::Directories, "")},
      {{"demo", "--d"}, Words({})},  // demo takes no shared options
  };
  for (const auto& c : cases) {
    // Brackets keep an empty last word visible in a failure, as in [check][--format][].
    std::string line;
    for (const std::string& word : c.words) line += "[" + word + "]";
    EXPECT_EQ(Shown(Complete(c.words)), Shown(c.offered)) << line;
  }
}

// Options come from the tables the parsers and the help are made of, so a
// new one is offered without more ado.
TEST_F(CompletionTest, OffersEveryOptionOfTheTables) {
  std::vector<std::string> editor;
  for (const EditorOptionRow& row : EditorOptions()) {
    // A row without a short name adds only its long one; otherwise an empty word would be
    // expected.
    if (!row.shortName.empty()) editor.emplace_back(row.shortName);
    editor.emplace_back(row.longName);
  }
  // A single dash offers short and long names alike, in table order, while "--" in the cases above
  // leaves only the long ones.
  EXPECT_EQ(Complete({"-"}).words, editor);
  for (const SubcommandEntry& entry : SubcommandTable()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(Complete({entry.name, "-"}).words, SubcommandOptionNames(entry));
    // A --drive already given must not shorten the list.
    EXPECT_EQ(Complete({entry.name, "--drive", Drive(), "-"}).words, SubcommandOptionNames(entry));
  }
}

TEST_F(CompletionTest, AnswersTheScriptsOneThingALine) {
  // Kind, prefix and extension each keep their line even when empty, hence the two blank lines
  // before the first word.
  EXPECT_EQ(CompletionText(Words({"main", "message"})), "words\n\n\nmain\nmessage\n");
  EXPECT_EQ(CompletionText(Paths(Completion::Kind::Files, "--x=", ".toml")), "files\n--x=\n.toml\n");
  EXPECT_EQ(CompletionText(Paths(Completion::Kind::Directories, "C=")), "directories\nC=\n\n");
}

}  // namespace
}  // namespace kestrel::test
