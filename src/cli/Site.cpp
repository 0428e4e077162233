/*
 * Plans a web site of the menus a caller of one level can reach, and turns the plan into HTML
 * pages. Planner starts from the start-up menu's page and links pages one after another; linking a
 * page may append new ones, so the list of pages is also the queue of work. A page stands for a
 * menu together with the Gosub calls that led to it, so one menu may have several. SitePages then
 * only reads the finished plan, finding each link by the index of its key. The other functions
 * find a key's letter in a rendering, write and read the list of a site's files, and cut the SVG
 * element out of a document.
 */
#include "cli/Site.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "cli/Graph.h"
#include "dos/DosPath.h"
#include "dos/HostNames.h"
#include "render/HtmlPage.h"
#include "screen/Cp437.h"
#include "text/Rendering.h"

namespace kestrel {
namespace {

constexpr CommandType kGoto = 1, kGosub = 2, kReturn = 3, kClearGoto = 4;
constexpr std::size_t kCallsKept = 8;     // the calls a page knows the way back from
constexpr std::size_t kCallsMost = 50;    // the gosub stack's room; a deeper Gosub does nothing
constexpr int kWaysBackPerMenu = 4;       // pages of one menu with a way back of their own; past them, "back"

// Holds only while the four type numbers stay consecutive, with kGoto lowest and kClearGoto
// highest.
bool ChangesMenu(CommandType type) { return type >= kGoto && type <= kClearGoto; }

// The range from 0x80 takes in code page 437's accented letters, so a key's letter beside one
// counts as part of a word.
bool IsWordByte(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xA5);
}

std::uint8_t Upper(std::uint8_t c) { return static_cast<std::uint8_t>(AsciiUpper(static_cast<char>(c))); }

// A file name's part for pages: lower-case letters and digits, the rest
// as single hyphens.
std::string PageBase(std::string_view name) {
  // "A & B!" gives "a-b": the space adds a hyphen, the "&" and second space add none after it, and
  // the one for "!" is trimmed at the end. An underscore becomes a hyphen too, which leaves "_"
  // free for PageFor to join the parts of a file name. A name with no letter or digit gives
  // "menu".
  std::string base;
  for (char c : name) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) {
      base += lower;
    } else if (!base.empty() && base.back() != '-') {
      base += '-';
    }
  }
  while (!base.empty() && base.back() == '-') base.pop_back();
  return base.empty() ? "menu" : base;
}

std::string KeyLabel(std::uint8_t key) {
  if (key == ' ') return "Space";
  // Flipping bit 0x40 gives the usual caret form: 0x03 becomes 0x43, "^C", and 0x7F becomes 0x3F,
  // "^?".
  if (key < 0x20 || key == 0x7F) return "^" + std::string(1, static_cast<char>(key ^ 0x40));
  return Cp437ToUtf8(std::string(1, static_cast<char>(key)));
}

std::string TypeWords(CommandType type) {
  switch (type) {
    case kGoto: return "Goto";
    case kGosub: return "Gosub";
    case kReturn: return "Return";
    default: return "Clear Gosub and Goto";
  }
}

// Builds one plan and is then spent, as Run moves the plan out. It keeps references to the tree
// and the reader, so both must outlive it. Two kinds of menu index are in use: the tree's own, and
// the position in plan_.menus that SiteMenuOf gives.
class Planner {
 public:
  Planner(const MenuTree& tree, int level, const SiteSourceReader& read) : tree_(tree), read_(read) {
    plan_.level = level;
    plan_.pageOfMenu.assign(tree.menus.size(), -1);
  }

  // The start-up menu must come first, since the first page made gets the name "index" and the
  // first menu read becomes plan_.menus[0]. The loop asks for the size anew each time because Link
  // appends pages. It ends because equal states share a page and stacks are cut to kCallsKept, so
  // there are only so many states.
  SitePlan Run() {
    PageFor(tree_.start, {}, true);
    for (std::size_t p = 0; p < plan_.pages.size(); ++p) Link(static_cast<int>(p));
    return std::move(plan_);
  }

