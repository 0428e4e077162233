// DocumentFiles: writing the document from the screens that offer it, and
// the question that offers to save unsaved changes first. A write that
// fails is shown to the operator and leaves the document marked unsaved.
#pragma once

#include <string>

#include "session/Session.h"

namespace kestrel {

// Writes the document under `name` into the menu directory. On success the
// document is saved (and its name, previousFileName too, is `name` when
// `rename` is set); on failure the error box tells why and nothing changes.
bool WriteMenu(Session& session, const std::string& name, bool rename);

enum class SaveOutcome { NothingToSave, Saved, NotSaved, Cancelled };

// Offers to save unsaved changes to the menu `name` with the question box
// at (col, row). A new menu ("NONAME") asks for a name first. A write that
// fails counts as cancelled, so that nothing replaces the document.
SaveOutcome SaveIfModified(Session& session, const std::string& name, int col, int row);

// The " Save Name " entry box of the save questions, pre-filled with
// NONAME.MNU; returns the name with its extension forced to MNU, or nothing
// on Escape.
std::optional<std::string> AskSaveName(Session& session, int col, int row);

}  // namespace kestrel
