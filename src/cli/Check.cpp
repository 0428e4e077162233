// Check: the findings, and the check subcommand that prints them.
#include "cli/Check.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "cli/CommandWords.h"
#include "cli/MenuTree.h"
#include "cli/NameIndex.h"
#include "cli/NearestNames.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/CommandTypes.h"
#include "menu/MenuFile.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {

// Only the first command of this type in a menu is worded that way; later ones are reported like
// any other display command.
constexpr CommandType kRelatedTextType = 40;  // its first command names the menu's related text file

// Zero takes the plural form too: 1 gives "1 error", 0 gives "0 errors".
std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The files of one directory, answered from one listing; names with a path
// go through the DOS layer from that directory.
class FileIndex {
 public:
  FileIndex(Dos& dos, std::string directory) : dos_(dos), directory_(std::move(directory)) {}

  // Must succeed before Find is asked about plain names. The keys are made from the shown form of
  // the names, while the value keeps the spelling on the disk, which Look needs to build a host
  // path. When two names fold to the same key, emplace keeps the first one listed.
  Result<void> Load() {
    auto host = dos_.Resolve(directory_);
    if (!host) return Error{host.error()};
    host_ = *host;
    ListFilter files;
    files.kinds = EntryKinds::Files;
    auto listed = dos_.List(host_, "*.*", files);
    if (!listed) return Error{listed.error()};
    for (const DirEntry& entry : *listed) keys_.emplace(NameKey(ShownName(entry.name)), entry.name);
    return Ok();
  }

  // Nothing when `name` is not there; else what keeps it from being read
  // as a file (a FIFO, a device), in the DOS layer's words, or "" when
  // nothing does.
  std::optional<std::string> Find(const std::string& name) {
    // Misses are cached as well as hits, so a file named by many commands is looked for once. The
    // cache goes by the exact spelling asked for.
    auto cached = found_.find(name);
    if (cached != found_.end()) return cached->second;
    return found_.emplace(name, Look(name)).first->second;
  }

 private:
  // A plain name is answered from the listing without going to the DOS layer unless it is found. A
  // name with a path is resolved by the DOS layer instead, and that moves its current directory to
  // this one.
  std::optional<std::string> Look(const std::string& name) {
    if (IsPlainName(name)) {
      auto key = keys_.find(NameKey(name));
      if (key == keys_.end()) return std::nullopt;
      // The root directory already ends in a slash, so none is added there: "/" and "A.ANS" give
      // "/A.ANS", not "//A.ANS".
      return dos_.SpecialKind(host_ + (host_ == "/" ? "" : "/") + key->second);
    }
    // Confine takes a relative name from the current directory, so this has to come first. A
    // directory that cannot be entered and a name that is refused both count as not there.
    if (!dos_.SetCurrentDirectory(host_)) return std::nullopt;
    auto confined = dos_.Confine(name);
    if (!confined) return std::nullopt;
    if (dos_.CanRead(*confined)) return "";
    // Reached only for a path that cannot be read. If the DOS layer has a word for what it is, the
    // caller reports that; otherwise the name counts as missing.
    std::string special = dos_.SpecialKind(*confined);
    if (special.empty()) return std::nullopt;
    return special;
  }

  Dos& dos_;
  std::string directory_, host_;
  std::unordered_map<std::string, std::string> keys_;  // name key -> the name on the disk
  std::unordered_map<std::string, std::optional<std::string>> found_;
};

// Gathers findings in two passes. CheckContent runs while the tree is being read, when a menu's
// bytes and document are at hand; CheckTree runs afterwards, because links and reachability need
// every menu known. Both put their findings in found_, which Run sorts at the end. An instance
// serves for one Run, since the report is moved out of it.
class Checker {
 public:
  // The highest level is taken once, for the security check of the commands. The dereference needs
  // at least one security level in the installation.
  explicit Checker(Installation& installation)
      : installation_(installation),
        texts_(installation.dos, installation.bbs.textDirectory),
        maxLevel_(*std::max_element(installation.bbs.securityLevels.begin(),
                                    installation.bbs.securityLevels.end())) {
    for (const BoardEntry& board : installation.bbs.boards) boards_.insert(board.boardNumber);
  }

