#include "menu/MenuHistory.h"

#include <gtest/gtest.h>

#include "menu/MenuFile.h"

namespace kestrel {
namespace {

MenuDocument EmptyMenu() {
  MenuDocument doc;
  ClearDocument(doc);
  return doc;
}

// A menu of 50 commands with long data and 50 full lines: the most a state
// can differ by.
MenuDocument FullMenu(char fill) {
  MenuDocument doc = EmptyMenu();
  doc.commandCount = kMaxCommands;
  for (int j = 1; j <= kMaxCommands; ++j) {
    doc.Command(j).type = 1;
    doc.Command(j).data = std::string(kDataMax, fill);
    doc.text.Line(j).text = std::string(kDisplayTextMax, fill);
  }
  return doc;
}

std::string FileBytes(const MenuDocument& doc) {
  MenuDocument copy = doc;
  JoinDisplayText(copy);
  return EncodeMenu(copy);
}

EditPlace AtCommand(int j) {
  EditPlace place;
  place.listCursor = j;
  return place;
}

TEST(MenuHistory, UndoAndRedoWalkTheStatesAndNothingElseOfTheDocument) {
  MenuDocument doc = FullMenu('a');
  doc.fileName = "TOP.MNU";
  MenuHistory history;
  history.Start(doc);
  EXPECT_TRUE(history.AtSaved());
  const std::string read = FileBytes(doc);

  doc.Command(3).data = "changed";
  history.Record(doc, "change command 3", AtCommand(3), AtCommand(3));
  const std::string changed = FileBytes(doc);
  doc.header.promptText = "Choose : ";
  doc.text.Line(7) = TextLine{"seven", ColorPair{4, 2}};
  history.Record(doc, "prompt line", AtCommand(1), AtCommand(2));
  EXPECT_FALSE(history.AtSaved());
  EXPECT_FALSE(history.Differs(doc));

  doc.fileName = "OTHER.MNU";  // no part of a state
  auto undone = history.Undo(doc);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->what, "prompt line");
  EXPECT_EQ(undone->before, AtCommand(1));
  EXPECT_EQ(FileBytes(doc), changed);
  EXPECT_EQ(doc.fileName, "OTHER.MNU");
  ASSERT_TRUE(history.Undo(doc));
  EXPECT_EQ(FileBytes(doc), read);
  EXPECT_TRUE(history.AtSaved());
  EXPECT_FALSE(history.Undo(doc));

