// What the colour panel and the older colour panel share.
#include "color_option_shared.h"

#include "dialogpane/text_format.h"
#include "platform/core/system.h"
#include "printmodel/settings_categories.h"
#include "printmodel/ticket_categories.h"

namespace coloroption {

// Builds the layered settings and ticket objects for the colour panels, and offers helpers that
// load model defaults, fill a pop-up row and hand a slider's value to the preview. The settings
// have to come first, because both ticket layers are made from them, and the inner ticket then
// becomes the base of the outer one. The helpers keep no state of their own: results go out
// through the reference parameters or into the controls passed in.
bool makeColorSettingsAndTicket(const dialogpane::PanelArguments& arguments,
                                const std::shared_ptr<ZEPPrintCapabilities2>& model,
                                std::shared_ptr<ZEPCurrentSettings2>& settings,
                                std::shared_ptr<ZEPTicket2>& ticket) {
  auto inner = std::make_shared<ZEPSettingsCategoryA2>(arguments.store, model);
  inner->setReadOnly(true);
  auto colorSettings = std::make_shared<ZEPSettingsCategoryB2>(inner, model);
  colorSettings->setReadOnly(false);
  settings = colorSettings;
  auto innerTicket = ZEPTicketCategoryA2::initWithCurrentSettings(
      settings, arguments.ticket, model, platform::currentLocale().usesMetricSystem);
  // On this exit `ticket` still holds what the caller passed in, while the later failure leaves it
  // null.
  if (innerTicket == nullptr) return false;
  innerTicket->setReadOnly(true);
  ticket = ZEPTicketCategoryB2::initWithCurrentSettings(settings, innerTicket, model);
  if (ticket == nullptr) return false;
  ticket->setReadOnly(false);
  return true;
}

void readColorAdjustDefaults(const ZEPPrintCapabilities2& model, std::int64_t& colorAdjustMode,
                             std::int64_t& blackAdjustment) {
  // The two defaults are read independently, so one may be replaced while the other keeps the
  // caller's value.
  const platform::Value mode = model.defValueForKey("KLVQColorAdjustMode");
  if (!mode.isNull()) colorAdjustMode = mode.intValue();
  const platform::Value black = model.defValueForKey("KLVQBlackAdjustment");
  if (!black.isNull()) blackAdjustment = black.intValue();
}

void initializeColorPopupRow(ColorPopupRow& row, const ZEPPrintCapabilities2& model,
                             const std::string& key, const std::string& action,
                             platform::ui::Responder* target, platform::ui::Control::Action call) {
  if (row.popup == nullptr) return;
  row.popup->setTarget(target);
  row.popup->setAction(action, std::move(call));
  // Emptied first, so that item i below is the i-th title added here and a repeated set-up does
  // not append to the old list.
  row.popup->removeAllItems();
  if (const auto names = model.defValueNamesForKey(key)) row.popup->addItemsWithTitles(*names);
  // Values are paired with items by position, so names and values must come in the same order. A
  // value whose index yields no item is skipped.
  if (const auto values = model.defValuesForKey(key))
    for (std::size_t i = 0; i < values->size(); ++i)
      if (auto* item = row.popup->itemAtIndex(static_cast<long>(i)))
        item->setRepresentedObject((*values)[i]);
  if (row.title != nullptr)
    row.title->setStringValue(dialogpane::titleLabel(model.optionNameForKey(key)));
}

void showSliderValueInPreview(ZEPPreview2& preview, ColorRow row, const platform::Value& value) {
  // There is no default case: a row not listed here leaves the preview as it is.
  switch (row) {
    case ColorRow::Cyan:
      preview.setColorBalanceC(value);
      break;
    case ColorRow::Magenta:
      preview.setColorBalanceM(value);
      break;
    case ColorRow::Yellow:
      preview.setColorBalanceY(value);
      break;
    case ColorRow::Black:
      preview.setColorBalanceK(value);
      break;
    case ColorRow::MonochromeTone:
      preview.setMonochromeTone(value);
      break;
    case ColorRow::Intensity:
      preview.setIntensity(value);
      break;
    case ColorRow::Contrast:
      preview.setContrast(value);
      break;
    case ColorRow::Brightness2:
      preview.setBrightness2(value);
      break;
  }
}

}  // namespace coloroption
