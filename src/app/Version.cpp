/*
 * Joins the version fixed at compile time with the commit, if any.
 */
#include "app/Version.h"

namespace kestrel {

std::string VersionText(std::string_view commit) {
  std::string text = "kestrel " KESTREL_VERSION;
  if (!commit.empty()) text.append(" (commit ").append(commit).append(")");
  return text;
}

}  // namespace kestrel
