// The function view base's control factories: labels, check boxes, the
// rows' function buttons and separators.
#include <algorithm>

#include "caretaker/ViewController.h"
#include "platform/ui/application.h"

namespace caretaker {

namespace {

using platform::ui::Rect;
using platform::ui::TextAlignment;

// The three alignment words; anything else (or none) is natural.
TextAlignment alignmentOf(ViewController::Text align, bool centreToo) {
  // Text is optional, so an absent align equals none of the words and falls through to Natural.
  // The match is exact, so "right" in lower case is Natural too.
  if (align == "Right") return TextAlignment::Right;
  if (align == "Left") return TextAlignment::Left;
  // The plain label factory passes true here. The one that reports a height gap passes false, so
  // "Center" comes out as Natural there.
  if (centreToo && align == "Center") return TextAlignment::Center;
  return TextAlignment::Natural;
}

// A label of the regular control font of the regular control size: no
// border, not editable, not selectable, no background.
std::shared_ptr<platform::ui::TextField> regularLabel(Rect frame, ViewController::Text text) {
  // An absent text gives an empty label, not a missing one, so the callers still get an object to
  // place.
  auto label = platform::ui::TextField::labelWithString(std::string(text.value_or("")), frame);
  label->setControlSize(platform::ui::ControlSize::Regular);
  label->setFont(platform::ui::Font::systemFont(
      platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular)));
  return label;
}

// A check box of the regular control font, sized to fit; target and action
// set only when an action is given; its box on the leading side.
std::shared_ptr<platform::ui::Button> checkBoxSizedToFit(Rect frame, ViewController::Text text,
                                                         platform::ui::Responder* target,
                                                         std::string action,
                                                         platform::ui::Control::Action call) {
  auto box = platform::ui::Button::checkBox(std::string(text.value_or("")), frame);
  box->setFont(platform::ui::Font::systemFont(
      platform::ui::Font::systemFontSizeForControlSize(platform::ui::ControlSize::Regular)));
  // The font has to be set before this, because the fitted size depends on it. The box may end up
  // taller than the frame passed in, which the overload with heightGap measures afterwards.
  box->sizeToFit();
  // Either a name or a callable is enough. With neither, the target is ignored as well.
  if (!action.empty() || call) {
    box->setTarget(target);
    box->setAction(std::move(action), std::move(call));
  }
  box->setAlignment(TextAlignment::Natural);
  // The image position names a fixed side, so the leading side has to be worked out from the
  // application's layout direction.
  const bool leftToRight = platform::ui::Application::shared().userInterfaceLayoutDirection() ==
                           platform::ui::LayoutDirection::LeftToRight;
  box->setImagePosition(leftToRight ? platform::ui::CellImagePosition::ImageLeft
                                    : platform::ui::CellImagePosition::ImageRight);
  return box;
}

// A new height for frame, its top edge kept (frames are y-up).
Rect withHeightTopKept(Rect frame, double height) {
  // The origin has to move before the height is stored, since the difference is taken from the old
  // height. With y 100 and height 20, a new height of 36 gives y 84, and the top edge stays at
  // 120.
  frame.origin.y -= height - frame.height();
  frame.size.height = height;
  return frame;
}

}  // namespace

// Unlike the other factories, this one does not add its label to the function view. The caller
// receives the owning pointer and has to place the label itself.
std::shared_ptr<platform::ui::TextField> ViewController::textFieldWithfixedWidth(
    double width, platform::ui::Point origin, Text messageString) const {
  auto label = regularLabel(Rect{origin, {width, 0}}, messageString);
  label->setAlignment(TextAlignment::Natural);
  const double boundingHeight = functionView_ != nullptr ? functionView_->frame().height() : 0;
  // The label starts with no height and gets the measured one plus 2, so a text measuring 32 makes
  // a label 34 high. Only the size is set here.
  label->setFrameSize({width, label->fittedHeight(width, boundingHeight) + 2});
  return label;
}