  auto redone = history.Redo(doc);
  ASSERT_TRUE(redone);
  EXPECT_EQ(redone->what, "change command 3");
  EXPECT_EQ(FileBytes(doc), changed);
  // A new step forgets the one undone.
  doc.Command(1).hotKey = 'Z';
  history.Record(doc, "change command 1", AtCommand(1), AtCommand(1));
  EXPECT_EQ(history.RedoSteps(), 0);
  EXPECT_EQ(history.UndoSteps(), 2);
  EXPECT_FALSE(history.Redo(doc));
}

TEST(MenuHistory, ARunOfTheSameChangeIsOneStepUnlessItComesBackOrWasSaved) {
  MenuDocument doc = EmptyMenu();
  MenuHistory history;
  history.Start(doc);
  TextPlace at;
  at.line = 1;
  EditPlace place;
  place.text = at;
  for (char c : std::string("abc")) {
    doc.text.Line(1).text += c;
    ++place.text.column;
    history.Record(doc, "typing on line 1", EditPlace{}, place, true);
  }
  EXPECT_EQ(history.UndoSteps(), 1);
  // Another change is a step of its own, even when asked to extend.
  doc.text.Line(1).text += 'd';
  history.Record(doc, "typing on line 2", EditPlace{}, place, true);
  EXPECT_EQ(history.UndoSteps(), 2);
  history.Undo(doc);
  EXPECT_EQ(doc.text.Line(1).text, "abc");

  // Typed and rubbed out again: the step goes.
  doc.text.Line(2).text = "x";
  history.Record(doc, "typing on line 2", EditPlace{}, place, true);
  doc.text.Line(2).text.clear();
  history.Record(doc, "typing on line 2", EditPlace{}, place, true);
  EXPECT_EQ(history.UndoSteps(), 1);

  // A state saved ends the run: undo still reaches it.
  history.MarkSaved();
  doc.text.Line(1).text += 'e';
  history.Record(doc, "typing on line 1", EditPlace{}, place, true);
  EXPECT_EQ(history.UndoSteps(), 2);
  history.Undo(doc);
  EXPECT_TRUE(history.AtSaved());
}

TEST(MenuHistory, AStepKeepsOnlyWhatItChanged) {
  MenuDocument doc = FullMenu('a');
  MenuHistory history;
  history.Start(doc);
  const std::size_t start = history.Bytes();
  doc.text.Line(5).text[0] = 'b';
  history.Record(doc, "typing on line 5", EditPlace{}, EditPlace{});
  const std::size_t typed = history.Bytes() - start;
  EXPECT_LT(typed, 2500u);  // a line, and the state's own places
  doc.Command(1).data = std::string(kDataMax, 'c');
  history.Record(doc, "change command 1", EditPlace{}, EditPlace{});
  EXPECT_LT(history.Bytes() - start - typed, 3000u);
  EXPECT_GT(start, 20000u);  // the first state holds it all
}

TEST(MenuHistory, TheOldestStepsGoPastAThousandOrPastTheMemoryBound) {
  // A thousand small steps all stay; the next pushes out the oldest, and
  // with it the state read, which no undo reaches again.
  MenuDocument doc = EmptyMenu();
  MenuHistory history;
  history.Start(doc);
  for (int n = 1; n <= MenuHistory::kMaxSteps + 5; ++n) {
    doc.Command(1).security = static_cast<std::int16_t>(n);
    history.Record(doc, "change command 1", EditPlace{}, EditPlace{});
  }
  EXPECT_EQ(history.UndoSteps(), MenuHistory::kMaxSteps);
  EXPECT_LT(history.Bytes(), std::size_t{4} << 20);
  while (history.Undo(doc)) {
  }
  EXPECT_EQ(doc.Command(1).security, 5);
  EXPECT_FALSE(history.AtSaved());

  // Steps that each change the whole menu meet the memory bound first.
  MenuHistory big;
  MenuDocument full = FullMenu('a');
  big.Start(full);
  for (int n = 0; n < 400; ++n) {
    full = FullMenu(static_cast<char>('a' + n % 26));
    full.Command(1).security = static_cast<std::int16_t>(n);
    big.Record(full, "import text", EditPlace{}, EditPlace{});
    ASSERT_LE(big.Bytes(), MenuHistory::kMaxBytes);
  }
  EXPECT_LT(big.UndoSteps(), 400);
  EXPECT_GT(big.UndoSteps(), 100);
  // One step always stays, whatever it holds.
  EXPECT_TRUE(big.Undo(full));
}

TEST(MenuHistory, ARefreshedStateIsTheSameStepAndStaysSaved) {
  MenuDocument doc = EmptyMenu();
  doc.commandCount = 1;
  doc.Command(1).type = 9;
  doc.text.Line(3).text = "third";
  MenuHistory history;
  history.Start(doc);
  doc.Command(1).security = 5;
  history.Record(doc, "change command 1", EditPlace{}, EditPlace{});
  const std::string bytes = FileBytes(doc);
  JoinDisplayText(doc);  // as a write does: three commands now
  history.Refresh(doc);
  history.MarkSaved();
  EXPECT_FALSE(history.Differs(doc));
  history.Undo(doc);
  EXPECT_EQ(doc.commandCount, 1);
  history.Redo(doc);
  EXPECT_EQ(doc.commandCount, 3);
  EXPECT_EQ(FileBytes(doc), bytes);
  EXPECT_TRUE(history.AtSaved());
}

}  // namespace
}  // namespace kestrel
