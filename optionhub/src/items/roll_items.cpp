// Items 128 to 135: roll paper and page placement.
#include "items/roll_items.h"

#include "items/item_steps.h"
#include "printercore/paper.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetOK;
using optionhub::StatusToken;
using printmodel::Number;

namespace {
// These three strings serve as keys both for the capability model (choice names and defaults) and
// for the job ticket, so one spelling has to suit both sides.
constexpr const char* kCuttingKey = "KLVQAutomaticCutting";
constexpr const char* kFitRollKey = "KLVQFitRollPaperWidth";
constexpr const char* kRollWidthKey = "KLVQRollPaperWidth";
// Cutting choice 3 is not valid while printing borderless; fit choice 3
// never while printing with borders, fit choice 2 while printing
// borderless only on a custom paper.
constexpr std::int64_t kCuttingNotBorderless = 3;
constexpr std::int64_t kFitOnlyBorderless = 3;
constexpr std::int64_t kFitOnlyCustomWhenBorderless = 2;

// Judges by the settings object, not the job ticket. Missing settings or a missing margin type
// count as printing with borders, so callers need no null check of their own before asking.
bool isBorderless(const ZEPPrintSettings_ddi2* settings) {
  return settings != nullptr && !settings->marginType().isNull() &&
         settings->marginType().intValue() == optionhub::kMarginTypeBorderless;
}

// Keeps the order of the choices. A choice the capability model has no name for adds nothing, not
// even an empty entry.
std::vector<std::string> choiceNames(const ZEPPrintCapabilities_ddi2& capabilities,
                                     std::string_view key,
                                     const std::vector<std::int64_t>& choices) {
  std::vector<std::string> names;
  for (std::int64_t choice : choices) {
    if (auto name = capabilities.choiceNameForKey(key, Number(choice))) {
      names.push_back(std::move(*name));
    }
  }
  return names;
}

bool contains(const std::vector<std::int64_t>& values, std::int64_t value) {
  for (std::int64_t v : values) {
    if (v == value) return true;
  }
  return false;
}
}  // namespace

// --- item 128 ------------------------------------------------------------------

std::vector<std::int64_t> Item_AUTOMATIC_CUTTING::validatedArray() const {
  // The one place that decides which cutting choices hold at present. Count, set, both
  // enumerations and the default all go through it, so a new restriction added here reaches them
  // together.
  std::vector<std::int64_t> valid;
  const auto choices = zepPrintCapabilities->availableAutomaticCutting();
  // Without a choice list the result is empty: on a roll supply the count is then 0 with no
  // failure, and a set answers "bad parameter".
  if (!choices) return valid;
  for (const auto& choice : *choices) {
    // With choices 1, 2 and 3 offered, printing with borders keeps all three and printing
    // borderless keeps 1 and 2.
    if (choice.intValue() == kCuttingNotBorderless && isBorderless(settings())) continue;
    valid.push_back(choice.intValue());
  }
  return valid;
}

std::int64_t Item_AUTOMATIC_CUTTING::OnGetSize(StatusToken* error) {
  if (zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_AUTOMATIC_CUTTING::OnGetCount(StatusToken* error) {
  if (zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) {
    return static_cast<std::int64_t>(validatedArray().size());
  }
  fail(error, kRetNotAvailable);
  return 0;
}

// The answer comes from the job ticket, so it needs no settings object. A ticket that lacks the
// key is reported like a supply that is not a roll.
ItemAnswer2 Item_AUTOMATIC_CUTTING::OnGetItem(StatusToken* error) {
  const Number value = ddiIOTicket->readVQPrintSettingsForKey(kCuttingKey);
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported() || value.isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return value;
}

void Item_AUTOMATIC_CUTTING::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) {
    return fail(error, kRetNotAvailable);
  }
  // The value is tested against the choices valid at this moment, so 3 is refused while the margin
  // type is borderless. Missing settings also end here, before anything is written.
  if (settings() == nullptr || !contains(validatedArray(), value.intValue())) {
    return fail(error, kRetBadParameter);
  }
  // Settings and ticket are written together, after every check has passed: a refused value leaves
  // both as they were. OnGetItem reads the ticket, so leaving out the second write would make it
  // answer the old value.
  settings()->setAutoCut(Number(value.intValue()));
  ddiIOTicket->writeVQPrintSettings(Number(value.intValue()), kCuttingKey);
}