// Returns null and creates nothing without a function view. The returned pointer does not own the
// label, which lives on only while the function view or another holder keeps it.
platform::ui::TextField* ViewController::makeTextFieldWithFrame(Rect frame, Text text, Text align) {
  if (functionView_ == nullptr) return nullptr;
  auto label = regularLabel(frame, text);
  label->setAlignment(alignmentOf(align, true));
  functionView_->addSubview(label);
  return label.get();
}

// Makes the label taller when its text does not fit the frame, and reports by how much. Without a
// function view it returns before writing heightGap, so the caller should initialise that
// variable.
platform::ui::TextField* ViewController::makeTextFieldWithFrame(Rect frame, Text text, Text align,
                                                                double* heightGap,
                                                                double allowableError) {
  if (functionView_ == nullptr) return nullptr;
  auto label = regularLabel(frame, text);
  label->setAlignment(alignmentOf(align, false));
  // Negative when the text needs less than the frame. With an allowableError of zero or more, such
  // a label keeps its height, so labels grow but do not shrink.
  const double excess =
      label->fittedHeight(frame.width(), functionView_->frame().height()) - frame.height();
  double growth = 0;
  // A frame 17 high whose text needs 34 has an excess of 17. With an allowableError of 5 the
  // growth is 19: the label becomes 36 high and its origin drops by 19. An excess exactly equal to
  // the tolerance also counts.
  if (excess >= allowableError) {
    growth = excess + 2;
    label->setFrame(withHeightTopKept(frame, frame.height() + growth));
  }
  if (heightGap != nullptr) *heightGap = growth;
  functionView_->addSubview(label);
  return label.get();
}

// Only sizes the box to its title and leaves its origin alone, so a box taller than frame rises
// above the frame's top edge. The overload with heightGap corrects for that.
platform::ui::Button* ViewController::checkBoxToViewWithFrame(Rect frame, Text text,
                                                              platform::ui::Responder* target,
                                                              std::string action,
                                                              platform::ui::Control::Action call) {
  if (functionView_ == nullptr) return nullptr;
  auto box = checkBoxSizedToFit(frame, text, target, std::move(action), std::move(call));
  functionView_->addSubview(box);
  return box.get();
}

platform::ui::Button* ViewController::checkBoxToViewWithFrame(
    Rect frame, Text text, double* heightGap, double allowableError,
    platform::ui::Responder* target, std::string action, platform::ui::Control::Action call) {
  if (functionView_ == nullptr) return nullptr;
  auto box = checkBoxSizedToFit(frame, text, target, std::move(action), std::move(call));
  // The box is already fitted at this point, so this compares its real height with the requested
  // one. For 34 against 18 the excess is 16, and a box at y 100 moves to 84, with its top edge
  // still at 118. No extra 2 is added, unlike for labels.
  const double excess = box->frame().height() - frame.height();
  double gap = 0;
  if (excess >= allowableError) {
    // Sizing kept the origin; moving down by the excess keeps the top edge.
    gap = excess;
    auto fitted = box->frame();
    fitted.origin.y -= excess;
    box->setFrame(fitted);
  }
  // Written as 0 when the box stayed within the tolerance, so a caller can add the value up
  // without testing it.
  if (heightGap != nullptr) *heightGap = gap;
  functionView_->addSubview(box);
  return box.get();
}

platform::ui::Button* ViewController::buttonToViewWithFrame(
    Rect frame, std::shared_ptr<platform::ui::Image> image, platform::ui::Responder* target,
    std::string action, platform::ui::Control::Action call) {
  if (functionView_ == nullptr) return nullptr;
  auto button = platform::ui::Button::imageButton(std::move(image), frame);
  button->setBezelStyle(platform::ui::BezelStyle::ShadowlessSquare);
  // Target and action are set unconditionally here, whereas a check box gets them only when an
  // action is given.
  button->setTarget(target);
  button->setAction(std::move(action), std::move(call));
  functionView_->addSubview(button);
  return button.get();
}

// The border type is ignored, so every value gives the same separator.
platform::ui::Box* ViewController::separatorWithFrame(Rect frame, int /*borderType*/) {
  if (functionView_ == nullptr) return nullptr;
  auto separator = platform::ui::Box::separator(frame);
  separator->setTransparent(false);
  functionView_->addSubview(separator);
  return separator.get();
}

}  // namespace caretaker
