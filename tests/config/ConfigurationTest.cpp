/*
 * Checks how the configuration is loaded and how the SET UP dialog changes it, using files in the
 * test's directory and scripted keys. InitialiseConfiguration is the way in at start-up and opens
 * the dialog when the setup file is missing or short; RunSetupDialog opens it from the menu;
 * LoadConfiguration reads the setup file and then the QuickBBS files it leads to. An empty result
 * means that the program goes on, a value carries the message it ends with. The tests compare the
 * file on disk, the settings in the session and the screen, since these may rightly differ.
 */
#include "config/Configuration.h"

#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "support/FakeEnvironment.h"
#include "support/SessionFixture.h"

namespace kestrel {
namespace {

using test::TextOf;

class ConfigurationTest : public test::SessionFixture {
 protected:
  void SetUp() override {
    // These serve an empty QuickBBS directory setting, which stands for the start directory. No
    // KESTREL.CTL is written here, so a test is a first run unless it writes one itself.
    dir.File("CONFIG.BBS", EncodeConfigBbs("MENUS", "TEXT", {{1, "General"}, {4, "Files"}}));
    dir.File("LIMITS.CTL", "10\r\n20\r\n");
  }
  void WriteSetup(const SetupConfig& setup) { dir.File("KESTREL.CTL", EncodeSetupRecord(setup)); }
  // Decodes the file on disk, not session.setup, so that what was written can be told from what is
  // in use.
  SetupConfig Stored() const { return DecodeSetupRecord(dir.Read("KESTREL.CTL")); }
  // Looks at one row at a time: a phrase wrapped over two rows is not found, so callers pass a
  // piece short enough to stay on one row.
  bool Told(const TextScreen& shown, const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (TextOf(shown, 1, row, 80).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ConfigurationTest, TheFirstRunOffersEveryFieldAndAlwaysWritesTheFile) {
  // Escape at the path keeps its default and moves on, nano and Vi -B fill the two editors, n
  // answers the first question, and Escape at the second keeps its Y. On a first run Escape never
  // abandons the dialog, unlike from the menu.
  Type("<Pause><Esc>nano<Enter>Vi -B<Enter>n<Enter><Esc>");
  EXPECT_FALSE(InitialiseConfiguration(session).has_value());
  const TextScreen& dialog = waits.front();
  // Built piece by piece because a line character takes several bytes and cannot be repeated as a
  // char. The row is 1 + 25 + 8 + 25 + 1 = 60 cells from column 11, so the title's blank is at 37
  // and its S at 38.
  std::string top = "╔";
  for (int i = 0; i < 25; ++i) top += "═";
  top += " SET UP ";
  for (int i = 0; i < 25; ++i) top += "═";
  EXPECT_EQ(TextOf(dialog, 11, 7, 60), top + "╗");
  EXPECT_EQ(dialog.At(11, 7).attr, 0x0E);
  EXPECT_EQ(dialog.At(38, 7).attr, 0x0B);  // the title
  EXPECT_EQ(TextOf(dialog, 14, 9, 17), "QuickBBS Path :  ");
  EXPECT_EQ(dialog.At(14, 9).attr, 0x0F);
  EXPECT_EQ(TextOf(dialog, 14, 13, 34), "Write Directly to Screen buffer ? ");
  EXPECT_EQ(TextOf(dialog, 14, 14, 35), "Use Flags Edit Mode as default ?  Y");
  EXPECT_EQ(dialog.At(48, 14).attr, 0x0D);
  EXPECT_EQ(dialog.At(31, 9).attr, 0x1F);  // the field being edited
  EXPECT_EQ(dialog.CursorColumn(), 31);

  ASSERT_EQ(dir.Read("KESTREL.CTL").size(), 203u);
  const SetupConfig stored = Stored();
  EXPECT_EQ(stored.quickBbsDirectory, "");  // Escape kept the empty default
  EXPECT_EQ(stored.asciiEditor, "nano");
  EXPECT_EQ(stored.ansiEditor, "Vi -B");  // commands keep their case
  EXPECT_EQ(stored.directVideo, 'N');
  EXPECT_EQ(stored.flagsEditModeDefault, 'Y');
  EXPECT_EQ(session.bbs.menuDirectory, dir.Path("MENUS"));
  EXPECT_EQ(session.bbs.boards.size(), 3u);
  EXPECT_EQ(windows.Depth(), 0u);
}

TEST_F(ConfigurationTest, TheFirstRunOffersTheHostsEditorForBothEditors) {
  session.hostEditor = "vim -p";
  // Two Enters pass the path and the ASCII editor. In the ANSI field Home comes first so that the
  // offered text is edited, not replaced; six Dels then remove the six characters of "vim -p"
  // before nano goes in. The last three Enters accept it and both questions.
  Type("<Enter><Enter><Pause><Home><Del><Del><Del><Del><Del><Del>nano<Enter><Enter><Enter>");
  EXPECT_FALSE(InitialiseConfiguration(session).has_value());
  EXPECT_EQ(TextOf(AtWait(), 31, 10, 7), "vim -p ");
  EXPECT_EQ(TextOf(AtWait(), 31, 11, 7), "vim -p ");
  EXPECT_EQ(Stored().asciiEditor, "vim -p");
  EXPECT_EQ(Stored().ansiEditor, "nano");  // the operator's word wins

  // Only the first run: a setup file without editors keeps them empty.
  WriteSetup(SetupConfig{});
  EXPECT_FALSE(InitialiseConfiguration(session).has_value());
  EXPECT_EQ(session.setup.asciiEditor, "");
  EXPECT_EQ(session.setup.ansiEditor, "");
}

// An empty variable counts as not set, and an overlong VISUAL gives way to EDITOR; with neither
// usable the result is empty.
TEST(HostEditor, VisualThenEditorWhereSetAndFitting) {
  const struct {
    std::map<std::string, std::string> environment;
    std::string editor;
  } cases[] = {{{{"VISUAL", "vim"}, {"EDITOR", "ed"}}, "vim"},
               {{{"VISUAL", ""}, {"EDITOR", "nano -w"}}, "nano -w"},
               {{{"EDITOR", "ed"}}, "ed"},
               {{}, ""},
               {{{"VISUAL", std::string(67, 'v')}, {"EDITOR", "ed"}}, "ed"},  // too long for the field: never cut
               {{{"VISUAL", std::string(67, 'v')}}, ""}};
  for (const auto& c : cases) EXPECT_EQ(HostEditor(test::FakeEnvironment(c.environment)), c.editor) << c.editor;
}

TEST_F(ConfigurationTest, FromTheMenuEscapeInTheFirstFieldSkipsEverythingAndWritesNothing) {
  SetupConfig setup;
  setup.asciiEditor = "nano";
  WriteSetup(setup);
  const std::string before = dir.Read("KESTREL.CTL");
  // The session and CONFIG.BBS are both made to differ from what was loaded or stored before, so
  // the checks below can tell a fresh read from values merely left alone.
  session.setup.asciiEditor = "edited but not saved";
  dir.File("CONFIG.BBS", EncodeConfigBbs("OTHER", "TEXT", {}));
  Type("changed<Esc>");
  RunSetupDialog(session, SetupOpened::FromMenu);
  EXPECT_EQ(console.KeysLeft(), 0u);  // no other field or question was offered
  EXPECT_EQ(dir.Read("KESTREL.CTL"), before);
  EXPECT_EQ(session.setup.asciiEditor, "nano");            // as the file has it
  EXPECT_EQ(session.bbs.menuDirectory, dir.Path("OTHER"));     // the QuickBBS files read again
}

TEST_F(ConfigurationTest, FromTheMenuEscapeAtAQuestionKeepsTheFile) {
  WriteSetup(SetupConfig{});
  const std::string before = dir.Read("KESTREL.CTL");
  // Three Enters accept the path and the editors, n answers the first question, and Escape at the
  // second drops the whole dialog, so the N reaches neither the file nor the session.
  Type("<Enter><Enter><Enter>n<Pause><Esc>");
  RunSetupDialog(session, SetupOpened::FromMenu);
  EXPECT_EQ(TextOf(AtWait(), 48, 13, 1), "N");  // shown, though not kept
  EXPECT_EQ(dir.Read("KESTREL.CTL"), before);
  EXPECT_EQ(session.setup.directVideo, 'Y');
}

// The separator added is the kind the path already uses, and a path that ends in one gets no
// second.
TEST_F(ConfigurationTest, TheQuickBbsDirectoryGetsItsSeparator) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"C:\\QBBS", "C:\\QBBS\\"}, {"/srv/bbs/qbbs", "/srv/bbs/qbbs/"}, {"bbs/", "bbs/"}};
  for (const auto& c : cases) {
    WriteSetup(SetupConfig{});
    // (no QuickBBS files there: the operator is told, with a key to go on)
    Type(std::string(c.typed) + "<Enter><Enter><Enter><Enter><Enter><Pause>k");
    RunSetupDialog(session, SetupOpened::FromMenu);
    EXPECT_EQ(Stored().quickBbsDirectory, c.stored);
    EXPECT_EQ(TextOf(screen, 31, 9, 38), std::string(38, ' ')) << "the dialog is gone";
  }
}

TEST_F(ConfigurationTest, LongStringsAreShownCutAndStoredWhole) {
  SetupConfig setup;
  setup.ansiEditor = "/usr/local/bin/a-very-long-editor-name --with-options";
  setup.flagsEditModeDefault = 'y';  // made by hand: lower case counts as off
  WriteSetup(setup);
  LoadConfiguration(session, true);
  EXPECT_FALSE(session.list.flagsMode);
  // The first wait is in the ANSI editor field, the second at the last question. The 53-character
  // command shows its first 37 characters and a blank, and Enter must store all 53.
  Type("<Enter><Enter><Pause><Enter><Enter><Pause><Enter>");
  RunSetupDialog(session, SetupOpened::FromMenu);
  EXPECT_EQ(TextOf(waits[0], 31, 11, 38), setup.ansiEditor.substr(0, 37) + " ");
  EXPECT_EQ(TextOf(waits[1], 48, 14, 1), "y");
  EXPECT_EQ(Stored().ansiEditor, setup.ansiEditor);
  EXPECT_EQ(Stored().flagsEditModeDefault, 'Y');  // Enter alone stores it back upper-cased
  EXPECT_TRUE(session.list.flagsMode);
}

TEST_F(ConfigurationTest, ADialogLeadingToNoQuickBbsFilesKeepsTheConfigurationInUse) {
  WriteSetup(SetupConfig{});
  // A working configuration is loaded first, so that there is a menu directory to keep when the
  // dialog leads nowhere.
  LoadConfiguration(session, true);
  const std::string menus = session.bbs.menuDirectory;
  Type("/nowhere<Enter><Enter><Enter><Enter><Enter><Pause>k");
  EXPECT_FALSE(RunSetupDialog(session, SetupOpened::FromMenu).has_value());
  EXPECT_TRUE(Told(AtWait(), "CONFIG.BBS could not be found"));
  EXPECT_EQ(session.bbs.menuDirectory, menus);
  EXPECT_EQ(Stored().quickBbsDirectory, "/nowhere/");  // the file keeps what the dialog wrote

  // At start-up the same ends the program.
  const auto end = LoadConfiguration(session, true);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->message, "CONFIG.BBS could not be found.Please read documentation.\n"
                          "They were looked for in /nowhere/, the QuickBBS directory that " +
                              dir.Path("KESTREL.CTL") +
                              " names. To change it, start kestrel --setup: the SET UP dialog opens before "
                              "anything else is read.");
}

