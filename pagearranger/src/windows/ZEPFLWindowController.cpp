// The layout window's base controller: zoom, preview resolution, menu
// commands, closing and the stored frame (ZEPFLWindowController.h).
#include "pagearranger/windows/ZEPFLWindowController.h"

#include <cmath>

#include "pagearranger/windows/window_settings.h"
#include "pagearranger/windows/window_texts.h"
#include "pagekit/menu_table.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace pagearranger::windows {

using platform::ui::Object;

namespace {

// Carries out the zoom, toolbar, ruler unit and preview resolution commands of a layout window,
// and asks before closing it. The constructor maps action names to methods; validation then
// decides which menu items are enabled. Zoom commands change the base view first, then copy its
// resulting ratio to the combo box, and last derive the document's imageKeep flag from the box, so
// that order matters. View, combo box, scroll view and document may each be null, and the methods
// test for that. The window frame goes through the user defaults, and document requests reach the
// view through its hooks interface.
long roundedPercent(double ratio) { return static_cast<long>(ratio + 0.5); }

}  // namespace

ZEPFLWindowController::ZEPFLWindowController(std::string nibName, platform::UserDefaults& defaults)
    : WindowController(std::move(nibName)), defaults_(defaults) {
  // The handlers capture this, so they must not be called after the controller is gone.
  addAction("zoomIn:", [this](Object* sender) { zoomIn(sender); });
  addAction("zoomOut:", [this](Object* sender) { zoomOut(sender); });
  addAction("zoomActualSize:", [this](Object* sender) { zoomActualSize(sender); });
  addAction("zoomMatchFormWidth:", [this](Object* sender) { zoomMatchFormWidth(sender); });
  addAction("zoomPageAll:", [this](Object* sender) { zoomPageAll(sender); });
  addAction("showZoom:", [this](Object* sender) { showZoom(sender); });
  addAction("toggleToolbar:", [this](Object* sender) { toggleToolbar(sender); });
  addAction("showCustomizeToolbar:", [this](Object* sender) { showCustomizeToolbar(sender); });
  addAction("toggleHighResolutionView:",
            [this](Object* sender) { toggleHighResolutionView(sender); });
  addAction("toggleRulerShown:", [this](Object* sender) { toggleRulerShown(sender); });
}

void ZEPFLWindowController::awakeFromNib() {
  if (baseView_ != nullptr) {
    baseView_->setMinZoomRatio(1);
    baseView_->setMaxZoomRatio(kMaximumZoom);
  }
  // Everything below concerns the combo box only; the view's limits above are set even without
  // one.
  if (zoomComboBox_ == nullptr) return;
  if (platform::ui::Application::shared().userInterfaceLayoutDirection() ==
      platform::ui::LayoutDirection::RightToLeft) {
    zoomComboBox_->setUserInterfaceLayoutDirection(platform::ui::LayoutDirection::RightToLeft);
    zoomComboBox_->setAlignment(platform::ui::TextAlignment::Right);
  }
  fillZoomPresets(*zoomComboBox_);
}

// --- zoom ------------------------------------------------------------------------------------

double ZEPFLWindowController::zoomRatio() const {
  // Without a view the ratio counts as 100 percent, so callers need no null test of their own.
  return baseView_ != nullptr ? baseView_->zoomRatio() : 100;
}

void ZEPFLWindowController::setZoom(double percent) {
  if (baseView_ == nullptr) return;
  baseView_->setZoomRatio(percent);
  baseView_->zoomUpdate();
  updateZoomOfToolbar(false);
}

void ZEPFLWindowController::setZoomMode(std::int64_t mode) {
  if (baseView_ == nullptr) return;
  baseView_->fitThenKeep(mode);
  updateZoomOfToolbar(true);
}

// The box first takes the view's current ratio, then the percentage is read back from it: from the
// leading number of its text after a fit mode, from its number value after a plain zoom.
void ZEPFLWindowController::updateZoomOfToolbar(bool fromText) {
  if (zoomComboBox_ == nullptr) return;
  zoomComboBox_->setOutRangeValue(static_cast<float>(zoomRatio()));
  updateHighResolutionSetting(fromText
                                  ? pagekit::leadingNumberOfText(zoomComboBox_->stringValue())
                                  : zoomComboBox_->getNumberValue());
}