 private:
  using State = std::tuple<int, std::vector<int>, bool>;

  // Takes the tree's index of a menu and returns its index in plan_.menus, reading the menu on the
  // first request only. It may grow plan_.menus, so a reference into that vector must not be held
  // across a call.
  int SiteMenuOf(int menu) {
    if (auto known = siteMenus_.find(menu); known != siteMenus_.end()) return known->second;
    SiteSource source = read_(menu);
    SiteMenu site;
    site.menu = menu;
    site.fileName = HostTextAsUtf8(source.doc.fileName);
    site.rows = std::move(source.screen.rows);
    const TreeMenu& treeMenu = tree_.menus[static_cast<std::size_t>(menu)];
    auto keyOf = [&](int j) {
      const MenuCommand& c = source.doc.Command(j);
      SiteKey key{Upper(c.hotKey), j, c.type, -1, "", "", std::nullopt};
      // A Return has no fixed target; Link works it out from each page's stack.
      if (c.type == kReturn) return key;
      for (const MenuLink& link : treeMenu.links) {
        if (link.command != j) continue;
        if (link.target >= 0) {
          const TreeMenu& target = tree_.menus[static_cast<std::size_t>(link.target)];
          key.targetName = HostTextAsUtf8(target.name);
          if (target.readError.empty()) {
            // The target is set only when the menu could be read. Otherwise it stays -1 with the
            // name and problem filled in, and Link makes a Missing link of it.
            key.target = link.target;
          } else {
            key.problem = "cannot be read: " + HostTextAsUtf8(target.readError);
          }
        } else {
          key.targetName = link.data.empty() ? "(no name)" : HostTextAsUtf8(link.fileName);
          key.problem = link.problem.empty() ? "is missing" : HostTextAsUtf8(link.problem);
        }
      }
      return key;
    };
    if (const int automatic = source.screen.autoJumpCommand; automatic != 0) {
      site.automatic = true;
      site.keys.push_back(keyOf(automatic));
      // Replaces the command's own key with the marker that Describe, TreeList and Page test for
      // to write the link without a key label.
      site.keys.back().key = kAutomaticHotKey;
    } else {
      // The walk takes the first command of a key that the level allows.
      std::set<std::uint8_t> seen;
      std::vector<std::pair<int, int>> taken;
      for (int j = 1; j <= source.doc.commandCount; ++j) {
        const MenuCommand& c = source.doc.Command(j);
        if (c.hotKey == kAutomaticHotKey || c.security > plan_.level) continue;
        // The order of the tests matters. A command above the caller's level is passed over before
        // it can claim its key, but an allowed one claims it even when it changes no menu. At
        // level 10, with three commands on M, the first of security 50, the second an allowed one
        // that changes no menu and the third a Goto, the second takes M and the Goto gets no link.
        if (!seen.insert(Upper(c.hotKey)).second || !ChangesMenu(c.type)) continue;
        SiteKey key = keyOf(j);
        key.cell = FindKeyCell(site.rows, key.key, taken);
        if (key.cell) taken.push_back(*key.cell);
        site.keys.push_back(std::move(key));
      }
    }
    plan_.menus.push_back(std::move(site));
    const int index = static_cast<int>(plan_.menus.size()) - 1;
    siteMenus_.emplace(menu, index);
    return index;
  }

