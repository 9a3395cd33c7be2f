// The check-box sheet: one check box per ink group beside a caption, each
// on by the model's default; the checked groups are reported as one key.

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/maintenance/CleaningSheets.h"
#include "cleaning_sheet_layout.h"
#include "platform/core/text_format.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;
using namespace cleaningsheets;

// Builds a column of check boxes, one for each ink group key that groupKeys returns, and turns the
// checked ones into a single group key. awakeFromNib lays the boxes out and calls updateUI once;
// after that a box's action, registered here by name, runs updateUI again, so OK follows the
// boxes. The boxes in inkGroups_ are the shared state: updateUI reads their states, and
// chosenGroup reads states and represented keys when didEndGuide passes the result to
// endWithGroup.
CleaningCheckTypeSheetController::CleaningCheckTypeSheetController(
    std::string function, std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize)
    : CleaningSheetBase(true, std::move(viewInfo), std::move(printerInfo), std::move(localize)),
      function_(std::move(function)) {
  addAction("updateUI", [this](ui::Object* sender) { updateUI(sender); });
}

void CleaningCheckTypeSheetController::awakeFromNib() {
  zepPrepareCommonUI(function_, true);
  ui::View* text = lowestText(*this);
  const Text caption =
      zep_localizeCleaning() != nullptr
          ? zep_localizeCleaning()->zepLocalizeStringForFunction(function_, "Caption")
          : std::nullopt;
  caption_ = makeTextFieldHorizontalWithFrame(
      ui::Rect{}, platform::fillTextFormat("%@:", {caption.value_or("")}), std::nullopt);
  caption_->setIdentifier("zep_caption");
  Layout::fixCurrentAlignmentRectWithView(caption_.get());
  placeBelow(text, caption_.get());
  Layout::autoLayoutWithViewDictionary({{"caption", caption_.get()}}, "|-(20)-[caption]");

  ui::View* upper = text;
  for (const std::string& key : groupKeys(function_)) {
    // Only the three single groups have a title to look up; a box for another key stays untitled.
    const bool titled = key == kCleaningGroup1 || key == kCleaningGroup2 || key == kCleaningGroup3;
    auto box = groupCheckBox(titled ? groupControlTitle(function_, key) : std::nullopt, key);
    box->setTarget(this);
    box->setAction("updateUI");
    box->setState(zep_printerInformation()->isDefaultCleaningRadioTypeWithFunction(function_, key)
                      ? 1
                      : 0);
    contentView()->addSubview(box);
    Layout::fixCurrentAlignmentRectWithView(box.get());
    Layout::autoLayoutWithViewDictionary({{"caption", caption_.get()}, {"box", box.get()}},
                                         "[caption]-[box]");
    // The chain starts at the text, not at the caption, so the first box shares the caption's row
    // and each later box goes below the one before it.
    placeBelow(upper, box.get());
    upper = box.get();
    inkGroups_.push_back(std::move(box));
  }
  // Without boxes the caption is the lowest view; the chain would otherwise still stand at the
  // text and put the next view over the caption.
  if (inkGroups_.empty()) upper = caption_.get();
  if (zep_printerInformation()->cleaningHasCustomTextWithFunction(function_)) {
    bottomField_ = addWrappingText(bottomText(function_), messageWidth());
    if (bottomField_ != nullptr) {
      placeBelow(upper, bottomField_.get());
      leadingWith(bottomField_.get(), caption_.get());
      upper = bottomField_.get();
    }
  }
  placeBelow(upper, zep_okButton());
  // Runs after inkGroups_ is filled, so OK starts out matching the default states; with no boxes
  // it starts disabled.
  updateUI();
}

void CleaningCheckTypeSheetController::updateUI(ui::Object*) {
  bool anyOn = false;
  for (const auto& box : inkGroups_) anyOn = anyOn || box->state() != 0;
  if (zep_okButton() != nullptr) zep_okButton()->setEnabled(anyOn);
}

GuidanceSheetController::Text CleaningCheckTypeSheetController::chosenGroup() const {
  bool on[3] = {false, false, false};
  for (const auto& box : inkGroups_) {
    if (box->state() == 0) continue;
    const std::string* key = box->cell().representedObject().asString();
    if (key == nullptr) continue;
    if (*key == kCleaningGroup1) on[0] = true;
    if (*key == kCleaningGroup2) on[1] = true;
    if (*key == kCleaningGroup3) on[2] = true;
  }
  // The larger sets are tested first, because three checked boxes would also satisfy the test for
  // groups 1 and 2. With boxes 1 and 3 checked, on is true, false, true: the first two tests fail
  // and kCleaningGroup1_3 is returned.
  if (on[0] && on[1] && on[2]) return kCleaningGroupAll;
  if (on[0] && on[1]) return kCleaningGroup1_2;
  if (on[0] && on[2]) return kCleaningGroup1_3;
  if (on[1] && on[2]) return kCleaningGroup2_3;
  if (on[0]) return kCleaningGroup1;
  if (on[1]) return kCleaningGroup2;
  if (on[2]) return kCleaningGroup3;
  return std::nullopt;
}

void CleaningCheckTypeSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                   platform::Dictionary* context) {
  endWithGroup(mainWindow, code, context, chosenGroup());
}

}  // namespace caretaker
