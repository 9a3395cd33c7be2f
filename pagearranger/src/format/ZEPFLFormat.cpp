// ZEPFLFormat (ZEPFLFormat.h).
#include "pagearranger/preferences/ZEPFLFormat.h"

#include <algorithm>
#include <cmath>

#include "../preferences/nib_support.h"
#include "pagearranger/preferences/ZEPFLUnitUtility.h"
#include "pagekit/number_combo_box.h"
#include "platform/ui/application.h"

namespace pagearranger {

using namespace platform::ui;

namespace {

// Rotation codes of a placed page (ZEPFLPageData::angle).
constexpr std::int64_t kUnrotated = 0;
// These codes are stored in the page. The dialog's matrix cells have their own tags, and
// showSelection and ok translate between the two.
constexpr std::int64_t kTurnedRight = 1;
constexpr std::int64_t kTurnedLeft = 2;

bool rightToLeft() {
  return Application::shared().userInterfaceLayoutDirection() == LayoutDirection::RightToLeft;
}

}  // namespace

// The nib must be registered before it is loaded by table and name. If loading fails, panel_ is
// cleared, and prepare takes the null panel as a sign that the dialog cannot be shown.
ZEPFLFormat::ZEPFLFormat() {
  const NibRegistry& registry = NibRegistry::shared();
  registerFormattingNib(registry.mainTable());
  if (!registry.loadNibNamed(registry.mainTable(), kNibName, this)) panel_.reset();
  pageSize_ = {0, 0};
  redrawFlag_ = false;
}

ZEPFLFormat::~ZEPFLFormat() = default;

// Uses the control pointers without checking them, so the nib builder must have set them all
// before this runs.
void ZEPFLFormat::awakeFromNib() {
  panel_->setTitle(preferenceText("FM_TITLE"));
  rotateSwitch_->setTitle(preferenceText("FM_CHK_ROTATE"));
  rotateMatrix_->cellWithTag(kRotateRightTag)->setTitle(preferenceText("FM_OPT_ROTATE_RIGHT"));
  rotateMatrix_->cellWithTag(kRotateLeftTag)->setTitle(preferenceText("FM_OPT_ROTATE_LEFT"));
  scaleLabel_->setStringValue(labelText("FM_TXT_SCALING"));
  scaleRange_->setStringValue(preferenceText("FM_TXT_RANGE"));
  objectSize_->setStringValue(preferenceText("FM_TXT_OBJSIZE"));
  heightLabel_->setStringValue(labelText("FM_TXT_HEIGHT"));
  widthLabel_->setStringValue(labelText("FM_TXT_WIDTH"));
  cancel_->setTitle(preferenceText("FM_BTN_CANCEL"));
  ok_->setTitle(preferenceText("FM_BTN_OK"));
  if (rightToLeft()) {
    rotateSwitch_->setImagePosition(CellImagePosition::ImageRight);
    rotateSwitch_->setAlignment(TextAlignment::Right);
    for (const auto& cell : rotateMatrix_->cells()) {
      cell->setImagePosition(CellImagePosition::ImageRight);
      cell->setAlignment(TextAlignment::Right);
    }
    // Mirrors the layout: the labels that the nib aligns right, towards their fields, are turned
    // to the left, and the remaining texts go to the right.
    for (TextField* label : {scaleLabel_, heightLabel_, widthLabel_})
      label->setAlignment(TextAlignment::Left);
    for (TextField* right : std::initializer_list<TextField*>{
             scaleRange_, objectSize_, heightText_, widthText_, heightUnit_, widthUnit_})
      right->setAlignment(TextAlignment::Right);
  }
  nibs::centreOnMainScreen(*panel_);
}

// Whole percent, rounded to the nearest: a page 595 wide drawn at 297.5 gives 50. The negated
// comparison also catches a NaN width, so a page without a usable width gives 0 and never divides
// by zero.
long ZEPFLFormat::scaleOfPage(const ZEPFLPageData& page) {
  const double pdfWidth = page.pageSize().width;
  if (!(pdfWidth > 0)) return 0;
  const double scale = std::trunc(page.drawSize().width / pdfWidth * 100 + 0.5);
  return std::isfinite(scale) ? static_cast<long>(scale) : 0;
}

void ZEPFLFormat::rotateChange(Object*) { rotateMatrix_->setEnabled(rotateSwitch_->state() == 1); }

// Keeps the manager's address for ok and commitHandles, so the manager must outlive the dialog's
// use. Returns false when nothing is selected or the panel did not load; showSelection relies on
// this, as it reads the first selected page unchecked.
bool ZEPFLFormat::prepare(ZEPFLHandleManager& handleManager, std::int32_t unitMode,
                          Size pageSize) {
  handleManager_ = &handleManager;
  pageSize_ = pageSize;
  handleManager.resetAllHandles();
  if (handleManager.selectObjectArray().empty() || !panel_) return false;
  showSelection(unitMode);
  return true;
}

// Blocks until ok or cancel stops the modal loop. The answer travels in redrawFlag_, not in the
// modal code.
bool ZEPFLFormat::show(ZEPFLHandleManager& handleManager, std::int32_t unitMode, Size pageSize) {
  if (!prepare(handleManager, unitMode, pageSize)) return redrawFlag_;
  Application::shared().runModalForWindow(*panel_);
  panel_->close();
  return redrawFlag_;
}

void ZEPFLFormat::showSelection(std::int32_t unitMode) {
  const PageList& selected = handleManager_->selectObjectArray();
  scaleText_->setNumberValueRange(kLargestScale, kSmallestScale, 1);
  scaleText_->setNumberValue(scaleOfPage(*selected.front()));
  scaleText_->setMode(kUnitPercentage);

  if (selected.size() == 1) {
    const ZEPFLPageData& page = *selected.front();
    // Any other code counts as unrotated; the matrix then keeps its selection and is just
    // disabled.
    const bool rotated = page.angle() == kTurnedRight || page.angle() == kTurnedLeft;
    rotateSwitch_->setState(rotated ? 1 : 0);
    rotateMatrix_->setEnabled(rotated);
    if (rotated)
      rotateMatrix_->selectCellWithTag(page.angle() == kTurnedLeft ? kRotateLeftTag
                                                                   : kRotateRightTag);
    widthText_->setPointValue(page.drawWidth());
    heightText_->setPointValue(page.drawHeight());
    widthText_->setMode(unitMode);
    heightText_->setMode(unitMode);
    // Any mode other than inches is labelled as millimetres.
    const std::string unit = preferenceText(unitMode == kUnitInch ? "FM_UNIT_IN" : "FM_UNIT_MM");
    widthUnit_->setStringValue(unit);
    heightUnit_->setStringValue(unit);
    return;
  }

  // With several pages only the scale can be changed: rotation is switched off here, and ok sets
  // an angle only for a single page.
  rotateSwitch_->setState(0);
  rotateSwitch_->setEnabled(false);
  rotateMatrix_->setEnabled(false);
  // Read back from the field, so the pages are compared with the number it holds.
  const std::int64_t shown = scaleText_->numberValue();
  for (const PageRef& page : selected) {
    if (scaleOfPage(*page) == shown) continue;
    // Mixed scales: an empty field.
    scaleText_->setNumberValue(0);
    scaleText_->setMode(kUnitNumber);
    // The empty text comes after the number and mode calls, so neither can write over it.
    scaleText_->setStringValue("");
    break;
  }
  widthLabel_->setTextColor(Color::disabledControlTextColor());
  heightLabel_->setTextColor(Color::disabledControlTextColor());
  for (TextField* field : std::initializer_list<TextField*>{widthText_, heightText_, widthUnit_,
                                                            heightUnit_})
    field->setStringValue("");
}

void ZEPFLFormat::commitHandles() {
  handleManager_->adjustHandlePosition(pageSize_);
  handleManager_->updateAllObjects();
}

// Applies the scale first and commits it while the page still has its old angle. A single page
// then gets its angle, and handles are reset and committed again so that this work is repeated
// with the new angle.
void ZEPFLFormat::ok(Object*) {
  if (handleManager_ != nullptr) {
    // A copy, unlike the reference in showSelection, so the manager calls below cannot change the
    // list while it is in use.
    const PageList selected = handleManager_->selectObjectArray();
    // For a single page with the switch off this value is still written, which undoes an earlier
    // rotation.
    std::int64_t rotation = kUnrotated;
    if (selected.size() == 1 && rotateSwitch_->state() == 1) {
      const Cell* cell = rotateMatrix_->selectedCell();
      const long tag = cell != nullptr ? cell->tag() : -1;
      rotation = tag == kRotateRightTag ? kTurnedRight : tag == kRotateLeftTag ? kTurnedLeft : kUnrotated;
    }
    // The field's text may carry its percent sign: "150%" becomes "150" before the number is read.
    std::string text = scaleText_->stringValue();
    if (const auto percent = text.find('%'); percent != std::string::npos) text.erase(percent, 1);
    // Only digits can be typed; a number too long for a whole number is
    // as large as the scaling goes anyway.
    const double typed = std::trunc(pagekit::leadingNumberOfText(text));
    // Clamped before the cast, because casting a double beyond the range of long is undefined;
    // 1.0e9 fits even a 32-bit long.
    const long percentage = static_cast<long>(std::clamp(typed, 0.0, 1.0e9));

    handleManager_->setHandleScaleToSelectObjects(percentage);
    commitHandles();
    if (selected.size() == 1) selected.front()->setAngle(rotation);
    handleManager_->resetAllHandles();
    commitHandles();
  }
  // Set before the modal loop stops, since show returns this flag.
  redrawFlag_ = true;
  Application::shared().stopModalWithCode(1);
}

// The fields are read in ok alone, so cancelling leaves scale and angle as they were.
void ZEPFLFormat::cancel(Object*) {
  redrawFlag_ = false;
  Application::shared().stopModalWithCode(0);
}

}  // namespace pagearranger
