// Rendering: for now only the prompt's key (see the header).
#include "text/Rendering.h"

namespace kestrel {

Key RenderMenuText(Session& session, int level, std::string_view extension) {
  (void)level;
  (void)extension;
  return session.ui.console.ReadKey();
}

}  // namespace kestrel
