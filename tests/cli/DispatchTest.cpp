#include "cli/Dispatch.h"

#include <gtest/gtest.h>

#include <optional>

#include "cli/CliFixture.h"

namespace kestrel::test {
namespace {

// Each command line as it is dispatched, with a start-up menu finder that
// knows one menu, GRAHP, and notes what it was asked.
TEST(Dispatch, SubcommandsTheirOptionsBeforeThemAndTypos) {
  using To = Dispatch::To;
  using Words = std::vector<std::string>;
  struct Case {
    Words args;
    To to;
    Words subcommand;        // for To::Subcommand
    std::string refusal;     // for To::Refused
    std::optional<Words> asked;  // the drives the finder was asked with, if it was
  };
  const std::string printerRefused =
      "kestrel: check does not take --printer (an option of the editor)\nTry 'kestrel check --help' for more "
      "information.\n";
  const std::string exprot = "kestrel: 'exprot' is not a subcommand or a menu; did you mean 'export'?\n";
  const Case cases[] = {
      {{"check"}, To::Subcommand, {"check"}, "", {}},
      {{"--drive", "C=/x", "check"}, To::Subcommand, {"check", "--drive", "C=/x"}, "", {}},
      {{"--drive=C=/x", "check", "--format", "json", "TOP"},
       To::Subcommand, {"check", "--drive=C=/x", "--format", "json", "TOP"}, "", {}},
      {{"--drive", "C=/x", "--drive", "D=/y", "dump", "--", "-odd"},
       To::Subcommand, {"dump", "--drive", "C=/x", "--drive", "D=/y", "--", "-odd"}, "", {}},
      {{"--help", "check"}, To::Subcommand, {"check", "--help"}, "", {}},
      {{"-h", "help"}, To::Subcommand, {"help", "-h"}, "", {}},
      // Options of the editor alone, or one the subcommand lacks.
      {{"--drive", "C=/x", "--printer", "X", "check"}, To::Refused, {}, printerRefused, {}},
      {{"--printer=|lp", "check"}, To::Refused, {}, printerRefused, {}},
      {{"--setup", "export", "top"},
       To::Refused, {}, "kestrel: export does not take --setup (an option of the editor)\nTry 'kestrel export --help' "
       "for more information.\n", {}},
      {{"-V", "graph"},
       To::Refused, {}, "kestrel: graph does not take -V (an option of the editor)\nTry 'kestrel graph --help' for "
       "more information.\n", {}},
      {{"--drive", "C=/x", "demo", "/tmp/d"},
       To::Refused, {}, "kestrel: demo does not take --drive (an option of the editor)\nTry 'kestrel demo --help' "
       "for more information.\n", {}},
      // The editor, as ever.
      {{}, To::Editor, {}, "", {}},
      {{"--drive", "C=/x", "MAIN"}, To::Editor, {}, "", {}},
      {{"--drive", "check"}, To::Editor, {}, "", {}},  // the value of --drive
      {{"--", "check"}, To::Editor, {}, "", {}},
      {{"--colour", "check"}, To::Editor, {}, "", {}},  // the editor names the unknown option
      {{"top", "exprot"}, To::Editor, {}, "", {}},      // only the first word counts
      // A slip of the keyboard, unless it names a menu.
      {{"exprot", "top"}, To::Refused, {}, exprot, Words{}},
      {{"--drive", "C=/x", "exprot", "--drive", "D=/y"}, To::Refused, {}, exprot, Words{"C=/x", "D=/y"}},
      {{"exprot", "--format", "json"}, To::Refused, {}, exprot, Words{}},
      {{"CHECK"}, To::Refused, {}, "kestrel: 'CHECK' is not a subcommand or a menu; did you mean 'check'?\n",
       Words{}},
      {{"grahp"}, To::Editor, {}, "", Words{}},
      {{"EXPROT.MNU"}, To::Editor, {}, "", {}},
      {{"../MENUS/exprot"}, To::Editor, {}, "", {}},
      {{"C:exprot"}, To::Editor, {}, "", {}},
      {{"--", "exprot"}, To::Editor, {}, "", {}},
      {{"exprot", "--help"}, To::Editor, {}, "", {}},  // the editor opens no menu then
      {{"--version", "exprot"}, To::Editor, {}, "", {}},
      {{"top"}, To::Editor, {}, "", {}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& a : c.args) trace += a + " ";
    SCOPED_TRACE(trace);
    std::optional<Words> asked;
    const Dispatch dispatch = DispatchCommandLine(c.args, [&](const std::string& word, const Words& drives) {
      EXPECT_FALSE(asked.has_value()) << "asked twice";
      asked = drives;
      return word == "grahp";
    });
    EXPECT_EQ(dispatch.to, c.to);
    EXPECT_EQ(dispatch.subcommand, c.subcommand);
    EXPECT_EQ(dispatch.refusal, c.refusal);
    EXPECT_EQ(asked, c.asked);
  }
}

// A start-up menu is one the editor would open: in the menu directory the
// settings lead to, whatever its case; none when the settings cannot be read.
class StartupMenus : public CliFixture {};

TEST_F(StartupMenus, FoundAsTheEditorFindsThem) {
  Menu("EXPROT.MNU", {});
  const SubcommandStart start{StartDirectory(), [](const std::string&) { return std::optional<std::string>(); }};
  const std::vector<std::string> drives = {"C=" + dir.Path()};
  EXPECT_TRUE(IsStartupMenu("exprot", drives, start));
  EXPECT_TRUE(IsStartupMenu("Exprot", drives, start));
  EXPECT_FALSE(IsStartupMenu("export", drives, start));
  EXPECT_FALSE(IsStartupMenu("exprot", {}, start));  // C: leads nowhere
  EXPECT_FALSE(IsStartupMenu("exprot", {"C:wrong"}, start));

  const Dispatch dispatch = DispatchCommandLine({"--drive", drives[0], "exprot"},
                                                [&](const std::string& word, const std::vector<std::string>& given) {
                                                  return IsStartupMenu(word, given, start);
                                                });
  EXPECT_EQ(dispatch.to, Dispatch::To::Editor);
}

}  // namespace
}  // namespace kestrel::test
