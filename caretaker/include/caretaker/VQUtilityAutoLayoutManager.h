// VQUtilityAutoLayoutManager: the few constraint operations with which the
// utility's views and sheets lay themselves out in code. Class operations
// only, no state.
//
//   VQUtilityAutoLayoutManager::autoLayoutWithViewDictionary(
//       {{"imageView", image}, {"messageField", message}},
//       "|-(20)-[imageView]-(8)-[messageField]-(20)-|");
//
// Every constraint made keeps its visual format (or, for the single
// constraints, a description) as its source, so tests can read back which
// format a layout used. Views named in a format stop translating their
// autoresizing mask into constraints: from then on the solver places them.
#pragma once

#include <string_view>

#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"
#include "platform/ui/visual_format.h"

namespace caretaker {

class VQUtilityAutoLayoutManager {
 public:
  VQUtilityAutoLayoutManager() = delete;

  // view.attribute (relation) container.attribute * 1 + value, added to the
  // view's container; nothing without a view, a container or an attribute.
  static void autoLayoutMarginWithItem(platform::ui::View* view,
                                       platform::ui::LayoutAttribute attribute,
                                       platform::ui::LayoutRelation relation, double value);
  // view.attribute (relation) other.attribute * 1 + value, added to view's
  // container; nothing when either view, the container or the attribute is
  // missing.
  static void autoLayoutSpaceWithItem(platform::ui::View* view, platform::ui::View* other,
                                      platform::ui::LayoutAttribute attribute,
                                      platform::ui::LayoutRelation relation, double value);
  // The constraints of a visual format (no options, no metrics) over the
  // named views, added to the container of the first view of the
  // dictionary (by name order); nothing for an empty dictionary or format,
  // a missing view, a first view without container, or a format that
  // cannot be read.
  static void autoLayoutWithViewDictionary(const platform::ui::ViewsDictionary& views,
                                           std::string_view format);

  // The view's alignment rectangle for its current frame; the zero
  // rectangle for no view.
  static platform::ui::Rect alignmentCurrentRectWithView(const platform::ui::View* view);
  // Fix the view's width / height to its current alignment width / height
  // ("[view(==W)]", "V:[view(==H)]"); nothing for no view.
  static void fixCurrentWidthWithView(platform::ui::View* view);
  static void fixCurrentHeightWithView(platform::ui::View* view);
  static void fixCurrentAlignmentRectWithView(platform::ui::View* view);
};

}  // namespace caretaker
