// The head-alignment value sheet (see AlignmentFinishingSheetController.h):
// building the picture and the rows, the layout, and keeping each column's
// slider, field and stepper in step.
#include "caretaker/testprint/AlignmentFinishingSheetController.h"

#include <cmath>
#include <cstdio>

#include "caretaker/VQUtilityAutoLayoutManager.h"
#include "caretaker/testprint/HeadAlignmentFormatter.h"
#include "caretaker/testprint/head_alignment_rules.h"
#include "platform/core/text_format.h"
#include "platform/ui/event.h"

namespace caretaker::testprint {

namespace ui = platform::ui;
using Layout = VQUtilityAutoLayoutManager;

namespace {

constexpr const char* kHeadAlignmentKey = "ZEPUtilityHeadAlignment";
constexpr double kEdge = 20;        // the texts and the separator from the sheet's edges
constexpr double kSeparatorHeight = 2;
// This one number serves both orientations: it is the width of a vertical slider and the height of
// a horizontal one.
constexpr double kSliderThickness = 25;

// Row heights and stepper sizes by control size (regular, small, mini).
double rowHeight(ui::ControlSize size) {
  switch (size) {
    case ui::ControlSize::Small: return 19;
    case ui::ControlSize::Mini: return 16;
    default: return 22;
  }
}
ui::Size stepperSize(ui::ControlSize size) {
  switch (size) {
    case ui::ControlSize::Small: return ui::Size{15, 22};
    case ui::ControlSize::Mini: return ui::Size{13, 15};
    default: return ui::Size{19, 27};
  }
}

// The pattern must hold exactly one conversion for a double, such as %g or %lf. A result longer
// than 63 characters is cut, not overrun.
std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Keeps the view at its current size, its x from the leading edge and its
// y from the bottom of its container.
void pinToLeadingAndBottom(ui::View* view) {
  // The view must already sit in its container with its final frame, because the frame is read
  // once here and turned into fixed distances. A view at x 30, y 45 gives "|-(30)-[view]" and then
  // "V:[view]-(45)-|". With y counted upwards, minY is the distance from the bottom, so the view
  // keeps its place there when the sheet grows taller.
  Layout::fixCurrentAlignmentRectWithView(view);
  Layout::autoLayoutWithViewDictionary({{"view", view}},
                                       format("|-(%g)-[view]", view->frame().minX()));
  Layout::autoLayoutWithViewDictionary({{"view", view}},
                                       format("V:[view]-(%g)-|", view->frame().minY()));
}

}  // namespace

// Only stores what it is given. The columns are read and the controls built in awakeFromNib, so
// every later method has to cope with a box, fields and sliders that do not exist yet.
AlignmentFinishingSheetController::AlignmentFinishingSheetController(
    std::int32_t page, std::shared_ptr<VQUtilityInformation> viewInfo,
    std::shared_ptr<VQPrinterInformation> printerInfo, std::shared_ptr<VQUtilityLocalize> localize,
    Text alignmentType, Text cartridgeType)
    : GuidanceSheetController(true),
      viewInfo_(std::move(viewInfo)),
      printerInfo_(std::move(printerInfo)),
      localize_(std::move(localize)),
      alignmentType_(std::move(alignmentType)),
      cartridgeType_(std::move(cartridgeType)),
      page_(page) {}

AlignmentFinishingSheetController::~AlignmentFinishingSheetController() {
  // The controls' delegate and target go with the sheet: a window kept
  // longer keeps none of them.
  for (auto& [key, field] : fields_) field->setDelegate(nullptr);
  // The rows are subviews of the sheet's content, not of the box, so removing the box would leave
  // them behind.
  for (const auto& row : rows_) row->removeFromSuperview();
  zepRemoveViews();
}

std::string AlignmentFinishingSheetController::sampleNameText(const std::string& format,
                                                              const std::string& column) {
  return platform::fillTextFormat(format, {column});
}

// ---- Texts.

GuidanceSheetController::Text AlignmentFinishingSheetController::sheetText(const char* key) const {
  if (localize_ == nullptr) return std::nullopt;
  // The comparison is with an optional: an unset alignment type is not equal to the
  // simple-automatic one and so takes the "Manual" texts.
  const char* word = alignmentType_ == kSimpleAutoAlignment ? "SimpleAuto" : "Manual";
  return localize_->localizeStringWithKeyArray({kHeadAlignmentKey, word, kSetHeadAlignment, key});
}

GuidanceSheetController::Text AlignmentFinishingSheetController::informativeText() const {
  if (localize_ == nullptr) return std::nullopt;
  const char* word = alignmentType_ == kSimpleAutoAlignment ? "SimpleAuto" : "Manual";
  // The texts are kept per page, as a dictionary by cartridge type. A cartridge type that is unset
  // or has no entry falls back to "Normal". An entry that is found but is not a string gives no
  // text, and "Normal" is not tried after it.
  const auto byCartridge = localize_->localizeStringDicWithKeyArray(
      {kHeadAlignmentKey, word, kSetHeadAlignment, std::to_string(page_), "GuideExtra"});
  if (!byCartridge) return std::nullopt;
  const platform::Value* entry = cartridgeType_ ? byCartridge->find(*cartridgeType_) : nullptr;
  if (entry == nullptr) entry = byCartridge->find("Normal");
  if (entry == nullptr || !entry->isString()) return std::nullopt;
  return *entry->asString();
}

// ---- Building.

void AlignmentFinishingSheetController::awakeFromNib() {
  // The order of the steps below matters. The columns and the width are needed to build the box
  // and the separator, and zepLayoutTexts places the separator, so it must exist by then.
  // zepLayoutBoxAndRows hangs the box under the informative text or the separator, so the texts
  // come first. The cancel button can be hidden only after zepLayoutTexts has set its title.
  if (printerInfo_ != nullptr) {
    sheetWidth_ = printerInfo_->headAlignmentSheetSize(page_, alignmentType_, cartridgeType_).width;
    // Without a column list for this page the sheet has no rows, and didEndGuide then reports the
    // page alone.
    columns_ = printerInfo_->headAlignmentSheetColumnsWithPage(page_, alignmentType_, cartridgeType_)
                   .value_or(std::vector<std::string>{});
    controlSize_ =
        printerInfo_->headAlignmentSheetControlSizeWithPage(page_, alignmentType_, cartridgeType_);
  }
  // Only the width is fixed here. The height of 0 is a placeholder: the constraints made further
  // down determine it.
  setZep_sheetSize(ui::Size{sheetWidth_, 0});
  preparePrinterImage();
  zepCreateBoxViewAndColumns();
  // The keyboard focus goes to the column at index 0. When that column is hidden there is no field
  // "0", and no other field is chosen in its place.
  if (auto first = fields_.find("0"); first != fields_.end() && sheetWindow_ != nullptr)
    sheetWindow_->makeFirstResponder(first->second.get());
  // The line leaves kEdge free on both sides: a sheet 600 wide gets a separator of 560.
  separator_ = std::make_shared<ui::Box>(ui::makeRect(0, 0, sheetWidth_ - 2 * kEdge, kSeparatorHeight));
  separator_->setBoxType(ui::BoxType::Separator);
  separator_->setIdentifier("zep_separator");
  if (content() != nullptr) content()->addSubview(separator_);
  zepLayoutTexts();
  zepLayoutBoxAndRows();
  zepCreateCaptions();
  applyButtonConstraints();
  if (zep_cancelButton() != nullptr) zep_cancelButton()->setHidden(!zep_cancelButtonTitle());
  // The sheet has no extra buttons.
  if (zep_extraButton() != nullptr) zep_extraButton()->setHidden(true);
  if (zep_extra2Button() != nullptr) zep_extra2Button()->setHidden(true);
  updateUI();
}

// Without content or printer information nothing is built and boxView_ stays null. The layout and
// removal steps check for that.
void AlignmentFinishingSheetController::zepCreateBoxViewAndColumns() {
  if (content() == nullptr || printerInfo_ == nullptr) return;
  boxView_ = std::make_shared<AlignmentBoxView>(
      printerInfo_->headAlignmentSheetBorderRect(page_, alignmentType_, cartridgeType_));
  boxView_->setIdentifier("zep_boxView");
  boxView_->setZep_sheetController(this);
  // The box has to be in the content before the columns are made, since zepCreateSliderSampleView
  // converts points between the two.
  content()->addSubview(boxView_);
  // The index i counts the skipped columns too. It is the key of the sliders, fields and steppers
  // and the tag of each control, and didEndGuide looks the sliders up by the same index. With the
  // second of three columns hidden the keys are "0" and "2"; renumbering them would report values
  // under the wrong names.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const std::string& name = columns_[i];
    // A hidden column gets no controls, but didEndGuide still reports its default value.
    if (printerInfo_->simpleHeadAlignmentPatternHide(page_, name, alignmentType_, cartridgeType_))
      continue;
    ColumnRange range;
    range.maximum = printerInfo_->headAlignmentSheetSettingMax(page_, name, alignmentType_, cartridgeType_);
    range.minimum = printerInfo_->headAlignmentSheetSettingMin(page_, name, alignmentType_, cartridgeType_);
    range.value = printerInfo_->headAlignmentSheetSettingDefault(page_, name, alignmentType_, cartridgeType_);
    // A column whose minimum lies above its maximum has no values to offer:
    // it counts as hidden.
    if (range.minimum > range.maximum) continue;
    zepCreateSliderSampleView(i, name, range);
    zepCreateRow(i, name, range);
  }
}

