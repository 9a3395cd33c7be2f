// The media selection sheet: the label, the column of input buttons right
// of it, and beside each button its media type and size or width in small
// type, lined up on a common edge.
#include "caretaker/testprint/SelectMediaTypeRadioSheetController.h"

#include <algorithm>
#include <cmath>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "platform/ui/text_measurer.h"

namespace caretaker::testprint {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {

// The constants feed the width sums, while the layout strings repeat the values as (20) and (8).
// Change both together, or the sheet is sized for a different layout.
constexpr double kLabelEdge = 20;           // the label from the sheet's leading edge
constexpr double kLabelGap = 8;        // label to matrix, label to value, line to line
// Together with kLabelGap this makes the 26 in the matrix's cell spacing below, so a change here
// must be carried there too.
constexpr double kInputGap = 18;       // between two inputs' lines
constexpr double kColumnGap = 16;      // matrix to the label column
// These are compared with INPUTBINTYPE: a roll input shows its width, a sheet input its media
// size, and another kind shows no second value unless the type reports an error.
constexpr std::int64_t kRollInput = 1;
constexpr std::int64_t kSheetInput = 2;

const platform::Dictionary* dictionaryIn(const platform::Dictionary& d, const char* key) {
  const platform::Value* value = d.find(key);
  // Missing keys and values of another type both become null. numberIn and stringIn accept a null
  // dictionary in turn, so lookups can be chained without tests between them.
  return value != nullptr ? value->asDictionary() : nullptr;
}
const platform::Value* numberIn(const platform::Dictionary* d, const char* key) {
  const platform::Value* value = d != nullptr ? d->find(key) : nullptr;
  return value != nullptr && value->isNumber() ? value : nullptr;
}
std::optional<std::string> stringIn(const platform::Dictionary* d, const char* key) {
  const platform::Value* value = d != nullptr ? d->find(key) : nullptr;
  if (value == nullptr || !value->isString()) return std::nullopt;
  return *value->asString();
}

// The size a radio button with the cell's title takes.
ui::Size mediaCellSize(const ui::Cell& cell) {
  // The probe button is never added to a view; it exists to be measured with the cell's title,
  // font and control size.
  auto probe = ui::Button::radioButton(cell.title());
  probe->setFont(cell.font());
  probe->setControlSize(cell.controlSize());
  return probe->intrinsicContentSize();
}

}  // namespace

SelectMediaTypeRadioSheetController::SelectMediaTypeRadioSheetController(
    std::shared_ptr<VQUtilityLocalize> localize, Text function, platform::Value mediaInformation)
    : GuidanceSheetController(true),
      localize_(std::move(localize)),
      function_(std::move(function)),
      media_(std::move(mediaInformation)) {}

double SelectMediaTypeRadioSheetController::labelOffset(double regularFontSize,
                                                        double smallFontSize) {
  // Adding 0.5 and cutting the fraction rounds the difference of the font sizes to whole points:
  // 13 and 11 give 2, 13 and 11.4 also give 2. The small text is lowered by this much to sit level
  // with the button's larger title.
  return std::trunc(regularFontSize - smallFontSize + 0.5);
}

GuidanceSheetController::Text SelectMediaTypeRadioSheetController::sheetText(
    std::initializer_list<const char*> keys) const {
  if (localize_ == nullptr) return std::nullopt;
  // The texts are looked up under the function's own branch, so the same sheet can show different
  // wording for each function.
  VQUtilityLocalize::KeyPath path{function_.value_or(""), "SelectMediaSheet"};
  for (const char* key : keys) path.emplace_back(key);
  return localize_->localizeStringWithKeyArray(path);
}

std::string SelectMediaTypeRadioSheetController::zepLocalizedUnknownString() const {
  return sheetText({"Value", "Unknown"}).value_or("");
}

std::shared_ptr<ui::TextField> SelectMediaTypeRadioSheetController::zepPrepareLabelField() {
  auto label =
      makeTextFieldHorizontalWithFrame(ui::Rect{}, sheetText({"Label"}).value_or(""), std::nullopt);
  label->setIdentifier(kLabelKey);
  return label;
}

std::shared_ptr<ui::TextField> SelectMediaTypeRadioSheetController::zepPrepareSmallField(
    const std::string& text) {
  auto field = ui::TextField::labelWithString(text);
  // The font is set before sizeToFit so that the measured frame fits the small type. The field
  // joins the content view before the caller ties it to the matrix, because constraints need a
  // common ancestor.
  field->setFont(ui::Font::systemFont(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Small)));
  field->setControlSize(ui::ControlSize::Small);
  field->sizeToFit();
  if (ui::View* content = contentView()) content->addSubview(field);
  Layout::fixCurrentAlignmentRectWithView(field.get());
  return field;
}

