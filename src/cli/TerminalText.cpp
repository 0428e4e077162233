/*
 * Turns messages into UTF-8 line by line and decides whether output gets colours by default.
 */
#include "cli/TerminalText.h"

#include <algorithm>

#include "dos/HostNames.h"

namespace kestrel {

std::string TerminalText(const std::string& message) {
  std::string out;
  std::size_t start = 0;
  // The bound includes the end, so a final line break survives: "a\n" gives "a", then an empty
  // line.
  while (start <= message.size()) {
    const std::size_t end = std::min(message.find('\n', start), message.size());
    if (start > 0) out += '\n';
    out += HostTextAsUtf8(std::string_view(message).substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool ColorsByDefault(bool outputIsTerminal, const EnvironmentLookup& environment) {
  if (!outputIsTerminal) return false;
  const std::optional<std::string> noColor = environment("NO_COLOR");
  // An unset TERM is not "dumb" and so allows colours.
  return (!noColor || noColor->empty()) && environment("TERM") != "dumb";
}

}  // namespace kestrel
