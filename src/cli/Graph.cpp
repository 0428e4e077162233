// Graph: the DOT text, and the graph subcommand.
#include "cli/Graph.h"

#include <CLI/CLI.hpp>

#include <map>
#include <ostream>
#include <sstream>

#include "cli/CommandWords.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/HostNames.h"

namespace kestrel {
namespace {

constexpr CommandType kGosubType = 2;

// A DOT string of lines: double quotes and backslashes escaped, the lines
// joined by DOT's line break.
std::string Quoted(const std::vector<std::string>& lines) {
  std::string out = "\"";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Added outside the escaping loop, so DOT sees its own line break and not an escaped
    // backslash.
    if (i > 0) out += "\\n";
    for (char c : lines[i]) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}
std::string Quoted(const std::string& utf8) { return Quoted(std::vector<std::string>{utf8}); }

// The name a missing menu's node shows: the file name looked for, less
// its extension when it is a plain name.
std::string MissingName(const MenuLink& link) {
  if (link.data.empty()) return "(no name)";
  std::string name = link.fileName;
  if (IsPlainName(name) && name.size() > 4) name.resize(name.size() - 4);
  return HostTextAsUtf8(name);
}

std::string Commands(int count) { return std::to_string(count) + (count == 1 ? " command" : " commands"); }

}  // namespace

std::string MenuGraphDot(const MenuTree& tree, std::optional<int> level,
                         const std::function<std::string(int menu)>& nodeUrl) {
  const std::vector<bool> reached = ReachedFromStart(tree, level);
  auto shown = [&](std::size_t i) { return !level || reached[i]; };
  // A menu's name is its file's, which may hold any bytes: DOT reads UTF-8,
  // and the terminal it may go to acts on control characters.
  std::vector<std::string> names;
  for (const TreeMenu& menu : tree.menus) names.push_back(HostTextAsUtf8(menu.name));

  // Missing menus, one node per name, in name order.
  std::map<std::string, std::string> missing;  // file name looked for -> node id
  for (std::size_t i = 0; i < tree.menus.size(); ++i) {
    if (!shown(i)) continue;
    for (const MenuLink& link : tree.menus[i].links) {
      if (link.target >= 0 || (level && link.security > *level)) continue;
      const std::string name = MissingName(link);
      missing.emplace(name, "missing:" + name);
    }
  }
  auto idOf = [&](const MenuLink& link) {
    if (link.target >= 0) return Quoted(names[static_cast<std::size_t>(link.target)]);
    return Quoted(missing.at(MissingName(link)));
  };

  std::ostringstream dot;
  dot << "digraph menus {\n"
         "  // kestrel graph" << (level ? " --level " + std::to_string(*level) : "") << ": the menus and their links\n"
         "  graph [rankdir=LR, fontname=\"Helvetica\"];\n"
         "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n"
         "  edge [fontname=\"Helvetica\", fontsize=10];\n";
  // The start first, then the others in the tree's order (by name).
  std::vector<std::size_t> order;
  if (tree.start >= 0) order.push_back(static_cast<std::size_t>(tree.start));
  for (std::size_t i = 0; i < tree.menus.size(); ++i)
    if (static_cast<int>(i) != tree.start) order.push_back(i);

  for (std::size_t i : order) {
    if (!shown(i)) continue;
    const TreeMenu& menu = tree.menus[i];
    std::vector<std::string> label{names[i], menu.readError.empty() ? Commands(menu.commandCount) : "cannot be read"};
    std::string attributes;
    if (static_cast<int>(i) == tree.start) {
      label.push_back("start");
      attributes = ", style=\"rounded,bold\", peripheries=2";
    } else if (!reached[i]) {
      attributes = ", color=gray60, fontcolor=gray60";
    }
    if (!menu.readError.empty()) attributes += ", color=red, fontcolor=red";
    if (nodeUrl) {
      if (const std::string url = nodeUrl(static_cast<int>(i)); !url.empty()) attributes += ", URL=" + Quoted(url);
    }
    dot << "  " << Quoted(names[i]) << " [label=" << Quoted(label) << attributes << "];\n";
  }
  for (const auto& [name, id] : missing)
    dot << "  " << Quoted(id) << " [label=" << Quoted(std::vector<std::string>{name, "missing"})
        << ", color=red, fontcolor=red, style=\"rounded,dashed\"];\n";

  for (std::size_t i : order) {
    if (!shown(i)) continue;
    const TreeMenu& menu = tree.menus[i];
    for (const MenuLink& link : menu.links) {
      if (level && link.security > *level) continue;
      std::string attributes = "label=" + Quoted(KeyWords(link.hotKey) + " (" + std::to_string(link.security) + ")");
      if (link.type == kGosubType) attributes += ", style=dashed";
      if (link.target < 0) {
        attributes += ", color=red, fontcolor=red";
      } else if (!reached[i]) {
        attributes += ", color=gray60, fontcolor=gray60";
      }
      dot << "  " << Quoted(names[i]) << " -> " << idOf(link) << " [" << attributes << "];\n";
    }
  }
  dot << "}\n";
  return dot.str();
}

namespace {

class GraphCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("--level", level_, "only what a caller of this security level (0 to 32000) can reach")
        ->type_name("N")
        ->check(CLI::Range(0, 32000));
  }

  int Run(Installation& installation, Streams streams) override {
    auto tree = ReadMenuTree(installation);
    if (!tree) {
      streams.err << "kestrel graph: " << TerminalText(tree.error()) << "\n";
      return kExitCannotRun;
    }
    // Only a notice on the error stream: the graph is still written and the exit code is still
    // kExitDone, while standard output holds nothing but DOT.
    if (tree->start < 0)
      streams.err << "kestrel graph: there is no start-up menu " << kStartMenu << " in the menu directory\n";
    streams.out << MenuGraphDot(*tree, level_);
    return kExitDone;
  }

 private:
  // Empty when --level is not given, which is different from level 0.
  std::optional<int> level_;
};

}  // namespace

std::unique_ptr<Subcommand> MakeGraphCommand() { return std::make_unique<GraphCommand>(); }

}  // namespace kestrel