platform::Value Item_AUTOMATIC_CUTTING::OnEnumItems(StatusToken* error) {
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::numberList(validatedArray());
}

platform::Value Item_AUTOMATIC_CUTTING::OnEnumItemNames(StatusToken* error) {
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::nameList(choiceNames(*zepPrintCapabilities, kCuttingKey, validatedArray()));
}

// A default that the current settings rule out is not answered: a default of 3 gives "not
// available" while printing borderless.
platform::Value Item_AUTOMATIC_CUTTING::OnGetDefault(StatusToken* error) {
  const Number value = zepPrintCapabilities->capabilityDefValueForKey(kCuttingKey);
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported() || value.isNull() ||
      !contains(validatedArray(), value.intValue())) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return value;
}

// --- check boxes (129, 130, 131, 133) -----------------------------------------

std::int64_t CheckBoxItem::OnGetSize(StatusToken* error) {
  if (available()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

// The two states are 0 and 1; the number does not depend on the choices offered.
std::int64_t CheckBoxItem::OnGetCount(StatusToken* error) {
  if (available()) return 2;
  fail(error, kRetNotAvailable);
  return 0;
}

// Reads the check box key, which already holds 0 or 1, so no conversion from the option's choice
// is needed.
ItemAnswer2 CheckBoxItem::OnGetItem(StatusToken* error) {
  const Number state = ddiIOTicket->readVQPrintSettingsForKey(keys_.checkBox);
  if (!available() || state.isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return state;
}

// The checks run from the general to the particular, and the first that fails decides the token:
// box unavailable, no choices for the option, state out of range, choice not offered. Nothing is
// stored until all have passed.
void CheckBoxItem::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (!available()) return fail(error, kRetNotAvailable);
  const auto choices = zepPrintCapabilities->defValuesForKey(keys_.option);
  // The token differs by item: rotation by 90 degrees reports "bad parameter" here, the other
  // three boxes "not available".
  if (!choices) return fail(error, keys_.withoutChoices);
  const std::int64_t state = value.intValue();
  if (state != 0 && state != 1) return fail(error, kRetBadParameter);
  const std::int64_t choice = optionhub::choiceOfCheckBox(state);
  // The option may offer just one of its two choices. If it offers only choice 1, state 0 is
  // accepted and state 1, which stands for choice 2, is refused.
  if (!optionhub::listHolds(choices, choice)) return fail(error, kRetBadParameter);
  // Does nothing except for banner printing, the one box that overrides it.
  storeInSettings(choice, state);
  // The option key takes the choice and the check box key the state, so ticking a box writes 2 and
  // 1. Both must change together: OnGetItem reads the state, and item 132 reads the banner
  // printing state to decide whether it is available.
  ddiIOTicket->writeVQPrintSettings(Number(choice), keys_.option);
  ddiIOTicket->writeVQPrintSettings(Number(state), keys_.checkBox);
}

platform::Value CheckBoxItem::OnEnumItems(StatusToken* error) {
  const auto choices = zepPrintCapabilities->defValuesForKey(keys_.option);
  if (!available() || !choices) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::numberList(optionhub::checkBoxStates(choices));
}

platform::Value CheckBoxItem::OnGetDefault(StatusToken* error) {
  const Number choice = zepPrintCapabilities->capabilityDefValueForKey(keys_.option);
  if (!available() || choice.isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  // The default is kept as a choice and answered as a state: the "on" choice gives 1, any other
  // choice gives 0.
  return Number(choice.intValue() == optionhub::kChoiceOn ? 1 : 0);
}

Item_NOSPACESTOPBTM::Item_NOSPACESTOPBTM()
    : CheckBoxItem({"KLVQNoSpacesTopBtm", "KLVQNoSpacesTopBtmChkBox", kRetNotAvailable}) {}
bool Item_NOSPACESTOPBTM::available() const {
  return zepPrintCapabilities->isCurrentMediaSupplyRollSupported();
}

Item_PRINTCENTERED::Item_PRINTCENTERED()
    : CheckBoxItem({"KLVQPrintCentered", "KLVQPrintCenteredChkBox", kRetNotAvailable}) {}
// Does not ask for a roll supply, unlike items 129 and 133. With no settings the box counts as
// available, because isBorderless() then answers false.
bool Item_PRINTCENTERED::available() const { return !isBorderless(settings()); }

Item_ROTATEPAGE_90DEG::Item_ROTATEPAGE_90DEG()
    : CheckBoxItem({"KLVQRotatePage90Deg", "KLVQRotatePage90DegChkBox", kRetBadParameter}) {}
// Without settings it answers false and leaves both outputs untouched, so a caller must test the
// result before using them. The second output is the paper's length, despite its name.
bool Item_ROTATEPAGE_90DEG::paperSize(double* width, double* height) const {
  return settings() != nullptr &&
         optionhub2::settingsPaperSize(*settings(), *ddiIOTicket, width, height);
}
bool Item_ROTATEPAGE_90DEG::available() const {
  double width = 0, length = 0;
  // The size has to be found first: the && keeps the starting zeros from being passed to the
  // capability model as a paper size.
  return paperSize(&width, &length) &&
         zepPrintCapabilities->isRotatePage90DegSupported(width, length);
}

Item_BANNERPRINTING::Item_BANNERPRINTING()
    : CheckBoxItem({"KLVQBannerPrinting", "KLVQBannerPrintingChkBox", kRetNotAvailable}) {}
bool Item_BANNERPRINTING::available() const {
  return zepPrintCapabilities->isCurrentMediaSupplyRollSupported() && !isBorderless(settings());
}
// Called by CheckBoxItem::OnSetItem before the ticket is written. Without settings it just
// returns, and the set still goes on to write both ticket keys.
void Item_BANNERPRINTING::storeInSettings(std::int64_t choice, std::int64_t state) {
  if (settings() == nullptr) return;
  settings()->setBannerPrinting(Number(choice));
  settings()->setBannerPrintingChkBox(Number(state));
}

// --- item 132 ------------------------------------------------------------------

bool Item_FIT_ROLLPAPERWIDTH::available() const {
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) return false;
  // Read from the job ticket, not the settings: banner printing set while
  // the ticket's margin type is not borderless leaves no room to fit.
  const Number banner = ddiIOTicket->readVQPrintSettingsForKey("KLVQBannerPrintingChkBox");
  const Number margin = ddiIOTicket->readVQPrintSettingsForKey("KLVQMarginType");
  // A key missing from the ticket counts as banner printing off and, in the next line, as printing
  // with borders.
  const bool bannerOn = !banner.isNull() && banner.intValue() != 0;
  const bool borderless = !margin.isNull() && margin.intValue() == optionhub::kMarginTypeBorderless;
  // Banner state 1 with borders makes the item unavailable; banner state 1 with a borderless
  // margin type, or banner state 0 with any margin type, leaves it available.
  return !bannerOn || borderless;
}

std::vector<std::int64_t> Item_FIT_ROLLPAPERWIDTH::validatedArray() const {
  std::vector<std::int64_t> valid;
  const auto choices = zepPrintCapabilities->availableFitRollPaperWidth();
  if (!choices) return valid;
  const bool borderless = isBorderless(settings());
  // An unknown paper size counts as not custom, which drops choice 2 while printing borderless.
  const bool customPaper = settings() != nullptr && !settings()->vqPaperSize().isNull() &&
                           settings()->vqPaperSize().intValue() == optionhub::kCustomPaperSizeID;
  // With choices 1, 2 and 3 offered, printing with borders gives 1 and 2, borderless on a standard
  // paper gives 1 and 3, and borderless on a custom paper gives all three.
  for (const auto& entry : *choices) {
    const std::int64_t choice = entry.intValue();
    if (!borderless && choice == kFitOnlyBorderless) continue;
    if (borderless && choice == kFitOnlyCustomWhenBorderless && !customPaper) continue;
    valid.push_back(choice);
  }
  return valid;
}

std::int64_t Item_FIT_ROLLPAPERWIDTH::OnGetSize(StatusToken* error) {
  if (available()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_FIT_ROLLPAPERWIDTH::OnGetCount(StatusToken* error) {
  if (available()) return static_cast<std::int64_t>(validatedArray().size());
  fail(error, kRetNotAvailable);
  return 0;
}

// Answers from the settings object, where automatic cutting answers from the ticket. The roll
// supply and banner conditions are still taken from available().
ItemAnswer2 Item_FIT_ROLLPAPERWIDTH::OnGetItem(StatusToken* error) {
  if (!available() || settings() == nullptr || settings()->fitRoll().isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return settings()->fitRoll();
}

void Item_FIT_ROLLPAPERWIDTH::OnSetItem(const platform::Value& value, StatusToken* error) {
  if (!available()) return fail(error, kRetNotAvailable);
  // Availability has been settled by now, so what fails here is the value itself or missing
  // settings, and both give "bad parameter".
  if (settings() == nullptr || !contains(validatedArray(), value.intValue())) {
    return fail(error, kRetBadParameter);
  }
  // The settings are what OnGetItem reads back; the ticket gets the same value so that the two
  // agree.
  settings()->setFitRoll(Number(value.intValue()));
  ddiIOTicket->writeVQPrintSettings(Number(value.intValue()), kFitRollKey);
}

platform::Value Item_FIT_ROLLPAPERWIDTH::OnEnumItems(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  const auto valid = validatedArray();
  // An available item with no valid choice sets the token to kRetOK and still returns the empty
  // list; an unavailable item has already left above.
  if (valid.empty()) fail(error, kRetOK);
  return optionhub::numberList(valid);
}

platform::Value Item_FIT_ROLLPAPERWIDTH::OnEnumItemNames(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::nameList(choiceNames(*zepPrintCapabilities, kFitRollKey, validatedArray()));
}

platform::Value Item_FIT_ROLLPAPERWIDTH::OnGetDefault(StatusToken* error) {
  if (!available()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return zepPrintCapabilities->capabilityDefValueForKey(kFitRollKey);
}

// --- items 134 and 135 ---------------------------------------------------------

std::vector<std::int64_t> RollWidthItem::validatedArray() const {
  std::vector<std::int64_t> valid;
  const auto rolls = zepPrintCapabilities->rollWidthInfoForMediaSupply();
  const bool borderless = isBorderless(settings());
  // The borderless list is asked for only when it is needed; the loop does not look at it while
  // printing with borders.
  const auto borderlessRolls =
      borderless ? zepPrintCapabilities->rollWidthAvailableForBorderless() : std::nullopt;
  for (const auto& roll : rolls) {
    // With rolls 1, 2 and 3 on the supply and only 2 in the borderless list, borderless printing
    // leaves 2, while printing with borders keeps all three in the supply's order.
    if (borderless && !optionhub::listHolds(borderlessRolls, roll.intValue())) continue;
    valid.push_back(roll.intValue());
  }
  return valid;
}

std::int64_t Item_ROLLPAPERWIDTH::OnGetSize(StatusToken* error) {
  if (zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_ROLLPAPERWIDTH::OnGetCount(StatusToken* error) {
  // Goes by the list alone, as set and the enumerations do: no valid roll means "not available",
  // without a separate question about the supply.
  const std::size_t count = validatedArray().size();
  if (count == 0) fail(error, kRetNotAvailable);
  return static_cast<std::int64_t>(count);
}

ItemAnswer2 Item_ROLLPAPERWIDTH::OnGetItem(StatusToken* error) {
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported() || settings() == nullptr ||
      settings()->rollWidth().isNull()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return settings()->rollWidth();
}

void Item_ROLLPAPERWIDTH::OnSetItem(const platform::Value& value, StatusToken* error) {
  // The list is built once and used for both tests. Their order matters: an empty list must answer
  // "not available" before the membership test could turn it into "bad parameter".
  const auto valid = validatedArray();
  if (valid.empty()) return fail(error, kRetNotAvailable);
  if (settings() == nullptr || !contains(valid, value.intValue())) {
    return fail(error, kRetBadParameter);
  }
  settings()->setRollWidth(Number(value.intValue()));
  ddiIOTicket->writeVQPrintSettings(Number(value.intValue()), kRollWidthKey);
}

platform::Value Item_ROLLPAPERWIDTH::OnEnumItems(StatusToken* error) {
  const auto valid = validatedArray();
  // The failure does not end the call: the token is set and the empty list is returned with it.
  if (valid.empty()) fail(error, kRetNotAvailable);
  return optionhub::numberList(valid);
}

platform::Value Item_ROLLPAPERWIDTH::OnEnumItemNames(StatusToken* error) {
  const auto valid = validatedArray();
  if (valid.empty()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return optionhub::nameList(choiceNames(*zepPrintCapabilities, kRollWidthKey, valid));
}

platform::Value Item_ROLLPAPERWIDTH::OnGetDefault(StatusToken* error) {
  if (!zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return zepPrintCapabilities->capabilityDefValueForKey(kRollWidthKey);
}

namespace {
// The width of a roll ID from the roll table; none when the table lacks it.
std::optional<std::int64_t> rollWidthOf(const Number& rollID) {
  if (rollID.isNull()) return std::nullopt;
  std::int64_t width = 0;
  // A result of 0 means the roll was found; the width is used in that case alone.
  if (QKRollFindWithQKRollID(rollID.intValue(), &width) != 0) return std::nullopt;
  return width;
}
}  // namespace

std::int64_t Item_ROLLPAPERWIDTH_SIZE::OnGetSize(StatusToken* error) {
  if (zepPrintCapabilities->isCurrentMediaSupplyRollSupported()) return 4;
  fail(error, kRetNotAvailable);
  return 0;
}

std::int64_t Item_ROLLPAPERWIDTH_SIZE::OnGetCount(StatusToken* error) {
  const std::size_t count = validatedArray().size();
  if (count == 0) fail(error, kRetNotAvailable);
  return static_cast<std::int64_t>(count);
}

// Starts from the same settings field as item 134 and converts it on each read, so no separate
// width is stored that could fall out of step with the roll ID. Testing settings() in the
// condition keeps the lookup from touching a null object.
ItemAnswer2 Item_ROLLPAPERWIDTH_SIZE::OnGetItem(StatusToken* error) {
  const auto width = zepPrintCapabilities->isCurrentMediaSupplyRollSupported() && settings()
                         ? rollWidthOf(settings()->rollWidth())
                         : std::nullopt;
  if (!width) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return Number(*width);
}

platform::Value Item_ROLLPAPERWIDTH_SIZE::OnEnumItems(StatusToken* error) {
  std::vector<std::int64_t> widths;
  for (std::int64_t roll : validatedArray()) {
    const auto width = rollWidthOf(Number(roll));
    // One roll without a known width fails the whole enumeration. Skipping it would shift the
    // later entries, so that a width no longer stood at the same position as its roll ID in item
    // 134's list.
    if (!width) {
      fail(error, kRetNotAvailable);
      return {};
    }
    widths.push_back(*width);
  }
  if (widths.empty()) fail(error, kRetNotAvailable);
  return optionhub::numberList(widths);
}

platform::Value Item_ROLLPAPERWIDTH_SIZE::OnGetDefault(StatusToken* error) {
  // The default is held as a roll ID and has to pass through the roll table. A missing default and
  // an ID the table lacks both end as "not available".
  const auto width =
      zepPrintCapabilities->isCurrentMediaSupplyRollSupported()
          ? rollWidthOf(zepPrintCapabilities->capabilityDefValueForKey(kRollWidthKey))
          : std::nullopt;
  if (!width) {
    fail(error, kRetNotAvailable);
    return {};
  }
  return Number(*width);
}
