// Transfer: the export and import subcommands, a menu file to its TOML
// form and back.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/Installation.h"
#include "cli/MenuToml.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/MenuFile.h"

namespace kestrel {
namespace {

// A TOML document larger than this is no menu (a full one is some 20 KB).
constexpr std::size_t kTomlBytesMost = 1u << 20;

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string LastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Reads the menu, reports its damage on standard error and writes what can still be decoded, so
// standard output holds nothing but the document.
class ExportCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("MENU", menu_, "the menu (its extension becomes .MNU; found in the menu directory)")
        ->type_name("MENU")
        ->required();
    command.add_option("-o,--output", output_, "write the document to FILE, atomically (- is standard output)")
        ->type_name("FILE");
  }

  int Run(Installation& installation, Streams streams) override {
    auto menu = ReadMenuArgument(installation, menu_);
    if (!menu) {
      streams.err << "kestrel export: " << TerminalText(menu.error()) << "\n";
      return kExitCannotRun;
    }
    const std::string shown = HostTextAsUtf8(PathFrom(installation.startDirectory, menu->hostPath));
    // Damage is reported but does not stop the export, and a menu that is damaged yet long enough
    // still ends with status 0.
    for (const MenuDamage& damage : InspectMenuBytes(menu->bytes, menu->fileSize))
      streams.err << "kestrel export: " << shown << ": " << TerminalText(damage.text) << "\n";
    // Less than one whole record leaves nothing to export, so this stops before decoding, and no
    // output file is made or replaced.
    if (menu->bytes.size() < kRecordSize) return kExitFindings;
    const std::string document = MenuToToml(DecodeRecords(menu->bytes), LastComponent(menu->hostPath));
    if (output_.empty() || output_ == "-") {
      streams.out << document;
      return kExitDone;
    }
    // A relative FILE is meant from the directory the command was started in, so that is made
    // current again before the write.
    Dos& dos = installation.dos;
    (void)dos.SetCurrentDirectory(installation.startDirectory);
    if (auto written = dos.WriteFileAtomic(output_, document); !written) {
      streams.err << "kestrel export: " << TerminalText(written.error()) << "\n";
      return kExitCannotRun;
    }
    return kExitDone;
  }

 private:
  std::string menu_, output_;
};

// The document is read, measured and parsed in full before the menu's path is even worked out, so
// a bad document leaves an existing menu file as it was.
class ImportCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("FILE", document_,
                       "the TOML document (as export writes them): a file, a FIFO, or - for standard input")
        ->type_name("FILE.toml")
        ->required();
    command.add_option("MENU", menu_, "the menu file to write (its extension becomes .MNU; in the menu directory)")
        ->type_name("MENU")
        ->required();
  }

  int Run(Installation& installation, Streams streams) override {
    Dos& dos = installation.dos;
    (void)dos.SetCurrentDirectory(installation.startDirectory);
    // Named on the command line, a pipe is the user's choice: it is read.
    const bool standardInput = document_ == "-";
    // One byte more than the limit is asked for, so that the size test can tell a document of
    // exactly 1,048,576 bytes, which passes, from a longer one.
    auto text =
        standardInput ? ReadStandardInput(kTomlBytesMost + 1) : dos.ReadFileOrFifo(document_, kTomlBytesMost + 1);
    if (!text) {
      streams.err << "kestrel import: " << TerminalText(text.error()) << "\n";
      return kExitCannotRun;
    }
    // Too large a document is a refused input and gives status 1, as a parse error does; one that
    // cannot be read gives status 2.
    if (text->size() > kTomlBytesMost) {
      streams.err << "kestrel import: " << (standardInput ? "standard input" : HostTextAsUtf8(document_))
                  << " is larger than any menu's document; nothing was written\n";
      return kExitFindings;
    }
    // Named as compilers name it.
    auto records = MenuFromToml(*text, standardInput ? "<stdin>" : document_);
    if (!records) {
      // It names the document, and may quote its keys and values.
      streams.err << "kestrel import: " << HostTextAsUtf8(records.error()) << "; nothing was written\n";
      return kExitFindings;
    }
    // MENU is looked at only now, so when both the document and the menu name are wrong, the
    // document's error is the one shown.
    auto path = MenuArgumentPath(installation, menu_);
    if (!path) {
      streams.err << "kestrel import: " << TerminalText(path.error()) << "\n";
      return kExitCannotRun;
    }
    if (auto written = WriteMenuRecords(dos, *path, *records); !written) {
      streams.err << "kestrel import: " << TerminalText(written.error()) << "\n";
      return kExitCannotRun;
    }
    // The path is shown as seen from the start directory. The header is named apart because the
    // count covers the commands alone: a menu without commands reports "0 commands".
    streams.out << "wrote " << HostTextAsUtf8(PathFrom(installation.startDirectory, *path)) << ": the header and "
                << records->commands.size() << (records->commands.size() == 1 ? " command" : " commands") << "\n";
    return kExitDone;
  }

 private:
  std::string document_, menu_;
};

}  // namespace

std::unique_ptr<Subcommand> MakeExportCommand() { return std::make_unique<ExportCommand>(); }
std::unique_ptr<Subcommand> MakeImportCommand() { return std::make_unique<ImportCommand>(); }

}  // namespace kestrel