std::shared_ptr<ui::Matrix> SelectMediaTypeRadioSheetController::zepPrepareMediaMatrixWithAlignWidth(
    double* width, ui::View** bottomControl) {
  *width = 0;
  *bottomControl = nullptr;
  const platform::Array* inputs = media_.asArray();
  // Media information that is not an array gives no matrix. The outputs are already reset by then,
  // so awakeFromNib goes on with the label alone.
  if (inputs == nullptr) return nullptr;

  const int rows = static_cast<int>(inputs->size());
  auto matrix = std::make_shared<ui::Matrix>(ui::Rect{}, rows, 1);
  // Radio mode keeps one button chosen at a time, which didEndGuide relies on when it asks for the
  // selected cell.
  matrix->setRadioMode(true);
  matrix->setIdentifier(kMatrixKey);
  if (ui::View* content = contentView()) content->addSubview(matrix);
  addControlObject(matrix, std::string(kMatrixKey));
  const double offset =
      labelOffset(ui::Font::systemFontSizeForControlSize(ui::ControlSize::Regular),
                  ui::Font::systemFontSizeForControlSize(ui::ControlSize::Small));
  const bool leftToRight =
      matrix->userInterfaceLayoutDirection() == ui::LayoutDirection::LeftToRight;
  const std::string unknown = zepLocalizedUnknownString();
  const std::string typeTitle = sheetText({"Label", "MediaType"}).value_or("") + ":";
  const std::string sizeTitle = sheetText({"Label", "MediaSize"}).value_or("") + ":";
  const std::string widthTitle = sheetText({"Label", "MediaWidth"}).value_or("") + ":";

  std::optional<int> defaultRow;
  double widestLabel = 0, widestValue = 0, totalHeight = 0, lastLines = 0;
  ui::Size widestCell{0, 0};
  double top = offset;  // the current input's first line, below the matrix's top
  // Clearing first keeps the fields of an earlier run from being aligned with the new matrix.
  inputs_.clear();
  for (int row = 0; row < rows; ++row) {
    static const platform::Dictionary kNone;
    const platform::Dictionary* entry = (*inputs)[static_cast<std::size_t>(row)].asDictionary();
    // An entry that is not a dictionary is read as an empty one. It still gets a row with blank
    // texts, so row numbers and array positions stay equal.
    const platform::Dictionary& input = entry != nullptr ? *entry : kNone;
    const platform::Dictionary* bin = dictionaryIn(input, "input");
    const platform::Dictionary* type = dictionaryIn(input, "type");
    const platform::Dictionary* size = dictionaryIn(input, "size");

    ui::Cell& cell = *matrix->cellAtRow(row, 0);
    cell.setAlignment(ui::TextAlignment::Natural);
    // The radio image goes on the leading side of the title, which is the right side in a
    // right-to-left layout.
    cell.setImagePosition(leftToRight ? ui::CellImagePosition::ImageLeft
                                      : ui::CellImagePosition::ImageRight);
    cell.setTitle(stringIn(bin, "Message").value_or(""));

    const platform::Value* binType = numberIn(bin, "INPUTBINTYPE");
    const std::int64_t kind = binType != nullptr ? binType->intValue() : 0;
    std::string typeText, secondText;
    // The mere presence of "Err" counts, whatever its value. Type and second value then both read
    // as unknown, and the row does not become the default.
    if (type != nullptr && type->find("Err") != nullptr) {
      typeText = unknown;
      secondText = unknown;
    } else {
      const auto message = stringIn(type, "Message");
      typeText = message.value_or("");
      // The first input with a readable media type is preselected; later ones do not replace it.
      if (message && !defaultRow) defaultRow = row;
      // The roll's width lies directly in the input under "wid", while a sheet's size has a
      // dictionary of its own that may carry its own "Err".
      if (kind == kRollInput) {
        secondText = stringIn(&input, "wid").value_or("");
      } else if (kind == kSheetInput && size != nullptr) {
        secondText = size->find("Err") != nullptr ? unknown : stringIn(size, "Message").value_or("");
      }
    }

    platform::Dictionary represented;
    // Each key is paired with the dictionary it comes from. A missing key is left out, not stored
    // empty, so didEndGuide copies only what the input really had.
    for (const auto& [key, from] : {std::pair{"Err", type}, std::pair{"MediaID16", type},
                                    std::pair{"INPUTBINID", bin}}) {
      const platform::Value* value = from != nullptr ? from->find(key) : nullptr;
      if (value != nullptr) represented.set(key, *value);
    }
    cell.setRepresentedObject(platform::Value(std::move(represented)));

    InputFields fields;
    fields.typeLabel = zepPrepareSmallField(typeTitle);
    fields.typeValue = zepPrepareSmallField(typeText);
    // An input that is not a sheet gets the width title, even when its kind is unknown.
    fields.secondLabel = zepPrepareSmallField(kind == kSheetInput ? sizeTitle : widthTitle);
    fields.secondValue = zepPrepareSmallField(secondText);
    const double typeHeight = fields.typeLabel->frame().height();
    const double secondHeight = fields.secondLabel->frame().height();
    Layout::autoLayoutSpaceWithItem(fields.typeLabel.get(), matrix.get(), ui::LayoutAttribute::Top,
                                    ui::LayoutRelation::Equal, top);
    // The second line starts one line height and kLabelGap under the first, measured from the
    // matrix's top like the first one.
    Layout::autoLayoutSpaceWithItem(fields.secondLabel.get(), matrix.get(),
                                    ui::LayoutAttribute::Top, ui::LayoutRelation::Equal,
                                    top + typeHeight + kLabelGap);
    for (const auto& [label, value] : {std::pair{fields.typeLabel.get(), fields.typeValue.get()},
                                       std::pair{fields.secondLabel.get(),
                                                 fields.secondValue.get()}}) {
      Layout::autoLayoutWithViewDictionary({{"label", label}, {"value", value}},
                                           "[label]-(8)-[value]");
      Layout::autoLayoutSpaceWithItem(value, label, ui::LayoutAttribute::Top,
                                      ui::LayoutRelation::Equal, 0);
    }
    // Both labels end at one edge, so the values, which follow at a fixed gap, start at one edge
    // too.
    Layout::autoLayoutSpaceWithItem(fields.secondLabel.get(), fields.typeLabel.get(),
                                    ui::LayoutAttribute::Trailing, ui::LayoutRelation::Equal, 0);
    widestLabel = std::max({widestLabel, fields.typeLabel->frame().width(),
                            fields.secondLabel->frame().width()});
    widestValue = std::max({widestValue, fields.typeValue->frame().width(),
                            fields.secondValue->frame().width()});
    // The matrix has one size for its cells, so the widest and the highest button are gathered
    // separately over the rows.
    const ui::Size cellSize = mediaCellSize(cell);
    widestCell.width = std::max(widestCell.width, cellSize.width);
    widestCell.height = std::max(widestCell.height, cellSize.height);

    // This is overwritten in each row, so the spacing after the loop uses the last input's line
    // heights. It fits the other rows as long as their lines are equally high.
    lastLines = typeHeight + secondHeight;
    totalHeight += lastLines + kLabelGap + (row > 0 ? kInputGap : 0);
    top += typeHeight + kLabelGap + secondHeight + kInputGap;
    inputs_.push_back(std::move(fields));
  }
  // Each button level with its input's lines.
  matrix->setCellSize(ui::Size{widestCell.width, widestCell.height});
  matrix->setIntercellSpacing(ui::Size{0, lastLines + 26 - widestCell.height});
  matrix->setFrame(ui::makeRect(0, 0, widestCell.width, totalHeight));
  Layout::fixCurrentAlignmentRectWithView(matrix.get());
  // The common trailing edge of the label column: the widest label starts
  // 16 right of the matrix.
  for (const InputFields& fields : inputs_)
    Layout::autoLayoutSpaceWithItem(fields.typeLabel.get(), matrix.get(),
                                    ui::LayoutAttribute::Trailing, ui::LayoutRelation::Equal,
                                    kColumnGap + widestLabel);
  // Without a readable media type in the list, the first button is chosen.
  matrix->selectCellAtRow(defaultRow.value_or(0), 0);

  *width = widestCell.width + kColumnGap + widestLabel + kLabelGap + widestValue;
  // The last input's second value is the lowest control of the column; the buttons are placed
  // under it. An empty list leaves the pointer null.
  if (!inputs_.empty()) *bottomControl = inputs_.back().secondValue.get();
  return matrix;
}

