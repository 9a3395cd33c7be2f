// Buttons: push buttons, check boxes, radio buttons, disclosure triangles,
// help buttons and image buttons, told apart by type and bezel style (the
// platform's numbers). A click toggles a check box or disclosure triangle,
// turns a radio button on and sends the action.
#pragma once

#include <optional>

#include "platform/ui/control.h"
#include "platform/ui/control_metrics.h"

namespace platform::ui {

class Image;

enum class ButtonType : int {
  MomentaryLight = 0,
  PushOnPushOff = 1,
  Toggle = 2,
  Switch = 3,  // a check box
  Radio = 4,
  MomentaryChange = 5,
  OnOff = 6,
  MomentaryPushIn = 7,
};

enum class BezelStyle : int {
  None = 0,
  Rounded = 1,
  RegularSquare = 2,
  Disclosure = 5,
  ShadowlessSquare = 6,
  Circular = 7,
  TexturedSquare = 8,
  HelpButton = 9,
  SmallSquare = 10,
  RoundedDisclosure = 14,
  Inline = 15,
};

// A bold (or plain) title, as an attributed title carries it, with the
// font it names (none: the control's own). Fonts change no measurement
// (the text measurer ignores family and weight).
struct AttributedTitle {
  std::string text;
  bool bold = false;
  std::optional<Font> font;
  bool operator==(const AttributedTitle&) const = default;
};

class Button : public Control {
 public:
  explicit Button(Rect frame = {});
  static std::shared_ptr<Button> checkBox(std::string title, Rect frame = {});
  static std::shared_ptr<Button> radioButton(std::string title, Rect frame = {});
  static std::shared_ptr<Button> pushButton(std::string title, Rect frame = {});
  static std::shared_ptr<Button> disclosureButton(Rect frame = {});
  static std::shared_ptr<Button> helpButton(Rect frame = {});
  static std::shared_ptr<Button> imageButton(std::shared_ptr<Image> image, Rect frame = {});

  std::string className() const override { return "Button"; }

  ButtonType buttonType() const { return type_; }
  void setButtonType(ButtonType type) { type_ = type; }
  BezelStyle bezelStyle() const { return bezel_; }
  void setBezelStyle(BezelStyle style) { bezel_ = style; }
  const std::string& title() const { return cell().title(); }
  void setTitle(std::string title);
  const AttributedTitle& attributedTitle() const { return attributedTitle_; }
  void setAttributedTitle(AttributedTitle title);
  int state() const { return cell().state(); }
  // The state it has already is no change and is not reported.
  void setState(int state) {
    if (cell().state() == state) return;
    cell().setState(state);
    ViewObserver::notify(*this, Change::State);
  }
  const std::shared_ptr<Image>& image() const { return cell().image(); }
  void setImage(std::shared_ptr<Image> image) {
    cell().setImage(std::move(image));
    ViewObserver::notify(*this, Change::Image);
  }
  CellImagePosition imagePosition() const { return cell().imagePosition(); }
  void setImagePosition(CellImagePosition position) { cell().setImagePosition(position); }
  const std::string& keyEquivalent() const { return keyEquivalent_; }
  void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); }

  // The kind of control whose metrics the button takes.
  ControlKind metricKind() const;
  void sizeToFit() override;
  Size intrinsicContentSize() const override;
  void performClick() override;

 private:
  ButtonType type_ = ButtonType::MomentaryPushIn;
  BezelStyle bezel_ = BezelStyle::Rounded;
  AttributedTitle attributedTitle_;
  std::string keyEquivalent_;
};

}  // namespace platform::ui
