// The small views of the printer-information group: a progress indicator,
// and the text view a scroll view (scroll_view.h) encloses.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/scroll_view.h"

namespace platform::ui {

// The numbers are written out and the underlying type is int, so reordering the names does not
// change the value a stored or cast style stands for.
enum class ProgressIndicatorStyle : int { Bar = 0, Spinning = 1 };

// A new indicator is an indeterminate spinner that is not animating, so a caller that wants a bar
// showing a value has to set both the style and the indeterminate flag.
class ProgressIndicator : public View {
 public:
  explicit ProgressIndicator(Rect frame = {}) : View(frame) {}
  std::string className() const override { return "ProgressIndicator"; }
  ProgressIndicatorStyle style() const { return style_; }
  void setStyle(ProgressIndicatorStyle style) { style_ = style; }
  bool isIndeterminate() const { return indeterminate_; }
  void setIndeterminate(bool indeterminate) { indeterminate_ = indeterminate; }
  bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
  void setDisplayedWhenStopped(bool displayed) { displayedWhenStopped_ = displayed; }
  bool isAnimating() const { return animating_; }
  // The flag is set before the notification, so an observer that asks isAnimating() already gets
  // the new state. A repeated call notifies again, since the old state is not compared.
  void startAnimation() {
    animating_ = true;
    ViewObserver::notify(*this, Change::Animating);
  }
  void stopAnimation() {
    animating_ = false;
    ViewObserver::notify(*this, Change::Animating);
  }

  // --- a determinate indicator's value ---------------------------------------
  // The value lies between the minimum and the maximum (0 and 100 unless
  // set); a value outside is kept at the nearer end.
  double doubleValue() const { return value_; }
  void setDoubleValue(double value);
  // Goes through setDoubleValue so that the range limits hold here too: at 95 of 0 to 100, a delta
  // of 10 ends at 100, not 105. A negative delta steps back.
  void incrementBy(double delta) { setDoubleValue(value_ + delta); }
  double minValue() const { return min_; }
  void setMinValue(double value);
  double maxValue() const { return max_; }
  void setMaxValue(double value);
  // How far the bar is filled, 0 .. 1 (0 for an empty range).
  double fraction() const;
  void describeInto(platform::Dictionary& out) const override;

 private:
  double value_ = 0;
  double min_ = 0;
  double max_ = 100;
  ProgressIndicatorStyle style_ = ProgressIndicatorStyle::Spinning;
  bool indeterminate_ = true;
  bool displayedWhenStopped_ = true;
  bool animating_ = false;
};

class TextView : public View {
 public:
  explicit TextView(Rect frame = {}) : View(frame) {}
  std::string className() const override { return "TextView"; }
  // Flipped coordinates put the origin at the top with y growing downwards, so text laid out from
  // the top keeps its place when the view grows taller.
  bool isFlipped() const override { return true; }
  // The reference is to the member itself, so a caller that needs the old text after setString
  // must copy it first.
  const std::string& string() const { return string_; }
  // Stores the text before notifying, so observers read the new string. Setting an equal text
  // notifies as well.
  void setString(std::string text) {
    string_ = std::move(text);
    ViewObserver::notify(*this, Change::String);
  }
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
  WritingDirection baseWritingDirection() const { return direction_; }
  void setBaseWritingDirection(WritingDirection direction) { direction_ = direction; }

 private:
  std::string string_;
  // Independent of selectable_: setEditable(false) alone leaves the text selectable.
  bool editable_ = true;
  bool selectable_ = true;
  Font font_;
  TextAlignment alignment_ = TextAlignment::Natural;
  WritingDirection direction_ = WritingDirection::Natural;
};

}  // namespace platform::ui
