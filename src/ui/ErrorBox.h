// ErrorBox: tells the operator about a failure. A framed window in the middle
// of the screen with the message and "Press any key"; after the key the
// screen comes back as it was. NoticeBox is the same box for something the
// program did on its own that the operator should know about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/Ui.h"

namespace kestrel {

void ErrorBox(Ui& ui, const std::string& message);   // titled " Error ", with a beep
void NoticeBox(Ui& ui, const std::string& message);  // titled " Notice ", no beep
// The same box titled " Warning ", with a beep, that asks: `question` stands
// where "Press any key" does, and one of the `accepted` characters answers.
char WarningQuestion(Ui& ui, const std::string& message, std::string_view question, std::string_view accepted);

}  // namespace kestrel
