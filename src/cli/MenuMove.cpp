// MenuMove: who links to a menu, and a menu moved with its links; the refs
// and mv subcommands.
#include "cli/MenuMove.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <ostream>

#include "cli/CommandWords.h"
#include "cli/MenuTree.h"
#include "cli/Subcommand.h"
#include "cli/TerminalText.h"
#include "dos/DosPath.h"
#include "dos/EditLock.h"
#include "dos/FileTransaction.h"
#include "dos/HostNames.h"
#include "menu/CommandTypes.h"
#include "menu/MenuFile.h"
#include "text/Rendering.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {

constexpr std::size_t kMenuNameMax = 8;  // a DOS file name
constexpr std::string_view kMenuExtension = ".MNU";

// True only when something stands before the extension, so callers that cut it off keep at least
// one character.
bool EndsWithMenuExtension(std::string_view name) {
  return name.size() > kMenuExtension.size() &&
         EqualsIgnoringCase(name.substr(name.size() - kMenuExtension.size()), kMenuExtension);
}

std::string Directory(const std::string& hostPath) {
  // For a file in the root, such as "/TOP.MNU", the slash is at 0 and the cut would leave nothing,
  // so "/" is given instead.
  const std::size_t slash = hostPath.rfind('/');
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}
std::string Leaf(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

// `name` in the case `written` has: all in lower case when every letter of
// `written` is, all in upper case when every letter is, else as it is.
std::string InCaseOf(std::string_view written, const std::string& name) {
  const bool lower = std::any_of(written.begin(), written.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const bool upper = std::any_of(written.begin(), written.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  std::string out = name;
  // The flags are equal in two cases: both cases of letter occur ("Main"), or there is no letter
  // at all ("123"). Neither shows a case to follow, so the name stays as typed. With `written`
  // "main" and `name` "TOP", only `lower` is set and the result is "top".
  if (lower == upper) return out;
  for (char& c : out) {
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The new name as a menu's name: without .MNU, 1 to 8 characters DOS
// takes in a file name, and no device's name.
Result<std::string> MenuNameFrom(const std::string& given) {
  // The length and the characters are judged without the extension: "news.mnu" is checked as
  // "news". Any other dot is refused below, since kMarks has none.
  std::string name = EndsWithMenuExtension(given) ? given.substr(0, given.size() - kMenuExtension.size()) : given;
  static constexpr std::string_view kMarks = "_-$~!#%&'@^(){}";
  // Slashes, backslashes, colons, dots and spaces all fail here. Plan joins the name to a
  // directory and an extension as plain text, and relies on it being a single name.
  const bool valid = !name.empty() && name.size() <= kMenuNameMax &&
                     std::all_of(name.begin(), name.end(), [](char c) {
                       return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              kMarks.find(c) != std::string_view::npos;
                     });
  if (!valid)
    return Error{given + " is not a menu name: a menu name is 1 to 8 letters, digits or " + std::string(kMarks) +
                 " (as DOS names its files), with or without .MNU"};
  const std::string upper = AsciiUpper(name);
  // Compared in upper case, so "con" is refused like "CON". Of the numbered devices, COM1 to COM9
  // and LPT1 to LPT9 match, while COM0 and COM10 do not. The name returned keeps the case it was
  // typed in.
  const bool device = upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" ||
                      (upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) &&
                       upper[3] >= '1' && upper[3] <= '9');
  if (device) return Error{given + " is not a menu name: DOS keeps " + upper + " for a device"};
  return name;
}

std::string KeyPhrase(std::uint8_t key) {
  if (key == ' ') return "no hot key";
  if (key == kAutomaticHotKey) return "runs by itself";
  return "hot key " + KeyWords(key);
}

// newData is left empty: a plain reference changes nothing, and Plan fills it in for a move.
MenuReference ReferenceOf(const std::string& file, const MenuLink& link) {
  return MenuReference{file, link.command, link.type, link.hotKey, link.security, link.data, ""};
}

// Paths are compared as exact text, case included. Gives -1 when no menu of the tree has this
// path.
int IndexOf(const MenuTree& tree, const std::string& hostPath) {
  for (std::size_t i = 0; i < tree.menus.size(); ++i)
    if (tree.menus[i].hostPath == hostPath) return static_cast<int>(i);
  return -1;
}

// What a move needs of a menu that may hold a command to change, kept as
// the tree is read: its bytes, what is wrong with them, and its display
// commands that name the old screens.
struct Candidate {
  // The menu as it was read. Carry builds the new contents from a copy and compares the two.
  std::string bytes;
  // The first damage found, empty for none. It stops the move only if this menu turns out to need
  // a change.
  std::string damage;
  // Complete changes, newData included, unlike the links, which wait for Plan.
  std::vector<MenuReference> displays;
};

// Does one move in stages. Run checks the names, Look collects candidates while the tree is read,
// Plan settles each change and looks for obstacles, and Carry writes. Nothing is written before
// Carry, so a refusal at an earlier stage leaves the files as they were. An object serves for one
// Run, which moves plan_ out at the end.
class Mover {
 public:
  Mover(Installation& installation, const MoveOptions& options)
      : installation_(installation), dos_(installation.dos), options_(options) {}

  Result<MovePlan> Run(const std::string& oldMenu, const std::string& newName) {
    auto name = MenuNameFrom(newName);
    if (!name) return Error{name.error()};
    newName_ = *name;
    auto oldPath = ExistingMenuPath(installation_, oldMenu);
    if (!oldPath) return Error{oldPath.error()};
    oldPath_ = *oldPath;
    oldFile_ = Leaf(oldPath_);
    // The path from ExistingMenuPath ends in the menu extension, in whatever case the disk has it,
    // so cutting that many characters leaves the name: "TOP.MNU" gives "TOP".
    oldName_ = oldFile_.substr(0, oldFile_.size() - kMenuExtension.size());
    oldKey_ = NameKey(ShownName(oldFile_));
    if (oldKey_ == kStartMenu)
      return Error{Shown(oldPath_) + " is the start-up menu, where every caller comes in: it keeps its name"};
    // This also refuses a change of case alone, such as TOP to "top".
    if (NameKey(ShownName(oldName_)) == NameKey(newName_))
      return Error{newName + " is the name " + oldFile_ + " has: menu names are found ignoring case"};
    if (options_.withScreens) {
      // Must be settled before the tree is read: Look runs during that read, and NamesOldScreens
      // compares against textDirectory_.
      auto text = dos_.Resolve(installation_.bbs.textDirectory);
      if (!text) return Error{"the text directory cannot be found: " + text.error()};
      textDirectory_ = *text;
    }

    auto tree = ReadMenuTree(installation_, [&](int index, const TreeMenu& menu, std::string_view bytes,
                                                const MenuDocument& doc) { Look(index, menu, bytes, doc); });
    if (!tree) return Error{tree.error()};
    if (auto planned = Plan(*tree); !planned) return Error{planned.error()};
    // A dry run ends only here, after all of Plan's checks, so it is refused for the same reasons
    // as a real move up to this point. The std::move is needed because plan_ is a member, which a
    // plain return would copy.
    if (options_.dryRun) return std::move(plan_);
    if (auto done = Carry(*tree); !done) return Error{done.error()};
    return std::move(plan_);
  }

 private:
  std::string Shown(const std::string& hostPath) const { return PathFrom(installation_.startDirectory, hostPath); }

  // Keeps what a menu that may change needs: one with a link whose file
  // name is the old menu's (where it leads is known only once the whole
  // tree is read), or a display command that names the old screens.
  void Look(int index, const TreeMenu& menu, std::string_view bytes, const MenuDocument& doc) {
    // Only the last part of the link's file name is compared, so a link to a menu of the same name
    // in another directory is kept too. Plan drops it later by its target.
    const bool named = std::any_of(menu.links.begin(), menu.links.end(), [&](const MenuLink& link) {
      return NameKey(FileNamePart(link.fileName)) == oldKey_;
    });
    Candidate candidate;
    if (options_.withScreens) {
      // Commands count from 1. The number goes into the MenuReference, and WithCommandData is
      // later given the same one.
      for (int j = 1; j <= doc.commandCount; ++j) {
        const MenuCommand& c = doc.Command(j);
        if (TypePromptIndex(c.type) == kDisplayFilePrompt && NamesOldScreens(c.data))
          candidate.displays.push_back({menu.hostPath, j, c.type, c.hotKey, c.security, c.data,
                                        RenamedScreens(c.data)});
      }
    }
    if (!named && candidate.displays.empty()) return;
    // Copied, because a string_view does not own its text and Carry needs the bytes after the tree
    // has been read.
    candidate.bytes = std::string(bytes);
    const std::vector<MenuDamage> damage = InspectMenuBytes(bytes, menu.fileSize);
    if (!damage.empty()) candidate.damage = damage.front().text;
    candidates_.emplace(index, std::move(candidate));
  }

  // Whether a display command's data names OLD.ANS and OLD.ASC in the text
  // directory, as the editor finds them: a plain name there ignoring case,
  // a path through the drives from there.
  bool NamesOldScreens(const std::string& data) {
    // The comparison is with the old name less its extension, as a display command's data names a
    // screen without one. The drives are asked only once the name fits.
    if (NameKey(FileNamePart(data)) != NameKey(ShownName(oldName_))) return false;
    if (IsPlainName(data)) return true;
    if (!dos_.SetCurrentDirectory(textDirectory_)) return false;
    // The extension only completes a file name to resolve. The directory alone is compared, so a
    // menu whose screen exists just as .ASC is recognised as well.
    auto confined = dos_.Confine(data + ".ANS");
    if (!confined) return false;
    auto host = dos_.Resolve(*confined);
    return host && Directory(*host) == textDirectory_;
  }

  // A display command's data with the new name: its path as written, the
  // name (all of its last part) in the case it was written in.
  std::string RenamedScreens(const std::string& data) const {
    // With newName_ "HELLO", data "SUB\welcome" becomes "SUB\hello": the path is kept as it stands
    // and the new name follows the lower case of the old last part.
    const std::string_view last = FileNamePart(data);
    return data.substr(0, data.size() - last.size()) + InCaseOf(last, newName_);
  }

  Result<void> Plan(const MenuTree& tree) {
    const int old = IndexOf(tree, oldPath_);
    if (old < 0 || !tree.menus[static_cast<std::size_t>(old)].inDirectory)
      return Error{Shown(oldPath_) + " is not in the menu directory, where kestrel mv renames menus"};
    // One unreadable menu anywhere in the tree stops the move, whether or not it links here,
    // because its links cannot be known.
    for (const TreeMenu& menu : tree.menus)
      if (!menu.readError.empty())
        return Error{Shown(menu.hostPath) + " cannot be read (" + menu.readError + "), so a link in it to " +
                     oldFile_ + " could not be rewritten"};

    // The name follows the case of the old one and the extension is kept as on disk: top.mnu
    // renamed to NEWS becomes news.mnu.
    const std::string newPath = Directory(oldPath_) + "/" + InCaseOf(oldName_, newName_) +
                                oldFile_.substr(oldFile_.size() - kMenuExtension.size());
    if (dos_.Exists(newPath)) return Error{Shown(dos_.Resolve(newPath).value()) + " already exists"};

    for (auto& [index, candidate] : candidates_) {
      const TreeMenu& menu = tree.menus[static_cast<std::size_t>(index)];
      // A copy, since candidates_ stays whole for Carry; the link changes are added to it.
      std::vector<MenuReference> changes = candidate.displays;
      for (const MenuLink& link : menu.links) {
        // The target decides, not the spelling: a link counts only if it leads to the very menu
        // being moved.
        if (link.target != old) continue;
        MenuReference change = ReferenceOf(menu.hostPath, link);
        change.newData = RelinkedData(link.data, newName_);
        changes.push_back(std::move(change));
      }
      if (changes.empty()) continue;
      if (!candidate.damage.empty())
        return Error{Shown(menu.hostPath) + " is damaged (" + candidate.damage +
                     "): kestrel mv changes no damaged menu; kestrel check names what is wrong"};
      // Display changes were put in ahead of the link changes. Sorting by command number mixes
      // them, so a menu's lines come out in the order of its commands.
      std::sort(changes.begin(), changes.end(),
                [](const MenuReference& a, const MenuReference& b) { return a.command < b.command; });
      for (MenuReference& change : changes) {
        // A longer name lengthens the data: TOP replaced by WELCOME2 adds five characters. Data
        // that would pass the limit refuses the whole move, and is never cut short.
        if (change.newData.size() > static_cast<std::size_t>(kDataMax))
          return Error{Shown(menu.hostPath) + ":" + std::to_string(change.command) + ": " + change.data +
                       " would become " + change.newData + ", " + std::to_string(change.newData.size()) +
                       " characters: a command's data holds " + std::to_string(kDataMax)};
        plan_.changes.push_back(std::move(change));
      }
    }

    if (options_.withScreens) {
      for (const char* extension : {".ANS", ".ASC"}) {
        // Tested before looking whether the old screen exists. A display command names both files
        // by one name, so a NEW.ASC already there would be taken up by the rewritten commands even
        // if only OLD.ANS is moved.
        const std::string wanted = textDirectory_ + "/" + InCaseOf(oldName_, newName_) + extension;
        if (dos_.Exists(wanted)) return Error{Shown(dos_.Resolve(wanted).value()) + " already exists"};
        auto screen = dos_.Resolve(textDirectory_ + "/" + oldName_ + extension);
        // A menu need not have either screen; one that is not there is passed over without a word.
        if (!screen || !dos_.Exists(*screen)) continue;
        const std::string leaf = Leaf(*screen);
        const std::string stem = leaf.substr(0, leaf.size() - 4);
        // Each screen follows the case of its own file: with the new name NEWS, top.ans becomes
        // news.ans while TOP.ASC becomes NEWS.ASC.
        plan_.moves.push_back({*screen, textDirectory_ + "/" + InCaseOf(stem, newName_) + leaf.substr(stem.size())});
      }
    }
    plan_.moves.push_back({oldPath_, newPath});

    // The menu itself is listed first because it is renamed even when no command changes. A file
    // with several changes appears several times, which only repeats the question.
    std::vector<std::string> touched{oldPath_};
    for (const MenuReference& change : plan_.changes) touched.push_back(change.file);
    for (const std::string& file : touched) {
      // Any holder but 0 refuses the move. A negative one means the menu is held but no process
      // number can be shown.
      if (const pid_t holder = EditLockHolder(file); holder != 0)
        return Error{Shown(file) + " is open in Kestrel" + (holder > 0 ? " (process " + std::to_string(holder) + ")" : "") +
                     ": kestrel mv changes no menu while it is edited"};
    }
    return Ok();
  }

  // Every changed menu and every new name, in one transaction; the menu's
  // own new name last.
  Result<void> Carry(const MenuTree& tree) {
    // Shown gives paths as seen from the start directory, and NamesOldScreens may have left dos in
    // the text directory, so it is set back before the transaction gets those names.
    if (auto entered = dos_.SetCurrentDirectory(installation_.startDirectory); !entered) return entered;
    FileTransaction transaction(dos_);
    for (const auto& [index, candidate] : candidates_) {
      // Contents are replaced under the old names, with the renames added afterwards. A menu that
      // links to itself is in both lists.
      const std::string& file = tree.menus[static_cast<std::size_t>(index)].hostPath;
      // Starts from the bytes as read, and each change for this file is applied to the result of
      // the one before.
      std::string bytes = candidate.bytes;
      for (const MenuReference& change : plan_.changes)
        if (change.file == file) bytes = WithCommandData(std::move(bytes), change.command, change.newData);
      // A candidate whose link led to another menu of the same name has no change in the plan, so
      // its bytes are equal and the file is not touched.
      if (bytes != candidate.bytes) transaction.Replace(Shown(file), candidate.bytes, std::move(bytes));
    }
    for (const FileMove& move : plan_.moves) transaction.Rename(Shown(move.from), Shown(move.to));
    // Has to be set before Commit, which is the call that carries everything out.
    transaction.beforeRename = options_.beforeRename;
    return transaction.Commit();
  }

  Installation& installation_;
  Dos& dos_;
  // Held by reference, like the installation: both must outlive the Mover, as the caller's do in
  // MoveMenu.
  const MoveOptions& options_;
  // oldName_ is without the extension; oldKey_ is made from the whole file name, extension
  // included, to match a link's file name.
  std::string newName_, oldPath_, oldFile_, oldName_, oldKey_, textDirectory_;
  std::map<int, Candidate> candidates_;  // by the menu's index in the tree
  MovePlan plan_;
};

class RefsCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("MENU", menu_, "the menu the links lead to")->required()->type_name("MENU");
    command.add_option("--format", format_, "text (one line per command, FILE:COMMAND: what it is) or json")
        ->type_name("FORMAT")
        ->check(CLI::IsMember({"text", "json"}));
  }

  int Run(Installation& installation, Streams streams) override {
    auto list = FindReferences(installation, menu_);
    if (!list) {
      streams.err << "kestrel refs: " << TerminalText(list.error()) << "\n";
      return kExitCannotRun;
    }
    // Menus that could not be read are reported on the error stream only, so the JSON stays whole;
    // they do not change the exit status.
    for (const std::string& unread : list->unread) streams.err << "kestrel refs: " << TerminalText(unread) << "\n";
    if (format_ == "json") {
      WriteReferencesJson(*list, installation.startDirectory, streams.out);
    } else {
      for (const MenuReference& link : list->links)
        streams.out << ReferenceLine(link, installation.startDirectory) << "\n";
    }
    // No link found has a status of its own, so a script can tell an unlinked menu without reading
    // the output.
    return list->links.empty() ? kExitFindings : kExitDone;
  }

 private:
  std::string menu_;
  std::string format_ = "text";
};

class MoveCommand : public Subcommand {
 public:
  void Define(CLI::App& command) override {
    command.add_option("OLD", old_, "the menu to rename")->required()->type_name("OLD");
    command.add_option("NEW", new_, "its new name (1 to 8 characters, with or without .MNU)")
        ->required()
        ->type_name("NEW");
    command.add_flag("--dry-run", options_.dryRun, "print what would change, and change nothing");
    command.add_flag("--with-screens", options_.withScreens,
                     "move OLD.ANS and OLD.ASC of the text directory too, and rewrite the commands that show them");
  }

  int Run(Installation& installation, Streams streams) override {
    // For a dry run the plan comes back in the same form, so the lines printed below are the same
    // as for a real move.
    auto plan = MoveMenu(installation, old_, new_, options_);
    if (!plan) {
      streams.err << "kestrel mv: " << TerminalText(plan.error()) << "\n";
      return kExitCannotRun;
    }
    WriteMoveLines(*plan, installation.startDirectory, streams.out);
    return kExitDone;
  }

 private:
  std::string old_, new_;
  MoveOptions options_;
};

}  // namespace

std::string RelinkedData(const std::string& data, const std::string& newName) {
  const std::string_view last = FileNamePart(data);
  const std::string prefix = data.substr(0, data.size() - last.size());
  // Finds how much of the last part is the name. For "top.mnu" it is 7 - 4 = 3, and with newName
  // "NEWS" the result is "news.mnu". With another extension the name ends at the first dot. With
  // no dot, find gives npos and std::min makes it the whole part.
  const std::size_t nameLength =
      EndsWithMenuExtension(last) ? last.size() - kMenuExtension.size() : std::min(last.find('.'), last.size());
  return prefix + InCaseOf(last.substr(0, nameLength), newName) + std::string(last.substr(nameLength));
}

Result<ReferenceList> FindReferences(Installation& installation, const std::string& menu) {
  auto path = ExistingMenuPath(installation, menu);
  if (!path) return Error{path.error()};
  // The path is handed over as well, because a menu given with a slash need not lie in the menu
  // directory.
  auto tree = ReadMenuTree(installation, {}, {*path});
  if (!tree) return Error{tree.error()};
  ReferenceList list;
  list.menu = *path;
  const int target = IndexOf(*tree, *path);
  for (const TreeMenu& from : tree->menus) {
    // Unlike a move, a search goes on past an unreadable menu and records that its answer may be
    // incomplete.
    if (!from.readError.empty())
      list.unread.push_back(PathFrom(installation.startDirectory, from.hostPath) + " cannot be read (" +
                            from.readError + "): its links are not known");
    // A menu's links to itself are listed like any others.
    for (const MenuLink& link : from.links)
      if (link.target == target) list.links.push_back(ReferenceOf(from.hostPath, link));
  }
  return list;
}

Result<MovePlan> MoveMenu(Installation& installation, const std::string& oldMenu, const std::string& newName,
                          const MoveOptions& options) {
  Mover mover(installation, options);
  // Kept in a variable, not returned at once, so that the current directory, which the Mover
  // changes, is set back after success and failure alike.
  auto plan = mover.Run(oldMenu, newName);
  (void)installation.dos.SetCurrentDirectory(installation.startDirectory);
  return plan;
}

std::string ReferenceLine(const MenuReference& reference, const std::string& fromDirectory) {
  // A host file name may hold any bytes, so it is made UTF-8 before it goes into the line.
  return HostTextAsUtf8(PathFrom(fromDirectory, reference.file)) + ":" + std::to_string(reference.command) + ": " +
         TypeWords(reference.type) + ", " + KeyPhrase(reference.hotKey) + ", security " +
         std::to_string(reference.security);
}

void WriteReferencesJson(const ReferenceList& list, const std::string& fromDirectory, std::ostream& out) {
  out << "{\n  \"menu\": " << JsonString(HostTextAsUtf8(PathFrom(fromDirectory, list.menu))) << ",\n  \"links\": [";
  for (std::size_t i = 0; i < list.links.size(); ++i) {
    const MenuReference& link = list.links[i];
    // The comma goes before every entry but the first, as JSON allows none after the last. int{}
    // has the type written as a number even where CommandType is a character type.
    out << (i > 0 ? "," : "") << "\n    {\"file\": " << JsonString(HostTextAsUtf8(PathFrom(fromDirectory, link.file)))
        << ", \"command\": " << link.command << ", \"type\": " << int{link.type}
        << ", \"type_name\": " << JsonString(TypeWords(link.type)) << ", \"hot_key\": " << JsonString(KeyWords(link.hotKey))
        << ", \"security\": " << link.security << ", \"data\": " << JsonString(HostTextAsUtf8(link.data)) << "}";
  }
  // An empty list closes on the line it was opened on, as "links": [].
  out << (list.links.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

// MoveCommand calls this after MoveMenu has succeeded, so for a real move the lines tell what has
// been done. They keep the plan's order: changed commands, then the screens, then the menu's own
// new name.
void WriteMoveLines(const MovePlan& plan, const std::string& fromDirectory, std::ostream& out) {
  for (const MenuReference& change : plan.changes)
    out << ReferenceLine(change, fromDirectory) << ": " << HostTextAsUtf8(change.data) << " -> "
        << HostTextAsUtf8(change.newData) << "\n";
  for (const FileMove& move : plan.moves)
    out << HostTextAsUtf8(PathFrom(fromDirectory, move.from)) << ": renamed to "
        << HostTextAsUtf8(PathFrom(fromDirectory, move.to)) << "\n";
}

std::unique_ptr<Subcommand> MakeRefsCommand() { return std::make_unique<RefsCommand>(); }
std::unique_ptr<Subcommand> MakeMoveCommand() { return std::make_unique<MoveCommand>(); }

}  // namespace kestrel
