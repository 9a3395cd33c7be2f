// The function view base's layout: the function rows and the setting
// buttons by constraints, and the window fit.
//
// Constraints are added to the container of the view they place (the
// function view); vertical distances run downwards from the top. Sizes are
// fixed to alignment sizes, not frame sizes. Each constraint keeps as its
// source the visual format it was made from, or its description when it
// relates one attribute of two views.
#include <algorithm>
#include <cstdio>

#include "caretaker/ViewController.h"
#include "platform/ui/visual_format.h"
#include "platform/ui/window_controller.h"

namespace caretaker {

namespace {

using platform::ui::LayoutAttribute;
using platform::ui::LayoutConstraint;
using platform::ui::LayoutRelation;
using platform::ui::Rect;
using platform::ui::View;
using platform::ui::ViewsDictionary;

// A number as a visual format writes it: "20", "27.5", "-3".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// The constraints of a visual format (no options, no metrics) on the
// container of the format's first view; nothing when it has none.
void addFormat(const ViewsDictionary& views, const std::string& format) {
  View* container = views.empty() ? nullptr : views.begin()->second->superview();
  if (container == nullptr) return;
  for (const auto& [name, view] : views) view->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto made = platform::ui::constraintsWithVisualFormat(format, 0, {}, views, container);
  if (made) container->addConstraints(*made);
}

// view.attribute (relation) other.attribute + constant, on view's container.
void addSpace(View& view, View& other, LayoutAttribute attribute, LayoutRelation relation,
              double constant) {
  View* container = view.superview();
  if (container == nullptr) return;
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
  other.setTranslatesAutoresizingMaskIntoConstraints(false);
  LayoutConstraint constraint;
  constraint.first = &view;
  constraint.firstAttribute = attribute;
  constraint.relation = relation;
  constraint.second = &other;
  constraint.secondAttribute = attribute;
  constraint.constant = constant;
  constraint.source = platform::ui::describe(constraint);
  container->addConstraint(std::move(constraint));
}

// view.top == container.top + constant.
void addTopMargin(View& view, double constant) {
  View* container = view.superview();
  if (container == nullptr) return;
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
  LayoutConstraint constraint;
  constraint.first = &view;
  constraint.firstAttribute = LayoutAttribute::Top;
  constraint.second = container;
  constraint.secondAttribute = LayoutAttribute::Top;
  constraint.constant = constant;
  constraint.source = platform::ui::describe(constraint);
  container->addConstraint(std::move(constraint));
}

Rect alignmentRect(const View& view) { return view.alignmentRectForFrame(view.frame()); }

void fixCurrentWidth(View& view) {
  addFormat({{"view", &view}}, "H:[view(==" + number(alignmentRect(view).width()) + ")]");
}

void fixCurrentHeight(View& view) {
  addFormat({{"view", &view}}, "V:[view(==" + number(alignmentRect(view).height()) + ")]");
}

void fixCurrentAlignmentRect(View& view) {
  fixCurrentWidth(view);
  fixCurrentHeight(view);
}

}  // namespace

double ViewController::applyFunctionButtonConstraintsWithButton(View* button, TextField* titleField,
                                                                TextField* messageField,
                                                                View* prevButton,
                                                                TextField* prevTitleField,
                                                                TextField* prevMessageField) {
  if (button == nullptr || titleField == nullptr || messageField == nullptr) return 0;

  const Rect buttonRect = alignmentRect(*button);
  const double h = buttonRect.height();
  fixCurrentAlignmentRect(*button);
  addFormat({{"button", button}}, "H:|-(" + number(buttonRect.minX()) + ")-[button]");

  const bool firstRow =
      prevButton == nullptr || prevTitleField == nullptr || prevMessageField == nullptr;
  if (firstRow) {
    addTopMargin(*button, 20);
  } else {
    const double t = prevTitleField->frame().height();
    const double m = prevMessageField->frame().height();
    if (t + m > h + 10) {
      // The previous message runs below the usual row height: this row
      // starts where it ends.
      addSpace(*button, *prevButton, LayoutAttribute::Top, LayoutRelation::GreaterThanOrEqual,
               h + 10);
      addSpace(*button, *prevMessageField, LayoutAttribute::Top, LayoutRelation::Equal, m);
    } else {
      addSpace(*button, *prevButton, LayoutAttribute::Top, LayoutRelation::Equal, h + 10);
      addSpace(*button, *prevMessageField, LayoutAttribute::Top, LayoutRelation::GreaterThanOrEqual,
               m);
    }
  }

  titleField->sizeToFit();
  fixCurrentAlignmentRect(*titleField);
  addFormat({{"button", button}, {"titleField", titleField}}, "H:[button]-(10)-[titleField]");
  addSpace(*titleField, *button, LayoutAttribute::Top, LayoutRelation::Equal, 0);

  fixCurrentAlignmentRect(*messageField);
  addFormat({{"titleField", titleField}, {"messageField", messageField}},
            "V:[titleField][messageField]");
  addSpace(*messageField, *titleField, LayoutAttribute::Leading, LayoutRelation::Equal, 12);

  return std::max(titleField->frame().height() + messageField->frame().height(), h + 10);
}

double ViewController::applySettingButtonConstraintsWithApplyButton(Button* applyButton,
                                                                    Button* defaultButton,
                                                                    double trailing,
                                                                    double bottom) {
  if (applyButton == nullptr) return 0;
  fixCurrentHeight(*applyButton);
  addFormat({{"applyButton", applyButton}}, "H:[applyButton]-(" + number(trailing) + ")-|");
  addFormat({{"applyButton", applyButton}}, "V:[applyButton]-(" + number(bottom) + ")-|");
  const Rect applyRect = alignmentRect(*applyButton);
  applyButton->sizeToFit();
  addFormat({{"applyButton", applyButton}}, "H:[applyButton(>=" + number(applyRect.width()) + ")]");

  if (defaultButton != nullptr) {
    fixCurrentHeight(*defaultButton);
    addFormat({{"applyButton", applyButton}, {"defaultButton", defaultButton}},
              "H:[defaultButton]-[applyButton]");
    addSpace(*defaultButton, *applyButton, LayoutAttribute::CenterY, LayoutRelation::Equal, 0);
    const double widthBefore = alignmentRect(*defaultButton).width();
    defaultButton->sizeToFit();
    addFormat({{"defaultButton", defaultButton}},
              "H:[defaultButton(>=" + number(widthBefore) + ")]");
  }
  return bottom + applyRect.height();
}

void ViewController::functionViewFit() {
  if (functionView_ == nullptr) return;
  platform::ui::Window* window = functionView_->window();
  if (window == nullptr) return;
  const auto* mainWindow = dynamic_cast<const MainWindowLink*>(window->windowController());
  if (mainWindow == nullptr) return;
  const Rect defaultWindow = mainWindow->zep_defaultWindowRect();
  const Rect defaultView = mainWindow->zep_defaultViewRect();
  Rect frame = window->frame();
  const double height =
      defaultWindow.height() + (functionView_->frame().height() - defaultView.height());
  // The top edge stays: the origin moves down by the growth.
  frame.origin.y -= height - frame.height();
  frame.size = {defaultWindow.width(), height};
  window->setFrame(frame, true, true);
}

}  // namespace caretaker
