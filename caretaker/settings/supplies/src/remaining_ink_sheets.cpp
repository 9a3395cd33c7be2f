// The remaining-ink panel's two sheets: the ink counter reset's check
// boxes and the detection's check box or radio list.
#include <algorithm>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/answer_of.h"
#include "caretaker/supplies/RemainingInkLevelSettingViewController.h"
#include "caretaker/supplies/remaining_ink_rules.h"
#include "panel_support.h"
#include "platform/ui/box.h"
#include "text_compare.h"

namespace caretaker::supplies {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {

// Also added to the margin when there is no text to align with: 20 + 12 places the box 32 from the
// sheet's edge.
constexpr double kCheckBoxIndent = 12;  // the reset boxes from the text's leading edge
// Used both in the matrix's summed height and as its cell spacing; the two must agree or the rows
// will not fill the frame.
constexpr double kRadioGap = 6;         // between two radio rows

// Null when there is no localization or when it is of another kind, so callers must be ready for
// missing texts.
const VQUtilityLocalizeRemainingInkLevelSetting* remainingTexts(
    const std::shared_ptr<VQUtilityLocalize>& localize) {
  return dynamic_cast<const VQUtilityLocalizeRemainingInkLevelSetting*>(localize.get());
}

// An index past the end gives no text instead of reading outside the list. With a single
// explanation, index 1 yields nothing and the second text field is not made.
std::optional<std::string> entryOf(const std::vector<std::string>& texts, std::size_t index) {
  if (index >= texts.size()) return std::nullopt;
  return texts[index];
}

// A switch check box with the box on the leading side of the interface.
std::shared_ptr<ui::Button> switchBox(const std::optional<std::string>& title) {
  auto box = ui::Button::checkBox(title.value_or(""));
  box->setFont(ui::Font::systemFont(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Regular)));
  box->setAlignment(ui::TextAlignment::Natural);
  box->setImagePosition(rightToLeftInterface() ? ui::CellImagePosition::ImageRight
                                               : ui::CellImagePosition::ImageLeft);
  // Sized last, once the title and the font that determine the width are set.
  box->sizeToFit();
  return box;
}

}  // namespace

// ---- The ink counter reset sheet.

InkCounterResetSheetController::InkCounterResetSheetController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize)
    : GuidanceSheetController(true),
      layout_(std::move(viewInfo)),
      printer_(std::move(printerInfo)),
      localize_(std::move(localize)) {
  // Registers the action under the same name that makeCheckBox() gives its boxes; both routes end
  // in updateUI().
  addAction("updateUI:", [this](ui::Object*) { updateUI(); });
}

// Returns null when the key is unknown or its control is not a button. Callers treat a null box as
// not ticked.
ui::Button* InkCounterResetSheetController::checkBox(const char* key) {
  auto found = zep_controlsDictionary().find(key);
  return found != zep_controlsDictionary().end() ? dynamic_cast<ui::Button*>(found->second.get())
                                                 : nullptr;
}

// Builds one box under the view above it and files it under key, which is how updateUI() and
// didEndGuide() find it again.
std::shared_ptr<ui::Button> InkCounterResetSheetController::makeCheckBox(
    const std::optional<std::string>& title, ui::View* above, const char* key) {
  auto box = switchBox(title);
  box->setAction("updateUI:", [this](ui::Object*) { updateUI(); });
  addControlObject(box, std::string(key));
  Layout::fixCurrentAlignmentRectWithView(box.get());
  if (above != nullptr)
    Layout::autoLayoutWithViewDictionary({{"above", above}, {"box", box.get()}}, "V:[above]-[box]");
  // The informative field may exist yet have been taken out of the sheet by awakeFromNib(). It can
  // serve as an anchor only while it has a superview; otherwise the indent is measured from the
  // sheet's edge.
  if (zep_informativeField() != nullptr && zep_informativeField()->superview() != nullptr)
    Layout::autoLayoutSpaceWithItem(box.get(), zep_informativeField(), ui::LayoutAttribute::Leading,
                                    ui::LayoutRelation::Equal, kCheckBoxIndent);
  else
    Layout::autoLayoutWithViewDictionary({{"box", box.get()}},
                                         "|-(" + std::to_string(int(kMargin + kCheckBoxIndent)) +
                                             ")-[box]");
  return box;
}