  // Whether a Return can be met from `menu` at its own depth: on the menu
  // itself or on one its Gotos (chains of them) lead to. Where none can,
  // the way back does not matter, and the menu has one page for all.
  bool MeetsReturn(int menu) {
    // The answer is kept for each menu, as PageFor asks again for every new way of reaching it.
    if (auto known = meetsReturn_.find(menu); known != meetsReturn_.end()) return known->second;
    std::set<int> seen{menu};
    std::vector<int> todo{menu};
    bool found = false;
    while (!todo.empty() && !found) {
      const int at = todo.back();
      todo.pop_back();
      // Copied: SiteMenuOf may grow the list.
      const std::vector<SiteKey> keys = plan_.menus[static_cast<std::size_t>(SiteMenuOf(at))].keys;
      for (const SiteKey& key : keys) {
        if (key.type == kReturn) found = true;
        // Only Gotos are followed, since they keep the stack as it is. A Gosub goes one call
        // deeper and its Return comes back here, and a Clear Gosub and Goto empties the stack. The
        // set of seen menus ends the search when Gotos form a ring.
        if (key.type == kGoto && key.target >= 0 && seen.insert(key.target).second) todo.push_back(key.target);
      }
    }
    meetsReturn_.emplace(menu, found);
    return found;
  }

  // Returns the page for a menu reached with these calls behind it, making it if there is none
  // yet. The stack holds the tree's menu indices, the latest caller last. The new page has no
  // links until Run's loop comes to it. It may grow both vectors of the plan, so callers must copy
  // what they need from them first.
  int PageFor(int menu, std::vector<int> stack, bool knownBelow) {
    // Where no Return can be met, the calls make no difference, so they are dropped before the
    // lookup and all ways to the menu share one page.
    if ((!stack.empty() || !knownBelow) && !MeetsReturn(menu)) {
      stack.clear();
      knownBelow = true;
    }
    // Takes a copy of the stack, as the stack itself is moved into the page before the state is
    // stored.
    State state{menu, stack, knownBelow};
    if (auto known = pages_.find(state); known != pages_.end()) return known->second;
    const bool wayBack = !stack.empty();
    // This stands after the lookup, so the ways back already kept are still found once the limit
    // is reached. A fifth caller gets the page with an empty stack and knownBelow false, whose
    // Return is a "back". The call goes no deeper than once, because the empty stack is not a way
    // back.
    if (wayBack && waysBack_[menu] >= kWaysBackPerMenu) return PageFor(menu, {}, false);  // too many to keep
    if (wayBack) ++waysBack_[menu];
    SitePage page;
    page.siteMenu = SiteMenuOf(menu);
    page.stack = std::move(stack);
    page.knownBelow = knownBelow;
    std::string name;
    if (plan_.pages.empty()) {
      name = "index";
    } else {
      name = PageBase(tree_.menus[static_cast<std::size_t>(menu)].name);
      if (!page.stack.empty()) {
        // Only the latest caller is named: MESSAGE called from TOP gives "message_top".
        name += "_" + PageBase(tree_.menus[static_cast<std::size_t>(page.stack.back())].name);
      } else if (!knownBelow) {
        name += "_back";
      }
    }
    std::string file = name + ".html";
    // Names can clash, for instance when two stacks differ only below their last caller. The
    // second then becomes "message_top_2.html", and the count goes on until a name is free.
    for (int n = 2; !files_.insert(file).second; ++n) file = name + "_" + std::to_string(n) + ".html";
    page.file = std::move(file);
    plan_.pages.push_back(std::move(page));
    const int index = static_cast<int>(plan_.pages.size()) - 1;
    pages_.emplace(std::move(state), index);
    // Only the first page made for a menu is kept here; the menu tree and the graph link to that
    // one.
    if (plan_.pageOfMenu[static_cast<std::size_t>(menu)] < 0) plan_.pageOfMenu[static_cast<std::size_t>(menu)] = index;
    return index;
  }