TEST_F(ConfigurationTest, WithoutASetupFileTheEndSaysTheDirectoryCameFromTheDialog) {
  // The first run's dialog could not write the file: the settings live in memory only.
  session.setup.quickBbsDirectory = "/nowhere/";
  const auto end = LoadConfiguration(session, true);
  ASSERT_TRUE(end.has_value());
  EXPECT_NE(end->message.find("\nThey were looked for in /nowhere/, the QuickBBS directory that the SET UP dialog "
                              "names. To change it,"),
            std::string::npos)
      << end->message;
}

TEST_F(ConfigurationTest, ASetupFileThatCannotBeReadIsToldAndTheSettingsInUseStay) {
  // 100 bytes fall short of the 203-byte record. LoadConfiguration on its own only tells this and
  // keeps the settings; the dialog follows only through InitialiseConfiguration.
  dir.File("KESTREL.CTL", std::string(100, 'x'));
  session.setup.asciiEditor = "nano";
  Type("<Pause>k");
  EXPECT_FALSE(LoadConfiguration(session, true).has_value());
  EXPECT_TRUE(Told(AtWait(), "KESTREL.CTL"));
  EXPECT_TRUE(Told(AtWait(), "shorter than its one"));
  EXPECT_EQ(session.setup.asciiEditor, "nano");

  dir.File("KESTREL.CTL", EncodeSetupRecord(SetupConfig{}));
  // A CONFIG.BBS that is there but cannot be read is told and the old values stay, whereas a
  // missing one ends the start.
  dir.File("CONFIG.BBS", "too short");
  session.bbs.menuDirectory = "kept";
  Type("<Pause>k");
  EXPECT_FALSE(LoadConfiguration(session, true).has_value());
  EXPECT_TRUE(Told(AtWait(), "CONFIG.BBS"));
  EXPECT_EQ(session.bbs.menuDirectory, "kept");
}

