// Items 72 to 74, 122 and 123: the balance of monochrome printing.
#include "items/colour_adjustment_items.h"

#include "items/item_steps.h"

using optionhub::fail;
using optionhub::kRetNotAvailable;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// Answers the operations of the monochrome balance sliders with one shared body, driven by the
// key, limit and balance number each item hands to its constructor. Every operation first runs
// checkBlackAdjustment, passes the result to reportStatus and goes on only if it says available.
// Current values come from the job ticket alone; a set writes the slider's key and then a key
// shared by all the sliders.
constexpr const char* kMonochromeAdjustmentKey = "kKLVQMonochromeAdjustment";
}

std::int64_t MonochromeBalanceItem::OnGetSize(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  return check.available ? 4 : 0;
}

std::int64_t MonochromeBalanceItem::OnGetCount(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  return check.available ? 1 : 0;
}

ItemAnswer2 MonochromeBalanceItem::OnGetItem(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return {};
  const Number value = ddiIOTicket->readVQPrintSettingsForKey(balance_.key);
  return value.isNull() ? ItemAnswer2{} : ItemAnswer2{value};
}

void MonochromeBalanceItem::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return;
  const std::int64_t v = value.intValue();
  // Both ends are accepted: with limit 50, -50 and 50 pass, while 51 fails before either key is
  // written.
  if (v < -balance_.limit || v > balance_.limit) return fail(error, kRetNotAvailable);
  ddiIOTicket->writeVQPrintSettings(Number(v), balance_.key);
  // The latest set decides the balance: cyan set after the x axis turns 16 back to 0.
  ddiIOTicket->writeVQPrintSettings(Number(balance_.monochromeAdjustment),
                                    kMonochromeAdjustmentKey);
}

platform::Value MonochromeBalanceItem::OnGetDefault(StatusToken* error) {
  const auto check = optionhub2::checkBlackAdjustment(*zepPrintCapabilities);
  optionhub2::reportStatus(error, check);
  if (!check.available) return {};
  return Number(0);
}