  // Fills in one link for each key of the page's menu, in the same order, since Page pairs them by
  // index. The links are gathered in a local vector and stored at the end, as PageFor may move the
  // pages in between.
  void Link(int p) {
    const int siteMenu = plan_.pages[static_cast<std::size_t>(p)].siteMenu;
    const int menu = plan_.menus[static_cast<std::size_t>(siteMenu)].menu;
    const std::size_t keyCount = plan_.menus[static_cast<std::size_t>(siteMenu)].keys.size();
    std::vector<PageLink> links;
    for (std::size_t k = 0; k < keyCount; ++k) {
      // Copies: PageFor may grow the vectors.
      const SiteKey key = plan_.menus[static_cast<std::size_t>(siteMenu)].keys[k];
      std::vector<int> stack = plan_.pages[static_cast<std::size_t>(p)].stack;
      bool knownBelow = plan_.pages[static_cast<std::size_t>(p)].knownBelow;
      PageLink link;
      // With TOP and then MAIN on the stack, a Return leads to MAIN's page with only TOP left on
      // it. With an empty stack it depends on knownBelow: if true, there was no call to return
      // from; if false, the caller is no longer known, and the link is a "back".
      if (key.type == kReturn) {
        if (!stack.empty()) {
          const int back = stack.back();
          stack.pop_back();
          link = {PageLink::Kind::Page, PageFor(back, std::move(stack), knownBelow)};
        } else {
          link.kind = knownBelow ? PageLink::Kind::Nowhere : PageLink::Kind::Back;
        }
      } else if (key.target < 0) {
        link.kind = PageLink::Kind::Missing;
      } else if (key.type == kGosub) {
        if (knownBelow && stack.size() >= kCallsMost) {
          link.kind = PageLink::Kind::Nowhere;
        } else {
          // The menu pushed is the one holding the Gosub, as that is where a Return must lead.
          stack.push_back(menu);
          if (stack.size() > kCallsKept) {
            // On the ninth call the oldest is dropped from the front, leaving eight. knownBelow
            // must turn false with it, or a Return after those eight would be taken for one
            // without a Gosub.
            stack.erase(stack.begin());
            knownBelow = false;
          }
          link = {PageLink::Kind::Page, PageFor(key.target, std::move(stack), knownBelow)};
        }
      } else if (key.type == kClearGoto) {
        // With the calls cleared, nothing lies below: a Return met from here leads nowhere, not
        // "back".
        link = {PageLink::Kind::Page, PageFor(key.target, {}, true)};
      } else {
        // A Goto stays at the same depth, so the target's Return goes where this menu's would.
        link = {PageLink::Kind::Page, PageFor(key.target, std::move(stack), knownBelow)};
      }
      links.push_back(link);
    }
    plan_.pages[static_cast<std::size_t>(p)].links = std::move(links);
  }

  const MenuTree& tree_;
  const SiteSourceReader& read_;
  SitePlan plan_;
  // From the tree's index of a menu to its index in plan_.menus.
  std::map<int, int> siteMenus_;
  std::map<State, int> pages_;
  // File names already given out, so that no two pages share one.
  std::set<std::string> files_;
  std::map<int, bool> meetsReturn_;
  // How many pages with a non-empty stack each menu has, counted up to kWaysBackPerMenu.
  std::map<int, int> waysBack_;
};

// --- The pages -------------------------------------------------------------

std::string Href(const SitePlan& plan, int page) { return plan.pages[static_cast<std::size_t>(page)].file; }

// Goes from the page to its site menu and from there to the tree's menu, as a page's index fits
// neither list of menus.
std::string MenuName(const SitePlan& plan, const MenuTree& tree, int page) {
  const SiteMenu& menu = plan.menus[static_cast<std::size_t>(plan.pages[static_cast<std::size_t>(page)].siteMenu)];
  return HostTextAsUtf8(tree.menus[static_cast<std::size_t>(menu.menu)].name);
}

// What a key does, in words, for the legend and the letter's title.
struct KeyText {
  std::string title;   // plain text
  std::string legend;  // HTML
};

