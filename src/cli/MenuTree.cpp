/*
 * Lists the menu directory, then goes through a growing list of menus, decoding each one that can
 * be read and turning its Goto, Gosub and clear-Goto commands into links that hold positions in
 * that list. Plain names are answered from an index built while listing; names with a path go
 * through the DOS layer and may append a menu, which the same pass reaches later. The listing
 * therefore has to be complete before the first link is resolved. ReachedFromStart walks the
 * finished links and touches no files.
 */
#include "cli/MenuTree.h"

#include <algorithm>
#include <unordered_map>

#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "menu/MenuFile.h"
#include "ui/Dialogs.h"

namespace kestrel {
namespace {

constexpr CommandType kGotoType = 1, kGosubType = 2, kClearGotoType = 4;

bool IsLink(CommandType type) { return type == kGotoType || type == kGosubType || type == kClearGotoType; }

// Fills a tree that the caller owns. Call List first, then AddFromOutside for extra menus, then
// ReadAll. Menus are only ever appended, so an index stays good, while a reference to an element
// may dangle after the next Add.
class TreeReader {
 public:
  TreeReader(Installation& installation, MenuTree& tree) : installation_(installation), tree_(tree) {}

  Result<void> List() {
    auto listing = ListMenuDirectory(installation_);
    if (!listing) return Error{listing.error()};
    tree_.menuDirectory = listing->directory;
    for (const std::string& name : listing->names) {
      TreeMenu menu;
      menu.hostPath = tree_.menuDirectory + (tree_.menuDirectory == "/" ? "" : "/") + name;
      menu.name = WithoutMenuExtension(name);
      // Case variants sort upper case first, as the editor's look-up prefers.
      byKey_.emplace(NameKey(ShownName(name)), static_cast<int>(tree_.menus.size()));
      // Has to follow the emplace above, which took the list's size as the index this menu is
      // about to get.
      Add(std::move(menu));
    }
    if (auto top = byKey_.find(kStartMenu); top != byKey_.end()) tree_.start = top->second;
    return Ok();
  }

  void ReadAll(const MenuVisitor& visit) {
    // One document serves all menus, so a visitor must copy whatever it wants to keep after it
    // returns.
    MenuDocument doc;
    // Links may bring in menus from outside the directory: the list grows.
    for (std::size_t i = 0; i < tree_.menus.size(); ++i) {
      auto bytes = ReadMenuBytes(installation_.dos, tree_.menus[i].hostPath);
      if (!bytes) {
        tree_.menus[i].readError = bytes.error();
        continue;
      }
      tree_.menus[i].fileSize = bytes->size();
      // More bytes than the largest set of records may still not be the whole file, so the size is
      // asked for; if that fails, the count of bytes read stays.
      if (bytes->size() > kRecordSize * kMaxRecords) {
        if (auto size = installation_.dos.FileSize(tree_.menus[i].hostPath)) tree_.menus[i].fileSize = *size;
      }
      doc.fileName = tree_.menus[i].name;
      DecodeMenu(*bytes, doc);
      // Collected apart from the menu, because Resolve can append to tree_.menus and move its
      // elements. For the same reason the loop indexes the list afresh instead of holding a
      // reference.
      std::vector<MenuLink> links;
      for (int j = 1; j <= doc.commandCount; ++j) {
        const MenuCommand& c = doc.Command(j);
        if (!IsLink(c.type)) continue;
        MenuLink link{j, c.type, c.hotKey, c.security, c.data, MenuFileName(c.data), -1, ""};
        Resolve(link);
        links.push_back(std::move(link));
      }
      tree_.menus[i].commandCount = doc.commandCount;
      tree_.menus[i].links = std::move(links);
      if (visit) visit(static_cast<int>(i), tree_.menus[i], *bytes, doc);
    }
  }

 private:
  void Add(TreeMenu menu) {
    byPath_.emplace(menu.hostPath, static_cast<int>(tree_.menus.size()));
    tree_.menus.push_back(std::move(menu));
  }