  Result<CheckReport> Run(const std::vector<std::string>& named) {
    std::vector<std::string> namedPaths;
    // Named menus are settled before anything is read, so one wrong name ends the run with an
    // error and no partial report.
    for (const std::string& name : named) {
      auto path = ExistingMenuPath(installation_, name);
      if (!path) return Error{path.error()};
      namedPaths.push_back(*path);
    }
    auto tree = ReadMenuTree(
        installation_,
        [&](int index, const TreeMenu& menu, std::string_view bytes, const MenuDocument& doc) {
          if (Reported(menu, namedPaths)) CheckContent(index, menu, bytes, doc);
        },
        namedPaths);
    if (!tree) return Error{tree.error()};
    // The callback above returns nothing, so a text directory that failed to load is remembered in
    // textProblem_ and becomes the error of the whole run here. It comes up only when a checked
    // menu has a command that names a display file.
    if (!textProblem_.empty()) return Error{textProblem_};
    CheckTree(*tree, namedPaths);
    // The two passes leave the findings of one menu apart; this brings them together. The sort
    // must be stable so that findings on the same command keep the order they were added in: for
    // command 7, a colour warning, then its type warning, then a broken link from CheckTree.
    std::stable_sort(found_.begin(), found_.end(), [](const Placed& a, const Placed& b) {
      return a.menu != b.menu ? a.menu < b.menu : a.finding.command < b.finding.command;
    });
    for (Placed& placed : found_) report_.findings.push_back(std::move(placed.finding));
    return std::move(report_);
  }

 private:
  struct Placed {
    int menu;  // its index in the tree; -1 before every menu
    Finding finding;
  };

  // No named menus means all are reported. Otherwise the host paths are compared as exact strings,
  // so namedPaths must hold what ExistingMenuPath returned, not what the user typed.
  static bool Reported(const TreeMenu& menu, const std::vector<std::string>& namedPaths) {
    if (namedPaths.empty()) return true;
    return std::find(namedPaths.begin(), namedPaths.end(), menu.hostPath) != namedPaths.end();
  }

  void Add(int menu, const std::string& file, int command, Severity severity, std::string text,
           std::string suggestion = "") {
    found_.push_back({menu, Finding{file, command, severity, std::move(text), std::move(suggestion)}});
  }

