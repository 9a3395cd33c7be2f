// The function view base's layout: the function rows and the setting
// buttons by constraints, and the window fit.
//
// The constraints are made by the utility's constraint operations
// (VQUtilityAutoLayoutManager): added to the container of the view they
// place (the function view), each keeping its visual format or description
// as its source; vertical distances run downwards from the top. Sizes are
// fixed to alignment sizes, not frame sizes.
#include <algorithm>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/ViewController.h"
#include "sheets/sheet_layout_support.h"

namespace caretaker {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutRelation;
using platform::ui::Rect;
using platform::ui::View;
using Layout = VQUtilityAutoLayoutManager;
using sheets::number;

// Reads the rectangle at the moment of the call. A copy taken before sizeToFit therefore keeps the
// earlier size, which the setting buttons rely on.
Rect alignmentRect(const View& view) { return Layout::alignmentCurrentRectWithView(&view); }

}  // namespace

// Places one row: the button on the left, the title beside it and the message under the title.
// Call it from the top row down, because each row reads the heights of the previous title and
// message, and the title gets its fitted height only in its own call. If one of the row's own
// views is missing, no constraint is added and 0 is returned.
double ViewController::applyFunctionButtonConstraintsWithButton(View* button, TextField* titleField,
                                                                TextField* messageField,
                                                                View* prevButton,
                                                                TextField* prevTitleField,
                                                                TextField* prevMessageField) {
  if (button == nullptr || titleField == nullptr || messageField == nullptr) return 0;

  const Rect buttonRect = alignmentRect(*button);
  const double h = buttonRect.height();
  Layout::fixCurrentAlignmentRectWithView(button);
  // The left margin is the button's current x position, so the frame it was created with decides
  // the column.
  Layout::autoLayoutWithViewDictionary({{"button", button}},
                                       "H:|-(" + number(buttonRect.minX()) + ")-[button]");

  // An incomplete previous row is treated as none, and the button then goes 20 below the top.
  const bool firstRow =
      prevButton == nullptr || prevTitleField == nullptr || prevMessageField == nullptr;
  if (firstRow) {
    Layout::autoLayoutMarginWithItem(button, LayoutAttribute::Top, LayoutRelation::Equal, 20);
  } else {
    // With h 48 the usual row step is 58. A previous title of 17 and message of 51 make 68, so
    // this row follows the message; a message of 34 makes 51, so the step of 58 holds. An exact
    // tie takes the usual step.
    const double t = prevTitleField->frame().height();
    const double m = prevMessageField->frame().height();
    if (t + m > h + 10) {
      // The previous message runs below the usual row height: this row
      // starts where it ends.
      Layout::autoLayoutSpaceWithItem(button, prevButton, LayoutAttribute::Top,
                                      LayoutRelation::GreaterThanOrEqual, h + 10);
      // The distance runs from top to top, so m below the message's top is the message's bottom
      // edge. The inequality on the other view agrees with this, since the title starts level with
      // its button.
      Layout::autoLayoutSpaceWithItem(button, prevMessageField, LayoutAttribute::Top,
                                      LayoutRelation::Equal, m);
    } else {
      Layout::autoLayoutSpaceWithItem(button, prevButton, LayoutAttribute::Top,
                                      LayoutRelation::Equal, h + 10);
      Layout::autoLayoutSpaceWithItem(button, prevMessageField, LayoutAttribute::Top,
                                      LayoutRelation::GreaterThanOrEqual, m);
    }
  }

  // Must come before the size is fixed, or the title would be held at its old size. The message is
  // not refitted and keeps the height it came with.
  titleField->sizeToFit();
  Layout::fixCurrentAlignmentRectWithView(titleField);
  Layout::autoLayoutWithViewDictionary({{"button", button}, {"titleField", titleField}},
                                       "H:[button]-(10)-[titleField]");
  Layout::autoLayoutSpaceWithItem(titleField, button, LayoutAttribute::Top, LayoutRelation::Equal,
                                  0);

  Layout::fixCurrentAlignmentRectWithView(messageField);
  Layout::autoLayoutWithViewDictionary({{"titleField", titleField}, {"messageField", messageField}},
                                       "V:[titleField][messageField]");
  Layout::autoLayoutSpaceWithItem(messageField, titleField, LayoutAttribute::Leading,
                                  LayoutRelation::Equal, 12);

  // The step from this row to the next, by the same rule the next call uses to place its button.
  // The 20 above the first row is not included.
  return std::max(titleField->frame().height() + messageField->frame().height(), h + 10);
}

// Pins the apply button to the bottom right corner and puts the default button, if there is one,
// to its left. Without an apply button nothing is placed, not even the default button.
double ViewController::applySettingButtonConstraintsWithApplyButton(Button* applyButton,
                                                                    Button* defaultButton,
                                                                    double trailing,
                                                                    double bottom) {
  if (applyButton == nullptr) return 0;
  // Only the height is fixed; the width stays open so that a longer title can widen the button.
  Layout::fixCurrentHeightWithView(applyButton);
  Layout::autoLayoutWithViewDictionary({{"applyButton", applyButton}},
                                       "H:[applyButton]-(" + number(trailing) + ")-|");
  Layout::autoLayoutWithViewDictionary({{"applyButton", applyButton}},
                                       "V:[applyButton]-(" + number(bottom) + ")-|");
  // Taken before sizeToFit, so the original width becomes the minimum. A button that was 90 wide
  // stays at least 90 even if its title needs only 60.
  const Rect applyRect = alignmentRect(*applyButton);
  applyButton->sizeToFit();
  Layout::autoLayoutWithViewDictionary({{"applyButton", applyButton}},
                                       "H:[applyButton(>=" + number(applyRect.width()) + ")]");

  if (defaultButton != nullptr) {
    Layout::fixCurrentHeightWithView(defaultButton);
    // The bare hyphen stands for the standard spacing of the visual format, so no number is given.
    Layout::autoLayoutWithViewDictionary(
        {{"applyButton", applyButton}, {"defaultButton", defaultButton}},
        "H:[defaultButton]-[applyButton]");
    Layout::autoLayoutSpaceWithItem(defaultButton, applyButton, LayoutAttribute::CenterY,
                                    LayoutRelation::Equal, 0);
    const double widthBefore = alignmentRect(*defaultButton).width();
    defaultButton->sizeToFit();
    Layout::autoLayoutWithViewDictionary({{"defaultButton", defaultButton}},
                                         "H:[defaultButton(>=" + number(widthBefore) + ")]");
  }
  // The height taken up from the bottom edge: a bottom margin of 20 and a button 21 high give 41.
  return bottom + applyRect.height();
}

void ViewController::functionViewFit() {
  if (functionView_ == nullptr) return;
  platform::ui::Window* window = functionView_->window();
  if (window == nullptr) return;
  const MainWindowLink* mainWindow = mainWindowLinkOf(window);
  if (mainWindow == nullptr) return;
  const Rect defaultWindow = mainWindow->zep_defaultWindowRect();
  const Rect defaultView = mainWindow->zep_defaultViewRect();
  Rect frame = window->frame();
  // Computed from the default sizes, not the current frame, so repeated calls do not add up. With
  // a default window of 500, a default view of 400 and a function view of 460, the height is 560.
  const double height =
      defaultWindow.height() + (functionView_->frame().height() - defaultView.height());
  // The top edge stays: the origin moves down by the growth.
  frame.origin.y -= height - frame.height();
  // The width goes back to the default, while the left edge stays where the user has the window.
  frame.size = {defaultWindow.width(), height};
  window->setFrame(frame, true, true);
}

}  // namespace caretaker
