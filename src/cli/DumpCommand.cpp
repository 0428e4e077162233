// DumpCommand: "kestrel dump MENU", the menu dump listing (the table of the
// menu's commands that the Dump menu prints) on standard output.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/Installation.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "dumps/DumpListings.h"
#include "menu/MenuFile.h"
#include "screen/Cp437.h"

namespace kestrel {
namespace {

class DumpCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("MENU", menu_, "the menu (its extension becomes .MNU; found in the menu directory)")
        ->type_name("MENU")
        ->required();
    command.add_flag("--cp437", cp437_, "the listing's own bytes, in the PC character set (as printed), not UTF-8");
  }

  int Run(Installation& installation, Streams streams) override {
    std::vector<std::string> notes;
    auto read = ReadMenuDocumentArgument(installation, menu_, notes);
    if (!read) {
      streams.err << "kestrel dump: " << TerminalText(read.error()) << "\n";
      return kExitCannotRun;
    }
    const MenuDocument& doc = *read;
    for (const std::string& note : notes) streams.err << "kestrel dump: " << TerminalText(note) << "\n";
    for (const std::string& line : MenuDumpLines(doc, doc.fileName))
      streams.out << (cp437_ || line == kFormFeed ? line : Cp437ToUtf8(line)) << "\n";  // the form feed stays one
    return kExitDone;
  }

 private:
  std::string menu_;
  bool cp437_ = false;
};

}  // namespace

std::unique_ptr<Subcommand> MakeDumpCommand() { return std::make_unique<DumpCommand>(); }

}  // namespace kestrel