  void Resolve(MenuLink& link) {
    // Empty data leaves target at -1 with no problem told, the same as a plain name that is not in
    // the listing.
    if (link.data.empty()) return;
    if (IsPlainName(link.fileName)) {
      if (auto found = byKey_.find(NameKey(link.fileName)); found != byKey_.end()) link.target = found->second;
      return;
    }
    // Refusals and missing files are remembered too, so a path used by many commands goes through
    // the DOS layer once.
    auto cached = resolved_.find(link.fileName);
    if (cached == resolved_.end()) cached = resolved_.emplace(link.fileName, ResolvePath(link.fileName)).first;
    link.target = cached->second.target;
    link.problem = cached->second.problem;
  }

  struct Resolution {
    int target = -1;
    std::string problem;
  };

  // A name with a path, through the DOS layer from the menu directory.
  Resolution ResolvePath(const std::string& fileName) {
    Dos& dos = installation_.dos;
    // Has to come before Confine, so that a relative path counts from the menu directory.
    if (auto entered = dos.SetCurrentDirectory(tree_.menuDirectory); !entered) return {-1, entered.error()};
    auto confined = dos.Confine(fileName);
    if (!confined) return {-1, confined.error()};
    auto host = dos.Resolve(*confined);
    if (!host) return {-1, host.error()};
    // A path may lead back to a menu already in the list, one of the directory's own included; its
    // index is reused so that it is not read twice.
    if (auto known = byPath_.find(*host); known != byPath_.end()) return {known->second, ""};
    // A file that is merely missing gives -1 and an empty problem, unlike the refusals around it,
    // which carry their error.
    if (!dos.Exists(*host)) return {};
    if (auto readable = dos.CheckReadable(*host); !readable) return {-1, readable.error()};
    return {AddFromOutside(*host), ""};
  }

 public:
  // A menu that is not in the directory's listing; its index.
  int AddFromOutside(const std::string& hostPath) {
    if (auto known = byPath_.find(hostPath); known != byPath_.end()) return known->second;
    TreeMenu menu;
    menu.hostPath = hostPath;
    menu.name = WithoutMenuExtension(PathFrom(tree_.menuDirectory, hostPath));
    menu.inDirectory = false;
    Add(std::move(menu));
    return static_cast<int>(tree_.menus.size()) - 1;
  }

 private:
  Installation& installation_;
  MenuTree& tree_;
  std::unordered_map<std::string, int> byKey_;   // plain names in the directory
  std::unordered_map<std::string, int> byPath_;  // host paths of every menu in the tree
  std::unordered_map<std::string, Resolution> resolved_;
};

}  // namespace

// "A.MNU" is plain; "SUB\A.MNU" and "C:A.MNU" are not and are resolved as paths.
bool IsPlainName(std::string_view name) { return name.find_first_of("\\/:") == std::string_view::npos; }

std::string NameKey(std::string_view pcName) { return AsciiUpper(pcName); }

// The extra menus go in after the listing, so that those the directory holds are recognised by
// host path, and before ReadAll, so that they are read as well. Resolving paths changes the
// current directory, hence the return to startDirectory at the end, whose failure is ignored.
Result<MenuTree> ReadMenuTree(Installation& installation, const MenuVisitor& visit,
                              const std::vector<std::string>& alsoRead) {
  MenuTree tree;
  TreeReader reader(installation, tree);
  if (auto listed = reader.List(); !listed) return Error{listed.error()};
  for (const std::string& path : alsoRead) reader.AddFromOutside(path);
  reader.ReadAll(visit);
  (void)installation.dos.SetCurrentDirectory(installation.startDirectory);
  return tree;
}

std::vector<bool> ReachedFromStart(const MenuTree& tree, std::optional<int> level) {
  std::vector<bool> reached(tree.menus.size(), false);
  if (tree.start < 0) return reached;
  std::vector<int> todo{tree.start};
  reached[static_cast<std::size_t>(tree.start)] = true;
  while (!todo.empty()) {
    const int from = todo.back();
    todo.pop_back();
    for (const MenuLink& link : tree.menus[static_cast<std::size_t>(from)].links) {
      if (link.target < 0 || (level && link.security > *level)) continue;
      if (reached[static_cast<std::size_t>(link.target)]) continue;
      // Marked when queued, not when taken out, so a menu enters the list once and menus that link
      // in a circle still come to an end.
      reached[static_cast<std::size_t>(link.target)] = true;
      todo.push_back(link.target);
    }
  }
  return reached;
}

}  // namespace kestrel