void ZEPFLWindowController::updateHighResolutionSetting(double percent) {
  // At 100 percent or below imageKeep is wanted, above it is not: 100 gives true, 101 gives false.
  // An unchanged flag returns early and saves a redraw.
  const bool wanted = percent <= 100;
  if (layoutDocument_ == nullptr || layoutDocument_->imageKeep() == wanted) return;
  layoutDocument_->setImageKeep(wanted);
  if (baseView_ != nullptr) baseView_->setNeedsDisplay(true);
}

void ZEPFLWindowController::zoomIn(Object*) { setZoom(pagekit::zoomInRatio(zoomRatio())); }
void ZEPFLWindowController::zoomOut(Object*) { setZoom(pagekit::zoomOutRatio(zoomRatio())); }
void ZEPFLWindowController::zoomActualSize(Object*) { setZoom(100); }
void ZEPFLWindowController::zoomMatchFormWidth(Object*) { setZoomMode(kZoomFitWidth); }
void ZEPFLWindowController::zoomPageAll(Object*) { setZoomMode(kZoomFitWhole); }

void ZEPFLWindowController::showZoom(Object* sender) {
  if (baseView_ == nullptr || zoomComboBox_ == nullptr) return;
  const double current = zoomRatio();
  double asked = 0;
  // The sender's type decides where the new ratio comes from: a menu item opens the dialog, the
  // combo box supplies its own number, and any other sender, null included, is ignored.
  if (dynamic_cast<platform::ui::MenuItem*>(sender) != nullptr) {
    ZEPFLZoom dialog;
    if (!dialog.show(static_cast<float>(current))) return;
    asked = dialog.scale();
  } else if (dynamic_cast<ZoomComboBox*>(sender) != nullptr) {
    asked = zoomComboBox_->getNumberValue();
  } else {
    return;
  }
  const auto ratio = pagekit::askedZoomRatio(current, asked);
  // With no ratio to apply, view, box and document stay as they are.
  if (!ratio) return;
  baseView_->setZoomRatio(*ratio);
  baseView_->zoomUpdate();
  // The ratio is read back from the view instead of reusing the requested one, so the box shows
  // what the view really holds.
  zoomComboBox_->setOutRangeValue(static_cast<float>(zoomRatio()));
  updateHighResolutionSetting(zoomComboBox_->getNumberValue());
}

// --- menu commands ---------------------------------------------------------------------------

void ZEPFLWindowController::toggleToolbar(Object* sender) {
  platform::ui::Window* shown = window();
  if (shown == nullptr || shown->toolbar() == nullptr) return;
  shown->toolbar()->setVisible(!shown->toolbar()->isVisible());
  // The title is chosen after the switch, so it matches the new state: MB_408 while the toolbar is
  // visible, MB_409 while it is hidden.
  if (auto* item = dynamic_cast<platform::ui::MenuItem*>(sender))
    item->setTitle(windowText(shown->toolbar()->isVisible() ? "MB_408" : "MB_409"));
}

void ZEPFLWindowController::showCustomizeToolbar(Object* sender) {
  platform::ui::Window* shown = window();
  if (shown != nullptr && shown->toolbar() != nullptr)
    shown->toolbar()->runCustomizationPalette(sender);
}

void ZEPFLWindowController::toggleHighResolutionView(Object*) {
  if (layoutDocument_ == nullptr) return;
  // This flips the flag whatever the zoom is; the next zoom command sets it by percentage again.
  layoutDocument_->setImageKeep(!layoutDocument_->imageKeep());
  if (baseView_ != nullptr) baseView_->setNeedsDisplay(true);
}