void AlignmentFinishingSheetController::zepCreateSliderSampleView(std::size_t index,
                                                                  const std::string& name,
                                                                  ColumnRange range) {
  const ui::Rect inContent =
      printerInfo_->headAlignmentSheetSliderRect(page_, name, alignmentType_, cartridgeType_);
  // The model gives the rectangle in the content's coordinates, while the sample view becomes a
  // child of the box. For a box at (20, 60), an origin of (50, 100) becomes (30, 40). The size
  // needs no conversion.
  const ui::Point origin = boxView_->convertPoint(inContent.origin, content());
  auto sample = std::make_shared<AlignmentSampleView>(ui::Rect{origin, inContent.size});
  const double w = inContent.width(), h = inContent.height();
  const std::int32_t type =
      printerInfo_->headAlignmentSheetSliderType(page_, name, alignmentType_, cartridgeType_);
  const bool vertical = type == 0;
  // A vertical slider takes the right-hand 25 of the sample view, so at a width of 100 it starts
  // at x 75. A horizontal one lies along the bottom over the full width. The rest of the view is
  // left for the pattern.
  auto slider = std::make_shared<ui::Slider>(
      vertical ? ui::makeRect(w - kSliderThickness, 0, kSliderThickness, h)
               : ui::makeRect(0, 0, w, kSliderThickness));
  slider->setVertical(vertical);
  ui::SliderCell& cell = slider->sliderCell();
  cell.setRepresentedObject(platform::Value(name));
  cell.setTickMarkPosition(ui::TickMarkPosition::Leading);
  cell.setMaxValue(range.maximum);
  cell.setMinValue(range.minimum);
  // One tick per whole number, both ends included: -3 to 3 gives 7 ticks. As only tick values are
  // allowed, the slider can stop at whole settings only. The cast makes the subtraction run in
  // long.
  cell.setNumberOfTickMarks(static_cast<long>(range.maximum) - range.minimum + 1);
  cell.setAllowsTickMarkValuesOnly(true);
  cell.setBaseWritingDirection(ui::WritingDirection::LeftToRight);
  // Set after the range, so that the default is judged against this column's limits and not those
  // of a new slider.
  slider->setIntegerValue(range.value);
  // The tag is how a control finds its partners: columnKey turns it back into the key of the three
  // maps.
  slider->setTag(static_cast<long>(index));
  slider->setIdentifier("zep_slider" + std::to_string(index));
  slider->setTarget(this);
  // The action holds a plain pointer to the sheet, so it must not fire once the sheet is gone.
  // That is why the destructor takes the box, and the sliders with it, out of the window.
  slider->setAction("sliderDidChanged:", [this](ui::Object* sender) { sliderDidChanged(sender); });
  sample->addSubview(slider);
  sample->setZep_slider(slider);
  sample->setZep_sampleIndex(index);
  sample->setZep_sheetController(this);
  boxView_->addSubview(sample);
  boxView_->zep_sliderViewArray().push_back(sample);
  sliders_[std::to_string(index)] = slider;
}