TEST_F(ConfigurationTest, AShortSetupFileAtTheStartLeadsIntoTheFirstRunDialog) {
  // 150 bytes: the QuickBBS directory and the ASCII editor are whole, the
  // ANSI editor is cut short (its length byte says 20, 13 characters are
  // there), the two answers are missing.
  SetupConfig setup;
  setup.quickBbsDirectory = "QBBS\\";
  setup.asciiEditor = "nano";
  setup.ansiEditor = "durdraw --ansi";
  // N differs from the default, so the Y expected below can only come from the missing byte being
  // replaced by its default.
  setup.directVideo = 'N';
  setup.flagsEditModeDefault = 'N';
  std::string bytes = EncodeSetupRecord(setup).substr(0, 150);
  // A string whose length byte promises more than the file holds is dropped whole, not taken as a
  // fragment.
  bytes[kSetupAnsiEditorAt] = 20;
  dir.File("KESTREL.CTL", bytes);
  dir.File("QBBS/CONFIG.BBS", EncodeConfigBbs("MENUS", "TEXT", {}));
  dir.File("QBBS/LIMITS.CTL", "1\r\n");
  // The word first, then the dialog on what could be read, accepted as it is.
  Type("<Pause>k<Pause><Enter><Enter><Enter><Enter><Enter>");
  EXPECT_FALSE(InitialiseConfiguration(session).has_value());
  EXPECT_TRUE(Told(waits[0], "KESTREL.CTL"));
  EXPECT_TRUE(Told(waits[0], "SET UP dialog opens"));
  EXPECT_EQ(TextOf(waits[1], 37, 7, 8), " SET UP ");
  EXPECT_EQ(TextOf(waits[1], 31, 9, 5), "QBBS\\");
  EXPECT_EQ(TextOf(waits[1], 31, 10, 4), "nano");
  EXPECT_EQ(TextOf(waits[1], 31, 11, 4), "    ");  // cut short: the default, empty
  EXPECT_EQ(TextOf(waits[1], 48, 13, 1), "Y");     // missing: the default
  // A whole file now, which the next start reads.
  ASSERT_EQ(dir.Read("KESTREL.CTL").size(), kSetupRecordSize);
  const SetupConfig stored = Stored();
  EXPECT_EQ(stored.quickBbsDirectory, "QBBS\\");
  EXPECT_EQ(stored.asciiEditor, "nano");
  EXPECT_EQ(stored.ansiEditor, "");
  EXPECT_EQ(stored.directVideo, 'Y');
  EXPECT_EQ(session.bbs.menuDirectory, dir.Path("MENUS"));  // the QuickBBS files were read after it
}

TEST_F(ConfigurationTest, RelativeDirectoriesAreTakenFromTheStartDirectory) {
  SetupConfig setup;
  setup.quickBbsDirectory = "QBBS\\";
  WriteSetup(setup);
  dir.File("QBBS/CONFIG.BBS", EncodeConfigBbs("MENUS", "ART\\SCREENS", {}));
  dir.File("QBBS/LIMITS.CTL", "1\r\n");
  // Moves away from the start directory before loading; without this, paths resolved against the
  // current directory would pass as well.
  dos.SetCurrentDirectory("/").ok();
  EXPECT_FALSE(LoadConfiguration(session, true).has_value());
  EXPECT_EQ(QuickBbsDirectory(session), dir.Path("QBBS\\"));
  EXPECT_EQ(session.bbs.menuDirectory, dir.Path("MENUS"));
  EXPECT_EQ(session.bbs.textDirectory, dir.Path("ART\\SCREENS"));
  // The single level 1 comes from QBBS/LIMITS.CTL; the file SetUp left in the start directory
  // would give 10 and 20.
  EXPECT_EQ(session.bbs.securityLevels, (std::vector<std::int16_t>{1}));
}

}  // namespace
}  // namespace kestrel