bool ZEPFLWindowController::validateMenuItem(platform::ui::MenuItem& item) {
  // The second state is imageKeep inverted, since high resolution is on when images are not kept.
  // A missing scroll view or document counts as off.
  if (pagekit::checkViewToggle(item, scrollView_ != nullptr && scrollView_->rulersVisible(),
                               layoutDocument_ != nullptr && !layoutDocument_->imageKeep()))
    return true;
  return validateUserInterfaceItem(
      platform::ui::UserInterfaceItem{item.action(), item.tag(), &item});
}

bool ZEPFLWindowController::validateUserInterfaceItem(const platform::ui::UserInterfaceItem& item) {
  // The ratio is rounded to a whole percent before the strict comparison, so 99.6 counts as 100
  // and a fractional ratio just short of a limit already disables the command.
  if (item.action == "zoomIn:") return roundedPercent(zoomRatio()) < kMaximumZoom;
  if (item.action == "zoomOut:") return roundedPercent(zoomRatio()) > kMinimumZoom;
  return true;
}

// --- window ----------------------------------------------------------------------------------

bool ZEPFLWindowController::windowShouldClose(platform::ui::Window&) {
  platform::ui::Alert alert;
  alert.setMessageText(windowText("AL_TITLE"));
  alert.setInformativeText(windowText("AL_MSG_QUIT"));
  alert.addButtonWithTitle(windowText("AL_BTN_OK"));
  alert.addButtonWithTitle(windowText("AL_BTN_CANCEL"));
  // FirstButton is the button added first, here AL_BTN_OK, so the order of the two calls above
  // decides which answer closes the window.
  return alert.runModal() == platform::ui::Alert::FirstButton;
}

void ZEPFLWindowController::saveWindowFrame() {
  // With no loaded window, a default Rect is the frame that gets stored.
  const platform::ui::Window* shown = isWindowLoaded() ? window() : nullptr;
  const platform::ui::Rect frame = shown != nullptr ? shown->frame() : platform::ui::Rect{};
  (void)defaults_.set(kWindowFrameKey, platform::Value(windowFrameValue(frame)));
  (void)defaults_.synchronize();
}

void ZEPFLWindowController::loadWindowFrame() {
  const auto stored = storedWindowFrame(defaults_.object(kWindowFrameKey));
  platform::ui::Window* shown = window();
  // With no usable stored frame the window keeps the one it has.
  if (!stored || shown == nullptr) return;
  // The main screen may differ from the one in use when the frame was saved, so the frame is
  // fitted to the present one.
  shown->setFrame(fittedWindowFrame(*stored, platform::ui::Screen::main().frame()), true);
}

// --- the document's requests -----------------------------------------------------------------

LayoutBaseViewHooks* ZEPFLWindowController::baseViewHooks() const {
  // The cast gives null both for a missing view and for one that lacks the hooks, so callers need
  // a single test.
  return dynamic_cast<LayoutBaseViewHooks*>(baseView_);
}

void ZEPFLWindowController::updateView() {
  if (baseView_ != nullptr) baseView_->setNeedsDisplay(true);
}

void ZEPFLWindowController::forceUpdateView() {
  if (baseView_ == nullptr) return;
  // Draws at once, unlike updateView, which only marks the view; clearing the mark afterwards
  // avoids a second drawing of the same content.
  baseView_->display();
  baseView_->setNeedsDisplay(false);
}

void ZEPFLWindowController::reloadView() {
  if (LayoutBaseViewHooks* hooks = baseViewHooks()) hooks->reloadData();
}

void ZEPFLWindowController::setApplicationParts(ZEPFLApplicationParts parts) {
  if (LayoutBaseViewHooks* hooks = baseViewHooks()) hooks->setApplicationParts(std::move(parts));
}

void ZEPFLWindowController::setRulerUnits(std::int32_t unitMode) {
  if (scrollView_ == nullptr) return;
  // Any mode other than kInchUnitMode selects millimetres.
  scrollView_->setRulerMeasurementUnits(unitMode == kInchUnitMode ? pagekit::kRulerInches
                                                                  : pagekit::kRulerMillimetres);
}

}  // namespace pagearranger::windows
