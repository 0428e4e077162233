// SessionFixture: a session on a scripted console over a temporary directory
// that stands for the QuickBBS installation, with menus made up by the test.
#pragma once

#include <string>
#include <vector>

#include "commands/CommandList.h"
#include "menu/CommandTypes.h"
#include "session/Session.h"
#include "support/AppFixture.h"

namespace kestrel::test {

class SessionFixture : public ScreenFixture {
 protected:
  TempDir dir;
  Dos dos{DriveMap{}, dir.Path()};
  Session session{ui, dos};

  SessionFixture() {
    ClearDocument(session.doc);
    session.typePicker = BuildTypePicker();
    session.bbs.menuDirectory = dir.Path();
    session.bbs.textDirectory = dir.Path();
    session.startDirectory = dir.Path();
  }

  MenuDocument& Doc() { return session.doc; }
  ListState& List() { return session.list; }

  // A menu of `count` commands: type 1, data "MENUn", hot key A, B, ...,
  // security n; the list drawn on command 1.
  void Commands(int count, bool flagsMode = true) {
    ClearDocument(session.doc);
    session.doc.fileName = "MAIN.MNU";
    for (int j = 1; j <= count; ++j)
      session.doc.Command(j) =
          FixtureCommand(1, "MENU" + std::to_string(j), static_cast<std::uint8_t>('A' + (j - 1) % 26), "",
                         static_cast<std::int16_t>(j));
    session.doc.commandCount = count;
    ShowList(flagsMode);
  }

  void ShowList(bool flagsMode) {
    session.list = ListState{};
    session.list.flagsMode = flagsMode;
    DrawListFrame(session);
    RedrawListRows(session);
  }

  // Runs the command list on a script; the list must leave (Escape or an end).
  void RunList(std::string_view keys) {
    Type(keys);
    EditCommandList(session);
  }
};

}  // namespace kestrel::test
