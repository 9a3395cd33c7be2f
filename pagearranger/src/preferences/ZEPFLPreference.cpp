// ZEPFLPreference (ZEPFLPreference.h).
#include "pagearranger/preferences/ZEPFLPreference.h"

#include "nib_support.h"
#include "pagearranger/preferences/ZEPFLUnitUtility.h"
#include "platform/ui/application.h"

namespace pagearranger {

using namespace platform::ui;

namespace {

// Fills and reads the preferences window. The constructor registers the nib, labels the controls
// and shows defaults; openWindow later replaces these with the values of a grid manager and a
// layout data object. The value setters store a field and update its control together, while the
// getters ask the control first and use the field when the control's pointer is null. Lengths go
// in and out in points, and the text fields show them in the unit of the selected matrix cell.
// Nothing here writes an edited value back to the two model objects.
constexpr std::int32_t kGridColorCount = 7;
constexpr std::int64_t kFrameTypeCount = 3;
constexpr Size kGridColorImageSize{110, 11};
constexpr Size kFrameTypeImageSize{110, 16};
constexpr double kFrameSampleLineWidth = 2;

constexpr float kDefaultGridLineMillimeters = 50;
constexpr std::int64_t kDefaultGridCount = 4;
constexpr std::int32_t kDefaultGridColor = 1;

// The position in this array is the order number that setOrder takes and order() returns, so
// moving an entry changes what existing numbers mean.
const char* const kOrderKeys[] = {"PR_LST_UPPER_RIGHT", "PR_LST_UPPER_LEFT"};

bool rightToLeft() {
  return Application::shared().userInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
}

}  // namespace

ZEPFLPreference::ZEPFLPreference(Object* owner, ZEPFLGridManager* gridManager,
                                 ZEPFLLayoutData* layoutData, std::int32_t unitMode)
    : WindowController(kNibName),
      actionTarget_(dynamic_cast<Responder*>(owner)),
      unitMode_(unitMode),
      layoutData_(layoutData),
      gridManager_(gridManager) {
  // The builder has to be in the table before window() asks for the nib. It reads actionTarget(),
  // which the initialiser list has already set.
  registerPreferenceNib(NibRegistry::shared().mainTable());
  if (window() == nullptr) return;
  localizedConfiguration();
  initGridColorPopup();
  initObjectFramePopup();
  initOrderPopup();
  initValueRange();
  setUnitMode(unitMode);
  setGridColor(kDefaultGridColor);
  setDoPrintState(true);
  setObjectFrame(0);
  setOrder(0);
  // These defaults go straight to the text fields and leave gridLine_, gridCount_ and
  // autoLayoutIntervals_ alone; the getters still report them because they read the text fields
  // first.
  gridLineText_->setMillimeterValue(kDefaultGridLineMillimeters);
  gridCountText_->setNumberValue(kDefaultGridCount);
  autoLayoutIntervalsText_->setMillimeterValue(0);
  changeTextFieldUnitMode();
  gridCountText_->setMode(kUnitNumber);
}

ZEPFLPreference::~ZEPFLPreference() = default;

void ZEPFLPreference::localizedConfiguration() {
  window()->setTitle(preferenceText("PR_TITLE"));
  const std::pair<TextField*, const char*> labels[] = {
      {unitLabel_, "PR_TXT_UNIT"},
      {gridLineLabel_, "PR_TXT_GRID_LINES"},
      {gridCountLabel_, "PR_TXT_DIVISIONS"},
      {gridColorLabel_, "PX_TXT_GRID_COLOR"},
      {objectFrameLabel_, "PR_TXT_OBJECT_FRAME"},
      {objectFrameKindLabel_, "PR_TXT_FRAME_STYLE"},
      {autoLayoutIntervalsLabel_, "PR_TXT_ARRANGE_SPACE"},
      {orderLabel_, "PR_TXT_LAYOUT_ORDER"},
  };
  for (const auto& [label, key] : labels) label->setStringValue(labelText(key));
  unitMatrix_->cellWithTag(kUnitMillimeter)->setTitle(preferenceText("PR_OPT_MM"));
  unitMatrix_->cellWithTag(kUnitInch)->setTitle(preferenceText("PR_OPT_INCH"));
  gridCountRange_->setStringValue(preferenceText("PR_TXT_SECTIONS"));
  doPrint_->setTitle(preferenceText("PR_CHK_PRINT_FRAME"));
  // Right-to-left layouts swap the alignments and image sides; the frames stay as the nib placed
  // them.
  if (!rightToLeft()) return;
  for (const auto& [label, key] : labels) label->setAlignment(TextAlignment::Left);
  for (TextField* range : {gridLineRange_, gridCountRange_, autoLayoutIntervalsRange_})
    range->setAlignment(TextAlignment::Right);
  for (const auto& cell : unitMatrix_->cells()) {
    cell->setImagePosition(CellImagePosition::ImageRight);
    cell->setAlignment(TextAlignment::Right);
  }
  doPrint_->setImagePosition(CellImagePosition::ImageRight);
  doPrint_->setAlignment(TextAlignment::Right);
  for (PopUpButton* popup : {gridColorPopup_, objectFrameTypePopup_, orderPopup_})
    popup->cell().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
}

// Alternating drawn and blank lengths; an empty list, also given for an unknown index, means a
// solid line. For index 2 the pattern repeats every 14 + 6 = 20, so a sample 110 wide shows five
// full repeats and then 10 of a sixth dash.
std::vector<double> ZEPFLPreference::frameTypeDash(std::int64_t index) {
  switch (index) {
    case 1: return {3.2, 3.2};
    case 2: return {14, 6};
    default: return {};
  }
}

std::shared_ptr<Image> ZEPFLPreference::gridColorImage(std::int32_t index) {
  const RGBAColour colour = gridColour(index);
  return Image::drawn(kGridColorImageSize, [colour](GraphicsContext& context, Rect bounds) {
    context.fillRect(FillRect{bounds, colour});
  });
}

std::shared_ptr<Image> ZEPFLPreference::frameTypeImage(std::int64_t index) {
  std::vector<double> dash = frameTypeDash(index);
  return Image::drawn(kFrameTypeImageSize, [dash](GraphicsContext& context, Rect bounds) {
    StrokePath line;
    const double middle = bounds.size.height / 2;
    line.path = BezierPath::line({0, middle}, {bounds.size.width, middle});
    line.width = kFrameSampleLineWidth;
    line.dash = dash;
    line.phase = 0;
    context.strokePath(std::move(line));
  });
}

// Item i shows gridColour(i), so the pop-up's index is itself the colour number; setGridColor and
// gridColor() depend on this order.
void ZEPFLPreference::initGridColorPopup() {
  gridColorPopup_->removeAllItems();
  // Through the menu: the pop-up itself would keep only one untitled item.
  for (std::int32_t i = 0; i < kGridColorCount; ++i) {
    auto item = std::make_shared<MenuItem>("");
    item->setImage(gridColorImage(i));
    gridColorPopup_->menu()->addItem(std::move(item));
  }
}

void ZEPFLPreference::initObjectFramePopup() {
  objectFrameTypePopup_->removeAllItems();
  for (std::int64_t i = 0; i < kFrameTypeCount; ++i) {
    auto item = std::make_shared<MenuItem>("");
    item->setImage(frameTypeImage(i));
    objectFrameTypePopup_->menu()->addItem(std::move(item));
  }
}

void ZEPFLPreference::initOrderPopup() {
  orderPopup_->removeAllItems();
  for (const char* key : kOrderKeys) orderPopup_->addItemWithTitle(preferenceText(key));
}

// The arguments are maximum, minimum and step. The inch limits are the millimetre limits converted
// and rounded to two decimals: 200 / 25.4 = 7.874 gives 7.87, 10 / 25.4 = 0.394 gives 0.39, and
// 100 / 25.4 = 3.937 gives 3.94. A change to one pair needs the same change to the other.
void ZEPFLPreference::initValueRange() {
  gridLineText_->setMillimeterValueRange(200, 10, 0.1f);
  gridLineText_->setInchValueRange(7.87f, 0.39f, 0.01f);
  gridCountText_->setNumberValueRange(10, 1, 1);
  gridCountText_->setNumberValue(kDefaultGridCount);
  autoLayoutIntervalsText_->setMillimeterValueRange(100, 0, 0.1f);
  autoLayoutIntervalsText_->setInchValueRange(3.94f, 0, 0.01f);
}

// --- the values shown -------------------------------------------------------------------------

void ZEPFLPreference::setUnitMode(std::int32_t unitMode) {
  unitMode_ = unitMode;
  unitMatrix_->selectCellWithTag(unitMode);
}

// Takes points whatever unit is shown. The mode set again is the text field's own, so a new value
// does not switch the unit.
void ZEPFLPreference::setGridLine(float points) {
  gridLine_ = points;
  gridLineText_->setPointValue(points);
  gridLineText_->setMode(gridLineText_->getMode());
}

void ZEPFLPreference::setGridCount(std::int64_t count) {
  gridCount_ = count;
  gridCountText_->setNumberValue(count);
  gridCountText_->setMode(kUnitNumber);
}

void ZEPFLPreference::setGridColor(std::int32_t index) {
  gridColor_ = index;
  gridColorPopup_->selectItemAtIndex(index);
}

void ZEPFLPreference::setDoPrintState(bool print) {
  frameVisible_ = print;
  doPrint_->setState(print ? 1 : 0);
}

void ZEPFLPreference::setObjectFrame(std::int64_t index) {
  frameType_ = index;
  objectFrameTypePopup_->selectItemAtIndex(static_cast<long>(index));
}

void ZEPFLPreference::setAutoLayoutInterval(float points) {
  autoLayoutIntervals_ = points;
  autoLayoutIntervalsText_->setPointValue(points);
  autoLayoutIntervalsText_->setMode(autoLayoutIntervalsText_->getMode());
}

void ZEPFLPreference::setOrder(std::int64_t index) {
  order_ = index;
  orderPopup_->selectItemAtIndex(static_cast<long>(index));
}

// Also overwrites frameVisible_ without touching the check box, so the argument must agree with
// the box's state; openWindow passes the same frameVisible to setDoPrintState and here.
void ZEPFLPreference::setEnable(bool enable) {
  objectFrameKindLabel_->setTextColor(enable ? Color::controlTextColor()
                                             : Color::disabledControlTextColor());
  objectFrameTypePopup_->setEnabled(enable);
  frameVisible_ = enable;
}

// --- opening and the unit ---------------------------------------------------------------------

void ZEPFLPreference::openWindow(ZEPFLGridManager& gridManager, ZEPFLLayoutData& layoutData,
                                 std::int32_t unitMode, bool frameVisible,
                                 std::int64_t frameType) {
  if (window() == nullptr) return;
  // Just the addresses are kept, so both objects must stay alive for as long as these pointers are
  // used.
  gridManager_ = &gridManager;
  layoutData_ = &layoutData;
  setUnitMode(unitMode);
  setGridLine(gridManager.gridInterval());
  setGridCount(gridManager.gridCount());
  setGridColor(gridManager.gridColor());
  setDoPrintState(frameVisible);
  setObjectFrame(frameType);
  setEnable(frameVisible);
  setAutoLayoutInterval(layoutData.arrangementInterval());
  setOrder(layoutData.layoutDirection());
  // The length setters above re-applied the text fields' previous mode. This call moves them to
  // the unit that setUnitMode selected and renews the range texts to match.
  changeTextFieldUnitMode();
  nibs::centreOnMainScreen(*window());
  showWindow();
}

// The matrix decides the unit, not the old unitMode_; with no cell selected it falls back to
// millimetres. The division count has no unit and therefore stays in number mode.
void ZEPFLPreference::changeTextFieldUnitMode() {
  const Cell* selected = unitMatrix_->selectedCell();
  unitMode_ = selected != nullptr ? static_cast<std::int32_t>(selected->tag()) : kUnitMillimeter;
  gridLineText_->setMode(unitMode_);
  autoLayoutIntervalsText_->setMode(unitMode_);
  gridCountText_->setMode(kUnitNumber);
  const bool inches = unitMode_ == kUnitInch;
  gridLineRange_->setStringValue(ZEPFLUnitUtility::withLocaleDecimalSeparator(
      preferenceText(inches ? "PR_TXT_GRID_INTERVAL_IN" : "PR_TXT_GRID_INTERVAL_MM")));
  autoLayoutIntervalsRange_->setStringValue(ZEPFLUnitUtility::withLocaleDecimalSeparator(
      preferenceText(inches ? "PR_TXT_LAYOUT_INTERVAL_IN" : "PR_TXT_LAYOUT_INTERVAL_MM")));
}

// --- the values read back ----------------------------------------------------------------------

std::int32_t ZEPFLPreference::unitMode() const {
  // A missing matrix or an empty selection gives the last stored unit here, whereas
  // changeTextFieldUnitMode would choose millimetres.
  const Cell* selected = unitMatrix_ != nullptr ? unitMatrix_->selectedCell() : nullptr;
  return selected != nullptr ? static_cast<std::int32_t>(selected->tag()) : unitMode_;
}
// gridLine_ holds what setGridLine last received, while the text field also reflects what the user
// has typed since, so the text field comes first.
float ZEPFLPreference::gridLine() const {
  return gridLineText_ != nullptr ? gridLineText_->getPointValue() : gridLine_;
}
std::int64_t ZEPFLPreference::gridCount() const {
  return gridCountText_ != nullptr ? gridCountText_->getNumberValue() : gridCount_;
}
std::int32_t ZEPFLPreference::gridColor() const {
  return gridColorPopup_ != nullptr
             ? static_cast<std::int32_t>(gridColorPopup_->indexOfSelectedItem())
             : gridColor_;
}
long ZEPFLPreference::doPrint() const {
  return doPrint_ != nullptr ? doPrint_->state() : (frameVisible_ ? 1 : 0);
}
std::int64_t ZEPFLPreference::frameTypes() const {
  return objectFrameTypePopup_ != nullptr ? objectFrameTypePopup_->indexOfSelectedItem()
                                          : frameType_;
}
float ZEPFLPreference::autoLayoutIntervals() const {
  return autoLayoutIntervalsText_ != nullptr ? autoLayoutIntervalsText_->getPointValue()
                                             : autoLayoutIntervals_;
}
std::int64_t ZEPFLPreference::order() const {
  return orderPopup_ != nullptr ? orderPopup_->indexOfSelectedItem() : order_;
}

}  // namespace pagearranger