// Fills in the texts, then builds the sheet from top to bottom: message, explanation, second
// explanation, black box, colour box, line, OK button. The variable above carries the lowest view
// so far, so a missing part is skipped and the next one hangs from whatever came before.
void InkCounterResetSheetController::awakeFromNib() {
  const auto* texts = remainingTexts(localize_);
  const std::string function(kResetInkCounter);
  const auto explanations =
      answerOf(texts, [&](const VQUtilityLocalizeRemainingInkLevelSetting& asked) {
        return asked.guideExplanations(function);
      });
  setMessage(answerOf(texts, &VQUtilityLocalizeRemainingInkLevelSetting::guideMessage, function));
  setExplanation(entryOf(explanations, 0));
  setOkButtonTitle(
      answerOf(texts, &VQUtilityLocalizeRemainingInkLevelSetting::guideOKButtonText, function));
  setCancelButtonTitle(
      answerOf(texts, &VQUtilityLocalizeRemainingInkLevelSetting::guideCancelButtonText, function));
  // The button titles are set before this call so that the button row is laid out for its final
  // texts.
  applyButtonConstraints();
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(true);
  if (zep_extra2Button() != nullptr) zep_extra2Button()->setHidden(true);
  applyMessageConstraints();
  // A field without text is taken out of the sheet; the choice of above below tests the same
  // strings and so does not pick a removed field.
  if (!zep_messageString() && zep_messageField() != nullptr)
    zep_messageField()->removeFromSuperview();
  if (!zep_informativeString() && zep_informativeField() != nullptr)
    zep_informativeField()->removeFromSuperview();

  // The informative text lies lowest when present, then the message. With neither, above is null
  // and the next view gets no vertical link upward.
  ui::View* above = zep_informativeString()  ? static_cast<ui::View*>(zep_informativeField())
                    : zep_messageString()    ? static_cast<ui::View*>(zep_messageField())
                                             : nullptr;
  // The second explanation under the first, as wide as the message.
  if (const auto second = entryOf(explanations, 1)) {
    // The height starts at 0 because the field is of the vertically variable kind; only its width
    // is given.
    secondText_ = makeTextFieldVariableVerticalWithFrame(ui::makeRect(0, 0, messageWidth(), 0),
                                                         second, std::nullopt);
    Layout::fixCurrentAlignmentRectWithView(secondText_.get());
    Layout::autoLayoutWithViewDictionary({{"text", secondText_.get()}}, "|-(20)-[text]");
    if (above != nullptr)
      Layout::autoLayoutWithViewDictionary({{"above", above}, {"text", secondText_.get()}},
                                           "V:[above]-[text]");
    above = secondText_.get();
  }

  // The two boxes, black first, both off.
  const auto titles =
      localize_ != nullptr
          ? localize_->localizeStringDicWithKeyArray({function, "CheckBox"})
          : std::nullopt;
  // A missing dictionary, key or string gives no title, and switchBox() then makes a box with an
  // empty one.
  const auto titleOf = [&titles](const char* key) -> std::optional<std::string> {
    const platform::Value* title = titles ? titles->find(key) : nullptr;
    return title != nullptr && title->asString() != nullptr ? std::optional(*title->asString())
                                                            : std::nullopt;
  };
  // The returned shared pointer ends with this statement. The raw pointer stays usable because the
  // box is also held among the sheet's controls.
  above = makeCheckBox(titleOf(kBlackKey), above, kBlackKey).get();
  above = makeCheckBox(titleOf(kColourKey), above, kColourKey).get();

  // A line across the message's width between the boxes and the buttons.
  separator_ = ui::Box::separator(ui::makeRect(0, 0, messageWidth(), 2));
  // The line has to be in the content view before the constraints below can tie it to its
  // neighbours.
  if (ui::View* content = contentView()) content->addSubview(separator_);
  Layout::fixCurrentAlignmentRectWithView(separator_.get());
  Layout::autoLayoutWithViewDictionary({{"line", separator_.get()}}, "|-(20)-[line]");
  Layout::autoLayoutWithViewDictionary({{"above", above}, {"line", separator_.get()}},
                                       "V:[above]-[line]");
  if (zep_okButton() != nullptr)
    Layout::autoLayoutWithViewDictionary({{"line", separator_.get()}, {"okButton", zep_okButton()}},
                                         "V:[line]-[okButton]");
  // Run once by hand, since no box has been clicked yet: both are off, so the OK button starts
  // disabled.
  updateUI();
}