// The title is left unescaped while the legend is finished HTML, so the two must not be swapped.
// The automatic link has no key to press and gets no label.
KeyText Describe(const SitePlan& plan, const MenuTree& tree, const SiteKey& key, const PageLink& link) {
  const std::string label = key.key == kAutomaticHotKey ? "" : KeyLabel(key.key) + ": ";
  switch (link.kind) {
    case PageLink::Kind::Page: {
      const std::string name = MenuName(plan, tree, link.page);
      const std::string what = key.type == kReturn ? "back to " + name : TypeWords(key.type) + " " + name;
      return {label + what, "<a href=\"" + HtmlEscaped(Href(plan, link.page)) + "\">" +
                                HtmlEscaped(key.type == kReturn ? "back to " + name : name) + "</a>" +
                                (key.type == kGosub ? " (and back)" : "")};
    }
    case PageLink::Kind::Missing: {
      const std::string what = key.targetName + " " + key.problem;
      return {label + TypeWords(key.type) + " " + what,
              "<span class=\"missing-target\">" + HtmlEscaped(what) + "</span>"};
    }
    case PageLink::Kind::Back:
      return {label + "back (to the menu that called this one)", "back (to the menu that called this one)"};
    case PageLink::Kind::Nowhere:
    default:
      if (key.type == kReturn)
        return {label + "back: no Gosub led here, so the key does nothing",
                "back: no Gosub led here, so the key does nothing"};
      return {label + "Gosub: the calls go 50 deep, so the key does nothing",
              "Gosub: the calls go 50 deep, so the key does nothing"};
  }
}

std::string TreeList(const SitePlan& plan, const MenuTree& tree) {
  std::vector<bool> listed(plan.menus.size(), false);
  std::map<int, int> siteMenuOf;
  // The way back from the tree's indices, which keys hold as targets, to those in plan.menus.
  for (std::size_t m = 0; m < plan.menus.size(); ++m) siteMenuOf[plan.menus[m].menu] = static_cast<int>(m);
  std::string out;
  // Depth first from the start, each menu once, without recursion (a chain
  // of menus may be long).
  struct Step {
    int siteMenu;
    std::size_t key;
  };
  auto entry = [&](int siteMenu) {
    const int page = plan.pageOfMenu[static_cast<std::size_t>(plan.menus[static_cast<std::size_t>(siteMenu)].menu)];
    return "<a href=\"" + HtmlEscaped(Href(plan, page)) + "\">" + HtmlEscaped(MenuName(plan, tree, page)) + "</a>";
  };
  // The item of a menu is left open here and below, so that its links can nest inside it; it is
  // closed when the menu's keys run out.
  out += "<ul class=\"tree\">\n<li>" + entry(0);
  listed[0] = true;
  std::vector<Step> path{{0, 0}};
  std::vector<bool> opened{false};  // whether each step's <ul> of links is open
  while (!path.empty()) {
    Step& step = path.back();
    const SiteMenu& menu = plan.menus[static_cast<std::size_t>(step.siteMenu)];
    if (step.key >= menu.keys.size()) {
      if (opened.back()) out += "</ul>\n";
      out += "</li>\n";
      path.pop_back();
      opened.pop_back();
      continue;
    }
    // The key is counted on before anything is pushed, because push_back may move the steps and
    // leave `step` dangling. The next round takes the last step anew and goes on with the
    // following key.
    const SiteKey& key = menu.keys[step.key++];
    if (key.type == kReturn) continue;
    std::string line = "<li>" + (key.key == kAutomaticHotKey ? std::string("(by itself)")
                                                              : "<kbd>" + HtmlEscaped(KeyLabel(key.key)) + "</kbd>") +
                       " ";
    // Opened at the first key to be listed, so a menu with no keys, or only Returns, gets no empty
    // list.
    if (!opened.back()) {
      out += "\n<ul>\n";
      opened.back() = true;
    }
    if (key.target < 0) {
      out += line + "<span class=\"missing-target\">" + HtmlEscaped(key.targetName + " " + key.problem) +
             "</span></li>\n";
      continue;
    }
    const int target = siteMenuOf.at(key.target);
    // A menu already listed gets a link but is not gone into again, which ends the walk where
    // menus lead back to each other.
    if (listed[static_cast<std::size_t>(target)]) {
      out += line + entry(target) + " (above)</li>\n";
      continue;
    }
    listed[static_cast<std::size_t>(target)] = true;
    out += line + entry(target);
    path.push_back({target, 0});
    opened.push_back(false);
  }
  return out + "</ul>\n";
}

