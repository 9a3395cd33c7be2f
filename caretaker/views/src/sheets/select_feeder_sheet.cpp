// The feeder selection sheet: its texts from the caller's dictionaries, a
// column of radio buttons below the texts (or beside a label), and the
// chosen item returned in the guide info.
#include <algorithm>

#include "caretaker/SelectFeederSheetController.h"
#include "caretaker/VQUtilityAutoLayoutManager.h"

namespace caretaker {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {

constexpr double kCellGap = 6;  // between consecutive radio buttons

// A missing dictionary, a missing key and a value that is not a string all come out as nullopt, so
// callers need no checks of their own.
GuidanceSheetController::Text textIn(const std::optional<platform::Dictionary>& dictionary,
                                     const char* key) {
  if (!dictionary) return std::nullopt;
  const platform::Value* value = dictionary->find(key);
  if (value == nullptr || !value->isString()) return std::nullopt;
  return *value->asString();
}

// The size a radio button with the cell's title takes.
ui::Size radioCellSize(const ui::Cell& cell) {
  // A throwaway button is measured in the cell's place. It takes over title, font and control
  // size, so the cell must have its title before this is called.
  auto probe = ui::Button::radioButton(cell.title());
  probe->setFont(cell.font());
  probe->setControlSize(cell.controlSize());
  return probe->intrinsicContentSize();
}

}  // namespace

// Only stores the arguments. The texts, label and radio buttons are made from them in
// awakeFromNib, and returnKey_ is used when the sheet ends.
SelectFeederSheetController::SelectFeederSheetController(
    std::optional<platform::Dictionary> messageDictionary,
    std::optional<platform::Dictionary> buttonTitleDictionary,
    std::vector<std::string> radioRepresentationArray, platform::Dictionary radioTitleDictionary,
    Text defaultRepresentation, Text returnKey, Text radioLabelString)
    : GuidanceSheetController(false),
      buttonTitles_(std::move(buttonTitleDictionary)),
      messages_(std::move(messageDictionary)),
      items_(std::move(radioRepresentationArray)),
      defaultItem_(std::move(defaultRepresentation)),
      itemTitles_(std::move(radioTitleDictionary)),
      label_(std::move(radioLabelString)),
      returnKey_(std::move(returnKey)) {}

// Without dictionaries the sheet's texts and button titles are left as they are; without a label
// the radio buttons go below the texts.
SelectFeederSheetController::SelectFeederSheetController(
    std::vector<std::string> radioRepresentationArray, platform::Dictionary radioTitleDictionary,
    Text defaultRepresentation, Text returnKey)
    : SelectFeederSheetController(std::nullopt, std::nullopt, std::move(radioRepresentationArray),
                                  std::move(radioTitleDictionary), std::move(defaultRepresentation),
                                  std::move(returnKey), std::nullopt) {}

// As above, but radioTitle becomes the label, which moves the radio buttons beside it.
SelectFeederSheetController::SelectFeederSheetController(
    std::vector<std::string> radioRepresentationArray, platform::Dictionary radioTitleDictionary,
    Text defaultRepresentation, Text returnKey, Text radioTitle)
    : SelectFeederSheetController(std::nullopt, std::nullopt, std::move(radioRepresentationArray),
                                  std::move(radioTitleDictionary), std::move(defaultRepresentation),
                                  std::move(returnKey), std::move(radioTitle)) {}

void SelectFeederSheetController::zepPrepareCommonUI() {
  // An absent dictionary leaves the titles alone, whereas a dictionary that lacks a key passes
  // nullopt to that button's setter. The messages below work the same way.
  if (buttonTitles_) {
    setOkButtonTitle(textIn(buttonTitles_, kOKTitleKey));
    setCancelButtonTitle(textIn(buttonTitles_, kCancelTitleKey));
    setExtraButtonTitle(textIn(buttonTitles_, kExtraTitleKey));
  }
  if (messages_) {
    setMessage(textIn(messages_, kMessageKey));
    setExplanation(textIn(messages_, kInformativeKey));
  }
  // The layout calls come after the setters, so they work with the final titles and messages.
  applyButtonConstraints();
  applyMessageConstraints();
}

// Builds one row per item, measuring each cell on the way, and registers the matrix with the base
// class. An empty list gives a matrix without rows or a selection.
std::shared_ptr<ui::Matrix> SelectFeederSheetController::zepPrepareRadioButton() {
  const int rows = static_cast<int>(items_.size());
  auto matrix = std::make_shared<ui::Matrix>(ui::Rect{}, rows, 1);
  matrix->setRadioMode(true);
  const bool leftToRight =
      matrix->userInterfaceLayoutDirection() == ui::LayoutDirection::LeftToRight;
  ui::Size widest{0, 0};
  double height = 0;
  for (int row = 0; row < rows; ++row) {
    const std::string& item = items_[static_cast<std::size_t>(row)];
    ui::Cell& cell = *matrix->cellAtRow(row, 0);
    cell.setAlignment(ui::TextAlignment::Natural);
    // The cell carries the item itself, not its title; didEndGuide hands this value back, so
    // titles can be translated freely.
    cell.setRepresentedObject(platform::Value(item));
    // The radio image goes on the side where reading starts: left of the title in a left-to-right
    // layout, right of it otherwise.
    cell.setImagePosition(leftToRight ? ui::CellImagePosition::ImageLeft
                                      : ui::CellImagePosition::ImageRight);
    const platform::Value* title = itemTitles_.find(item);
    // An item without a string title keeps its row, with an empty title, and can still be chosen.
    cell.setTitle(title != nullptr && title->isString() ? *title->asString() : std::string());
    // If the list holds the default item twice, both rows match and the later one is selected
    // last.
    if (defaultItem_ && *defaultItem_ == item) matrix->selectCellAtRow(row, 0);
    const ui::Size size = radioCellSize(cell);
    widest.width = std::max(widest.width, size.width);
    widest.height = std::max(widest.height, size.height);
    // The gap is counted from the second row on. Three cells 18 high give 18 + 24 + 24 = 66, which
    // is three cells and two gaps.
    height += size.height + (row > 0 ? kCellGap : 0);
  }
  // The first row is the choice only when no default was given. A default that matches no item
  // does not fall back to it.
  if (!defaultItem_ && rows > 0) matrix->selectCellAtRow(0, 0);
  // The matrix has a single size for its cells, so the widest and the tallest measurement are used
  // for them all.
  matrix->setCellSize(widest);
  matrix->setIntercellSpacing(ui::Size{0, kCellGap});
  matrix->setFrame(ui::makeRect(0, 0, widest.width, height));
  // didEndGuide finds the matrix again under this key.
  addControlObject(matrix, std::string(kMatrixKey));
  return matrix;
}

void SelectFeederSheetController::awakeFromNib() {
  // The lower of the image and the informative text, as the nib has them.
  ui::View* image = zep_printerImage();
  ui::View* informative = zep_informativeField();
  ui::View* anchor = image;
  // With y pointing up, the view with the smaller minY is the lower one. In the built-in nib the
  // image's bottom is at 92 and the informative text's at 100, so the image stays the anchor; it
  // also does when both are equal.
  if (image != nullptr && informative != nullptr &&
      Layout::alignmentCurrentRectWithView(image).minY() >
          Layout::alignmentCurrentRectWithView(informative).minY())
    anchor = informative;

  // Runs after the anchor is picked, because laying out the texts can change the frames that were
  // just compared.
  zepPrepareCommonUI();

  if (label_) {
    labelField_ = makeTextFieldHorizontalWithFrame(ui::Rect{}, label_, std::nullopt);
    labelField_->setIdentifier("zep_radioLabel");
    Layout::fixCurrentAlignmentRectWithView(labelField_.get());
    Layout::autoLayoutWithViewDictionary({{"anchor", anchor}, {"label", labelField_.get()}},
                                         "V:[anchor]-[label]");
    // The label lines up with the image's leading edge, whichever of the two views is the anchor
    // above it.
    Layout::autoLayoutSpaceWithItem(labelField_.get(), image, ui::LayoutAttribute::Leading,
                                    ui::LayoutRelation::Equal, 0);
  }
  auto matrix = zepPrepareRadioButton();
  matrix->setIdentifier(kMatrixKey);
  Layout::fixCurrentAlignmentRectWithView(matrix.get());
  // With a label, the column stands beside it with the tops level, and only the label hangs from
  // the anchor. Without one, the column itself hangs from the anchor and starts where the
  // informative text does.
  if (labelField_ != nullptr) {
    Layout::autoLayoutWithViewDictionary({{"label", labelField_.get()}, {"matrix", matrix.get()}},
                                         "[label]-[matrix]");
    Layout::autoLayoutSpaceWithItem(matrix.get(), labelField_.get(), ui::LayoutAttribute::Top,
                                    ui::LayoutRelation::Equal, 0);
  } else {
    Layout::autoLayoutWithViewDictionary({{"anchor", anchor}, {"matrix", matrix.get()}},
                                         "V:[anchor]-[matrix]");
    Layout::autoLayoutSpaceWithItem(matrix.get(), informative, ui::LayoutAttribute::Leading,
                                    ui::LayoutRelation::Equal, 0);
  }
  // The column, not the label, holds the OK button down, so more rows push the button further from
  // the texts.
  Layout::autoLayoutWithViewDictionary({{"matrix", matrix.get()}, {"okButton", zep_okButton()}},
                                       "V:[matrix]-[okButton]");
}

// Puts the chosen item into the context under returnKey_ and passes it to the base class. The code
// is not looked at here, so the item is stored whichever button ended the sheet.
void SelectFeederSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                              platform::Dictionary* context) {
  const auto found = zep_controlsDictionary().find(kMatrixKey);
  // A missing entry and a control of another type both give null, which counts as no choice.
  const auto* matrix = found != zep_controlsDictionary().end()
                           ? dynamic_cast<ui::Matrix*>(found->second.get())
                           : nullptr;
  const ui::Cell* chosen = matrix != nullptr ? matrix->selectedCell() : nullptr;
  if (chosen != nullptr && !chosen->representedObject().isNull() && context != nullptr) {
    context->set(returnKey_.value_or(""), chosen->representedObject());
  } else {
    // With no choice the base class gets a null context, even if the caller supplied one.
    context = nullptr;
  }
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

}  // namespace caretaker
