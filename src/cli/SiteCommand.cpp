// SiteCommand: "kestrel site OUTDIR [--level N] [--ascii]", the static web
// site of the menu tree (see Site.h) written into OUTDIR: index.html, a
// page per menu and way back, the tree drawn by Graphviz's dot when it is
// on PATH. Each file is written atomically. The files a run wrote are
// listed in OUTDIR/.kestrel-site; a later run replaces those, removes the
// ones it no longer writes, and refuses to write over any other file.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <ostream>
#include <set>

#include "cli/CallerScreen.h"
#include "cli/Site.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/HostNames.h"
#include "dos/Programs.h"
#include "menu/MenuFile.h"

namespace kestrel {
namespace {

constexpr std::size_t kManifestBytesMost = 1u << 20;
// The most menus the tree's picture is drawn for: dot takes seconds past
// it, and no one reads the drawing of a larger tree; it is listed instead.
constexpr std::size_t kDrawnMenusMost = 200;

std::string Names(const std::vector<std::string>& names, std::size_t most = 5) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < most; ++i) out += (i > 0 ? ", " : "") + names[i];
  if (names.size() > most) out += " and " + std::to_string(names.size() - most) + " more";
  return out;
}

class SiteCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("OUTDIR", outDirectory_, "the directory of the site (made when it is not there)")
        ->type_name("OUTDIR")
        ->required();
    command.add_option("--level", level_, "the callers' security level (0 to 32000; 0 when not given)")
        ->type_name("N")
        ->check(CLI::Range(0, 32000));
    command.add_flag("--ascii", ascii_, "show the .ASC display files of automatic commands instead of the .ANS ones");
  }

  int Run(Installation& installation, Streams streams) override {
    auto fail = [&](const std::string& why, int status = kExitCannotRun) {
      streams.err << "kestrel site: " << TerminalText(why) << "\n";
      return status;
    };
    std::vector<std::string> bytes;
    auto tree = ReadMenuTree(installation, [&](int index, const TreeMenu&, std::string_view read, const MenuDocument&) {
      if (bytes.size() <= static_cast<std::size_t>(index)) bytes.resize(static_cast<std::size_t>(index) + 1);
      bytes[static_cast<std::size_t>(index)] = std::string(read);
    });
    if (!tree) return fail(tree.error());
    if (tree->start < 0) return fail(std::string("there is no start-up menu ") + kStartMenu + " in the menu directory");
    if (!tree->menus[static_cast<std::size_t>(tree->start)].readError.empty())
      return fail(tree->menus[static_cast<std::size_t>(tree->start)].readError);

    const std::string extension = ascii_ ? ".ASC" : ".ANS";
    std::vector<std::string> unshown;
    const SitePlan plan = PlanSite(*tree, level_, [&](int menu) {
      SiteSource source;
      ClearDocument(source.doc);
      DecodeMenu(bytes[static_cast<std::size_t>(menu)], source.doc);
      source.doc.fileName = ShownName(tree->menus[static_cast<std::size_t>(menu)].hostPath.substr(
          tree->menus[static_cast<std::size_t>(menu)].hostPath.rfind('/') + 1));
      source.screen = DrawForCaller(installation, source.doc, level_, extension);
      for (const std::string& file : source.screen.unshownFiles) unshown.push_back(file);
      return source;
    });
    for (const std::string& file : unshown) streams.err << "kestrel site: " << TerminalText(file) << "\n";

    std::string svg;
    if (plan.menus.size() > kDrawnMenusMost) {
      streams.err << "kestrel site: the tree of " << plan.menus.size() << " menus is shown as a list (it is drawn for "
                  << kDrawnMenusMost << " menus at most)\n";
    } else if (auto dot = FindProgram("dot", installation.environment)) {
      auto drawn = RunFilter({*dot, "-Tsvg"}, SiteGraphDot(plan, *tree));
      if (drawn) {
        svg = SvgElement(*drawn);
      } else {
        streams.err << "kestrel site: the tree is shown as a list: " << TerminalText(drawn.error()) << "\n";
      }
    }
    return Write(installation, SitePages(plan, *tree, svg), streams);
  }

 private:
  int Write(Installation& installation, const std::vector<SiteFile>& files, Streams streams) {
    Dos& dos = installation.dos;
    auto fail = [&](const std::string& why, int status = kExitCannotRun) {
      streams.err << "kestrel site: " << TerminalText(why) << "\n";
      return status;
    };
    (void)dos.SetCurrentDirectory(installation.startDirectory);
    auto directory = dos.Resolve(outDirectory_);
    if (!directory) return fail(directory.error());
    const std::string shown = HostTextAsUtf8(outDirectory_);
    if (!dos.Exists(*directory)) {
      if (auto made = dos.MakeDirectory(*directory); !made) return fail(made.error());
    } else if (!dos.IsDirectory(*directory)) {
      return fail(shown + " is not a directory");
    }
    auto inside = [&](const std::string& name) { return *directory + (*directory == "/" ? "" : "/") + name; };

    // What an earlier run wrote here is ours to replace; nothing else is.
    std::set<std::string> ours;
    if (dos.Exists(inside(kSiteManifest))) {
      auto manifest = dos.ReadFile(inside(kSiteManifest), kManifestBytesMost);
      if (!manifest) return fail(manifest.error());
      for (std::string& name : ReadSiteManifest(*manifest)) ours.insert(std::move(name));
    }
    std::vector<std::string> names, foreign, replaced;
    for (const SiteFile& file : files) {
      names.push_back(file.name);
      if (!dos.Exists(inside(file.name))) continue;
      (ours.count(file.name) != 0 ? replaced : foreign).push_back(file.name);
    }
    if (!foreign.empty()) {
      return fail(shown + " holds " + Names(foreign) + ", which kestrel site did not write (" + kSiteManifest +
                      " does not list " + (foreign.size() == 1 ? "it" : "them") +
                      "); nothing was written: move " + (foreign.size() == 1 ? "it" : "them") +
                      " away or choose another directory",
                  kExitFindings);
    }
    std::vector<std::string> stale;
    for (const std::string& name : ours)
      if (std::find(names.begin(), names.end(), name) == names.end() && dos.Exists(inside(name))) stale.push_back(name);

    // The manifest first names every file that may be ours by the end, so
    // that a run cut short leaves nothing a later run would refuse.
    std::vector<std::string> all = names;
    all.insert(all.end(), stale.begin(), stale.end());
    if (auto written = dos.WriteFileAtomic(inside(kSiteManifest), SiteManifest(all)); !written)
      return fail(written.error());
    std::vector<Dos::FileToWrite> pages;
    for (const SiteFile& file : files) pages.push_back({file.name, file.bytes});
    if (auto written = dos.WriteFilesAtomic(*directory, pages); !written) return fail(written.error());
    for (const std::string& name : stale) {
      if (auto removed = dos.RemoveFile(inside(name)); !removed) return fail(removed.error());
    }
    if (auto written = dos.WriteFileAtomic(inside(kSiteManifest), SiteManifest(names)); !written)
      return fail(written.error());

    streams.out << "kestrel site: wrote " << files.size() << (files.size() == 1 ? " page" : " pages") << " in "
                << shown << " for callers of level " << level_ << "; open " << shown << "/index.html\n";
    if (!replaced.empty())
      streams.out << "kestrel site: replaced " << replaced.size() << " of the files an earlier run wrote ("
                  << Names(replaced) << ")\n";
    if (!stale.empty())
      streams.out << "kestrel site: removed " << Names(stale, stale.size()) << ", which the tree no longer has\n";
    return kExitDone;
  }

  std::string outDirectory_;
  int level_ = 0;
  bool ascii_ = false;
};

}  // namespace

std::unique_ptr<Subcommand> MakeSiteCommand() { return std::make_unique<SiteCommand>(); }

}  // namespace kestrel
