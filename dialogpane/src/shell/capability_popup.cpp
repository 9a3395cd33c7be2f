/*
 * Fills a popup and its title label from the model's list for one option key; either control may
 * be null and is then skipped.
 */
#include "dialogpane/capability_popup.h"

#include "dialogpane/text_format.h"

namespace dialogpane {

void fillWithChoices(platform::ui::PopUpButton* popup, platform::ui::TextField* title,
                     const ZEPPrintCapabilities2& model, std::string_view key) {
  if (popup != nullptr) {
    popup->removeAllItems();
    if (const auto names = model.defValueNamesForKey(key)) popup->addItemsWithTitles(*names);
    // Values are paired with items by index, so names and values must run in the same order.
    if (const auto values = model.defValuesForKey(key))
      for (std::size_t i = 0; i < values->size(); ++i)
        if (auto* item = popup->itemAtIndex(static_cast<long>(i)))
          item->setRepresentedObject((*values)[i]);
  }
  if (title != nullptr) title->setStringValue(dialogpane::titleLabel(model.optionNameForKey(key)));
}

}  // namespace dialogpane
