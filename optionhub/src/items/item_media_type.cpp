// Item 4: the media type.
#include "items/built_items.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {
constexpr const char* kMediaTypeKey = "KLVQMediaType";
// The printer-setting media: its print mode is the three-position quality.
constexpr std::int16_t kPrinterSettingMedia = 200;
constexpr std::int64_t kCustomPrintMode = 5;
}  // namespace

namespace optionhub2 {

std::int64_t toMetric(double points) { return static_cast<std::int64_t>(points * 2540) / 72; }

double toPoint(double hundredthsOfMillimetre) { return hundredthsOfMillimetre * 72 / 2540.0; }

void writeCustomPrintMode(ZEPPrintCapabilities_ddi2& capabilities, OptionhubCupsIOTicket2& ticket) {
  if (!capabilities.isPrintMode2CustomSupported()) return;
  const auto& settings = capabilities.printSettings();
  if (settings == nullptr) return;
  ticket.writeVQPrintSettings(
      ticket.tblConvertComToTicket("KLVQPQualitySlider", settings->printQuality()),
      "KLVQPQualitySlider");
  const bool printerSettingMedia =
      capabilities.convertMediaIDFromNumberToShort(settings->mediaType()) == kPrinterSettingMedia;
  const Number mode = printerSettingMedia ? Number(capabilities.createThreePosiPrintQuality())
                                          : Number(kCustomPrintMode);
  ticket.writeVQPrintSettings(mode, ticket.properPrintModeKey());
}

}  // namespace optionhub2

std::int64_t Item_MEDIATYPE2::OnGetSize(StatusToken*) { return 4; }

std::int64_t Item_MEDIATYPE2::OnGetCount(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  return allowed ? static_cast<std::int64_t>(allowed->size()) : 0;
}

optionhub::ItemAnswer<ZEPExtPaperSize2> Item_MEDIATYPE2::OnGetItem(StatusToken*) {
  if (settings() == nullptr || settings()->mediaType().isNull()) return {};
  return ddiIOTicket->tblConvertTicketToDDI(kMediaTypeKey, settings()->mediaType());
}

void Item_MEDIATYPE2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  const auto wanted = static_cast<std::uint32_t>(
      ddiIOTicket->tblConvertDDIToTicket(kMediaTypeKey, value).intValue());
  // Only a value of the allowed list that differs from the current medium
  // changes anything; the current medium again succeeds with no cascade.
  bool found = false;
  bool change = false;
  if (allowed && settings() != nullptr) {
    const Number& current = settings()->mediaType();
    for (const auto& entry : *allowed) {
      if (static_cast<std::uint32_t>(entry.intValue()) != wanted) continue;
      if (!current.isNull() && static_cast<std::uint32_t>(current.intValue()) != wanted) {
        change = true;
        break;
      }
      found = true;
    }
  }
  if (!change) {
    if (!found) *error = optionhub::token(optionhub::kRetNotAvailable);
    return;
  }
  settings()->setMediaType(Number(wanted));
  const Number changeSettingType = zepPrintCapabilities->changeSettingType();
  if (changeSettingType.isNull()) return;
  if (!zepPrintCapabilities->validatePrintSettingsWithUpdatedID(
          3, changeSettingType.intValue() == 1 ? 2 : 0)) {
    return;
  }
  optionhub2::writeCustomPrintMode(*zepPrintCapabilities, *ddiIOTicket);
}

platform::Value Item_MEDIATYPE2::OnEnumItems(StatusToken*) {
  const auto allowed = zepPrintCapabilities->capabilityValuesForKey(kMediaTypeKey);
  platform::Array values;
  if (allowed) {
    for (const auto& entry : *allowed) {
      values.push_back(ddiIOTicket->tblConvertTicketToDDI(kMediaTypeKey, entry));
    }
  }
  if (values.empty()) return {};
  return platform::Value(std::move(values));
}

platform::Value Item_MEDIATYPE2::OnEnumItemNames(StatusToken*) {
  const auto names = zepPrintCapabilities->capabilityValueNamesForKey(kMediaTypeKey);
  if (!names) return {};
  platform::Array list;
  for (const auto& name : *names) list.emplace_back(name);
  return platform::Value(std::move(list));
}

platform::Value Item_MEDIATYPE2::OnGetDefault(StatusToken*) {
  const Number value = zepPrintCapabilities->defValueForKey(kMediaTypeKey);
  if (value.isNull()) return {};
  return ddiIOTicket->tblConvertComToDDI(optionhub::kItemMediaType, value);
}
