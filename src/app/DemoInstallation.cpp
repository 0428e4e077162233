#include "app/DemoInstallation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "config/ConfigBbsLayout.h"
#include "config/SetupRecord.h"
#include "dos/Dos.h"
#include "dos/TextLines.h"
#include "menu/MenuDocument.h"
#include "menu/MenuFile.h"

namespace kestrel {
namespace {

// Code page 437 box characters.
constexpr char kDoubleTopLeft = '\xC9', kDoubleTopRight = '\xBB', kDoubleBottomLeft = '\xC8',
               kDoubleBottomRight = '\xBC', kDoubleHorizontal = '\xCD', kDoubleVertical = '\xBA',
               kDoubleTeeRight = '\xCC', kDoubleTeeLeft = '\xB9';
constexpr char kSingleTopLeft = '\xDA', kSingleTopRight = '\xBF', kSingleBottomLeft = '\xC0',
               kSingleBottomRight = '\xD9', kSingleHorizontal = '\xC4', kSingleVertical = '\xB3';

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }
std::string Str(char c) { return std::string(1, c); }

// The characters a display line shows: the '^' marks that switch the
// highlight on and off take no room.
std::size_t Shown(const std::string& text) {
  return text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '^'));
}

// `text` with blanks added until it shows `width` characters.
std::string Pad(std::string text, std::size_t width) {
  const std::size_t shown = Shown(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

// ---------------------------------------------------------------- menus

struct DemoCommand {
  CommandType type;
  std::uint8_t hotKey;
  std::int16_t security;
  std::string data;
  std::array<std::uint8_t, 4> flags{};  // A..D, flag 1 in bit 0
};

struct DemoLine {
  std::string text;  // a trailing ';' continues the row with the next line
  ColorPair color;
};

struct DemoMenu {
  std::string fileName;
  std::string prompt;
  ColorPair promptColor;
  ColorPair highlight;
  std::vector<DemoCommand> commands;
  std::vector<DemoLine> lines;  // line i belongs to command i; more lines than commands are text only
};

// The hot key of a command that the BBS carries out by itself.
constexpr std::uint8_t kAutomatic = 0x01;

// Command types.
constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kDisplayFile = 5, kLogoff = 9,
                      kPageSysop = 11, kTimeStatistics = 14, kPersonalMail = 22, kReadMessages = 23,
                      kScanMessages = 24, kPostMessage = 27, kCombinedBoards = 28, kListFiles = 31,
                      kDownload = 32, kUpload = 33, kKeywordSearch = 35, kNewFiles = 37,
                      kDisplayWithHotKeys = 40;

std::string MenuBytes(const DemoMenu& menu) {
  MenuDocument doc;
  ClearDocument(doc);
  doc.fileName = menu.fileName;
  doc.header.promptText = menu.prompt;
  doc.header.promptForeground = menu.promptColor.foreground;
  doc.header.promptBackground = menu.promptColor.background;
  doc.header.highlightForeground = menu.highlight.foreground;
  doc.header.highlightBackground = menu.highlight.background;
  doc.commandCount = static_cast<int>(menu.commands.size());
  for (int j = 1; j <= doc.commandCount; ++j) {
    const DemoCommand& given = menu.commands[static_cast<std::size_t>(j - 1)];
    MenuCommand& c = doc.Command(j);
    c.type = given.type;
    c.hotKey = given.hotKey;
    c.security = given.security;
    c.data = given.data;
    c.SetFlags(given.flags);
  }
  for (int i = 1; i <= static_cast<int>(menu.lines.size()); ++i) {
    const DemoLine& line = menu.lines[static_cast<std::size_t>(i - 1)];
    doc.text.Line(i) = TextLine{line.text, line.color};
  }
  JoinDisplayText(doc);
  return EncodeMenu(doc);
}

// The top menu: a framed list of the sections and a word below the frame.
// Its first command shows TOPSCR by itself (hot key 0x01) with the menu's
// hot keys working; a caller sees that screen, the frame's head with the
// board's name, in place of line 1, which gives the frame its head in the
// text editor.
DemoMenu TopMenu() {
  const std::string v = Str(kDoubleVertical);
  const ColorPair frame{11, 1}, item{15, 1};
  return DemoMenu{
      "TOP.MNU",
      "Make your choice: ",
      {14, 0},
      {14, 1},
      {
          {kDisplayWithHotKeys, kAutomatic, 0, "TOPSCR"},
          {kGoto, 'M', 0, "MAIN"},
          {kGosub, 'E', 10, "MESSAGE"},
          {kGosub, 'F', 10, "FILES", {0x01, 0, 0, 0}},
          {kDisplayFile, 'N', 0, "NEWS"},
          {kLogoff, 'G', 0, ""},
      },
      {
          {Str(kDoubleTopLeft) + Repeat(kDoubleHorizontal, 40) + Str(kDoubleTopRight), frame},
          {v + Pad("  ^M^  Main menu", 20) + ";", item},
          {Pad("^E^  Message areas", 20) + v, item},
          {v + Pad("  ^F^  File areas", 20) + ";", item},
          {Pad("^N^  News bulletin", 20) + v, item},
          {v + Pad("  ^G^  Goodbye (log off)", 40) + v, {12, 1}},
          {Str(kDoubleBottomLeft) + Repeat(kDoubleHorizontal, 40) + Str(kDoubleBottomRight), frame},
          {"  A QuickBBS system for trying out menus.  Sysop: ^Demo Sysop^", {10, 0}},
          {"  New callers get level 10, callers who have posted level 20.", {3, 0}},
      },
  };
}

// The main menu: two sections to a row.
DemoMenu MainMenu() {
  return DemoMenu{
      "MAIN.MNU",
      "Main menu, your choice: ",
      {15, 0},
      {14, 0},
      {
          {kGosub, 'M', 10, "MESSAGE"},
          {kGosub, 'F', 10, "FILES", {0x01, 0, 0, 0}},
          {kPageSysop, 'P', 20, "Wait for the sysop...", {0, 0, 0, 0x10}},
          {kTimeStatistics, 'T', 0, ""},
          {kGoto, 'Q', 0, "TOP"},
      },
      {
          {Pad("  ^[M]^ Message areas", 30) + ";", {10, 0}},
          {"^[F]^ File areas", {10, 0}},
          {Pad("  ^[P]^ Page the sysop", 30) + ";", {11, 0}},
          {"^[T]^ Time statistics", {11, 0}},
          {"  ^[Q]^ Quit to the top menu", {12, 0}},
      },
  };
}

// The message menu: one command to a row.
DemoMenu MessageMenu() {
  return DemoMenu{
      "MESSAGE.MNU",
      "Message menu: ",
      {11, 0},
      {15, 4},
      {
          {kReadMessages, 'R', 10, "1"},
          {kScanMessages, 'S', 10, "3"},
          {kPostMessage, 'P', 20, "1", {0, 0x04, 0, 0}},
          {kPersonalMail, 'C', 10, ""},
          {kCombinedBoards, 'B', 20, ""},
          {kReturn, 'Q', 0, ""},
      },
      {
          {"  ^R^  Read messages in General", {14, 0}},
          {"  ^S^  Scan the Announcements", {14, 0}},
          {"  ^P^  Post a new message in General", {10, 0}},
          {"  ^C^  Check for personal mail", {10, 0}},
          {"  ^B^  Boards you read together (combined)", {13, 0}},
          {"  ^Q^  Quit to the menu before", {7, 0}},
      },
  };
}

// The file menu: two commands to a row, a rule and a note below.
DemoMenu FilesMenu() {
  return DemoMenu{
      "FILES.MNU",
      "File menu: ",
      {10, 0},
      {14, 1},
      {
          {kListFiles, 'L', 10, "FILES\\GENERAL\\"},
          {kDownload, 'D', 20, "FILES\\GENERAL\\", {0x03, 0, 0, 0}},
          {kUpload, 'U', 100, "FILES\\UPLOADS\\", {0, 0, 0x80, 0}},
          {kKeywordSearch, 'S', 10, ""},
          {kNewFiles, 'N', 10, ""},
          {kReturn, 'Q', 0, ""},
      },
      {
          {Pad("  ^L^  List the files", 26) + ";", {11, 0}},
          {"^D^  Download a file", {11, 0}},
          {Pad("  ^U^  Upload a file", 26) + ";", {9, 0}},
          {"^S^  Search by keyword", {9, 0}},
          {Pad("  ^N^  New files", 26) + ";", {15, 0}},
          {"^Q^  Quit to the menu before", {7, 0}},
          {"  " + Repeat(kSingleHorizontal, 48), {8, 0}},
          {"  Uploads wait in ^FILES\\UPLOADS^ until the sysop has seen them.", {2, 0}},
      },
  };
}

// ---------------------------------------------------------------- screens

// A piece of a screen line in one colour: the ANSI attributes (the
// parameters of ESC[...m) and the characters.
struct Span {
  std::string attributes;
  std::string text;
};
using ScreenLine = std::vector<Span>;

// Colours by ANSI escape sequences, CR LF line ends, the colours reset at
// the end.
std::string AnsiScreen(const std::vector<ScreenLine>& lines) {
  std::string out;
  for (const ScreenLine& line : lines) {
    for (const Span& span : line) out += "\x1B[" + span.attributes + "m" + span.text;
    out += "\r\n";
  }
  return out + "\x1B[0m";
}

// The same picture for callers without colours or the PC's line drawing
// characters: plain ASCII.
std::string AsciiScreen(const std::vector<ScreenLine>& lines) {
  std::vector<std::string> rows;
  for (const ScreenLine& line : lines) {
    std::string row;
    for (const Span& span : line) row += span.text;
    for (char& c : row) {
      switch (c) {
        case kDoubleTopLeft: case kDoubleTopRight: case kDoubleBottomLeft: case kDoubleBottomRight:
        case kDoubleTeeRight: case kDoubleTeeLeft: case kSingleTopLeft: case kSingleTopRight:
        case kSingleBottomLeft: case kSingleBottomRight:
          c = '+';
          break;
        case kDoubleHorizontal: c = '='; break;
        case kSingleHorizontal: c = '-'; break;
        case kDoubleVertical: case kSingleVertical: c = '|'; break;
        default: break;
      }
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return JoinTextLines(rows, LineEnd::CrLf);
}

// TOPSCR: the head of the top menu's frame, with the board's name; the
// menu's own lines go on below it (the frame's colours are the menu's 11 on
// 1).
std::vector<ScreenLine> TopScreen() {
  const std::string frame = "1;36;44", title = "1;37;44";
  const std::string v = Str(kDoubleVertical);
  return {
      {{frame, Str(kDoubleTopLeft) + Repeat(kDoubleHorizontal, 40) + Str(kDoubleTopRight)}},
      {{frame, v}, {title, Pad("    Welcome to the Kestrel Demo BBS", 40)}, {frame, v}},
      {{frame, Str(kDoubleTeeRight) + Repeat(kDoubleHorizontal, 40) + Str(kDoubleTeeLeft)}},
  };
}

// NEWS: the bulletin of the display-file command.
std::vector<ScreenLine> NewsScreen() {
  const std::string frame = "0;36;40", heading = "1;33;40", date = "1;32;40", words = "0;37;40";
  const std::string v = Str(kSingleVertical);
  auto item = [&](const std::string& when, const std::string& what) {
    return ScreenLine{{frame, v}, {date, " " + Pad(when, 7)}, {words, Pad(what, 32)}, {frame, v}};
  };
  return {
      {{frame, Str(kSingleTopLeft) + Repeat(kSingleHorizontal, 15)},
       {heading, " News "},
       {frame, Repeat(kSingleHorizontal, 19) + Str(kSingleTopRight)}},
      item("12-20", "The file areas are open."),
      item("12-18", "New board: Help Desk (30)."),
      item("12-15", "Net Echo mail comes in twice"),
      item("", "a day now."),
      item("12-01", "Level 20 for every caller who"),
      item("", "has posted a message."),
      {{frame, Str(kSingleBottomLeft) + Repeat(kSingleHorizontal, 40) + Str(kSingleBottomRight)}},
  };
}

// ---------------------------------------------------------------- the rest

std::string SetupBytes() {
  SetupConfig setup;
  setup.quickBbsDirectory = "C:\\QBBS\\";
  setup.asciiEditor = "nano";
  setup.ansiEditor = "nano";
  setup.directVideo = 'Y';
  setup.flagsEditModeDefault = 'Y';
  return EncodeSetupRecord(setup);
}

std::string ConfigBytes() {
  // Board 6's name is longer than the 16 characters Kestrel shows.
  const std::map<int, std::string> boards = {
      {1, "General"},  {2, "Sysop Corner"}, {3, "Announcements"}, {5, "Programming"},
      {6, "Hardware and Repairs"},          {8, "Games"},         {10, "Music"},
      {11, "Movies"},  {15, "Buy & Sell"},  {20, "Local Chat"},   {21, "Net Echo"},
      {30, "Help Desk"},
  };
  return EncodeConfigBbs("C:\\QBBS\\MENUS", "C:\\QBBS\\TEXT", boards);
}

// One line a level: the level, then the limits that go with it. Kestrel
// reads only the level.
std::string LimitsBytes() {
  return JoinTextLines({"5 30 0 0", "10 60 100 0", "20 90 500 10", "50 120 1000 10", "100 180 2000 0",
                        "200 240 5000 0", "32000 1440 0 0"},
                       LineEnd::CrLf);
}

std::string GeneralFilesList() {
  return JoinTextLines({"DEMOMNU.ZIP   The menus of this demo board, to take home",
                        "CHECKERS.ZIP  Checkers against the computer, CGA or EGA",
                        "ANSIART.ZIP   A dozen ANSI logon screens",
                        "BBSLIST.TXT   Boards in the local calling area"},
                       LineEnd::CrLf);
}

}  // namespace

std::vector<DemoFile> DemoInstallationFiles() {
  std::vector<DemoFile> files = {
      {"KESTREL/KESTREL.CTL", SetupBytes()},
      {"QBBS/CONFIG.BBS", ConfigBytes()},
      {"QBBS/LIMITS.CTL", LimitsBytes()},
  };
  for (const DemoMenu& menu : {TopMenu(), MainMenu(), MessageMenu(), FilesMenu()})
    files.push_back({"QBBS/MENUS/" + menu.fileName, MenuBytes(menu)});
  files.push_back({"QBBS/TEXT/TOPSCR.ANS", AnsiScreen(TopScreen())});
  files.push_back({"QBBS/TEXT/TOPSCR.ASC", AsciiScreen(TopScreen())});
  files.push_back({"QBBS/TEXT/NEWS.ANS", AnsiScreen(NewsScreen())});
  files.push_back({"QBBS/TEXT/NEWS.ASC", AsciiScreen(NewsScreen())});
  files.push_back({"QBBS/FILES/GENERAL/FILES.BBS", GeneralFilesList()});
  // No uploads yet; the empty list also keeps the directory in version control.
  files.push_back({"QBBS/FILES/UPLOADS/FILES.BBS", ""});
  return files;
}

Result<void> WriteDemoInstallation(const std::string& directory) {
  if (const Dos here(DriveMap{}, "."); !here.IsDirectory(directory)) {
    if (auto made = here.MakeDirectory(directory); !made) return made;
  }
  const Dos dos(DriveMap{}, directory);
  for (const DemoFile& file : DemoInstallationFiles()) {
    for (std::size_t slash = file.path.find('/'); slash != std::string::npos;
         slash = file.path.find('/', slash + 1)) {
      const std::string parent = file.path.substr(0, slash);
      if (dos.IsDirectory(parent)) continue;
      if (auto made = dos.MakeDirectory(parent); !made) return made;
    }
    if (auto written = dos.WriteFileAtomic(file.path, file.bytes); !written) return written;
  }
  return Ok();
}

}  // namespace kestrel