void AlignmentFinishingSheetController::zepCreateRow(std::size_t index, const std::string& name,
                                                     ColumnRange range) {
  const std::string key = std::to_string(index);
  const double h = rowHeight(controlSize_);
  const ui::Font font = ui::Font::systemFont(ui::Font::systemFontSizeForControlSize(controlSize_));
  auto row = ui::View::make(
      printerInfo_->headAlignmentSheetTextFieldRect(page_, name, alignmentType_, cartridgeType_));
  row->setIdentifier("zep_row" + key);

  // The column label is read from the "Manual" texts whatever the alignment type is. Without a
  // text the label is built from an empty format.
  const std::string labelFormat = localize_ != nullptr
      ? localize_->localizeStringWithKeyArray({kHeadAlignmentKey, "Manual", kSetHeadAlignment, "SampleName"})
            .value_or("")
      : "";
  auto label = ui::TextField::labelWithString(sampleNameText(labelFormat, name),
                                              ui::makeRect(10, 0, 100, h));
  label->setFont(font);
  label->setControlSize(controlSize_);
  label->setAlignment(ui::TextAlignment::Natural);
  label->setIdentifier("zep_label" + key);
  row->addSubview(label);

  auto field = std::make_shared<AlignmentTextField>(ui::makeRect(120, 3, 44, h));
  auto formatter = std::make_shared<HeadAlignmentFormatter>();
  // The formatter gets a plain pointer to the field, while the field is handed the shared
  // formatter. Shared pointers both ways would keep the two alive forever.
  formatter->setControlObject(field.get());
  formatter->setMaxValue(range.maximum);
  formatter->setMinValue(range.minimum);
  formatter->setMaxDecimals(2);
  field->setFormatter(formatter);
  field->setFont(font);
  field->setControlSize(controlSize_);
  field->setAlignment(ui::TextAlignment::Natural);
  field->setTarget(this);
  // As the field's delegate the sheet receives the controlText... calls below, which carry typed
  // values over to the slider and the stepper.
  field->setDelegate(this);
  field->setEditable(true);
  field->setStringValue(signedValueText(range.value));
  field->setTag(static_cast<long>(index));
  field->setIdentifier("zep_inputField" + key);
  row->addSubview(field);

  const ui::Size stepperFrame = stepperSize(controlSize_);
  auto stepper = std::make_shared<ui::Stepper>(ui::Rect{{170, 0}, stepperFrame});
  stepper->setControlSize(controlSize_);
  // At either limit a further click stays there instead of jumping to the other end of the range.
  stepper->setValueWraps(false);
  stepper->setMaxValue(range.maximum);
  stepper->setMinValue(range.minimum);
  stepper->setIntegerValue(range.value);
  stepper->setTag(static_cast<long>(index));
  stepper->setIdentifier("zep_stepper" + key);
  stepper->setTarget(this);
  stepper->setAction("stepperDidClicked:", [this](ui::Object* sender) { stepperDidClicked(sender); });
  row->addSubview(stepper);

  // content() is not checked here, because zepCreateBoxViewAndColumns has already returned when
  // there is none.
  content()->addSubview(row);
  // The label shrinks to its text before the loop below fixes the sizes; otherwise it would keep
  // the provisional width of 100.
  label->sizeToFit();
  for (ui::View* v : {static_cast<ui::View*>(label.get()), static_cast<ui::View*>(field.get()),
                      static_cast<ui::View*>(stepper.get())})
    Layout::fixCurrentAlignmentRectWithView(v);
  const ui::ViewsDictionary views{{"label", label.get()}, {"inputField", field.get()},
                                  {"stepper", stepper.get()}};
  // The chain is tied to the trailing edge only. The field and the stepper therefore keep their
  // place from row to row, and a longer label grows towards the leading side.
  Layout::autoLayoutWithViewDictionary(views, "[label]-[inputField]-[stepper]-|");
  Layout::autoLayoutSpaceWithItem(label.get(), field.get(), ui::LayoutAttribute::CenterY,
                                  ui::LayoutRelation::Equal, 0);
  Layout::autoLayoutSpaceWithItem(stepper.get(), field.get(), ui::LayoutAttribute::CenterY,
                                  ui::LayoutRelation::Equal, 0);
  Layout::autoLayoutWithViewDictionary({{"stepper", stepper.get()}}, "V:[stepper]-(>=1)-|");
  Layout::autoLayoutWithViewDictionary({{"inputField", field.get()}}, "V:[inputField]-(>=0)-|");

  fields_[key] = field;
  steppers_[key] = stepper;
  rows_.push_back(row);
}