std::string Page(const SitePlan& plan, const MenuTree& tree, int p, const std::string& treeSvg) {
  const SitePage& page = plan.pages[static_cast<std::size_t>(p)];
  const SiteMenu& menu = plan.menus[static_cast<std::size_t>(page.siteMenu)];
  std::vector<CellMark> marks;
  std::string legend;
  for (std::size_t k = 0; k < menu.keys.size(); ++k) {
    const SiteKey& key = menu.keys[k];
    // Relies on Link having stored one link per key, in the order of the keys.
    const PageLink& link = page.links[k];
    const KeyText text = Describe(plan, tree, key, link);
    if (key.cell) {
      CellMark mark{key.cell->first, key.cell->second, "", "", text.title};
      if (link.kind == PageLink::Kind::Page) {
        mark.href = Href(plan, link.page);
        mark.cssClass = "key";
      } else {
        mark.cssClass = link.kind == PageLink::Kind::Missing ? "missing" : "back";
      }
      marks.push_back(std::move(mark));
      // A key marked on the screen needs no legend line if it leads to a page or a missing menu.
      // Back and Nowhere are listed even when marked, and a key without a cell is listed whatever
      // its kind.
      if (link.kind != PageLink::Kind::Back && link.kind != PageLink::Kind::Nowhere) continue;
    }
    legend += "<li>";
    legend += key.key == kAutomaticHotKey ? "Goes on by itself: " : "<kbd>" + HtmlEscaped(KeyLabel(key.key)) + "</kbd>";
    legend += text.legend + "</li>\n";
  }
  HtmlPageParts parts;
  const std::string name = MenuName(plan, tree, p);
  parts.title = name + " - as a caller of level " + std::to_string(plan.level) + " sees it";
  parts.screen = HtmlScreen(menu.rows, marks);
  if (!legend.empty()) parts.beside = "<h2>Keys</h2>\n<ul>\n" + legend + "</ul>\n";
  std::string below = "<footer>\n<p>" + HtmlEscaped(menu.fileName) + " as a caller of security level " +
                      std::to_string(plan.level) + " sees it";
  if (!page.stack.empty()) {
    below += "; called by Gosub from " + HtmlEscaped(HostTextAsUtf8(tree.menus[static_cast<std::size_t>(page.stack.back())].name));
  }
  below += ".";
  if (p != 0) below += " <a href=\"index.html\">The start</a> &middot; <a href=\"index.html#tree\">the menu tree</a>.";
  below += "</p>\n</footer>\n";
  // Page 0 is the index, and the tree is written only there, where the other pages'
  // "index.html#tree" links point.
  if (p == 0) {
    below += "<section id=\"tree\">\n<h2>The menu tree</h2>\n";
    below += treeSvg.empty() ? TreeList(plan, tree) : treeSvg + "\n";
    below += "</section>\n";
  }
  parts.below = below;
  return HtmlPage(parts);
}

}  // namespace

SitePlan PlanSite(const MenuTree& tree, int level, const SiteSourceReader& read) {
  return Planner(tree, level, read).Run();
}

std::string SiteGraphDot(const SitePlan& plan, const MenuTree& tree) {
  return MenuGraphDot(tree, plan.level, [&](int menu) {
    const int page = plan.pageOfMenu[static_cast<std::size_t>(menu)];
    // A menu the caller cannot reach has no page and gets an empty link.
    return page < 0 ? std::string() : Href(plan, page);
  });
}

