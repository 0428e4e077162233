// Fuzz target: what kestrel site reads back from outside: the manifest an
// earlier run left in the site's directory (which anyone may have edited)
// and the SVG document dot wrote. Every name read from a manifest is a
// plain page name that stays in the directory; a manifest written from
// those names reads back the same. The picture taken from an SVG document
// is empty or one <svg> element.
#include <string>

#include "FuzzSupport.h"
#include "cli/Site.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> names = ReadSiteManifest(bytes);
  for (const std::string& name : names) {
    FUZZ_CHECK(name.find('/') == std::string::npos);
    FUZZ_CHECK(name.find('\0') == std::string::npos);
    FUZZ_CHECK(!name.empty() && name.front() != '.');
    FUZZ_CHECK(name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0);
  }
  FUZZ_CHECK(ReadSiteManifest(SiteManifest(names)) == names);
  const std::string svg = SvgElement(bytes);
  FUZZ_CHECK(svg.empty() || (svg.rfind("<svg", 0) == 0 && svg.size() >= 10 &&
                             svg.compare(svg.size() - 6, 6, "</svg>") == 0));
  return 0;
}