// Runs at the end of the setup and on each click of a box. OK is enabled while at least one box is
// ticked, so a sheet without a choice cannot be confirmed with that button.
void InkCounterResetSheetController::updateUI() {
  const ui::Button* black = checkBox(kBlackKey);
  const ui::Button* colour = checkBox(kColourKey);
  const bool ticked = (black != nullptr && black->state() != 0) ||
                      (colour != nullptr && colour->state() != 0);
  if (zep_okButton() != nullptr) zep_okButton()->setEnabled(ticked);
}

void InkCounterResetSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                 platform::Dictionary* context) {
  // Without a context from the caller the choice goes into the sheet's own dictionary.
  if (context == nullptr) context = &zep_guideInfo();
  const ui::Button* black = checkBox(kBlackKey);
  const ui::Button* colour = checkBox(kColourKey);
  // Both boxes give kResetAll, one gives its own group, and none leaves the entry out. The entry
  // is written for any code; the panel ignores it unless the code is 1.
  if (const auto group = inkCounterResetGroup(black != nullptr && black->state() != 0,
                                              colour != nullptr && colour->state() != 0))
    context->set(std::string(kResetInkCounter), *group);
  // The base runs last, so the choice is already in the context when the sheet ends.
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

// ---- The ink detection sheet.

InkDetectionSheetController::InkDetectionSheetController(
    std::string function, std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    bool state)
    : GuidanceSheetController(true),
      function_(std::move(function)),
      printer_(std::move(printerInfo)),
      layout_(std::move(viewInfo)),
      localize_(std::move(localize)),
      checkBoxState_(state) {
  // The name must match the selector that zepPrepareUI_Classic() gives the extra button.
  addAction("defaultBtnClick:", [this](ui::Object*) { defaultBtnClick(); });
}

// The radio form. The base gets the help button's bezel style because the extra button opens the
// help here, where the classic form uses it to restore the default.
InkDetectionSheetController::InkDetectionSheetController(
    std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    std::string controlType, std::int64_t currentSetting)
    : GuidanceSheetController(true, ui::Size{}, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, kHelpButtonBezelStyle, std::nullopt),
      controlType_(std::move(controlType)),
      function_(kSetInkDetection),
      printer_(std::move(printerInfo)),
      layout_(std::move(viewInfo)),
      localize_(std::move(localize)),
      currentSetting_(currentSetting) {
  addAction("defaultBtnClick:", [this](ui::Object*) { defaultBtnClick(); });
  // help_ is read at the time of the click, so the panel can set it after construction; while it
  // is empty the button does nothing.
  addAction("zepShowInkDetectionHelp:", [this](ui::Object*) {
    if (help_) help_();
  });
}

// Decides both the layout in awakeFromNib() and the control read in didEndGuide(), so the two stay
// in step as long as controlType_ does not change in between.
bool InkDetectionSheetController::isRadioForm() const {
  return equalIgnoringCase(controlType_, "Radio");
}

const VQUtilityLocalizeRemainingInkLevelSetting* InkDetectionSheetController::texts() const {
  return remainingTexts(localize_);
}

void InkDetectionSheetController::awakeFromNib() {
  if (isRadioForm())
    zepPrepareUI_RadioType();
  else
    zepPrepareUI_Classic();
}

// Lays out message, check box, explanation and buttons from top to bottom. The explanation belongs
// under the box here, so the base's informative field is not used.
void InkDetectionSheetController::zepPrepareUI_Classic() {
  const auto* words = texts();
  setMessage(answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::guideMessage, function_));
  setOkButtonTitle(
      answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::guideOKButtonText, function_));
  setCancelButtonTitle(answerOf(
      words, &VQUtilityLocalizeRemainingInkLevelSetting::guideCancelButtonText, function_));
  setExtraButtonTitle(answerOf(
      words, &VQUtilityLocalizeRemainingInkLevelSetting::guideDefaultButtonText, function_));
  // The extra button is wired to defaultBtnClick() through the name registered in the constructor.
  setExtraTarget(this);
  setExtraSelector("defaultBtnClick:");
  // Cleared on purpose: the explanation text gets a field of its own below the box, and the base's
  // field is removed further down.
  setExplanation(std::nullopt);
  applyButtonConstraints();
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(false);
  if (zep_extra2Button() != nullptr) zep_extra2Button()->setHidden(true);
  applyMessageConstraints();
  if (zep_informativeField() != nullptr) zep_informativeField()->removeFromSuperview();
  if (!zep_messageString() && zep_messageField() != nullptr)
    zep_messageField()->removeFromSuperview();

  checkBox_ = switchBox(
      answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::checkBoxTitle, function_));
  // The state handed to the constructor is shown as it is; the model's default comes in only
  // through the extra button.
  checkBox_->setState(checkBoxState_ ? 1 : 0);
  addControlObject(checkBox_, std::string("zep_buttonSetInkDetection"));
  Layout::fixCurrentAlignmentRectWithView(checkBox_.get());
  Layout::autoLayoutWithViewDictionary({{"box", checkBox_.get()}}, "|-(20)-[box]");
  ui::View* above = checkBox_.get();
  // The box hangs from the message if there is one, otherwise 20 below the sheet's top edge.
  if (zep_messageString())
    Layout::autoLayoutWithViewDictionary({{"message", zep_messageField()}, {"box", checkBox_.get()}},
                                         "V:[message]-[box]");
  else
    Layout::autoLayoutWithViewDictionary({{"box", checkBox_.get()}}, "V:|-(20)-[box]");

  const auto explanations =
      answerOf(words, [&](const VQUtilityLocalizeRemainingInkLevelSetting& asked) {
        return asked.guideExplanations(function_);
      });
  if (const auto first = entryOf(explanations, 0)) {
    explanation_ = makeTextFieldVariableVerticalWithFrame(ui::makeRect(0, 0, messageWidth(), 0),
                                                          first, std::nullopt);
    Layout::fixCurrentAlignmentRectWithView(explanation_.get());
    Layout::autoLayoutWithViewDictionary({{"text", explanation_.get()}}, "|-(20)-[text]");
    Layout::autoLayoutWithViewDictionary({{"box", checkBox_.get()}, {"text", explanation_.get()}},
                                         "V:[box]-[text]");
    // The OK button is tied to the lowest view: the explanation if it was made, else the box.
    above = explanation_.get();
  }
  if (zep_okButton() != nullptr)
    Layout::autoLayoutWithViewDictionary({{"above", above}, {"okButton", zep_okButton()}},
                                         "V:[above]-[okButton]");
}

