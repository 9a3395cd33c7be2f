// Items 90, 127 and Mac 3 and 4.
#include "items/fixed_items.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Answers a few small items from constants, one PPD default and two ticket keys. The chart print
// mode can be read and set, the product type can only be read, and the margin alert can only be
// set.
constexpr const char* kChartPrintKey = "KLVQChartPrintMode";
}

std::int64_t Item_CALPATTERNPRINT2::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_CALPATTERNPRINT2::OnGetCount(StatusToken*) { return 2; }

ItemAnswer2 Item_CALPATTERNPRINT2::OnGetItem(StatusToken*) {
  const Number value = ddiIOTicket->readVQPrintSettingsForKey(kChartPrintKey);
  // A stored value other than 0 or 1 is treated like an unset one, so a caller gets either a valid
  // choice or an empty answer.
  if (value.isNull() || (value.intValue() != 0 && value.intValue() != 1)) return {};
  return value;
}

void Item_CALPATTERNPRINT2::OnSetItem(const platform::Value& value, StatusToken* error) {
  const std::int64_t v = value.intValue();
  if (v != 0 && v != 1) return fail(error, kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(Number(v), kChartPrintKey);
}

platform::Value Item_CALPATTERNPRINT2::OnEnumItems(StatusToken*) {
  return optionhub::numberList(std::vector<std::int64_t>{0, 1});
}

platform::Value Item_CALPATTERNPRINT2::OnGetDefault(StatusToken*) { return Number(0); }

std::int64_t Item_PRODUCTTYPE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_PRODUCTTYPE::OnGetCount(StatusToken*) { return 1; }

ItemAnswer2 Item_PRODUCTTYPE::OnGetItem(StatusToken* error) {
  const Number type = zepPrintCapabilities->defValueForKey("KLVQProductType");
  // A PPD without this default sets the error as well as giving an empty answer, so a caller can
  // tell it from a real type.
  if (type.isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return type;
}

std::int64_t MarginAlertItem::OnGetSize(StatusToken*) { return 4; }
std::int64_t MarginAlertItem::OnGetCount(StatusToken*) { return 1; }

void MarginAlertItem::OnSetItem(const platform::Value& value, StatusToken* error) {
  // The 1 is only a trigger. What gets written is the number given to the constructor, so setting
  // 1 on the enabling item writes 0 and on the disabling item writes 1.
  if (value.intValue() != 1) return fail(error, kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(Number(alertDisabled_), "KLVQDisablePDEMarginAlert");
}
