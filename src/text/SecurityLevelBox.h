// SecurityLevelBox: the " Sec. Level " box that asks for the security level
// of a simulation. Each caller places and colours it; all of them show and
// update the level last entered in the run (Session::simulationLevel).
#pragma once

#include "session/Session.h"

namespace kestrel {

struct LevelBoxLayout {
  Rect rect;             // the window, frame included (double frame)
  Attr boxAttr;          // frame, title and inside
  int fieldCol, fieldRow;  // the five places of the number
  Attr fieldAttr;
};

// Edits the level (0..32000) with the cursor at the start of the field and
// closes the box. False on Escape, which leaves the level as it was.
bool AskSimulationLevel(Session& session, const LevelBoxLayout& layout);

}  // namespace kestrel