// Builds one radio row per item the printer lists, measures the rows for the frame, and selects
// the row for the current setting.
std::shared_ptr<ui::Matrix> InkDetectionSheetController::zepMatrixWithPrinterInformation() {
  // Static, so the reference taken below stays valid; a printer without a list is handled as one
  // with no items.
  static const platform::Array kNoItems;
  const platform::Array* listed = printer_ != nullptr ? printer_->inkDetectionRadioItems() : nullptr;
  const platform::Array& items = listed != nullptr ? *listed : kNoItems;
  const auto titles =
      localize_ != nullptr
          ? localize_->localizeStringDicWithKeyArray({std::string(kSetInkDetection), "Radio"})
          : std::nullopt;
  const int rows = static_cast<int>(items.size());
  // At least one row is made even for an empty list, so the selection of row 0 at the end has a
  // cell to land on.
  auto matrix = std::make_shared<ui::Matrix>(ui::Rect{}, std::max(rows, 1), 1);
  matrix->setRadioMode(true);
  double height = 0, width = 0, cellHeight = 0;
  for (int row = 0; row < rows; ++row) {
    const std::string* key = items[static_cast<std::size_t>(row)].asString();
    const platform::Value* title = key != nullptr && titles ? titles->find(*key) : nullptr;
    ui::Cell& cell = *matrix->cellAtRow(row, 0);
    cell.setAlignment(ui::TextAlignment::Natural);
    cell.setImagePosition(rightToLeftInterface() ? ui::CellImagePosition::ImageRight
                                                 : ui::CellImagePosition::ImageLeft);
    cell.setTitle(title != nullptr && title->asString() != nullptr ? *title->asString() : "");
    // The cell carries the item's key, not its title. didEndGuide() reads the key back, so the
    // choice does not depend on the language shown.
    cell.setRepresentedObject(key != nullptr ? platform::Value(*key) : platform::Value());
    // A throwaway radio button with the same title supplies the measurements for the cell.
    const ui::Size size = ui::Button::radioButton(cell.title())->intrinsicContentSize();
    width = std::max(width, size.width);
    cellHeight = std::max(cellHeight, size.height);
    // The last row adds no gap: two rows 18 high give 18 + 6 + 18 = 42.
    height += size.height + (row + 1 < rows ? kRadioGap : 0);
  }
  // The cells share one size, so the widest and the tallest row set it.
  matrix->setCellSize(ui::Size{width, cellHeight});
  matrix->setIntercellSpacing(ui::Size{0, kRadioGap});
  matrix->setFrame(ui::makeRect(0, 0, width, height));
  // The model's default matters just when the current setting is -1; without a printer that
  // default is 0, meaning off.
  matrix->selectCellAtRow(
      inkDetectionRadioRow(items, currentSetting_,
                           printer_ != nullptr ? printer_->setInkDetectionDefault() : 0),
      0);
  return matrix;
}

