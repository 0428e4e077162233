#include "session/DocumentHistory.h"

#include <utility>

namespace kestrel {

void StartHistory(Session& session) {
  session.history.Start(session.doc);
  session.changeName.clear();
}

void EnsureHistory(Session& session) {
  if (!session.history.Started()) StartHistory(session);
}

void MarkChanged(Session& session, std::string_view what) {
  session.doc.saved = false;
  if (session.changeName.empty()) session.changeName = what;
}

void MarkUnsaved(Session& session) { session.doc.saved = false; }

EditPlace ListPlace(const Session& session) {
  EditPlace place;
  place.listCursor = session.list.listCursor;
  place.listTop = session.list.listTop;
  return place;
}

void RecordChanges(Session& session, const EditPlace& before, const EditPlace& after, bool extendsLast) {
  MenuHistory& history = session.history;
  std::string what = std::exchange(session.changeName, std::string());
  if (!history.Started()) {
    history.Start(session.doc);
    return;
  }
  if (!history.Differs(session.doc)) return;
  history.Record(session.doc, what.empty() ? "change" : std::move(what), before, after, extendsLast);
  session.doc.saved = false;
}

void RecordEquivalent(Session& session) {
  if (session.history.Started()) {
    session.history.Refresh(session.doc);
  } else {
    StartHistory(session);
  }
}

void RecordWritten(Session& session) {
  RecordEquivalent(session);
  session.history.MarkSaved();
  session.doc.saved = true;
}

namespace {

// Undo and redo: what is not recorded yet is a step of its own first.
template <class Move>
std::optional<MenuHistory::Step> MoveInHistory(Session& session, Move move) {
  const EditPlace here = ListPlace(session);
  RecordChanges(session, here, here);
  std::optional<MenuHistory::Step> step = move(session.history, session.doc);
  if (step) session.doc.saved = session.history.AtSaved();
  return step;
}

}  // namespace

std::optional<MenuHistory::Step> UndoChange(Session& session) {
  return MoveInHistory(session, [](MenuHistory& h, MenuDocument& doc) { return h.Undo(doc); });
}

std::optional<MenuHistory::Step> RedoChange(Session& session) {
  return MoveInHistory(session, [](MenuHistory& h, MenuDocument& doc) { return h.Redo(doc); });
}

}  // namespace kestrel
