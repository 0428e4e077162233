// FieldEntry: positions inside the text are 0-based here; `first` is the
// first character shown. The cursor goes from the first character to just
// after the last; a full field refuses more characters with a beep.
#include "screen/FieldEntry.h"

#include <algorithm>
#include <cctype>

namespace kestrel {
namespace {

bool IsBlank(char c) { return c == ' '; }

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// One edit of one field: Run redraws through Show before each key, and every change keeps pos_
// within 0 and Length(). The options are held by reference and must outlive the editor.
class FieldEditor {
 public:
  FieldEditor(Ui& ui, const FieldOptions& o, const std::string& initial)
      : ui_(ui), o_(o), text_(initial.substr(0, static_cast<size_t>(std::max(0, o.maxLength)))) {
    col_ = o_.col + static_cast<int>(o_.prompt.size());
    width_ = o_.width > 0 ? o_.width : o_.maxLength;
    // The field is cut at the screen's right edge but keeps at least one cell: on 80 columns, a
    // field starting at column 71 gets 10 at most.
    width_ = std::max(1, std::min(width_, TextScreen::kColumns - col_ + 1));
    insert_ = o_.insert;
    pos_ = o_.cursorAtEnd ? static_cast<int>(text_.size()) : 0;
  }

  FieldResult Run() {
    if (!o_.prompt.empty()) ui_.screen.Write(o_.col, o_.row, o_.prompt, o_.promptAttr);
    const CursorShape shape = ui_.screen.GetCursorShape();
    if (shape == CursorShape::Hidden) ui_.screen.SetCursorShape(CursorShape::Normal);
    // Any first key ends the fresh state, so an arrow pressed first keeps the old text for
    // editing.
    bool fresh = true;
    FieldResult result;
    for (;;) {
      Show();
      const Key key = ui_.console.ReadKey();
      const bool wasFresh = fresh;
      fresh = false;
      if (key == keys::Enter) break;
      if (key == keys::Escape) {
        result.escaped = true;
        break;
      }
      if (key.IsExtended()) {
        Move(key);
      } else if (key == keys::Backspace) {
        if (pos_ > 0) text_.erase(static_cast<size_t>(--pos_), 1);
      } else if (key.Character() >= 32) {
        // Clearing comes before Type, so a field full of old text still takes this character
        // without a beep.
        if (wasFresh && o_.firstKeyReplaces) {
          text_.clear();
          pos_ = 0;
        }
        Type(key.Character());
      }
    }
    result.text = (o_.trim && !result.escaped) ? Trimmed(text_) : text_;
    // Scrolling back to the start shows the beginning of a long result; DrawText's padding wipes
    // the cells that trimming emptied.
    first_ = 0;
    DrawText(result.text, o_.doneAttr);
    ui_.screen.SetCursorShape(shape);
    return result;
  }

 private:
  int Length() const { return static_cast<int>(text_.size()); }

  // Ctrl-Left passes blanks, then a word, and stops on its first character: in "ab cd" it goes
  // from 5 to 3, then to 0. Ctrl-Right passes the rest of the word and the blanks after it, from 0
  // to 3.
  void Move(const Key& key) {
    if (key == keys::Left) {
      pos_ = std::max(0, pos_ - 1);
    } else if (key == keys::Right) {
      pos_ = std::min(Length(), pos_ + 1);
    } else if (key == keys::Home) {
      pos_ = 0;
    } else if (key == keys::End) {
      pos_ = Length();
    } else if (key == keys::CtrlLeft) {
      while (pos_ > 0 && IsBlank(text_[pos_ - 1])) --pos_;
      while (pos_ > 0 && !IsBlank(text_[pos_ - 1])) --pos_;
    } else if (key == keys::CtrlRight) {
      while (pos_ < Length() && !IsBlank(text_[pos_])) ++pos_;
      while (pos_ < Length() && IsBlank(text_[pos_])) ++pos_;
    } else if (key == keys::Del) {
      if (pos_ < Length()) text_.erase(static_cast<size_t>(pos_), 1);
    } else if (key == keys::Ins) {
      insert_ = !insert_;
    }
  }

  // Overtyping needs a character under the cursor; at the text's end, or in insert mode, the text
  // has to grow, which a full field refuses.
  void Type(std::uint8_t ch) {
    if (o_.upperCase && ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
    const char c = static_cast<char>(ch);
    if (pos_ < Length() && !insert_) {
      text_[static_cast<size_t>(pos_)] = c;
    } else if (Length() < o_.maxLength) {
      text_.insert(static_cast<size_t>(pos_), 1, c);
    } else {
      ui_.console.Beep();
      return;
    }
    ++pos_;
  }

  void Show() {
    // A field that shows its whole maximum never scrolls; the cursor may
    // then stand just after it when the text is full.
    if (o_.maxLength <= width_) {
      first_ = 0;
    } else if (pos_ < first_) {
      first_ = pos_;
    } else if (pos_ >= first_ + width_) {
      // Scrolls just enough to put the cursor in the last visible cell: width 10 and position 10
      // give first_ 1.
      first_ = pos_ - width_ + 1;
    }
    DrawText(text_, o_.fieldAttr);
    ui_.screen.SetCursor(col_ + pos_ - first_, o_.row);
  }

  void DrawText(const std::string& text, Attr attr) {
    for (int i = 0; i < width_; ++i) {
      const size_t at = static_cast<size_t>(first_ + i);
      const std::uint8_t ch = at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
      ui_.screen.Put(col_ + i, o_.row, ch, attr);
    }
  }

  Ui& ui_;
  const FieldOptions& o_;
  std::string text_;
  int col_ = 1, width_ = 1;
  int pos_ = 0, first_ = 0;
  bool insert_ = false;
};

}  // namespace

FieldResult EditField(Ui& ui, const FieldOptions& options, const std::string& initial) {
  return FieldEditor(ui, options, initial).Run();
}

// On false, value is left unchanged; empty text and a lone sign are refused.
bool ParseWholeNumber(const std::string& text, long& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // Tested before multiplying, so v stays at or below 1000000009, which fits even a 32-bit long.
    if (v > 100000000L) return false;  // far beyond any range a field accepts
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// Reopens the field with the refused text until a number in range is entered; Escape gives back
// initial, whatever was typed.
NumberResult EditNumber(Ui& ui, const NumberOptions& options, long initial) {
  std::string text = std::to_string(initial);
  for (;;) {
    FieldResult r = EditField(ui, options.field, text);
    if (r.escaped) return {initial, true};
    long value = 0;
    if (ParseWholeNumber(r.text, value) && value >= options.minimum && value <= options.maximum)
      return {value, false};
    text = r.text;
    if (!options.sayInvalid) {
      ui.console.Beep();
      continue;
    }
    static constexpr std::string_view kMessage = "Invalid number. Press any key...";
    const int len = static_cast<int>(kMessage.size());
    // Moves the 32-character message left where it would pass the edge: on 80 columns it starts at
    // column 49 at the latest.
    const int col = std::min(options.field.col, TextScreen::kColumns - len + 1);
    const Rect area{col, options.field.row, col + len - 1, options.field.row};
    // The message may be wider than the field, so the cells it covers are saved and restored.
    const auto saved = ui.screen.Save(area);
    ui.screen.Write(col, options.field.row, kMessage, options.field.fieldAttr);
    ui.console.ReadKey();
    ui.screen.Restore(area, saved);
  }
}

}  // namespace kestrel
