// Site: the static web site of a menu tree as a caller of one security
// level walks it (kestrel site). A page per menu the caller can reach from
// the start-up menu, index.html being the start-up menu itself; on each,
// the menu's rendering with its hot keys as links: the key's letter in the
// rendering where it stands apart or is highlighted, else a legend beside
// the screen. Keys are taken as the walk takes them (the first command of
// that key the caller's level allows), and only those that change menus
// are links: Goto, Gosub, Clear Gosub and Goto, and Return, which leads
// back to the page the Gosub came from. A menu called by Gosub from
// several places therefore has a page for each way back ("message_top.html",
// "message_main.html"), where a Return can be met from it; deep chains of
// calls keep the last eight, a menu has at most four ways back of its own,
// and past that a Return is listed as "back". A link to a menu that is not there, or
// cannot be read, is shown as missing. Every link is relative.
//
// Pure: the menus come from a callback, the pages go back as names and
// bytes; the command writes them (SiteCommand.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CallerScreen.h"
#include "cli/MenuTree.h"

namespace kestrel {

// A menu as the site shows it: its commands and its rendering.
struct SiteSource {
  MenuDocument doc;
  CallerScreen screen;
};
// Reads and renders menu `menu` of the tree (called once for each menu the
// site reaches).
using SiteSourceReader = std::function<SiteSource(int menu)>;

// A key that changes menus.
struct SiteKey {
  std::uint8_t key = ' ';   // upper case; the automatic link's is 0x01
  int command = 0;          // 1..50
  CommandType type = 0;     // 1 Goto, 2 Gosub, 3 Return, 4 Clear Gosub and Goto
  int target = -1;          // the menu it leads to in the tree (not for a Return); -1: none
  std::string targetName;   // UTF-8: the target's name, or the file looked for
  std::string problem;      // why it leads nowhere ("is missing", "cannot be read: ...")
  std::optional<std::pair<int, int>> cell;  // its letter in the rendering: row and column, 1-based
};

struct SiteMenu {
  int menu = -1;            // in the tree
  std::string fileName;     // UTF-8, "TOP.MNU"
  CellRows rows;
  bool automatic = false;   // the rendering ends in an automatic link: keys holds only that one
  std::vector<SiteKey> keys;
};

// Where a key of a page leads.
struct PageLink {
  enum class Kind { Page, Missing, Back, Nowhere } kind = Kind::Nowhere;
  int page = -1;  // for Kind::Page
};

struct SitePage {
  int siteMenu = -1;
  std::vector<int> stack;     // the tree's menus the Returns go back to, the last first
  bool knownBelow = true;     // false: calls below the stack were dropped
  std::string file;           // "index.html", "main.html", "message_top.html"
  std::vector<PageLink> links;  // one per key of its menu
};

struct SitePlan {
  int level = 0;
  std::vector<SiteMenu> menus;  // in the order the walk reached them; the start-up menu first
  std::vector<SitePage> pages;  // pages[0] is index.html
  // The first page of each menu of the tree; -1 where the site has none.
  std::vector<int> pageOfMenu;
};

// The walk from the tree's start-up menu (which must be there).
SitePlan PlanSite(const MenuTree& tree, int level, const SiteSourceReader& read);

// The DOT of the tree with each node linking to its menu's page.
std::string SiteGraphDot(const SitePlan& plan, const MenuTree& tree);

struct SiteFile {
  std::string name;   // in the site's directory
  std::string bytes;
};

// The pages. `treeSvg` is the picture of the tree for the index (dot's
// SVG of SiteGraphDot); without one the index shows the tree as a nested
// list.
std::vector<SiteFile> SitePages(const SitePlan& plan, const MenuTree& tree, const std::string& treeSvg);

// Where `key`'s letter stands in the rows, by the rules above; cells in
// `taken` are not considered.
std::optional<std::pair<int, int>> FindKeyCell(const CellRows& rows, std::uint8_t key,
                                               const std::vector<std::pair<int, int>>& taken = {});

// The manifest of a site's directory: the files a run wrote there, which
// the next run may replace. Its bytes, and the names read from them (only
// plain names of pages; anything else is ignored).
inline constexpr const char* kSiteManifest = ".kestrel-site";
std::string SiteManifest(const std::vector<std::string>& names);
std::vector<std::string> ReadSiteManifest(std::string_view bytes);

// The <svg> element of a whole SVG document (what comes before it, the XML
// declaration and the doctype, left out); empty when there is none.
std::string SvgElement(std::string_view document);

}  // namespace kestrel
