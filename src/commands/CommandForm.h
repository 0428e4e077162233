// CommandForm: edits one command in place on its row of the command list,
// field by field (type, data, hot key, security and, in the flags layout,
// the four flag sets), on a working copy that is stored only when the last
// step is confirmed. Escape in any step abandons the whole edit.
#pragma once

#include <array>
#include <cstdint>

#include "menu/MenuDocument.h"
#include "session/Session.h"

namespace kestrel {

struct CommandForm {
  MenuCommand workCommand;
  bool formGoing = true;
  bool appended = false;  // the command is being added on the add row
};

// Runs the form on the command under the list's cursor.
void EditCommand(Session& session);

// The security and flag bytes of the record before command `index`: command
// index - 1, or for command 1 the header (its highlight background and flag
// bytes). A new command takes its defaults from them.
struct RecordDefaults {
  std::int16_t security = 0;
  std::array<std::uint8_t, 4> flags{};
};
RecordDefaults PreviousRecord(const MenuDocument& doc, int index);

}  // namespace kestrel