void InkDetectionSheetController::zepPrepareUI_RadioType() {
  const auto* words = texts();
  const std::string function(kSetInkDetection);
  // The matrix is built first because its width, together with the label's, decides how wide the
  // sheet must be.
  matrix_ = zepMatrixWithPrinterInformation();
  // The label: "<GuideLabel> <the current state's radio title>".
  const auto labelText =
      localize_ != nullptr ? localize_->localizeStringWithKeyArray({function, "GuideLabel"})
                           : std::nullopt;
  const auto radioTitles =
      localize_ != nullptr ? localize_->localizeStringDicWithKeyArray({function, "Radio"})
                           : std::nullopt;
  // The state is looked up among the radio titles: 1 uses the enabling title, 0 the one under
  // "Disable", and -1 the one under "Unknown". Without a title the label ends after the space.
  const platform::Value* stateText =
      radioTitles ? radioTitles->find(inkDetectionStateKey(currentSetting_)) : nullptr;
  label_ = makeTextFieldHorizontalWithFrame(
      ui::Rect{},
      labelText.value_or("") + " " +
          (stateText != nullptr && stateText->asString() != nullptr ? *stateText->asString() : ""),
      std::nullopt);

  // Wide enough for the matrix and the label with 20 on either side.
  const double needed = std::max(matrix_->frame().width(), label_->frame().width()) + 2 * kMargin;
  const ui::Size maximum = maxSheetSize();
  // The sheet is only widened, not narrowed. With a matrix 500 wide and a label 430 wide, 540 is
  // needed, so a maximum of 520 grows to 540 while the height is kept.
  if (maximum.width < needed) setZep_sheetSize(ui::Size{needed, maximum.height});

  setMessage(answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::guideMessage, function));
  setOkButtonTitle(
      answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::guideOKButtonText, function));
  setCancelButtonTitle(
      answerOf(words, &VQUtilityLocalizeRemainingInkLevelSetting::guideCancelButtonText, function));
  setExplanation(std::nullopt);
  setExtraTarget(this);
  // Turns the extra button into the help button, through the name registered in the radio
  // constructor.
  setExtraSelector("zepShowInkDetectionHelp:");
  const double rowWidth = applyButtonConstraints();
  // Checked against the width that may just have been raised. A button row of 600 in a sheet of
  // 540 widens it to 602.
  if (maxSheetSize().width < rowWidth) setZep_sheetSize(ui::Size{rowWidth + 2, maxSheetSize().height});
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(false);
  if (zep_extra2Button() != nullptr) zep_extra2Button()->setHidden(true);
  applyMessageConstraints();
  if (zep_informativeField() != nullptr) zep_informativeField()->removeFromSuperview();
  if (!zep_messageString() && zep_messageField() != nullptr)
    zep_messageField()->removeFromSuperview();

  addControlObject(matrix_, std::string(kRadioKey));
  Layout::fixCurrentAlignmentRectWithView(matrix_.get());
  Layout::autoLayoutWithViewDictionary({{"matrix", matrix_.get()}}, "|-(20)-[matrix]");
  // The matrix sits 10 below the message, or 20 below the sheet's top edge when there is none.
  if (zep_messageString())
    Layout::autoLayoutWithViewDictionary(
        {{"message", zep_messageField()}, {"matrix", matrix_.get()}}, "V:[message]-(10)-[matrix]");
  else
    Layout::autoLayoutWithViewDictionary({{"matrix", matrix_.get()}}, "V:|-(20)-[matrix]");
  Layout::fixCurrentAlignmentRectWithView(label_.get());
  // An offset of 0 lines the label up with the matrix's leading edge, so it follows the matrix in
  // either layout direction.
  Layout::autoLayoutSpaceWithItem(label_.get(), matrix_.get(), ui::LayoutAttribute::Leading,
                                  ui::LayoutRelation::Equal, 0);
  Layout::autoLayoutWithViewDictionary({{"matrix", matrix_.get()}, {"label", label_.get()}},
                                       "V:[matrix]-(10)-[label]");
  // The label is the lowest view in this form, so it closes the vertical chain down to the
  // buttons.
  if (zep_okButton() != nullptr)
    Layout::autoLayoutWithViewDictionary({{"label", label_.get()}, {"okButton", zep_okButton()}},
                                         "V:[label]-(20)-[okButton]");
}