  // Checks what can be told from one menu alone. Links are left to CheckTree. The damage is
  // reported first, from the raw bytes, with the damaged record's number standing as the command
  // number.
  void CheckContent(int index, const TreeMenu& menu, std::string_view bytes, const MenuDocument& doc) {
    auto add = [&](int command, Severity severity, std::string text) {
      Add(index, menu.hostPath, command, severity, std::move(text));
    };
    for (const MenuDamage& damage : InspectMenuBytes(bytes, menu.fileSize))
      add(damage.record, Severity::Error, damage.text);
    // With less than one record there is no whole header to judge, so the damage found above is
    // all that is said about the file.
    if (bytes.size() < kRecordSize) return;

    const MenuHeader& h = doc.header;
    if (h.promptForeground > 15 || h.promptBackground > 7)
      add(0, Severity::Warning,
          "the prompt's colour " + ColourWords(h.promptForeground, h.promptBackground) + kColourRange);
    // Only the low byte of the highlight background counts: 0x0107 is judged, and printed, as 7.
    if (h.highlightForeground > 15 || (h.highlightBackground & 0xFF) > 7)
      add(0, Severity::Warning,
          "the highlight colour " + ColourWords(h.highlightForeground, h.highlightBackground & 0xFF) + kColourRange);
    // Goes through all the display lines, not just as many as there are commands. A line without
    // text has nothing to colour, so its colour is passed over.
    for (int i = 1; i <= kMaxCommands; ++i) {
      const TextLine& line = doc.text.Line(i);
      if (!line.text.empty() && (line.color.foreground > 15 || line.color.background > 7))
        add(i, Severity::Warning,
            "the display line's colour " + ColourWords(line.color.foreground, line.color.background) + kColourRange);
    }

    bool relatedSeen = false;
    for (int j = 1; j <= doc.commandCount; ++j) {
      const MenuCommand& c = doc.Command(j);
      // An empty slot's type is let through by name because the range test alone would report it
      // as unknown.
      if (c.type >= kCatalogueTypes && c.type != kEmptySlotType)
        add(j, Severity::Warning, "type " + std::to_string(c.type) + " is no command type Kestrel knows");
      if (c.security > maxLevel_)
        add(j, Severity::Warning,
            "security " + std::to_string(c.security) + " is above every level of LIMITS.CTL (the highest is " +
                std::to_string(maxLevel_) + "): no caller can use it");
      // The type's prompt tells what its data means, so types that ask for the same thing share
      // one check. Other types have no check of their data here.
      switch (TypePromptIndex(c.type)) {
        case kDisplayFilePrompt: {
          // Worked out before relatedSeen is updated; the other way round, the first command of
          // the type would never count as the related one.
          const bool related = c.type == kRelatedTextType && !relatedSeen;
          relatedSeen = relatedSeen || c.type == kRelatedTextType;
          CheckDisplayFile(add, j, c.type, c.data, related);
          break;
        }
        case kMessageAreaPrompt:
          CheckBoard(add, j, c.type, c.data);
          break;
        case kFilePathPrompt:
          CheckAreaDirectory(add, j, c.type, c.data);
          break;
        default:
          break;
      }
    }
  }

  // Completes sentences such as "the prompt's colour 16 on 2 is outside 0..15 on 0..7".
  static constexpr const char* kColourRange = " is outside 0..15 on 0..7";
  static std::string ColourWords(int foreground, int background) {
    return std::to_string(foreground) + " on " + std::to_string(background);
  }

  // One of the two files, .ANS or .ASC, is enough. An error is added when both are missing, and
  // also for one that is there but is no ordinary file, even if the other is fine.
  template <class AddFn>
  void CheckDisplayFile(AddFn& add, int j, CommandType type, const std::string& data, bool related) {
    if (data.empty()) {
      add(j, Severity::Error, TypeWords(type) + " names no display file");
      return;
    }
    // The text directory is listed at the first command that needs it, so menus without display
    // files can be checked when it is unreadable. The flag is set before loading, so a failure is
    // not tried again.
    if (!textsLoaded_) {
      textsLoaded_ = true;
      if (auto loaded = texts_.Load(); !loaded) textProblem_ = "the text directory cannot be read: " + loaded.error();
    }
    // Run is going to fail with this problem, so further findings on display files would be lost
    // anyway.
    if (!textProblem_.empty()) return;
    // The opening for a file that is there but special; the loop adds the file name and the DOS
    // layer's words for it. Without `related` it also opens the message for missing files, which
    // is why that one reads "shows X, but neither ...".
    const std::string what =
        related ? "the menu's related text file " + data + " cannot be read: " : TypeWords(type) + " shows " + data + ", but ";
    // A file there that is no file (a FIFO, a device) shows nothing either.
    bool there = false;
    for (const char* extension : {".ANS", ".ASC"}) {
      const auto found = texts_.Find(data + extension);
      there = there || found.has_value();
      if (found && !found->empty()) add(j, Severity::Error, what + data + extension + " is " + *found);
    }
    // A special file has had its own error in the loop; saying that neither file exists would
    // contradict it.
    if (there) return;
    const std::string neither = "neither " + data + ".ANS nor " + data + ".ASC is in the text directory";
    if (related) {
      add(j, Severity::Error, "the menu's related text file " + data + " is missing: " + neither);
    } else {
      add(j, Severity::Error, what + neither);
    }
  }

