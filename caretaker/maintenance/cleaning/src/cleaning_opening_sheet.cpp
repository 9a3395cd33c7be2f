// The opening sheet of cleaning functions without a sheet type: a check box
// for all groups on the sheet and those of groups 1 and 2 in a group box;
// all groups excludes the single ones.
#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/maintenance/CleaningSheets.h"
#include "cleaning_sheet_layout.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;
using namespace cleaningsheets;

// Offers one check box for all ink groups and, in a group box, boxes for the single groups, and
// reports the choice as one group key. awakeFromNib creates the boxes through
// zepCheckBoxButtonWithInkGroup, which also stores them in groupAll_, group1_ and group2_. The
// click actions registered here change those boxes and end in zepUpdateUI, which decides what is
// enabled. chosenGroup reads the same three members when didEndGuide ends the sheet, and a member
// stays null when its key is not in the list.
CleaningOpeningSheetController::CleaningOpeningSheetController(
    std::string function, std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize, bool iconImageHide)
    : CleaningSheetBase(iconImageHide, std::move(viewInfo), std::move(printerInfo),
                        std::move(localize)),
      function_(std::move(function)) {
  addAction("zepGroupAllButtonDidClicked:",
            [this](ui::Object* sender) { zepGroupAllButtonDidClicked(sender); });
  addAction("zepGroup1ButtonDidClicked:",
            [this](ui::Object* sender) { zepGroup1ButtonDidClicked(sender); });
  addAction("zepGroup2ButtonDidClicked:",
            [this](ui::Object* sender) { zepGroup2ButtonDidClicked(sender); });
}

std::shared_ptr<ui::Button> CleaningOpeningSheetController::zepCheckBoxButtonWithInkGroup(
    std::string_view group) {
  const bool known = group == kCleaningGroupAll || group == kCleaningGroup1 ||
                     group == kCleaningGroup2;
  // Other keys get a box without title or action.
  auto box = groupCheckBox(known ? groupControlTitle(function_, group) : std::nullopt, group);
  // The sheet opens with all groups chosen and the single boxes off, so OK is enabled at once when
  // the list has the all-groups key. Without that key it stays disabled until a single box is
  // checked.
  box->setState(group == kCleaningGroupAll ? 1 : 0);
  if (group == kCleaningGroupAll) {
    box->setTarget(this);
    box->setAction("zepGroupAllButtonDidClicked:");
    groupAll_ = box;
  } else if (group == kCleaningGroup1) {
    box->setTarget(this);
    box->setAction("zepGroup1ButtonDidClicked:");
    group1_ = box;
  } else if (group == kCleaningGroup2) {
    box->setTarget(this);
    box->setAction("zepGroup2ButtonDidClicked:");
    group2_ = box;
  }
  return box;
}

