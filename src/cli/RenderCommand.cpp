// RenderCommand: "kestrel render MENU [--level N] [--format ansi|html|png]
// [-o FILE]", the menu as a caller of security level N sees it (see
// CallerScreen), written out as that screen shows it at the prompt, the
// rows that scrolled off the top included: in ANSI colour sequences (UTF-8
// for a terminal, or with --cp437 the PC's own bytes with CR LF line ends,
// an .ANS file for other tools), as a web page, or as a PNG picture.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/CallerScreen.h"
#include "cli/Installation.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/HostNames.h"
#include "render/AnsiText.h"
#include "render/HtmlPage.h"
#include "render/PngPicture.h"

namespace kestrel {

std::string ScreenAsAnsi(const TextScreen& screen, bool cp437) { return RowsAsAnsi(WithScreenRows({}, screen), cp437); }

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
    command.add_option("--format", format_, "ansi (ANSI colour sequences, the default), html (a web page) or png")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"ansi", "html", "png"}));
    command.add_option("-o,--output", output_, "write to FILE (replaced whole, atomically) instead of standard output")
        ->type_name("FILE");
    command.add_flag("--cp437", cp437_,
                     "ansi: the PC's own bytes with CR LF line ends (an .ANS file), not UTF-8; display files as .ANS either way");
    command.add_option("--font-width", fontWidth_, "png: the PC font's cells 9 pixels wide, as VGA text shows them "
                                                   "(the default), or 8")
        ->type_name("8|9")
        ->check(CLI::IsMember({8, 9}));
    command.add_flag("--ascii", ascii_, "show the .ASC display files of automatic commands instead of the .ANS ones");
  }

  int Run(Installation& installation, Streams streams) override {
    if (cp437_ && format_ != "ansi") {
      streams.err << "kestrel render: --cp437 is for --format ansi\n";
      return kExitCannotRun;
    }
    std::vector<std::string> notes;
    auto read = ReadMenuDocumentArgument(installation, menu_, notes);
    if (!read) {
      streams.err << "kestrel render: " << TerminalText(read.error()) << "\n";
      return kExitCannotRun;
    }
    const MenuDocument& menu = *read;
    for (const std::string& note : notes) streams.err << "kestrel render: " << TerminalText(note) << "\n";

    const CallerScreen drawn = DrawForCaller(installation, menu, level_, ascii_ ? ".ASC" : ".ANS");
    for (const std::string& unshown : drawn.unshownFiles)
      streams.err << "kestrel render: " << TerminalText(unshown) << "\n";

    std::string bytes;
    if (format_ == "html") {
      HtmlPageParts page;
      page.title = HostTextAsUtf8(menu.fileName) + " as a caller of level " + std::to_string(level_) + " sees it";
      page.screen = HtmlScreen(drawn.rows);
      bytes = HtmlPage(page);
    } else if (format_ == "png") {
      auto png = RowsAsPng(drawn.rows, fontWidth_);
      if (!png) {
        streams.err << "kestrel render: " << TerminalText(png.error()) << "\n";
        return kExitCannotRun;
      }
      bytes = std::move(*png);
    } else {
      bytes = RowsAsAnsi(drawn.rows, cp437_);
    }
    if (output_.empty()) {
      streams.out << bytes;
      return kExitDone;
    }
    Dos& dos = installation.dos;
    (void)dos.SetCurrentDirectory(installation.startDirectory);
    if (auto written = dos.WriteFileAtomic(output_, bytes); !written) {
      streams.err << "kestrel render: " << TerminalText(written.error()) << "\n";
      return kExitCannotRun;
    }
    return kExitDone;
  }

 private:
  std::string menu_;
  int level_ = 0;
  std::string format_ = "ansi";
  std::string output_;
  bool cp437_ = false;
  int fontWidth_ = 9;
  bool ascii_ = false;
};

}  // namespace

std::unique_ptr<Subcommand> MakeRenderCommand() { return std::make_unique<RenderCommand>(); }

}  // namespace kestrel
