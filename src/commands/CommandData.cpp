#include "commands/CommandData.h"

#include "commands/CommandList.h"
#include "menu/CommandTypes.h"
#include "screen/FieldEntry.h"

namespace kestrel {

void EditCommandData(Session& session, CommandForm& form) {
  MenuCommand& work = form.workCommand;
  if (TypePromptIndex(work.type) == kNoData) {
    work.data.clear();
    return;
  }
  const ListLayout& layout = LayoutOf(session.list);
  FieldOptions field;
  field.col = layout.dataCol;
  field.row = ListRowOf(session.list, session.list.listCursor);
  field.maxLength = kDataMax;
  field.width = layout.dataWidth;
  field.promptAttr = field.fieldAttr = field.doneAttr = kEditCellAttr;
  field.cursorAtEnd = false;
  const FieldResult result = EditField(session.ui, field, work.data);
  if (result.escaped) {
    form.formGoing = false;
    return;
  }
  work.data = result.text;
}

}  // namespace kestrel
