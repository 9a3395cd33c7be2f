// The older interface's own fixed items.
#include "v1/items/fixed_items.h"

using optionhub::fail;
using optionhub::StatusToken;

platform::Value Item_CORRECTIONMODE::OnEnumItems(StatusToken*) {
  return optionhub::numberList(std::vector<std::int64_t>{0, 1, 2});
}
platform::Value Item_CORRECTIONMODE::OnEnumItemNames(StatusToken*) {
  // One empty string for each of the three values, so the name list is as long as the value list.
  platform::Array names(3, platform::Value(std::string()));
  return platform::Value(std::move(names));
}

ItemAnswer Item_CALPATTERNPRINT::OnGetItem(StatusToken*) {
  const auto mode = ticketValue("KLVQChartPrintMode");
  // A missing mode, or one other than 0 and 1, gives an empty answer and not the default.
  if (is(mode, 0) || is(mode, 1)) return mode;
  return {};
}
void Item_CALPATTERNPRINT::OnSetItem(const platform::Value& value, StatusToken* error) {
  const std::int64_t v = value.intValue();
  // Checked before the write, so a refused value leaves the ticket as it was.
  if (v != 0 && v != 1) return fail(error, optionhub::kRetBadParameter);
  ddiIOTicket->writeVQPrintSettings(platform::Value(v), "KLVQChartPrintMode");
}
platform::Value Item_CALPATTERNPRINT::OnEnumItems(StatusToken*) {
  return optionhub::numberList(std::vector<std::int64_t>{0, 1});
}

ItemAnswer CustomPaperLimitItem::OnGetItem(StatusToken*) {
  const platform::Value info = zepPrintCapabilities->customPaperInfo();
  const platform::Dictionary* limits = info.asDictionary();
  if (limits == nullptr) return {};
  // The subclass chose the two keys. Both must be present, since half a pair is never answered;
  // the order is width, then length.
  const platform::Value* width = limits->find(widthKey_);
  const platform::Value* length = limits->find(lengthKey_);
  if (width == nullptr || length == nullptr) return {};
  return platform::Value(platform::Array{*width, *length});
}
