// AppFixture: a whole program on a scripted console, started in a temporary
// directory that stands for the start and menu directory.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "menu/MenuFile.h"
#include "support/ScreenFixture.h"
#include "support/TempDir.h"

namespace kestrel::test {

// A command for fixture menus.
inline MenuCommand FixtureCommand(CommandType type, const std::string& data, std::uint8_t key,
                                  const std::string& text = "", std::int16_t security = 0) {
  MenuCommand c;
  c.type = type;
  c.data = data;
  c.hotKey = key;
  c.displayText = text;
  c.security = security;
  return c;
}

// The bytes of a menu file with these commands (their display texts as lines).
inline std::string FixtureMenu(const std::vector<MenuCommand>& commands) {
  MenuDocument doc;
  ClearDocument(doc);
  doc.commandCount = static_cast<int>(commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    doc.Command(static_cast<int>(i) + 1) = commands[i];
    doc.text.Line(static_cast<int>(i) + 1).text = commands[i].displayText;
  }
  JoinDisplayText(doc);
  return EncodeMenu(doc);
}

// A QuickBBS installation in `dir` that is also the start directory: the
// setup file names no QuickBBS directory (the start directory), CONFIG.BBS
// names no menu or text directory (the start directory again).
inline void WriteInstallation(const TempDir& dir, const SetupConfig& setup = {},
                              const std::map<int, std::string>& boards = {{1, "General"}}) {
  dir.File("KESTREL.CTL", EncodeSetupRecord(setup));
  dir.File("CONFIG.BBS", EncodeConfigBbs("", "", boards));
  dir.File("LIMITS.CTL", "10\r\n100\r\n");
}

class AppFixture : public ScreenFixture {
 protected:
  TempDir dir;
  Dos dos{DriveMap{}, dir.Path()};
  std::unique_ptr<App> app = std::make_unique<App>(ui, dos);

  AppFixture() { WriteInstallation(dir); }

  Session& State() { return app->State(); }
  void StartUp(std::string_view keys, std::optional<std::string> menu = std::nullopt) {
    Type(keys);
    app->StartUp(menu);
  }
  int Run(std::string_view keys, std::optional<std::string> menu = std::nullopt) {
    Type(keys);
    return app->Run(menu);
  }
};

}  // namespace kestrel::test
