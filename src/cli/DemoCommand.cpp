// DemoCommand: "kestrel demo DIR", the demo installation written into a new
// (or empty) directory, for a user of the package who has no BBS at hand;
// it prints the command that opens it.
#include <CLI/CLI.hpp>

#include <ostream>

#include "app/DemoInstallation.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/Dos.h"
#include "dos/HostNames.h"
#include "dos/Shell.h"

namespace kestrel {
namespace {

class DemoCommand : public StandaloneSubcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("DIR", directory_, "where the demo goes: a directory that does not exist yet, or an empty one")
        ->type_name("DIR")
        ->required();
    command.footer("The directory stands for drive C: of the BBS machine; Kestrel starts in\n"
                   "its KESTREL directory. The command that opens it is printed on standard\n"
                   "output.\n"
                   "Exit status: 0 written, 2 could not write it.\n");
  }

  int Run(const SubcommandStart& start, Streams streams) override {
    const Dos here(DriveMap{}, start.startDirectory);
    auto host = here.Resolve(directory_);
    if (!host) return Refuse(streams, host.error());
    const std::string shown = HostTextAsUtf8(*host);
    if (here.Exists(*host)) {
      if (!here.IsDirectory(*host)) return Refuse(streams, shown + " is there and is not a directory");
      auto entries = here.List(*host, "*.*", ListFilter{EntryKinds::All, true});
      if (!entries) return Refuse(streams, entries.error());
      // ".." is listed, unless the directory is a root.
      for (const DirEntry& entry : *entries)
        if (entry.name != "..") return Refuse(streams, shown + " is not empty: the demo goes into a new or empty directory");
    }
    if (auto written = WriteDemoInstallation(*host); !written) return Refuse(streams, written.error());
    streams.err << "kestrel demo: the demo installation is in " << shown << "; this opens it:\n";
    streams.out << "cd " << QuotedWord(HostTextAsUtf8(*host + "/KESTREL")) << " && kestrel --drive "
                << QuotedWord("C=" + shown) << "\n";
    return kExitDone;
  }

 private:
  static int Refuse(Streams streams, const std::string& why) {
    streams.err << "kestrel demo: " << TerminalText(why) << "\n";
    return kExitCannotRun;
  }

  std::string directory_;
};

}  // namespace

std::unique_ptr<StandaloneSubcommand> MakeDemoCommand() { return std::make_unique<DemoCommand>(); }

}  // namespace kestrel