// ---- Layout.

void AlignmentFinishingSheetController::zepApplyMessageHorizontalConstraints_PrinterImageIsHide() {
  // Constraints are made only for a field that has a text, because zepLayoutTexts takes an empty
  // field out of the sheet.
  if (zep_messageString())
    Layout::autoLayoutWithViewDictionary({{"messageField", zep_messageField()}},
                                         "|-(20)-[messageField]-(20)-|");
  if (zep_informativeString())
    Layout::autoLayoutWithViewDictionary({{"informativeField", zep_informativeField()}},
                                         "|-(20)-[informativeField]-(20)-|");
}

void AlignmentFinishingSheetController::zepLayoutTexts() {
  // The strings are set before the fields are prepared, since the prepare calls and all the checks
  // below read them back.
  setMessage(sheetText("GuideMsg"));
  setExplanation(informativeText());
  setOkButtonTitle(sheetText("GuideBtnOK"));
  setCancelButtonTitle(sheetText("GuideBtnCancel"));
  const double width = messageWidth();
  prepareMessageWithString(zep_messageString(), width);
  prepareInformativeWithString(zep_informativeString(), width);
  zepApplyMessageHorizontalConstraints_PrinterImageIsHide();
  if (!zep_messageString() && zep_messageField() != nullptr) zep_messageField()->removeFromSuperview();
  if (!zep_informativeString() && zep_informativeField() != nullptr)
    zep_informativeField()->removeFromSuperview();
  if (separator_ == nullptr || separator_->superview() == nullptr) return;
  char line[128];
  // For a sheet 600 wide this gives "|-(20)-[line(560.000000)]-(20)-|". The line's fixed width and
  // its two margins add up to the sheet's width and so hold it.
  std::snprintf(line, sizeof line, "|-(%d)-[line(%lf)]-(%d)-|", static_cast<int>(kEdge),
                sheetWidth_ - 2 * kEdge, static_cast<int>(kEdge));
  Layout::autoLayoutWithViewDictionary({{"line", separator_.get()}}, line);
  // Message, separator and informative text from the top, each text at the
  // height it was prepared with.
  ui::ViewsDictionary views{{"line", separator_.get()}};
  // The vertical chain is put together from the texts that exist, and each name must be in views
  // when it is used. With both texts it reads
  // "V:|-[messageField]-(10)-[line(2)]-(10)-[informativeField]"; with neither, "V:|-[line(2)]".
  std::string vertical = "V:|-";
  if (zep_messageString()) {
    views["messageField"] = zep_messageField();
    vertical += "[messageField]-(10)-";
  }
  vertical += "[line(2)]";
  if (zep_informativeString()) {
    views["informativeField"] = zep_informativeField();
    vertical += "-(10)-[informativeField]";
  }
  Layout::autoLayoutWithViewDictionary(views, vertical);
  zepApplyMessageSizeConstraints_Common();
}