void SelectMediaTypeRadioSheetController::zepPrepareCommonUI() {
  setMessage(sheetText({"GuideMsg"}));
  setExplanation(sheetText({"GuideExtra"}));
  setOkButtonTitle(sheetText({"GuideBtnOK"}));
  setCancelButtonTitle(sheetText({"GuideBtnCancel"}));
  // The constraints are applied before the unused buttons are hidden and the empty text fields are
  // taken out.
  applyButtonConstraints();
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(true);
  if (zep_extra2Button() != nullptr) zep_extra2Button()->setHidden(true);
  applyMessageConstraints();
  if (!zep_messageString() && zep_messageField() != nullptr)
    zep_messageField()->removeFromSuperview();
  if (!zep_informativeString() && zep_informativeField() != nullptr)
    zep_informativeField()->removeFromSuperview();
}

void SelectMediaTypeRadioSheetController::awakeFromNib() {
  // The size is read before the sheet is changed, as it is the lower bound for the width set
  // further down. Without a window it is zero, so the computed width is used.
  const ui::Size loaded = sheetWindow_ != nullptr ? sheetWindow_->contentSize() : ui::Size{};
  // Texts first: the informative text's own line is the label's anchor.
  setExplanation(sheetText({"GuideExtra"}));
  setMessage(sheetText({"GuideMsg"}));
  label_ = zepPrepareLabelField();
  Layout::fixCurrentAlignmentRectWithView(label_.get());
  Layout::autoLayoutWithViewDictionary({{"label", label_.get()}}, "|-(20)-[label]");
  // The anchor is chosen by which text exists, not by which field exists, because
  // zepPrepareCommonUI removes the fields without text afterwards.
  ui::View* anchor = zep_informativeString() ? static_cast<ui::View*>(zep_informativeField())
                     : zep_messageString()   ? static_cast<ui::View*>(zep_messageField())
                                             : nullptr;
  if (anchor != nullptr)
    Layout::autoLayoutWithViewDictionary({{"anchor", anchor}, {"label", label_.get()}},
                                         "V:[anchor]-(18)-[label]");
  double width = 0;
  ui::View* bottom = nullptr;
  matrix_ = zepPrepareMediaMatrixWithAlignWidth(&width, &bottom);
  // The matrix stands right of the label with their tops level; without a matrix the label stays
  // alone in its row.
  if (matrix_ != nullptr) {
    Layout::autoLayoutWithViewDictionary({{"label", label_.get()}, {"matrix", matrix_.get()}},
                                         "[label]-(8)-[matrix]");
    Layout::autoLayoutSpaceWithItem(label_.get(), matrix_.get(), ui::LayoutAttribute::Top,
                                    ui::LayoutRelation::Equal, 0);
  }
  // The buttons 20 below the lowest control, or below the label when the
  // list has no inputs.
  ui::View* lowest = bottom != nullptr ? bottom : label_.get();
  Layout::autoLayoutWithViewDictionary({{"lowest", lowest}, {"okButton", zep_okButton()}},
                                       "V:[lowest]-(20)-[okButton]");
  // This sums one row from edge to edge: a label 80 wide and a matrix part of 300 need 80 + 20 + 8
  // + 300 + 20 = 428. A sheet loaded at 400 grows to 428, one at 500 keeps its width, and the
  // height is not changed.
  const double required = label_->frame().width() + kLabelEdge + kLabelGap + width + kLabelEdge;
  if (loaded.width < required) setZep_sheetSize(ui::Size{required, loaded.height});
  zepPrepareCommonUI();
}

void SelectMediaTypeRadioSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                      platform::Dictionary* context) {
  // The choice is copied only for code 1 and only if the caller gave a dictionary to receive it;
  // other codes leave the context as it was.
  if (code == 1 && context != nullptr && matrix_ != nullptr) {
    if (const ui::Cell* chosen = matrix_->selectedCell()) {
      if (const platform::Dictionary* represented = chosen->representedObject().asDictionary())
        for (const auto& [key, value] : *represented) context->set(key, value);
    }
  }
  // The base class is called for every code, and after the copying, so it receives the context
  // with the choice already in it.
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

}  // namespace caretaker::testprint
