/*
 * Builds the lines of a listing from the session's menu, or from the text files its commands name,
 * and sends them through one shared print path. Failures go to the error box, while an ending
 * signal leaves as a ConsoleEnded exception, so callers must let it pass.
 */
#include "dumps/Dumps.h"

#include "dos/HostNames.h"
#include "dos/Printer.h"
#include "dumps/DumpListings.h"
#include "ui/ErrorBox.h"

namespace kestrel {
namespace {

constexpr std::size_t kLongestPrintedLine = 255;

void Print(Session& session, const std::vector<std::string>& lines) {
  // Comes before the empty check, so earlier failures are told even when there is nothing to
  // print.
  TellEndedPrints(session);
  if (lines.empty()) return;
  const std::string& destination = session.printerDestination;
  Console& console = session.ui.console;
  const EndWatch watch{console.SignalFd(), [&console] { return console.EndingSignal() != 0; }};
  const auto printed = Printer(destination, PrinterLineEnd(destination)).Print(lines, session.printJobs, watch);
  // Tested before the result: once a signal is pending, the exception replaces any error box.
  if (const int signal = console.EndingSignal()) throw ConsoleEnded{signal};
  if (!printed) ErrorBox(session.ui, printed.error());
}

}  // namespace

void TellEndedPrints(Session& session) {
  for (const std::string& failure : session.printJobs.Collect()) ErrorBox(session.ui, failure);
}

void PrintMenuDump(Session& session) {
  Print(session, MenuDumpLines(session.doc, ShownName(session.doc.fileName)));
}

void PrintInnerTextDump(Session& session) {
  Print(session, InnerTextDumpLines(session.doc, ShownName(session.doc.fileName)));
}

void PrintRelatedTextDump(Session& session) {
  Dos& dos = session.dos;
  // The names built below add no directory, so the current one is set first.
  if (auto entered = dos.SetCurrentDirectory(session.bbs.textDirectory); !entered) {
    ErrorBox(session.ui, "The text directory cannot be entered: " + entered.error());
    return;
  }
  std::vector<std::string> lines;
  const MenuDocument& doc = session.doc;
  for (int j = 1; j <= doc.commandCount; ++j) {
    const MenuCommand& command = doc.Command(j);
    if (command.type != kHotKeysDisplayType) continue;
    // A file that is not there (or cannot be read) is left out.
    auto name = dos.Confine(command.data + ".ASC");
    if (!name) continue;
    TextReadOptions options;
    // A line of 300 characters is cut to 255.
    options.maxLineLength = kLongestPrintedLine;
    auto text = dos.ReadLines(*name, options);
    if (!text) continue;
    const auto file = RelatedTextDumpLines(command.data, text->lines);
    // Gathered first, so all files go out as one print; if none could be read, nothing is printed.
    lines.insert(lines.end(), file.begin(), file.end());
  }
  Print(session, lines);
}

}  // namespace kestrel