void AlignmentFinishingSheetController::zepLayoutBoxAndRows() {
  if (boxView_ != nullptr) {
    // The box hangs under the lowest thing above it: the informative text or, without one, the
    // separator. In the format below "informativeField" is just the name for whichever was chosen.
    ui::View* above = zep_informativeString() ? static_cast<ui::View*>(zep_informativeField())
                                              : static_cast<ui::View*>(separator_.get());
    if (above != nullptr && above->superview() != nullptr)
      Layout::autoLayoutWithViewDictionary(
          {{"informativeField", above}, {"alignmentBoxView", boxView_.get()}},
          format("V:[informativeField]-[alignmentBoxView(%lf)]", boxView_->frame().height()));
    pinToLeadingAndBottom(boxView_.get());
    // The buttons stay 20 from the bottom; tied to the box as well, they
    // let the sheet take the height its texts and the box need.
    if (zep_okButton() != nullptr)
      Layout::autoLayoutSpaceWithItem(zep_okButton(), boxView_.get(), ui::LayoutAttribute::Bottom,
                                      ui::LayoutRelation::Equal, boxView_->frame().minY() - kEdge);
  }
  // The rows are tied to the bottom like the box, so both move together and each row stays beside
  // its slider whatever height the texts take.
  for (const auto& row : rows_) pinToLeadingAndBottom(row.get());
}