void CleaningOpeningSheetController::awakeFromNib() {
  zepPrepareCommonUI(function_, true);
  const std::vector<std::string> keys = groupKeys(function_);
  // With no keys there are no boxes to place. zepUpdateUI then enables OK through its noGroups
  // case, and chosenGroup reports no group.
  if (keys.empty()) {
    applyMessage_ButtonConstraints();
    zepUpdateUI();
    return;
  }
  ui::View* content = contentView();
  ui::View* text = lowestText(*this);
  const double width = messageWidth();

  // The boxes of the single groups go into a titleless group box, one below
  // the other at the standard spacing, the standard margin around them.
  std::vector<std::shared_ptr<ui::Button>> inBox;
  std::shared_ptr<ui::Button> all;
  for (const std::string& key : keys) {
    auto box = zepCheckBoxButtonWithInkGroup(key);
    // The all-groups box is taken out of the list order, so it stands above the group box wherever
    // its key occurs.
    if (key == kCleaningGroupAll)
      all = box;
    else
      inBox.push_back(box);
  }
  ui::View* upper = text;
  if (all != nullptr) {
    content->addSubview(all);
    Layout::fixCurrentAlignmentRectWithView(all.get());
    placeBelow(upper, all.get());
    leadingWith(all.get(), text);
    upper = all.get();
  }
  // A list of the all-groups key alone leaves no box to show.
  if (!inBox.empty()) {
    // Each box adds its height and one spacing, and the last step trades the surplus spacing for
    // the bottom margin. With a margin of 20, a spacing of 8 and two boxes 18 tall: 20 + 26 + 26 +
    // 12 = 84, which is 20 + 18 + 8 + 18 + 20.
    double height = kMargin;
    for (const auto& box : inBox) height += box->frame().height() + kSpacing;
    height += kMargin - kSpacing;
    groupBox_ = std::make_shared<ui::Box>(ui::makeRect(0, 0, width, height));
    groupBox_->setTitlePosition(ui::TitlePosition::NoTitle);
    groupBox_->setIdentifier("zep_groupBox");
    // top is the upper edge of the next box, counted from the bottom of the group box. In the
    // example of 84 it starts at 64, so the first box gets y 46; top then drops to 38 and the
    // second box gets y 20, just the bottom margin.
    double top = height - kMargin;  // frames in the box are y-up
    for (const auto& box : inBox) {
      const ui::Size size = box->frame().size;
      box->setFrame(ui::makeRect(kMargin, top - size.height, size.width, size.height));
      top -= size.height + kSpacing;
      groupBox_->addSubview(box);
    }
    content->addSubview(groupBox_);
    Layout::fixCurrentAlignmentRectWithView(groupBox_.get());
    placeBelow(upper, groupBox_.get());
    leadingWith(groupBox_.get(), text);
    upper = groupBox_.get();
  }
  if (zep_printerInformation() && zep_printerInformation()->cleaningHasCustomTextWithFunction(function_)) {
    bottomField_ = addWrappingText(bottomText(function_), width);
    if (bottomField_ != nullptr) {
      placeBelow(upper, bottomField_.get());
      leadingWith(bottomField_.get(), text);
      upper = bottomField_.get();
    }
  }
  placeBelow(upper, zep_okButton());
  zepUpdateUI();
}

void CleaningOpeningSheetController::zepGroupAllButtonDidClicked(ui::Object*) {
  // Only switching the box on clears the single ones. Switching it off leaves them off but enabled
  // again, so OK is disabled until something is checked.
  if (groupAll_ != nullptr && groupAll_->state() != 0) {
    if (group1_ != nullptr) group1_->setState(0);
    if (group2_ != nullptr) group2_->setState(0);
  }
  zepUpdateUI();
}

// The single boxes need not clear the all-groups box: zepUpdateUI keeps them disabled while that
// one is on, so they can be clicked only when it is off.
void CleaningOpeningSheetController::zepGroup1ButtonDidClicked(ui::Object*) { zepUpdateUI(); }
void CleaningOpeningSheetController::zepGroup2ButtonDidClicked(ui::Object*) { zepUpdateUI(); }

void CleaningOpeningSheetController::zepUpdateUI() {
  const bool allOn = groupAll_ != nullptr && groupAll_->state() != 0;
  if (group1_ != nullptr) group1_->setEnabled(!allOn);
  if (group2_ != nullptr) group2_->setEnabled(!allOn);
  const bool oneOn = (group1_ != nullptr && group1_->state() != 0) ||
                     (group2_ != nullptr && group2_->state() != 0);
  // A function without group keys has nothing to choose, so its OK must not wait for a checked
  // box.
  const bool noGroups = groupKeys(function_).empty();
  if (zep_okButton() != nullptr) zep_okButton()->setEnabled(allOn || oneOn || noGroups);
}

GuidanceSheetController::Text CleaningOpeningSheetController::chosenGroup() const {
  const bool all = groupAll_ != nullptr && groupAll_->state() != 0;
  const bool one = group1_ != nullptr && group1_->state() != 0;
  const bool two = group2_ != nullptr && group2_->state() != 0;
  // Both single boxes together count as all groups here, so checking 1 and 2 gives the same key as
  // the all-groups box.
  if (all || (one && two)) return kCleaningGroupAll;
  if (one) return kCleaningGroup1;
  if (two) return kCleaningGroup2;
  return std::nullopt;
}

void CleaningOpeningSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                 platform::Dictionary* context) {
  endWithGroup(mainWindow, code, context, chosenGroup());
}

}  // namespace caretaker