std::vector<SiteFile> SitePages(const SitePlan& plan, const MenuTree& tree, const std::string& treeSvg) {
  std::vector<SiteFile> files;
  for (std::size_t p = 0; p < plan.pages.size(); ++p)
    files.push_back({plan.pages[p].file, Page(plan, tree, static_cast<int>(p), treeSvg)});
  return files;
}

std::optional<std::pair<int, int>> FindKeyCell(const CellRows& rows, std::uint8_t key,
                                               const std::vector<std::pair<int, int>>& taken) {
  // These keys have no letter to look for. Other keys must come in upper case, as only the
  // screen's side is folded below.
  if (key == ' ' || key == 0 || key == kAutomaticHotKey) return std::nullopt;
  // The best place first: a letter on its own that is highlighted, then one
  // on its own ("M  Main", "[M]"), then a highlighted one in a word ("^Q^uit").
  std::optional<std::pair<int, int>> best;
  int bestRank = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<Cell>& row = rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (Upper(row[c].ch) != key) continue;
      const std::pair<int, int> here{static_cast<int>(r) + 1, static_cast<int>(c) + 1};
      if (std::find(taken.begin(), taken.end(), here) != taken.end()) continue;
      const Cell* left = c > 0 ? &row[c - 1] : nullptr;
      const Cell* right = c + 1 < row.size() ? &row[c + 1] : nullptr;
      // The edge of a row counts as a gap, so a letter in the first or last column can stand
      // alone.
      const bool alone = (left == nullptr || !IsWordByte(left->ch)) && (right == nullptr || !IsWordByte(right->ch));
      // Highlighted means that the colour differs from a neighbour's. Spaces are passed over,
      // since their colour says little about the text around them.
      auto differs = [&](const Cell* other) { return other != nullptr && other->attr != row[c].attr && other->ch != ' '; };
      const bool highlighted = differs(left) || differs(right);
      const int rank = alone && highlighted ? 3 : alone ? 2 : highlighted ? 1 : 0;
      // Starting from 0 and asking for a higher rank does two things: a letter inside a plain
      // word, rank 0, is never chosen, and among equals the first from the top left stays. For M,
      // the one in "[M]" in a single colour has rank 2 and wins over a highlighted M in a word,
      // rank 1.
      if (rank > bestRank) {
        bestRank = rank;
        best = here;
      }
    }
  }
  return best;
}

std::string SiteManifest(const std::vector<std::string>& names) {
  std::string out =
      "# kestrel site: the files it wrote in this directory. The next run replaces\n"
      "# these, removes those it no longer writes, and leaves every other file alone.\n";
  // One name to a line. The heading lines above need no special care on reading, as "#" and spaces
  // do not pass ReadSiteManifest's test for names.
  for (const std::string& name : names) out += name + "\n";
  return out;
}

std::vector<std::string> ReadSiteManifest(std::string_view bytes) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // The last line counts even without a line end.
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only names such as a run writes: a page, no directory, not hidden.
    const bool page = line.size() > 5 && line.substr(line.size() - 5) == ".html" && line.front() != '.' &&
                      std::all_of(line.begin(), line.end(), [](char c) {
                        // With no slash, backslash or colon allowed, a name read here cannot lead
                        // out of the site's directory. The set has to cover what PageFor puts into
                        // names, or a later run would not know its own pages again.
                        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
                      });
    if (page) names.emplace_back(line);
  }
  return names;
}

std::string SvgElement(std::string_view document) {
  const std::size_t start = document.find("<svg");
  // The last closing tag is taken, so SVG elements nested inside the outer one stay whole.
  const std::size_t end = document.rfind("</svg>");
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return "";
  // The 6 is the length of the closing tag, which belongs to the element.
  return std::string(document.substr(start, end + 6 - start));
}

}  // namespace kestrel