void AlignmentFinishingSheetController::zepCreateCaptions() {
  if (localize_ == nullptr || printerInfo_ == nullptr || content() == nullptr) return;
  // An unset type counts as manual here; any set type other than the manual one takes the
  // "SimpleAuto" captions.
  const char* word =
      !alignmentType_ || *alignmentType_ == kManualAlignment ? "Manual" : "SimpleAuto";
  const auto captions = localize_->localizeStringArrayWithKeyArray(
      {kHeadAlignmentKey, word, kSetHeadAlignment, std::to_string(page_), "Caption"}, cartridgeType_);
  if (!captions) return;
  for (std::size_t k = 0; k < captions->size(); ++k) {
    // The position k pairs a text with its rectangle, so the list of texts and the model's caption
    // rectangles must be in the same order.
    auto caption = ui::TextField::labelWithString(
        (*captions)[k], printerInfo_->headAlignmentSheetCaptionRect(
                            page_, static_cast<std::int64_t>(k), alignmentType_, cartridgeType_));
    caption->setAlignment(ui::TextAlignment::Natural);
    caption->setBezeled(false);
    caption->setIdentifier("zep_caption" + std::to_string(k));
    content()->addSubview(caption);
    // Must follow addSubview, as the constraints run from the caption to its container.
    pinToLeadingAndBottom(caption.get());
    captions_.push_back(caption);
  }
}

// ---- Keeping the controls in step.

std::string AlignmentFinishingSheetController::columnKey(const ui::View& control) {
  // The tag is the column's index in columns_, so a control with tag 3 belongs to the key "3".
  return std::to_string(control.tag());
}

void AlignmentFinishingSheetController::showValueInField(const std::string& column, long value) {
  if (auto field = fields_.find(column); field != fields_.end())
    field->second->setStringValue(signedValueText(value));
}

void AlignmentFinishingSheetController::sliderDidChanged(ui::Object* sender) {
  auto* slider = dynamic_cast<ui::Slider*>(sender);
  if (slider == nullptr) return;
  const std::string key = columnKey(*slider);
  const auto field = fields_.find(key);
  // Without a field there is nothing to keep in step, so the stepper is left alone too.
  if (field == fields_.end()) return;
  // The slider's value is a double. Rounding to the nearest whole number turns 2.9999 into 3,
  // where a plain cast would give 2.
  const long value = std::lround(slider->value());
  // Remembers whether the field is in the middle of an input-method composition. While the flag is
  // set, controlTextDidChange does not read the text or write to the slider and the stepper. It
  // must therefore be set before the field's text changes and cleared once all controls agree.
  isMarkText_ = field->second->hasMarkedText();
  showValueInField(key, value);
  if (auto stepper = steppers_.find(key); stepper != steppers_.end())
    stepper->second->setIntegerValue(value);
  isMarkText_ = false;
  // Puts the focus in the column's field, so that the user can go on by typing.
  if (sheetWindow_ != nullptr) sheetWindow_->makeFirstResponder(field->second.get());
  // The whole box is redrawn, not just the slider, so that its picture follows the new value.
  if (boxView_ != nullptr) boxView_->setNeedsDisplay(true);
}

void AlignmentFinishingSheetController::stepperDidClicked(ui::Object* sender) {
  auto* stepper = dynamic_cast<ui::Stepper*>(sender);
  if (stepper == nullptr) return;
  const std::string key = columnKey(*stepper);
  const auto field = fields_.find(key);
  if (field == fields_.end()) return;
  const long value = stepper->stepperValue();
  isMarkText_ = field->second->hasMarkedText();
  showValueInField(key, value);
  // The mirror image of sliderDidChanged: here the stepper is the source, and the field and the
  // slider follow it.
  if (auto slider = sliders_.find(key); slider != sliders_.end())
    slider->second->setIntegerValue(value);
  isMarkText_ = false;
  if (sheetWindow_ != nullptr) sheetWindow_->makeFirstResponder(field->second.get());
  if (boxView_ != nullptr) boxView_->setNeedsDisplay(true);
}

