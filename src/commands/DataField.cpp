// DataField: positions are 1-based as the editor counts them: p is the
// cursor, f the first character shown, W the number of characters shown.
#include "commands/DataField.h"

#include <algorithm>

#include "ui/Dialogs.h"

namespace kestrel {
namespace {

constexpr Attr kFieldAttr = 0x1F;  // white on blue
constexpr int kLastPosition = 79;

// Run reads keys until Enter or Escape and edits text_ in place, with Extended and Type doing the
// work for their keys. Position p_ lies in column x_ + p_ - f_, so scrolling changes f_ alone and
// needs a Show. While fresh_ is true, the first character typed replaces the whole text.
class DataEditor {
 public:
  DataEditor(Ui& ui, int col, int row, int width, std::string text)
      : ui_(ui), x_(col), y_(row), w_(width + 1), text_(std::move(text)) {}

  DataFieldResult Run(const std::function<void(const DataFieldResult&)>& whileShown) {
    const std::string original = text_;
    const Rect cells{x_, y_, std::min(x_ + w_, TextScreen::kColumns), y_};
    const auto beneath = ui_.screen.Save(cells);
    ui_.screen.Paint(x_, y_, cells.Width(), kFieldAttr);
    Show();
    SetCursorShape(ui_.screen, 0, 6, 7);
    DataFieldResult result;
    for (;;) {
      // Right and End may go one past the last character, which is position 80 for a text of 79,
      // so the cursor is held at 79.
      p_ = std::min(p_, kLastPosition);
      ui_.screen.SetCursor(x_ + p_ - f_, y_);
      const Key key = ui_.console.ReadKey();
      if (key == keys::Enter) break;
      if (key == keys::Escape) {
        result.escaped = true;
        break;
      }
      if (key.IsExtended()) {
        Extended(key);
      } else if (key == keys::Backspace) {
        // Cleared even at position 1, where nothing is erased, so that a character typed next no
        // longer replaces the text.
        fresh_ = false;
        if (p_ > 1) {
          text_.erase(static_cast<size_t>(p_ - 2), 1);
          --p_;
          // When the text now ends before the last shown position, the view moves back by one:
          // with w_ = 10 and f_ = 3 that position is 12, so a length of 11 makes f_ 2.
          if (Length() < f_ + w_ - 1 && f_ > 1) --f_;
        }
        Show();
      } else if (key.Character() >= 32) {
        Type(key.Character());
      }
    }
    SetCursorShape(ui_.screen, 32, 0, 0);
    ui_.screen.SetWindow(TextScreen::kWhole);
    result.text = result.escaped ? original : text_;
    if (whileShown) whileShown(result);
    ui_.screen.Restore(cells, beneath);
    return result;
  }

 private:
  int Length() const { return static_cast<int>(text_.size()); }

  void Show() {
    for (int i = 0; i < w_; ++i) {
      const size_t at = static_cast<size_t>(f_ - 1 + i);
      ui_.screen.Put(x_ + i, y_, at < text_.size() ? static_cast<std::uint8_t>(text_[at]) : ' ', kFieldAttr);
    }
    ui_.screen.Put(x_ + w_, y_, ' ', kFieldAttr);
  }

  // After a move that did not show the field: keep the cursor in view.
  void FollowCursor() {
    if (p_ > f_ + w_ - 1) {
      ++f_;
      Show();
    } else if (p_ < f_) {
      --f_;
      Show();
    }
  }

  void Extended(const Key& key) {
    if (key == keys::Right) {
      if (p_ <= Length()) {
        ++p_;
        fresh_ = false;
      }
      FollowCursor();
    } else if (key == keys::Left) {
      if (p_ > 1) {
        --p_;
        fresh_ = false;
      }
      FollowCursor();
    } else if (key == keys::Home) {
      p_ = f_ = 1;
      fresh_ = false;
      Show();
    } else if (key == keys::End) {
      p_ = Length() + 1;
      // Puts the place after the text in the last shown cell: 20 characters with w_ = 10 give p_ =
      // 21 and f_ = 12.
      f_ = std::max(1, p_ - w_ + 1);
      fresh_ = false;
      Show();
    } else if (key == keys::Del) {
      if (p_ <= Length()) {
        text_.erase(static_cast<size_t>(p_ - 1), 1);
        fresh_ = false;
        Show();
      }
    } else if (key == keys::Ins) {
      insert_ = !insert_;
      fresh_ = false;
    }
  }

  void Type(std::uint8_t ch) {
    if (fresh_) {
      text_.clear();
      p_ = f_ = 1;
      fresh_ = false;
      Show();
    }
    const char c = static_cast<char>(ch);
    if (p_ > Length()) {
      if (p_ < kLastPosition) text_ += c;
    } else if (insert_) {
      if (Length() < kLastPosition) text_.insert(static_cast<size_t>(p_ - 1), 1, c);
    } else {
      text_[static_cast<size_t>(p_ - 1)] = c;
    }
    // Overwriting changes a single cell. At p_ == f_ + w_ the cursor stands in the blank cell
    // after the field, and the character is left to the Show that follows the scroll below.
    if (!insert_ && p_ < kLastPosition && p_ < f_ + w_) ui_.screen.Put(x_ + p_ - f_, y_, ch, kFieldAttr);
    if (p_ < kLastPosition) ++p_;
    // With w_ = 10 and f_ = 1 the tenth character leaves the cursor at 11, in the blank cell; the
    // eleventh takes it to 12 and f_ to 2.
    if (p_ > f_ + w_) {
      ++f_;
      Show();
    } else if (insert_) {
      Show();
    }
  }

  Ui& ui_;
  int x_, y_, w_;
  std::string text_;
  int p_ = 1, f_ = 1;
  bool insert_ = true, fresh_ = true;
};

}  // namespace

DataFieldResult EditDataField(Ui& ui, int col, int row, int width, const std::string& text,
                              const std::function<void(const DataFieldResult&)>& whileShown) {
  return DataEditor(ui, col, row, width, text).Run(whileShown);
}

}  // namespace kestrel
