// Cells and controls: the state behind a button, a field or a slider, and
// the target-action wiring that turns a user's act into a call.
//
//   popup->setTarget(panel);
//   popup->setAction("requestNewCartridge:", [panel](Object* sender) {
//     panel->requestNewCartridge(sender);
//   });
//
// The selector names the action for dumps, tests and the responder chain;
// the function, when given, makes the call. sendAction calls the function,
// else asks the target (tryToPerform) for the selector. Targets are not
// owned.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"
#include "platform/ui/text_measurer.h"
#include "platform/ui/view.h"

namespace platform::ui {

class Formatter;
class Image;

// The platform's text alignment numbers.
enum class TextAlignment : int { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
enum class WritingDirection : int { Natural = -1, LeftToRight = 0, RightToLeft = 1 };
// Where a button cell's image (a check box's box) stands beside its title.
enum class CellImagePosition : int {
  NoImage = 0,
  ImageOnly = 1,
  ImageLeft = 2,
  ImageRight = 3,
  ImageBelow = 4,
  ImageAbove = 5,
  ImageOverlaps = 6,
  ImageLeading = 7,
  ImageTrailing = 8,
};

// A named colour of the platform's palette.
struct Color {
  std::string name;
  static Color controlTextColor() { return {"controlTextColor"}; }
  static Color disabledControlTextColor() { return {"disabledControlTextColor"}; }
  static Color labelColor() { return {"labelColor"}; }
  bool operator==(const Color&) const = default;
};

// A cell's visible state (title, state, enabling, alignment, direction,
// image position, font, size, image) is reported to the ViewObservers as a
// change "cell" of the control that holds it.
class Cell {
 public:
  virtual ~Cell() = default;
  virtual std::string className() const { return "Cell"; }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) {
    title_ = std::move(title);
    changed();
  }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }
  // 0 off, 1 on, -1 mixed.
  int state() const { return state_; }
  void setState(int state) {
    state_ = state;
    changed();
  }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
  }
  const Value& representedObject() const { return representedObject_; }
  void setRepresentedObject(Value object) { representedObject_ = std::move(object); }
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    changed();
  }
  WritingDirection baseWritingDirection() const { return writingDirection_; }
  void setBaseWritingDirection(WritingDirection direction) { writingDirection_ = direction; }
  LayoutDirection userInterfaceLayoutDirection() const { return layoutDirection_; }
  void setUserInterfaceLayoutDirection(LayoutDirection direction) {
    layoutDirection_ = direction;
    changed();
  }
  CellImagePosition imagePosition() const { return imagePosition_; }
  void setImagePosition(CellImagePosition position) {
    imagePosition_ = position;
    changed();
  }
  const Font& font() const { return font_; }
  void setFont(Font font) {
    font_ = std::move(font);
    changed();
  }
  ControlSize controlSize() const { return controlSize_; }
  void setControlSize(ControlSize size) {
    controlSize_ = size;
    changed();
  }
  const std::shared_ptr<Image>& image() const { return image_; }
  void setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    changed();
  }

 private:
  friend class Control;
  friend class Matrix;
  // A change shows as a change "cell" of the control the cell is in (a
  // renderer follows the control).
  void changed() const {
    if (owner_.control != nullptr) ViewObserver::notify(*owner_.control, Change::Cell);
  }

  // The control the cell is in; a copy of the cell is in none.
  struct Owner {
    const Object* control = nullptr;
    Owner() = default;
    Owner(const Owner&) {}
    Owner& operator=(const Owner&) { return *this; }
  };
  Owner owner_;
  std::string title_;
  long tag_ = 0;
  int state_ = 0;
  bool enabled_ = true;
  Value representedObject_;
  TextAlignment alignment_ = TextAlignment::Natural;
  WritingDirection writingDirection_ = WritingDirection::Natural;
  LayoutDirection layoutDirection_ = LayoutDirection::LeftToRight;
  CellImagePosition imagePosition_ = CellImagePosition::ImageLeft;
  Font font_;
  ControlSize controlSize_ = ControlSize::Regular;
  std::shared_ptr<Image> image_;
};

class Control : public View {
 public:
  explicit Control(Rect frame = {});
  std::string className() const override { return "Control"; }

  // --- target and action ---------------------------------------------------
  Responder* target() const { return target_; }
  void setTarget(Responder* target) { target_ = target; }
  const std::string& action() const { return action_; }
  void setAction(std::string selector, Action call = {});
  // Whether the action calls a function of its own (set with setAction).
  bool hasActionFunction() const { return static_cast<bool>(call_); }
  // Sends the action from sender (this control when null); false when there
  // is no action or nobody performed it.
  bool sendAction(Object* sender = nullptr);

  // --- state ---------------------------------------------------------------
  virtual bool isEnabled() const { return cell_->isEnabled(); }
  virtual void setEnabled(bool enabled);
  Cell& cell() const { return *cell_; }
  // Replaces the cell (a custom cell class); the control keeps it.
  virtual void setCell(std::unique_ptr<Cell> cell);
  const std::string& stringValue() const { return stringValue_; }
  // A value equal to the one shown is no change and is not reported.
  virtual void setStringValue(std::string value) {
    if (value == stringValue_) return;
    stringValue_ = std::move(value);
    ViewObserver::notify(*this, Change::StringValue);
  }
  long integerValue() const;
  double doubleValue() const;
  const std::shared_ptr<Formatter>& formatter() const { return formatter_; }
  void setFormatter(std::shared_ptr<Formatter> formatter) { formatter_ = std::move(formatter); }
  TextAlignment alignment() const { return cell_->alignment(); }
  void setAlignment(TextAlignment alignment) { cell_->setAlignment(alignment); }
  const Font& font() const { return cell_->font(); }
  void setFont(Font font) { cell_->setFont(std::move(font)); }
  ControlSize controlSize() const { return cell_->controlSize(); }
  void setControlSize(ControlSize size) { cell_->setControlSize(size); }

  // Makes the frame as large as the content needs (origin kept).
  virtual void sizeToFit() {}
  // The user's click: a control that is enabled and shown sends its action.
  virtual void performClick();

 private:
  std::unique_ptr<Cell> cell_;
  Responder* target_ = nullptr;  // not owned
  std::string action_;
  Action call_;
  std::string stringValue_;
  std::shared_ptr<Formatter> formatter_;
};

}  // namespace platform::ui
