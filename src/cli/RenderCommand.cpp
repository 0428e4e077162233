// RenderCommand: "kestrel render MENU [--level N] [--cp437]", the menu as a
// caller of security level N sees it: the rendering of the simulations
// (display lines filtered by security, highlights, joined lines, the
// display files of automatic commands through the ANSI console, the
// prompt), drawn on the 80x25 screen and written out as that screen shows
// it at the prompt, in ANSI colour sequences: UTF-8 for a terminal, or the
// PC's own bytes with CR LF line ends (an .ANS file for other tools).
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/Installation.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/HostNames.h"
#include "menu/MenuFile.h"
#include "screen/Cp437.h"
#include "session/Session.h"
#include "text/Rendering.h"

namespace kestrel {
namespace {

// A caller who is shown the menu and types nothing: no key is ever waiting,
// and the prompt's key is Escape (which is not echoed).
class SilentCaller : public Console {
 public:
  Key ReadKey() override { return keys::Escape; }
  bool KeyWaiting() override { return false; }
  void FlushKeys() override {}
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {}
  void PrintLine(std::string_view) override {}
};

constexpr Cell kBlank{' ', 0x07};

// The ANSI colour numbers of the PC's eight colours.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(Attr attr) {
  std::string sgr = "\x1b[0";
  if (attr & 0x08) sgr += ";1";
  if (attr & 0x80) sgr += ";5";
  sgr += ";3" + std::to_string(kAnsiColour[attr & 7]) + ";4" + std::to_string(kAnsiColour[(attr >> 4) & 7]) + "m";
  return sgr;
}

bool IsBlank(const Cell& cell) { return (cell.ch == ' ' || cell.ch == 0) && cell.attr == kBlank.attr; }

// Rows of cells as a terminal draws them from the top (see ScreenAsAnsi).
std::string RowsAsAnsi(const std::vector<std::vector<Cell>>& rows, bool cp437) {
  auto rowEnd = [](const std::vector<Cell>& row) {
    size_t end = row.size();
    while (end > 0 && IsBlank(row[end - 1])) --end;
    return end;
  };
  size_t lastRow = rows.size();
  while (lastRow > 0 && rowEnd(rows[lastRow - 1]) == 0) --lastRow;
  std::string out;
  for (size_t r = 0; r < lastRow; ++r) {
    int shown = -1;  // the attribute in force; none at a row's start
    const std::vector<Cell>& row = rows[r];
    for (size_t col = 0, end = rowEnd(row); col < end; ++col) {
      const Cell cell = row[col];
      if (cell.attr != shown) {
        out += Sgr(cell.attr);
        shown = cell.attr;
      }
      const std::uint8_t ch = cell.ch == 0 ? ' ' : cell.ch;
      out += cp437 ? std::string(1, static_cast<char>(ch)) : Cp437ToUtf8(std::string(1, static_cast<char>(ch)));
    }
    // The colours end with the row, so that a terminal's line clears stay
    // plain; the next row says its colours again (grey on black included,
    // which need not be the terminal's own).
    if (shown != -1 && shown != kBlank.attr) out += "\x1b[0m";
    out += cp437 ? "\r\n" : "\n";
  }
  return out;
}

}  // namespace

std::string ScreenAsAnsi(const TextScreen& screen, bool cp437) {
  std::vector<std::vector<Cell>> rows;
  for (int row = 1; row <= TextScreen::kRows; ++row) rows.push_back(screen.Save(Rect{1, row, TextScreen::kColumns, row}));
  return RowsAsAnsi(rows, cp437);
}

namespace {

class RenderCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("MENU", menu_, "the menu (its extension becomes .MNU; found in the menu directory)")
        ->type_name("MENU")
        ->required();
    command.add_option("--level", level_, "the caller's security level (0 to 32000; 0 when not given)")
        ->type_name("N")
        ->check(CLI::Range(0, 32000));
    command.add_flag("--cp437", cp437_,
                     "the PC's own bytes with CR LF line ends (an .ANS file), not UTF-8; display files as .ANS either way");
    command.add_flag("--ascii", ascii_, "show the .ASC display files of automatic commands instead of the .ANS ones");
  }

  int Run(Installation& installation, Streams streams) override {
    std::vector<std::string> notes;
    auto read = ReadMenuDocumentArgument(installation, menu_, notes);
    if (!read) {
      streams.err << "kestrel render: " << TerminalText(read.error()) << "\n";
      return kExitCannotRun;
    }
    const MenuDocument& menu = *read;
    for (const std::string& note : notes) streams.err << "kestrel render: " << TerminalText(note) << "\n";

    TextScreen screen;
    SilentCaller caller;
    WindowStack windows(screen);
    Ui ui{screen, caller, windows};
    Session session(ui, installation.dos);
    session.bbs = installation.bbs;
    screen.SetTextAttr(kBlank.attr);
    screen.ClearWindow();
    // What scrolls off the top is what a caller saw first: kept, then the
    // screen at the prompt after it.
    std::vector<std::vector<Cell>> rows;
    screen.OnRowScrolledOff([&rows](const std::vector<Cell>& row) { rows.push_back(row); });
    RenderMenuText(session, menu, level_, ascii_ ? ".ASC" : ".ANS");
    for (const std::string& unshown : session.unshownFiles)
      streams.err << "kestrel render: " << TerminalText(unshown) << "\n";
    for (int row = 1; row <= TextScreen::kRows; ++row)
      rows.push_back(screen.Save(Rect{1, row, TextScreen::kColumns, row}));
    streams.out << RowsAsAnsi(rows, cp437_);
    return kExitDone;
  }

 private:
  std::string menu_;
  int level_ = 0;
  bool cp437_ = false;
  bool ascii_ = false;
};

}  // namespace

std::unique_ptr<Subcommand> MakeRenderCommand() { return std::make_unique<RenderCommand>(); }

}  // namespace kestrel
