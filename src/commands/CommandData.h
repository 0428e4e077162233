// CommandData: the data step of the command form: the data of the working
// command, entered the way its type asks for it.
#pragma once

#include "commands/CommandForm.h"
#include "session/Session.h"

namespace kestrel {

// Edits form.workCommand.data for its type; a type without data gets empty
// data at once. Escape clears form.formGoing.
void EditCommandData(Session& session, CommandForm& form);

// The top row of the window that shows the data prompt: beside the data cell
// in the flags layout, above (or, near the top, below) the row otherwise.
int DataPromptRow(const ListState& list);

}  // namespace kestrel
