// The radio sheet: one radio button per ink group beside a caption, the
// model's default group selected; for the system cleaning it can also show
// whether the printer's ink detection is on.
#include <algorithm>
#include <cstdint>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/maintenance/CleaningSheets.h"
#include "cleaning_sheet_layout.h"
#include "platform/core/text_format.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;
using namespace cleaningsheets;

namespace {

// Lets the user pick one ink group from a radio matrix and reports the selected cell's key. The
// constructor used decides the layout: the one with an ink value sets interLockingRemainInk_, and
// awakeFromNib then builds the two-column form with the ink-detection row instead of the plain
// one. Both forms share addCaption, zepInkGroupMatrixWithPrinterInformation and
// placeBottomTextAndOK, and keep the matrix in groupRadio_, where didEndGuide reads the selection.
// groupRadio_ is null when the function has no groups, so both forms and didEndGuide test it.
constexpr double kRowGap = 6;  // between the radio buttons

// The size a radio button with the cell's title takes.
ui::Size radioCellSize(const ui::Cell& cell) {
  // A throwaway button that is only measured and never put into a view. It takes over title, font
  // and control size from the cell, so that its own content size can stand for the cell's.
  auto probe = ui::Button::radioButton(cell.title());
  probe->setFont(cell.font());
  probe->setControlSize(cell.controlSize());
  return probe->intrinsicContentSize();
}

// The word of the ink-detection value: only its lowest byte counts.
const char* inkDetectionWord(std::int64_t value) {
  // The byte is read as signed so that 0xFF becomes -1. A value of 257 (0x101) has the lowest byte
  // 1 and gives "Enable", 255 gives "Unknown", and 0 or 2 gives "Disable".
  const auto lowest = static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
  if (lowest == 1) return "Enable";
  if (lowest == -1) return "Unknown";
  return "Disable";
}

}  // namespace

CleaningRadioTypeSheetController::CleaningRadioTypeSheetController(
    std::string function, std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize)
    : CleaningSheetBase(true, std::move(viewInfo), std::move(printerInfo), std::move(localize)),
      function_(std::move(function)) {}

CleaningRadioTypeSheetController::CleaningRadioTypeSheetController(
    std::string function, std::shared_ptr<VQUtilityCleaningInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo,
    std::shared_ptr<VQUtilityLocalizeCleaning> localize, std::int64_t inkAvailable)
    : CleaningRadioTypeSheetController(std::move(function), std::move(viewInfo),
                                       std::move(printerInfo), std::move(localize)) {
  // Set after the delegated constructor has finished. The flag, not the value, selects the layout,
  // so an unknown value of -1 still shows the ink-detection row.
  remainInkAvailable_ = inkAvailable;
  interLockingRemainInk_ = true;
}

std::shared_ptr<ui::Matrix>
CleaningRadioTypeSheetController::zepInkGroupMatrixWithPrinterInformation() {
  const std::vector<std::string> keys = groupKeys(function_);
  // No matrix is made or added without keys; the callers then let the caption stand as the lowest
  // view.
  if (keys.empty()) return nullptr;
  const int rows = static_cast<int>(keys.size());
  auto matrix = std::make_shared<ui::Matrix>(ui::Rect{}, rows, 1);
  matrix->setRadioMode(true);
  matrix->setIdentifier(kMatrixKey);
  const platform::Value* defaultGroup =
      zep_printerInformation()->cleaningGroupDefaultWithFunction(function_);
  // A missing default or one that is not a string leaves defaultKey null, and then no row matches.
  const std::string* defaultKey = defaultGroup != nullptr ? defaultGroup->asString() : nullptr;
  double widest = 0, height = 0, cellHeight = 0;
  int defaultRow = -1;
  for (int row = 0; row < rows; ++row) {
    const std::string& key = keys[static_cast<std::size_t>(row)];
    ui::Cell& cell = *matrix->cellAtRow(row, 0);
    cell.setAlignment(ui::TextAlignment::Natural);
    // The key travels in the cell itself, so didEndGuide needs neither the row number nor the key
    // list to name the group.
    cell.setRepresentedObject(platform::Value(key));
    cell.setImagePosition(imageSideOfLayoutDirection());
    cell.setTitle(groupControlTitle(function_, key).value_or(""));
    const ui::Size size = radioCellSize(cell);
    widest = std::max(widest, size.width);
    cellHeight = std::max(cellHeight, size.height);
    // The gap is counted only from the second row on: three rows of 18 give 18 + 24 + 24 = 66.
    height += size.height + (row > 0 ? kRowGap : 0);
    if (defaultKey != nullptr && *defaultKey == key) defaultRow = row;  // the last equal row
  }
  // No row is selected unless the model's default is among the keys.
  for (int row = 0; row < rows; ++row) matrix->cellAtRow(row, 0)->setState(0);
  if (defaultRow >= 0) matrix->selectCellAtRow(defaultRow, 0);
  // A matrix has one cell size for all rows, so it takes the widest and the tallest measured cell;
  // a smaller one could cut off a title.
  matrix->setCellSize(ui::Size{widest, cellHeight});
  matrix->setIntercellSpacing(ui::Size{0, kRowGap});
  matrix->setFrame(ui::makeRect(0, 0, widest, height));
  contentView()->addSubview(matrix);
  Layout::fixCurrentAlignmentRectWithView(matrix.get());
  return matrix;
}