  template <class AddFn>
  void CheckBoard(AddFn& add, int j, CommandType type, const std::string& data) {
    if (data.empty()) {
      add(j, Severity::Warning, TypeWords(type) + " names no board");
      return;
    }
    // The limit of three digits also keeps std::stoi from overflowing: the value is 0 to 999.
    // Signs and blanks are refused, while leading zeros pass, so "007" is board 7. Empty data,
    // which all_of would accept and stoi would throw on, has been dealt with above.
    const bool digits =
        data.size() <= 3 && std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
      add(j, Severity::Error, TypeWords(type) + " has \"" + data + "\" for its board, which is not a board number");
      return;
    }
    const int board = std::stoi(data);
    if (boards_.count(board) == 0)
      add(j, Severity::Error,
          TypeWords(type) + " names board " + std::to_string(board) + ", which CONFIG.BBS does not have");
  }

  template <class AddFn>
  void CheckAreaDirectory(AddFn& add, int j, CommandType type, const std::string& data) {
    if (data.empty()) {
      add(j, Severity::Warning, TypeWords(type) + " names no directory");
      return;
    }
    // Many commands may name the same directory; the answer is kept under the directory as
    // written. An empty string means it can be used.
    auto cached = areas_.find(data);
    if (cached == areas_.end()) cached = areas_.emplace(data, AreaProblem(data)).first;
    if (!cached->second.empty())
      add(j, Severity::Error, TypeWords(type) + " names the directory " + data + ", " + cached->second);
  }

  // Why a file area's directory cannot be used, as the editor finds it:
  // from the QuickBBS directory, held to the mapped drives.
  std::string AreaProblem(std::string path) {
    Dos& dos = installation_.dos;
    // A trailing separator is dropped, but not from a drive's root: "C:\FILES\" becomes
    // "C:\FILES", while "C:\" has only three characters and stays whole.
    if (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    // Set anew for each directory looked at, because FileIndex::Look moves the same DOS layer to
    // the text directory. Without it a relative path could be taken from there.
    if (auto entered = dos.SetCurrentDirectory(installation_.quickBbsDirectory); !entered)
      return "but the QuickBBS directory cannot be entered: " + entered.error();
    auto confined = dos.Confine(path);
    if (!confined) return "which is refused: " + confined.error();
    // The texts returned here follow "names the directory X, " in CheckAreaDirectory, so they have
    // to read on from a comma.
    if (dos.IsDirectory(*confined)) return "";
    return dos.Exists(*confined) ? "which is not a directory" : "which does not exist";
  }

  void CheckTree(const MenuTree& tree, const std::vector<std::string>& namedPaths) {
    // Only menus in the menu directory are offered as suggestions, since a plain name in a link is
    // looked up there.
    std::vector<std::string> names;
    for (const TreeMenu& menu : tree.menus)
      if (menu.inDirectory) names.push_back(menu.name);
    const std::vector<bool> reached = ReachedFromStart(tree);
    // Reported even when only other menus were named. The index -1 sorts it before the findings of
    // every menu.
    if (tree.start < 0)
      Add(-1, tree.menuDirectory + "/" + kStartMenu, 0, Severity::Error,
          std::string("there is no start-up menu ") + kStartMenu + " in the menu directory: callers cannot get in");

    for (std::size_t i = 0; i < tree.menus.size(); ++i) {
      const TreeMenu& menu = tree.menus[i];
      if (!Reported(menu, namedPaths)) continue;
      // Counted before the read error is looked at, so an unreadable menu is part of the number
      // checked.
      ++report_.menusChecked;
      const int index = static_cast<int>(i);
      if (!menu.readError.empty()) {
        Add(index, menu.hostPath, 0, Severity::Error, "the file cannot be read: " + menu.readError);
        continue;
      }
      // Without a start-up menu the error above says it once; this warning would otherwise fall on
      // menu after menu for the same cause.
      if (tree.start >= 0 && !reached[i])
        Add(index, menu.hostPath, 0, Severity::Warning,
            std::string("no chain of links from ") + kStartMenu + " reaches this menu");
      for (const MenuLink& link : menu.links) CheckLink(tree, index, link, names);
    }
  }

  // The tests go from the link itself to its target: no name, a name with a problem, a target that
  // exists but cannot be read, and last a target that is missing. The first that applies is
  // reported, so a link gets at most one finding.
  void CheckLink(const MenuTree& tree, int index, const MenuLink& link, const std::vector<std::string>& names) {
    const TreeMenu& menu = tree.menus[static_cast<std::size_t>(index)];
    const std::string type = TypeWords(link.type);
    auto error = [&](std::string text, std::string suggestion = "") {
      Add(index, menu.hostPath, link.command, Severity::Error, std::move(text), std::move(suggestion));
    };
    if (link.data.empty()) return error(type + " names no menu");
    if (!link.problem.empty()) return error(type + " leads to " + link.fileName + ": " + link.problem);
    // A target is an index into tree.menus; a negative one means no menu was found for the link.
    if (link.target >= 0) {
      if (!tree.menus[static_cast<std::size_t>(link.target)].readError.empty())
        error(type + " leads to " + link.fileName + ", which cannot be read");
      return;
    }
    const bool plain = IsPlainName(link.fileName);
    std::string text =
        type + " leads to " + link.fileName + (plain ? ", which is not in the menu directory" : ", which does not exist");
    std::string suggestion;
    // A suggestion is looked for only among plain names, because a name with a path points outside
    // the list that the nearest names come from.
    if (plain) {
      // Many links may name the same missing menu: one search each.
      auto known = suggestions_.find(link.fileName);
      if (known == suggestions_.end()) {
        const std::string wanted = link.fileName.substr(0, link.fileName.size() - 4);  // less ".MNU"
        if (!nearest_) nearest_.emplace(names);  // once, at the first missing name
        known = suggestions_.emplace(link.fileName, nearest_->Find(wanted)).first;
      }
      // May be empty, when no name is near; that answer is cached too. The suggestion goes into
      // the sentence for readers and into its own field, which the JSON form writes separately.
      suggestion = known->second;
    }
    if (!suggestion.empty()) text += "; did you mean " + suggestion + "?";
    error(std::move(text), std::move(suggestion));
  }

  Installation& installation_;
  FileIndex texts_;
  bool textsLoaded_ = false;
  // Empty while the text directory is unread or has loaded well.
  std::string textProblem_;
  std::int16_t maxLevel_;
  std::unordered_set<int> boards_;
  // Directory as written in the command -> what AreaProblem said of it.
  std::unordered_map<std::string, std::string> areas_;
  // File name of a missing menu -> the nearest existing name, or "".
  std::unordered_map<std::string, std::string> suggestions_;
  // Built from the names that CheckTree collects, which are complete before the first link is
  // checked.
  std::optional<NameIndex> nearest_;
  // In the order found until Run sorts them.
  std::vector<Placed> found_;
  CheckReport report_;
};