void AlignmentFinishingSheetController::controlTextDidBeginEditing(ui::TextField&) { updateUI(); }

void AlignmentFinishingSheetController::controlTextDidChange(ui::TextField& field) {
  // With a composition pending the text is not final. The slider and the stepper keep their
  // values, and OK is disabled.
  if (isMarkText_) {
    isEditingText_ = true;
    updateUI();
    return;
  }
  const std::string key = columnKey(field);
  const auto value = scanLeadingInteger(field.stringValue());
  // A text that is no number sets the column to 0 until it is corrected.
  const long shown = value ? static_cast<long>(*value) : 0;
  // The field itself is not rewritten here, as that would disturb the user's typing;
  // controlTextDidEndEditing tidies it up.
  if (auto stepper = steppers_.find(key); stepper != steppers_.end())
    stepper->second->setIntegerValue(shown);
  if (auto slider = sliders_.find(key); slider != sliders_.end())
    slider->second->setIntegerValue(shown);
  // OK is off as long as the text is no number, so a half-typed value cannot be sent. After "-"
  // alone the slider and the stepper stand at 0 and OK is disabled; typing 2 behind it gives -2
  // and enables OK again.
  isEditingText_ = !value.has_value();
  updateUI();
}

void AlignmentFinishingSheetController::controlTextDidEndEditing(ui::TextField& field,
                                                                 const platform::Dictionary& userInfo) {
  // Return is the sheet's own matter (its default button).
  if (const platform::Value* movement = userInfo.find(ui::kTextMovementKey);
      movement != nullptr && movement->isNumber() && movement->intValue() == ui::TextMovement::Return)
    return;
  const std::string key = columnKey(field);
  const std::string text = field.stringValue();
  const auto slider = sliders_.find(key);
  const auto stepper = steppers_.find(key);
  if (const auto value = scanLeadingInteger(text)) {
    const long v = static_cast<long>(*value);
    if (slider != sliders_.end()) slider->second->setIntegerValue(v);
    if (stepper != steppers_.end()) stepper->second->setIntegerValue(v);
    // Writes the number back in the sheet's own signed form, dropping whatever else was typed
    // around it.
    field.setStringValue(signedValueText(v));
  } else if ((text.empty() || text == "+" || text == "-") && slider != sliders_.end()) {
    // An empty field or a lone sign takes the slider's value. As controlTextDidChange has set the
    // slider to 0 for such a text, the field then shows 0, given a range that includes it.
    const long v = std::lround(slider->second->value());
    field.setStringValue(signedValueText(v));
    if (stepper != steppers_.end()) stepper->second->setIntegerValue(v);
  }
  // The end of editing lifts the block on OK that controlTextDidChange may have set.
  isEditingText_ = false;
  updateUI();
}

void AlignmentFinishingSheetController::updateUI() {
  if (zep_okButton() != nullptr) zep_okButton()->setEnabled(!isEditingText_);
}

// ---- Result.

void AlignmentFinishingSheetController::didEndGuide(ui::Window* mainWindow, long code,
                                                    platform::Dictionary* context) {
  // Code 1 is OK. On any other code the context gets no values from this sheet.
  if (code == 1 && context != nullptr) {
    context->set("page", page_);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const std::string& name = columns_[i];
      // Each name in columns_ gets a value: from its slider or, for a column that was skipped when
      // the rows were built, the model's default. Without printer information that default is 0.
      const auto slider = sliders_.find(std::to_string(i));
      const std::int64_t value =
          slider != sliders_.end()
              ? std::lround(slider->second->value())
              : (printerInfo_ != nullptr ? printerInfo_->headAlignmentSheetSettingDefault(
                                               page_, name, alignmentType_, cartridgeType_)
                                         : 0);
      context->set(name, value);
    }
  }
  // The base ends the guide only after the values are in the context, so whatever it does next
  // finds them there.
  GuidanceSheetController::didEndGuide(mainWindow, code, context);
}

void AlignmentFinishingSheetController::zepRemoveViews() {
  if (boxView_ == nullptr) return;
  // The box first gives up its own sample views and is then taken out of the sheet.
  boxView_->zepRemoveViews();
  boxView_->removeFromSuperview();
}

}  // namespace caretaker::testprint