// Makes the caption and fixes its size but leaves the placing to the caller, since the two layouts
// put it in different spots. A missing text leaves just the colon.
std::shared_ptr<ui::TextField> CleaningRadioTypeSheetController::addCaption() {
  const Text caption = zep_localizeCleaning() != nullptr
                           ? zep_localizeCleaning()->zepLocalizeStringForFunction(function_,
                                                                                  "Caption")
                           : std::nullopt;
  auto field = makeTextFieldHorizontalWithFrame(
      ui::Rect{}, platform::fillTextFormat("%@:", {caption.value_or("")}), std::nullopt);
  field->setIdentifier("zep_caption");
  Layout::fixCurrentAlignmentRectWithView(field.get());
  return field;
}

// Finishes either layout below upper, the lowest view so far. The custom text is optional in two
// ways, by the model's flag and by addWrappingText returning null; in both cases OK moves up
// directly below upper. The text lines up with leading, which both callers set to the message text
// rather than the indented caption.
void CleaningRadioTypeSheetController::placeBottomTextAndOK(ui::View* upper, ui::View* leading) {
  if (zep_printerInformation() != nullptr &&
      zep_printerInformation()->cleaningHasCustomTextWithFunction(function_)) {
    bottomField_ = addWrappingText(bottomText(function_), messageWidth());
    if (bottomField_ != nullptr) {
      placeBelow(upper, bottomField_.get());
      leadingWith(bottomField_.get(), leading);
      upper = bottomField_.get();
    }
  }
  placeBelow(upper, zep_okButton());
}

void CleaningRadioTypeSheetController::awakeFromNib() {
  if (interLockingRemainInk_)
    zepPrepareSystemCleaningUIInterlockingRemainingInk();
  else
    zepPrepareSystemCleaningUI();
}

void CleaningRadioTypeSheetController::zepPrepareSystemCleaningUI() {
  zepPrepareCommonUI(function_, true);
  ui::View* text = lowestText(*this);
  caption_ = addCaption();
  placeBelow(text, caption_.get());
  Layout::autoLayoutWithViewDictionary({{"caption", caption_.get()}}, "|-(20)-[caption]");
  groupRadio_ = zepInkGroupMatrixWithPrinterInformation();
  ui::View* lowest = caption_.get();
  if (groupRadio_ != nullptr) {
    Layout::autoLayoutWithViewDictionary(
        {{"caption", caption_.get()}, {"matrix", groupRadio_.get()}}, "[caption]-[matrix]");
    // Aligning the tops puts the first radio button on the caption's row. The matrix is then the
    // lowest view, as it starts level with the caption and extends down from there.
    Layout::autoLayoutSpaceWithItem(groupRadio_.get(), caption_.get(), ui::LayoutAttribute::Top,
                                    ui::LayoutRelation::Equal, 0);
    lowest = groupRadio_.get();
  }
  placeBottomTextAndOK(lowest, text);
}