const char* SeverityWord(Severity severity) { return severity == Severity::Error ? "error" : "warning"; }

// Gives, for example, "3 menus checked: 1 error, 0 warnings".
std::string Summary(const CheckReport& report) {
  return Plural(report.menusChecked, "menu", "menus") + " checked: " +
         Plural(report.Count(Severity::Error), "error", "errors") + ", " +
         Plural(report.Count(Severity::Warning), "warning", "warnings");
}

class CheckCommand : public Subcommand {
 public:
  // The parser writes straight into the members, so this object must live until the command line
  // has been parsed. The members' initial values are the defaults for options not given.
  void Define(CLI::App& command) override {
    command.add_option("MENU", menus_, "the menus to check (default: every menu of the menu directory)")
        ->type_name("MENU");
    command.add_option("--format", format_, "text (one line per finding, FILE:COMMAND: error: text) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}));
    command.add_flag("-q,--quiet", quiet_, "the findings alone, without the counts");
    command.add_flag("--warnings-as-errors", warningsAsErrors_, "end with status 1 on warnings too");
    command.add_option("--color", color_,
                       "colours: auto (on a terminal, without NO_COLOR), always or never")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"auto", "always", "never"}));
  }

  int Run(Installation& installation, Streams streams) override {
    auto report = CheckMenus(installation, menus_);
    if (!report) {
      streams.err << "kestrel check: " << TerminalText(report.error()) << "\n";
      return kExitCannotRun;
    }
    // The JSON form takes no notice of --quiet or --color; it carries the counts in any case.
    if (format_ == "json") {
      WriteCheckJson(*report, installation.startDirectory, streams.out);
    } else {
      // "always" gives colours even when the output is no terminal; "auto" leaves it to what the
      // streams were found to be.
      const bool colors = color_ == "always" || (color_ == "auto" && streams.colorTerminal);
      WriteCheckText(*report, installation.startDirectory, streams.out, {.summary = !quiet_, .colors = colors});
    }
    // Decides the exit status alone: --warnings-as-errors does not change how warnings are printed
    // or counted. A check that could not be made has returned its own status above.
    const bool failed =
        report->Count(Severity::Error) > 0 || (warningsAsErrors_ && report->Count(Severity::Warning) > 0);
    return failed ? kExitFindings : kExitDone;
  }

 private:
  std::vector<std::string> menus_;
  std::string format_ = "text";
  bool quiet_ = false;
  bool warningsAsErrors_ = false;
  std::string color_ = "auto";
};

}  // namespace

