// The preview window's toolbar: its items, made by the window controller as
// the toolbar's delegate, and the commands that show, hide and customise it.
#include <string_view>

#include "ZEPPVAlert.h"
#include "pagekit/view_toolbar_item.h"
#include "platform/ui/window.h"
#include "proofsheet/window/window_controller.h"

namespace proofsheet {

namespace ui = platform::ui;

namespace {

struct ToolbarEntry {
  std::string_view identifier;
  const char* image;  // none: the item shows the zoom box
  const char* label;
  const char* action;
};

// The order of the rows is the order of the default toolbar, and itemForItemIdentifier builds its
// items from the same rows, so a new row here adds a button in both places. Its action string must
// equal a selector that the controller's constructor registers, colon included.
constexpr ToolbarEntry kToolbarEntries[] = {
    {kZoomInItem, "TB_ZoomPlus", "TB_TXT_ZOOMIN", "zoomIn:"},
    {kZoomOutItem, "TB_ZoomMinus", "TB_TXT_ZOOMOUT", "zoomOut:"},
    {kZoomItem, nullptr, "TB_TXT_ZOOM", ""},
    {kZoomWideItem, "TB_ZoomRoll", "TB_TXT_ROLLWIDTH", "zoomMatchFormWidth:"},
    {kZoomAllItem, "TB_ZoomWhole", "TB_TXT_WHOLE", "zoomPageAll:"},
    {kHelpItem, "TB_Help", "TB_TXT_HELP", "zepPVShowHelp:"},
};

}  // namespace

// Builds the item from the row with this identifier. An identifier without a row gives back a bare
// item, with no label, image or action set here.
std::shared_ptr<ui::ToolbarItem> ZEPPVWindowController::itemForItemIdentifier(ui::Toolbar&,
                                                                              const std::string& identifier,
                                                                              bool) {
  auto item = std::make_shared<ZEPPVViewToolbarItem>(identifier);
  for (const ToolbarEntry& entry : kToolbarEntries) {
    if (entry.identifier != identifier) continue;
    const std::string label = localizedString(entry.label);
    item->setLabel(label);
    item->setPaletteLabel(label);
    item->setToolTip(label);
    if (entry.image != nullptr) {
      item->setImage(ui::Image::named(entry.image));
      // No target: the action goes to the first responder and up the chain.
      item->setAction(entry.action);
    } else if (zoomItemView != nullptr) {
      // Equal minimum and maximum sizes hold the zoom box at the size of its frame, whatever room
      // the toolbar has.
      item->setView(zoomItemView);
      item->setMinSize(zoomItemView->frame().size);
      item->setMaxSize(zoomItemView->frame().size);
      // Where the toolbar shows its items as a menu, the name alone replaces the box, disabled
      // because it has no action to send.
      auto textOnly = std::make_shared<ui::MenuItem>(label);
      textOnly->setEnabled(false);
      item->setMenuFormRepresentation(std::move(textOnly));
    }
    break;
  }
  return item;
}

std::vector<std::string> ZEPPVWindowController::defaultItemIdentifiers(ui::Toolbar&) {
  std::vector<std::string> identifiers;
  for (const ToolbarEntry& entry : kToolbarEntries) identifiers.emplace_back(entry.identifier);
  return identifiers;
}

// The two spaces are added only here, so a user can drag them in while the default toolbar stays
// without them.
std::vector<std::string> ZEPPVWindowController::allowedItemIdentifiers(ui::Toolbar& toolbar) {
  std::vector<std::string> identifiers = defaultItemIdentifiers(toolbar);
  identifiers.emplace_back(ui::kToolbarSpaceItemIdentifier);
  identifiers.emplace_back(ui::kToolbarFlexibleSpaceItemIdentifier);
  return identifiers;
}

void ZEPPVWindowController::makeToolbar() {
  if (window() == nullptr) return;
  auto toolbar = std::make_shared<ui::Toolbar>(kPreviewToolbarIdentifier);
  toolbar->setUserDefaults(&defaults());
  // The default items first; a configuration the user kept replaces them
  // once autosaving starts.
  toolbar->setDelegate(this);
  toolbar->setAllowsUserCustomization(true);
  toolbar->setDisplayMode(ui::ToolbarDisplayMode::IconAndLabel);
  toolbar->setAutosavesConfiguration(true);
  window()->setToolbar(std::move(toolbar));
}

void ZEPPVWindowController::toggleToolbar(ui::Object* sender) {
  if (window() == nullptr || window()->toolbar() == nullptr) return;
  ui::Toolbar& toolbar = *window()->toolbar();
  toolbar.setVisible(!toolbar.isVisible());
  // The title is chosen after the flip and so matches the new state: MB_407 while the toolbar is
  // visible, MB_408 while it is hidden. A sender that is not a menu item, or is null, is left
  // alone.
  if (auto* item = dynamic_cast<ui::MenuItem*>(sender))
    item->setTitle(localizedString(toolbar.isVisible() ? "MB_407" : "MB_408"));
}

void ZEPPVWindowController::showCustomizeToolbar(ui::Object* sender) {
  if (window() != nullptr && window()->toolbar() != nullptr) window()->toolbar()->runCustomizationPalette(sender);
}

}  // namespace proofsheet
