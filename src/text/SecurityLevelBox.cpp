// SecurityLevelBox: a titled window and a number field inside it.
#include "text/SecurityLevelBox.h"

#include "screen/FieldEntry.h"

namespace kestrel {

// Starts from the level entered last. The window is scoped, so both ways out close it.
bool AskSimulationLevel(Session& session, const LevelBoxLayout& layout) {
  WindowSpec box;
  box.rect = layout.rect;
  box.insideAttr = box.frameAttr = box.titleAttr = layout.boxAttr;
  box.title = " Sec. Level ";
  box.frame = FrameStyle::Double;
  ScopedWindow window(session.ui.windows, box);

  NumberOptions number;
  number.field.col = layout.fieldCol;
  number.field.row = layout.fieldRow;
  number.field.maxLength = number.field.width = 5;
  number.field.promptAttr = number.field.fieldAttr = number.field.doneAttr = layout.fieldAttr;
  number.field.cursorAtEnd = false;
  number.minimum = 0;
  // Five digits fill the five places of the field, and the limit stays below 32767, the highest
  // value a command's signed 16-bit security can have.
  number.maximum = 32000;
  const NumberResult result = EditNumber(session.ui, number, session.simulationLevel);
  // Leaves before the assignment, so an abandoned entry never reaches the session.
  if (result.escaped) return false;
  session.simulationLevel = static_cast<int>(result.value);
  return true;
}

}  // namespace kestrel
