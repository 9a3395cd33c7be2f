// Text fields: labels (not editable, no bezel; the panels' titles) and
// editable fields.
//
// A label measures its text with the application's TextMeasurer inside the
// label insets of ControlMetrics: sizeToFit makes it as wide as its longest
// line and as high as its lines; fittedHeight(width) is the height its text
// needs at that width (measured against a bounding height of 10000 points,
// so any text fits).
//
// Typing (the user's act) goes through insertText: the text as it would
// read is first offered to the formatter, and a refusal keeps the field as
// it was.
#pragma once

#include "platform/ui/control.h"

namespace platform::ui {

class TextField : public Control {
 public:
  explicit TextField(Rect frame = {});
  // A label: not editable, not selectable, no bezel, no background.
  static std::shared_ptr<TextField> labelWithString(std::string text, Rect frame = {});

  std::string className() const override { return "TextField"; }

  bool isEditable() const { return editable_; }
  void setEditable(bool editable) {
    editable_ = editable;
    ViewObserver::notify(*this, "editable");
  }
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  bool isBezeled() const { return bezeled_; }
  void setBezeled(bool bezeled) { bezeled_ = bezeled; }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = std::move(color); }
  WritingDirection baseWritingDirection() const { return cell().baseWritingDirection(); }
  void setBaseWritingDirection(WritingDirection d) { cell().setBaseWritingDirection(d); }

  // The height the text needs at width (frame width, insets included).
  double fittedHeight(double width) const;
  void sizeToFit() override;
  Size intrinsicContentSize() const override;

  // The user types text at the end of the field; false when the field is
  // not editable, disabled or the formatter refused.
  virtual bool insertText(std::string_view text);
  // The user types text at the end of the field keystroke by keystroke,
  // one UTF-8 character each (insertText): a byte and the continuation
  // bytes after it, so a broken sequence is cut where it breaks and never
  // takes the character after it along. False when some keystroke was
  // refused; the keystrokes after it are still typed.
  bool typeKeystrokes(std::string_view text);

 private:
  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  Color textColor_ = Color::controlTextColor();
};

}  // namespace platform::ui