void CleaningRadioTypeSheetController::zepPrepareSystemCleaningUIInterlockingRemainingInk() {
  const VQUtilityLocalizeCleaning* texts = zep_localizeCleaning().get();
  // Missing texts or a missing key give an empty string, so the label and value fields are still
  // created and the constraints below can use them.
  auto textAt = [&](const char* key) -> std::string {
    if (texts == nullptr) return "";
    return texts->zepLocalizeStringForFunction(function_, "RemainingInkLevelSetting", key)
        .value_or("");
  };
  // The controls first: the sheet's width depends on theirs.
  inkLabel_ = makeTextFieldHorizontalWithFrame(ui::Rect{}, textAt("Label") + ":", std::nullopt);
  inkLabel_->setIdentifier("zep_remainingInkLabel");
  inkValue_ = makeTextFieldHorizontalWithFrame(
      ui::Rect{}, textAt(inkDetectionWord(remainInkAvailable_)), std::nullopt);
  inkValue_->setIdentifier("zep_remainingInkValue");
  caption_ = addCaption();
  groupRadio_ = zepInkGroupMatrixWithPrinterInformation();
  // Only these two still need their size fixed before the widths are read; addCaption and the
  // matrix method have done it for their own views.
  for (ui::View* view : {static_cast<ui::View*>(inkLabel_.get()),
                         static_cast<ui::View*>(inkValue_.get())})
    Layout::fixCurrentAlignmentRectWithView(view);

  const double leftColumn = std::max(inkLabel_->frame().width(), caption_->frame().width());
  const double rightColumn = std::max(inkValue_->frame().width(),
                                      groupRadio_ != nullptr ? groupRadio_->frame().width() : 0);
  // Both columns, the gap between them and the outer margins. With a left column of 120, a right
  // one of 200, a margin of 20 and a spacing of 8: 120 + 40 + 8 + 200 = 368.
  const double required = leftColumn + 2 * kMargin + kSpacing + rightColumn;
  // The sheet is only ever widened here, never narrowed, and this happens before
  // zepPrepareCommonUI so that the common part is built with the new size already set.
  if (maxSheetSize().width < required) setZep_sheetSize(ui::Size{required, 0});

  zepPrepareCommonUI(function_, true);
  ui::View* text = lowestText(*this);
  // Two columns: label over caption ending 8 before value over matrix; the
  // wider of label and caption starts 20 from the leading edge.
  const std::string valueStart = formatNumber(kMargin + leftColumn + kSpacing);
  // The value is the anchor of both columns; the label is then attached to its leading side. With
  // a margin of 20, a left column of 120 and a spacing of 8 the value starts at 148, and a label
  // 90 wide starts at 148 - 8 - 90 = 50, so the narrower of label and caption is indented.
  Layout::autoLayoutWithViewDictionary({{"value", inkValue_.get()}},
                                       "|-(" + valueStart + ")-[value]");
  Layout::autoLayoutWithViewDictionary({{"label", inkLabel_.get()}, {"value", inkValue_.get()}},
                                       "[label]-(8)-[value]");
  placeBelow(text, inkLabel_.get());
  Layout::autoLayoutSpaceWithItem(inkValue_.get(), inkLabel_.get(), ui::LayoutAttribute::Top,
                                  ui::LayoutRelation::Equal, 0);
  ui::View* lowest = nullptr;
  if (groupRadio_ != nullptr) {
    Layout::autoLayoutWithViewDictionary(
        {{"caption", caption_.get()}, {"matrix", groupRadio_.get()}}, "[caption]-(8)-[matrix]");
    // The matrix takes its horizontal place from the value and the caption takes its own from the
    // matrix, so both rows share the same column edge.
    Layout::autoLayoutSpaceWithItem(groupRadio_.get(), inkValue_.get(),
                                    ui::LayoutAttribute::Leading, ui::LayoutRelation::Equal, 0);
    // The second row gets its height from the right column: the matrix goes below the value, and
    // the caption is then levelled with the top of the matrix.
    placeBelow(inkValue_.get(), groupRadio_.get());
    Layout::autoLayoutSpaceWithItem(caption_.get(), groupRadio_.get(), ui::LayoutAttribute::Top,
                                    ui::LayoutRelation::Equal, 0);
    lowest = groupRadio_.get();
  } else {
    // Without a matrix the caption hangs on the value instead, which keeps it in the left column,
    // one row down.
    Layout::autoLayoutWithViewDictionary({{"caption", caption_.get()}, {"value", inkValue_.get()}},
                                         "[caption]-(8)-[value]");
    placeBelow(inkValue_.get(), caption_.get());
    lowest = caption_.get();
  }
  placeBottomTextAndOK(lowest, text);
}

void CleaningRadioTypeSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                   platform::Dictionary* context) {
  // No cell is selected when the model's default matched no key and the user picked none; the
  // sheet then ends with no group, just as it does without a matrix.
  const ui::Cell* chosen = groupRadio_ != nullptr ? groupRadio_->selectedCell() : nullptr;
  const std::string* key = chosen != nullptr ? chosen->representedObject().asString() : nullptr;
  endWithGroup(mainWindow, code, context, key != nullptr ? Text(*key) : std::nullopt);
}

}  // namespace caretaker