int CheckReport::Count(Severity severity) const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [&](const Finding& f) { return f.severity == severity; }));
}

// A new Checker for each call, so no cached answer or finding is carried from one check to the
// next.
Result<CheckReport> CheckMenus(Installation& installation, const std::vector<std::string>& named) {
  Checker checker(installation);
  return checker.Run(named);
}

void WriteCheckText(const CheckReport& report, const std::string& fromDirectory, std::ostream& out,
                    const CheckTextStyle& style) {
  // SGR: bold; bold red; bold magenta; all off.
  const char* bold = style.colors ? "\x1b[1m" : "";
  // The colour strings are empty when colours are off, so the same output line serves both forms.
  const char* off = style.colors ? "\x1b[0m" : "";
  for (const Finding& f : report.findings) {
    const char* severity = !style.colors ? "" : f.severity == Severity::Error ? "\x1b[1;31m" : "\x1b[1;35m";
    out << bold << HostTextAsUtf8(PathFrom(fromDirectory, f.file)) << ':' << f.command << ':' << off << ' ' << severity
        << SeverityWord(f.severity) << ':' << off << ' ' << HostTextAsUtf8(f.text)
        << '\n';  // one line, whatever a name in it holds
  }
  if (style.summary) out << Summary(report) << '\n';
}

void WriteCheckJson(const CheckReport& report, const std::string& fromDirectory, std::ostream& out) {
  out << "{\n  \"menus\": " << report.menusChecked << ",\n  \"errors\": " << report.Count(Severity::Error)
      << ",\n  \"warnings\": " << report.Count(Severity::Warning) << ",\n  \"findings\": [";
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& f = report.findings[i];
    // The comma goes before every finding but the first, which leaves none after the last.
    out << (i > 0 ? "," : "") << "\n    {\"file\": " << JsonString(HostTextAsUtf8(PathFrom(fromDirectory, f.file)))
        << ", \"command\": " << f.command << ", \"severity\": \"" << SeverityWord(f.severity)
        << "\", \"text\": " << JsonString(HostTextAsUtf8(f.text));
    // The key is left out when there is no suggestion, so readers of the JSON must treat it as
    // optional.
    if (!f.suggestion.empty()) out << ", \"suggestion\": " << JsonString(HostTextAsUtf8(f.suggestion));
    out << "}";
  }
  // Without findings the bracket closes on the same line, giving "findings": [].
  out << (report.findings.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

std::unique_ptr<Subcommand> MakeCheckCommand() { return std::make_unique<CheckCommand>(); }

}  // namespace kestrel
