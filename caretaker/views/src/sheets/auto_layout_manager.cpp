// The utility's constraint operations over the widget model's constraints
// and visual formats.
#include <string>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "sheet_layout_support.h"

namespace caretaker {

namespace ui = platform::ui;

namespace {

bool isAttribute(ui::LayoutAttribute attribute) {
  return attribute != ui::LayoutAttribute::NotAnAttribute;
}

// The constraint's source names the views by identifier, as a dump does.
void addTo(ui::View& container, ui::LayoutConstraint constraint) {
  constraint.source = ui::describe(constraint);
  container.addConstraint(std::move(constraint));
}

}  // namespace

// Relates the view's attribute to the same attribute of its superview, with multiplier 1 and value
// as the constant.
void VQUtilityAutoLayoutManager::autoLayoutMarginWithItem(ui::View* view,
                                                          ui::LayoutAttribute attribute,
                                                          ui::LayoutRelation relation,
                                                          double value) {
  if (view == nullptr || !isAttribute(attribute)) return;
  // Done before the superview is looked up, so a view that has no superview yet still loses its
  // mask translation although no constraint is added.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::View* container = view->superview();
  if (container == nullptr) return;
  addTo(*container, ui::LayoutConstraint{view,
                                         attribute,
                                         relation,
                                         container,
                                         attribute,
                                         1,
                                         value,
                                         platform::ui::kLayoutPriorityRequired,
                                         {}});
}

// Ties the same attribute of two views together: CenterY with value 0 lines up their centres, as
// the button row does. The constraint goes to the superview of view; where other sits is not
// checked.
void VQUtilityAutoLayoutManager::autoLayoutSpaceWithItem(ui::View* view, ui::View* other,
                                                         ui::LayoutAttribute attribute,
                                                         ui::LayoutRelation relation,
                                                         double value) {
  if (view == nullptr || other == nullptr || !isAttribute(attribute)) return;
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  other->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::View* container = view->superview();
  if (container == nullptr) return;
  addTo(*container, ui::LayoutConstraint{view,
                                         attribute,
                                         relation,
                                         other,
                                         attribute,
                                         1,
                                         value,
                                         platform::ui::kLayoutPriorityRequired,
                                         {}});
}

void VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary(const ui::ViewsDictionary& views,
                                                              std::string_view format) {
  if (views.empty() || format.empty()) return;
  // One null entry drops the whole format before any view is changed, so a caller may pass an
  // outlet that was not loaded: "[cancelButton]-(10)-[okButton]" without an OK button adds
  // nothing.
  for (const auto& [name, view] : views)
    if (view == nullptr) return;
  for (const auto& [name, view] : views) view->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The first entry in the dictionary's order decides the container, which is also what "|" stands
  // for in the format. The views of one format should therefore share a superview.
  ui::View* container = views.begin()->second->superview();
  if (container == nullptr) return;
  auto constraints = ui::constraintsWithVisualFormat(format, 0, {}, views, container);
  // A format that yields no result adds nothing, and the caller is not told.
  if (constraints) container->addConstraints(*constraints);
}

// Constraints act on alignment rectangles, not on frames, so the sizes that get fixed below are
// taken from here.
ui::Rect VQUtilityAutoLayoutManager::alignmentCurrentRectWithView(const ui::View* view) {
  if (view == nullptr) return {};
  return view->alignmentRectForFrame(view->frame());
}

// Freezes the width the view has now: an alignment width of 80 becomes a required width of 80. A
// later change of the frame does not update it, and no earlier width constraint is removed, so set
// the final size first.
void VQUtilityAutoLayoutManager::fixCurrentWidthWithView(ui::View* view) {
  if (view == nullptr) return;
  const double width = alignmentCurrentRectWithView(view).width();
  autoLayoutWithViewDictionary({{"view", view}},
                               std::string("[view(==") + sheets::number(width) + ")]");
}

void VQUtilityAutoLayoutManager::fixCurrentHeightWithView(ui::View* view) {
  if (view == nullptr) return;
  const double height = alignmentCurrentRectWithView(view).height();
  autoLayoutWithViewDictionary({{"view", view}},
                               std::string("V:[view(==") + sheets::number(height) + ")]");
}

void VQUtilityAutoLayoutManager::fixCurrentAlignmentRectWithView(ui::View* view) {
  fixCurrentWidthWithView(view);
  fixCurrentHeightWithView(view);
}

}  // namespace caretaker
