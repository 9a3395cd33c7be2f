// The layout window's controller: toolbar, rulers and the document's
// requests (ZEPFLWindowController.h).
#include "pagearranger/windows/ZEPFLWindowController.h"
#include "pagearranger/windows/window_settings.h"
#include "pagearranger/windows/window_texts.h"
#include "platform/ui/image.h"

namespace pagearranger::windows {

// Prepares the layout window, links it to its document and serves its toolbar. awakeFromNib runs
// the base class's set-up first, then adds a toolbar if the window has none, and restores ruler
// visibility and frame from the user defaults; toggling the rulers and closing the window write
// them back. initializeFromDocument stores the document pointer that the zoom set-up and the
// inherited zoom code rely on; until then they skip the document's part. Toolbar requests for a
// known identifier end in setupItem, which builds the item from one table row.
void ZEPFLLayoutWindowController::awakeFromNib() {
  ZEPFLWindowController::awakeFromNib();
  if (platform::ui::Window* shown = window(); shown != nullptr && shown->toolbar() == nullptr) {
    auto toolbar = std::make_shared<platform::ui::Toolbar>(kLayoutToolbarIdentifier);
    toolbar->setUserDefaults(&userDefaults());
    toolbar->setAllowsUserCustomization(true);
    toolbar->setDisplayMode(platform::ui::ToolbarDisplayMode::IconAndLabel);
    toolbar->setAutosavesConfiguration(true);
    // The delegate is set before the window receives the toolbar, so item requests can reach this
    // controller from the start.
    toolbar->setDelegate(this);
    shown->setToolbar(toolbar);
  }
  loadRulerVisible();
  loadWindowFrame();
}

void ZEPFLLayoutWindowController::initializeFromDocument(ZEPFLLayoutDocument& document) {
  layoutDocument_ = &document;
  if (LayoutBaseViewHooks* hooks = baseViewHooks()) hooks->setParmWithDocument(document);
}

void ZEPFLLayoutWindowController::initializeZoomRatio() {
  if (layoutDocument_ != nullptr) layoutDocument_->updateZoomBaseSizeMode();
  if (baseView_ != nullptr) {
    // The first update runs with the fit-whole flag set, the second with the flag back at 0, so
    // the flag does not outlast this set-up.
    baseView_->setZoomModeFlag(kZoomFitWhole);
    baseView_->zoomUpdate();
    baseView_->setZoomModeFlag(0);
    baseView_->zoomUpdate();
  }
  if (zoomComboBox_ == nullptr) return;
  zoomComboBox_->setFormatString(windowText("SCALING_FORMAT_INT"));
  // The upper limit is the first argument, the lower one the second.
  zoomComboBox_->setNumberValueRange(kMaximumZoom, kMinimumZoom);
  zoomComboBox_->setOutRangeValue(static_cast<float>(zoomRatio()));
  updateHighResolutionSetting(zoomRatio());
}

void ZEPFLLayoutWindowController::updateView() {
  ZEPFLWindowController::updateView();
  // The loaded check comes before window() is dereferenced, so an update that arrives early does
  // nothing here.
  if (baseView_ != nullptr && isWindowLoaded())
    window()->invalidateCursorRectsForView(*baseView_);
}

void ZEPFLLayoutWindowController::toggleRulerShown(platform::ui::Object*) {
  if (scrollView_ == nullptr) return;
  scrollView_->setRulersVisible(!scrollView_->rulersVisible());
  saveRulerVisible();
}

void ZEPFLLayoutWindowController::saveRulerVisible() {
  if (scrollView_ == nullptr) return;
  (void)userDefaults().set(kRulerVisibleKey, platform::Value(scrollView_->rulersVisible()));
  (void)userDefaults().synchronize();
}

void ZEPFLLayoutWindowController::loadRulerVisible() {
  if (scrollView_ == nullptr) return;
  scrollView_->setRulersVisible(storedRulerVisible(userDefaults().object(kRulerVisibleKey)));
}

bool ZEPFLLayoutWindowController::isHandleOperation() const {
  const LayoutBaseViewHooks* hooks = baseViewHooks();
  return hooks != nullptr && hooks->isHandleOperation();
}

void ZEPFLLayoutWindowController::windowWillClose(platform::ui::Window&) { saveWindowFrame(); }

// --- toolbar ---------------------------------------------------------------------------------

std::shared_ptr<platform::ui::ToolbarItem> ZEPFLLayoutWindowController::itemForItemIdentifier(
    platform::ui::Toolbar&, const std::string& identifier, bool) {
  const auto index = toolbarItemIndex(identifier);
  // An unknown identifier yields no item; this also keeps the index given to setupItem tied to a
  // known table row.
  if (!index) return nullptr;
  return setupItem(identifier, *index, identifier == kZoomItemIdentifier);
}

std::vector<std::string> ZEPFLLayoutWindowController::defaultItemIdentifiers(platform::ui::Toolbar&) {
  return defaultToolbarItemIdentifiers();
}

std::vector<std::string> ZEPFLLayoutWindowController::allowedItemIdentifiers(platform::ui::Toolbar&) {
  return allowedToolbarItemIdentifiers();
}

std::shared_ptr<ZEPFLToolBarItem> ZEPFLLayoutWindowController::setupItem(
    const std::string& identifier, std::size_t index, bool viewItem) {
  const ToolbarItemKind& kind = kToolbarItemKinds.at(index);
  auto item = std::make_shared<ZEPFLToolBarItem>(identifier);
  const std::string label = windowText(kind.labelKey);
  item->setLabel(label);
  item->setPaletteLabel(label);
  item->setToolTip(label);
  if (viewItem) {
    item->setView(zoomItemView_);
    if (zoomItemView_ != nullptr) {
      // Equal minimum and maximum sizes hold the zoom view at the size it has in its own frame.
      item->setMinSize(zoomItemView_->frame().size);
      item->setMaxSize(zoomItemView_->frame().size);
    }
    // The menu form stands in for the view where the toolbar shows the item as menu text;
    // disabled, it is a label only.
    auto menuForm = std::make_shared<platform::ui::MenuItem>(label);
    menuForm->setEnabled(false);
    item->setMenuFormRepresentation(menuForm);
  } else {
    item->setImage(platform::ui::Image::named(kind.image));
    item->setAction(kind.action);
  }
  return item;
}

}  // namespace pagearranger::windows