void InkDetectionSheetController::defaultBtnClick() {
  // Only the box on screen changes; nothing is sent until the sheet is confirmed. The radio form
  // makes no check box, so there the call does nothing.
  if (checkBox_ != nullptr && printer_ != nullptr)
    checkBox_->setState(printer_->setInkDetectionDefault() != 0 ? 1 : 0);
}

// Writes the choice into the context before the base ends the sheet, whatever the code; the
// panel's end handlers use it only for code 1.
void InkDetectionSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                              platform::Dictionary* context) {
  if (context == nullptr) context = &zep_guideInfo();
  if (isRadioForm()) {
    // A missing matrix, selection or key ends up as an empty item, so the steps below need no
    // further null checks.
    const ui::Cell* chosen = matrix_ != nullptr ? matrix_->selectedCell() : nullptr;
    const std::string* item = chosen != nullptr ? chosen->representedObject().asString() : nullptr;
    const InkDetectionChoice choice =
        inkDetectionRadioChoice(item != nullptr ? *item : std::string_view{}, currentSetting_);
    context->set(std::string(kSetInkDetection), choice.detect ? 1 : 0);
    // Written only when true, and the panel reads a missing entry as no guide. With setting 0 and
    // the enabling item chosen, the context holds 1 for the detection and true for the guide.
    if (choice.refillGuide) context->set(std::string(kInkRefillGuide), true);
  } else {
    // A box that was not made counts as off, so the entry is written in either case.
    context->set(std::string(kSetInkDetection),
                 checkBox_ != nullptr && checkBox_->state() != 0 ? 1 : 0);
  }
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

}  // namespace caretaker::supplies
