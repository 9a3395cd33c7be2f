// Layout helpers the cleaning sheets share. Distances: the standard spacing
// between siblings is 8 points, the standard margin to an edge 20.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "caretaker/GuidanceSheetController.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"

namespace caretaker::cleaningsheets {

inline constexpr double kSpacing = 8;
inline constexpr double kMargin = 20;

// A distance as a visual format writes it ("168", "92.5").
std::string formatNumber(double value);

// The side of a check box's or radio button's image: left, or right when
// the application runs right to left.
platform::ui::CellImagePosition imageSideOfLayoutDirection();
// A check box of the regular font for a group: the title, natural
// alignment, the group key as represented object and identifier, sized to
// fit; not added to any view.
std::shared_ptr<platform::ui::Button> groupCheckBox(const GuidanceSheetController::Text& title,
                                                    std::string_view group);
// The lowest of the sheet's texts (informative text, else message); none
// when it has neither.
platform::ui::View* lowestText(GuidanceSheetController& sheet);
// view at the standard spacing below upper (20 below the sheet's top
// without one).
void placeBelow(platform::ui::View* upper, platform::ui::View* view);
// view's leading edge at the reference's (20 from the sheet's edge
// without one).
void leadingWith(platform::ui::View* view, platform::ui::View* reference);

}  // namespace caretaker::cleaningsheets
