// The older interface's cartridge, print-quality, halftone and gray-scale
// items.
#include "v1/items/quality_items.h"

#include "shared/item_helpers.h"

using optionhub::fail;
using optionhub::kRetBadParameter;
using optionhub::kRetNotAvailable;
using optionhub::kRetNotSupported;
using optionhub::listHolds;
using optionhub::listSize;
using optionhub::StatusToken;
using printmodel::Number;

namespace {

// A print-quality map entry with this value marks a position that is not offered: counts and lists
// leave it out, and setting it answers kRetNotAvailable.
constexpr std::int64_t kNoQuality = 30;
constexpr std::string_view kCartridge = "KLVQCartridge";
constexpr std::string_view kQuality = "KLVQPrintQuality";
constexpr std::string_view kDither = "KLVQDitherPattern";
constexpr std::string_view kGrayScale = "KLVQGrayScale";

}  // namespace

// --- item 3 -------------------------------------------------------------------------

namespace {
// Decides how the cartridge item behaves: Selectable works on the whole choice list, Fixed admits
// just the default value, and Unknown refuses every set and lists nothing.
enum class CartridgeKind { Unknown, Fixed, Selectable };
CartridgeKind cartridgeKind(const ZEPPrintCapabilities_ddi& caps) {
  // The null test comes first, so a missing KLVQCartridgeSelect is kept apart from a real 0.
  // Values -1 and 0 give Selectable; any other number, such as 1, gives Fixed.
  const Number select = caps.defValueForKey("KLVQCartridgeSelect");
  if (select.isNull()) return CartridgeKind::Unknown;
  return is(select, -1) || is(select, 0) ? CartridgeKind::Selectable : CartridgeKind::Fixed;
}
}  // namespace

std::int64_t Item_QKCARTRIDGE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_QKCARTRIDGE::OnGetCount(StatusToken*) {
  // Fixed and Unknown both count as 1 without a look at the choice list.
  if (cartridgeKind(*zepPrintCapabilities) != CartridgeKind::Selectable) return 1;
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->defValuesForKey(kCartridge)));
}
ItemAnswer Item_QKCARTRIDGE::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  return toItem(kCartridge, settings()->cartridge());
}
// The item value is converted to its ticket form first, and all comparisons are made in that form.
// Without a known kind or settings nothing is written and the status is kRetBadParameter.
void Item_QKCARTRIDGE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const CartridgeKind kind = cartridgeKind(*zepPrintCapabilities);
  if (kind == CartridgeKind::Unknown || settings() == nullptr) return fail(error, kRetBadParameter);
  const Number t = toTicket(kCartridge, value);
  // A fixed cartridge can be set only to the value it already has. That value is still stored, but
  // neither the cascade nor syncCustomMode runs on this path.
  if (kind == CartridgeKind::Fixed) {
    const Number fixed = zepPrintCapabilities->defValueForKey(kCartridge);
    if (fixed.isNull()) return fail(error, kRetBadParameter);
    if (fixed.intValue() != t.intValue()) return fail(error, kRetNotAvailable);
    settings()->setCartridge(t);
    return;
  }
  const auto choices = zepPrintCapabilities->defValuesForKey(kCartridge);
  if (!choices) return fail(error, kRetBadParameter);
  // Membership is checked before the setting is written, so a value outside the list leaves the
  // settings as they were. The cascade runs after the write, and syncCustomMode is reached only
  // when it succeeds.
  if (!listHolds(choices, t.intValue())) return fail(error, kRetNotAvailable);
  settings()->setCartridge(t);
  if (!runCascade(1, true)) return fail(error, kRetNotAvailable);
  syncCustomMode();
}
platform::Value Item_QKCARTRIDGE::OnEnumItems(StatusToken*) {
  switch (cartridgeKind(*zepPrintCapabilities)) {
    case CartridgeKind::Fixed: {
      const Number fixed = zepPrintCapabilities->defValueForKey(kCartridge);
      if (fixed.isNull()) return {};
      return optionhub::numberList(std::vector<std::int64_t>{toItem(kCartridge, fixed).intValue()});
    }
    case CartridgeKind::Selectable:
      return listToItem(kCartridge, zepPrintCapabilities->defValuesForKey(kCartridge));
    default:
      return {};
  }
}
// Choices and names are parallel lists: the name of a fixed cartridge is the one at the index
// where its value stands among the choices. With choices 1, 2, 4 and the fixed value 4 the third
// name is returned. The loop stops at the shorter list, and a value that isn't found gives an
// empty answer.
platform::Value Item_QKCARTRIDGE::OnEnumItemNames(StatusToken*) {
  const auto names = zepPrintCapabilities->defValueNamesForKey(kCartridge);
  switch (cartridgeKind(*zepPrintCapabilities)) {
    case CartridgeKind::Fixed: {
      const auto choices = zepPrintCapabilities->defValuesForKey(kCartridge);
      const Number fixed = zepPrintCapabilities->defValueForKey(kCartridge);
      if (!choices || !names || fixed.isNull()) return {};
      for (std::size_t i = 0; i < choices->size() && i < names->size(); ++i) {
        if (is((*choices)[i], fixed.intValue())) {
          return optionhub::nameList(std::vector<std::string>{(*names)[i]});
        }
      }
      return {};
    }
    case CartridgeKind::Selectable:
      return optionhub::nameList(names);
    default:
      return {};
  }
}
platform::Value Item_QKCARTRIDGE::OnGetDefault(StatusToken*) {
  return toItem(kCartridge, zepPrintCapabilities->defValueForKey(kCartridge));
}

// --- item 5 -------------------------------------------------------------------------

namespace {
// The three map entries; none unless the map has exactly three.
std::optional<std::array<std::int64_t, 3>> threeMap(ZEPPrintCapabilities_ddi& caps) {
  // The size check lets callers index 0 to 2 without a check of their own. Positions seen by the
  // caller run from 1 to 3, so position p is entry p - 1.
  const auto map = caps.threeMapPrintQuality();
  if (!map || map->size() != 3) return std::nullopt;
  return std::array<std::int64_t, 3>{(*map)[0].intValue(), (*map)[1].intValue(),
                                     (*map)[2].intValue()};
}
}  // namespace

// Turns the current print quality back into a position through the map. 0 stands for no position,
// which is also the answer without settings.
std::int64_t Item_PRINTQUALITY::createThreePosiPrintQuality() const {
  if (settings() == nullptr) return 0;
  return threePositionFor(zepPrintCapabilities->threeMapPrintQuality(), settings()->printQuality());
}

std::int64_t Item_PRINTQUALITY::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_PRINTQUALITY::OnGetCount(StatusToken*) {
  const auto map = threeMap(*zepPrintCapabilities);
  if (!map) return 0;
  std::int64_t n = 0;
  // Each comparison adds 1 or 0, so a map of 10, 20, 30 counts two offered positions.
  for (std::int64_t entry : *map) n += entry != kNoQuality;
  return n;
}
ItemAnswer Item_PRINTQUALITY::OnGetItem(StatusToken* error) {
  const std::int64_t position = createThreePosiPrintQuality();
  // Position 0 sets the status, yet the number 0 is still returned along with it.
  if (position == 0) fail(error, kRetBadParameter);
  return Number(position);
}
// Maps a position to a quality and stores the quality. With the map 10, 20, 30, position 2 stores
// 20, position 3 answers kRetNotAvailable and position 4 answers kRetBadParameter. The range test
// must stay ahead of the lookup, since position - 1 is cast to an unsigned index.
void Item_PRINTQUALITY::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto map = threeMap(*zepPrintCapabilities);
  const std::int64_t position = value.intValue();
  if (!map || position < 1 || position > 3) return fail(error, kRetBadParameter);
  const std::int64_t quality = (*map)[static_cast<std::size_t>(position - 1)];
  if (quality == kNoQuality) return fail(error, kRetNotAvailable);
  // Choosing the position already in force ends here with no write and no cascade. Missing
  // settings also end here, without a status.
  if (position == createThreePosiPrintQuality() || settings() == nullptr) return;
  settings()->setPrintQuality(Number(quality));
  if (!runCascade(5)) return fail(error, kRetBadParameter);
  syncCustomMode();
}
// Positions keep their own numbers when one is not offered: a map of 30, 10, 20 lists 2 and 3, not
// 1 and 2.
platform::Value Item_PRINTQUALITY::OnEnumItems(StatusToken*) {
  const auto map = threeMap(*zepPrintCapabilities);
  if (!map) return {};
  std::vector<std::int64_t> positions;
  for (std::int64_t i = 0; i < 3; ++i) {
    if ((*map)[static_cast<std::size_t>(i)] != kNoQuality) positions.push_back(i + 1);
  }
  return optionhub::numberList(positions);
}
// Names exist only for UI type 1. Type 0 answers kRetNotSupported, while other types give an empty
// answer with no status.
platform::Value Item_PRINTQUALITY::OnEnumItemNames(StatusToken* error) {
  const Number type = zepPrintCapabilities->pdePrintQualityUIType();
  if (is(type, 0)) {
    fail(error, kRetNotSupported);
    return {};
  }
  if (!is(type, 1)) return {};
  const auto map = threeMap(*zepPrintCapabilities);
  if (!map) return {};
  std::vector<std::string> names;
  for (std::int64_t i = 0; i < 3; ++i) {
    if ((*map)[static_cast<std::size_t>(i)] == kNoQuality) continue;
    // The name is looked up by position, not by quality, under the ticket's current print-mode
    // key. A position without a name is skipped, so this list can be shorter than the one from
    // OnEnumItems.
    if (auto name = zepPrintCapabilities->choiceNameForKey(ddiIOTicket->properPrintModeKey(),
                                                           Number(i + 1))) {
      names.push_back(std::move(*name));
    }
  }
  return optionhub::nameList(names);
}
platform::Value Item_PRINTQUALITY::OnGetDefault(StatusToken*) {
  const Number def = zepPrintCapabilities->capabilityDefValueForKey(kQuality);
  const auto map = threeMap(*zepPrintCapabilities);
  if (def.isNull() || !map) return {};
  // The first match wins: with the map 10, 10, 20 and the default 10 the answer is position 1. A
  // default that is not in the map gives an empty answer.
  for (std::int64_t i = 0; i < 3; ++i) {
    if ((*map)[static_cast<std::size_t>(i)] == def.intValue()) return Number(i + 1);
  }
  return {};
}

// --- item 66 ------------------------------------------------------------------------

std::int64_t Item_CUSTOMPRINTQUALITY::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_CUSTOMPRINTQUALITY::OnGetCount(StatusToken*) {
  return static_cast<std::int64_t>(
      listSize(zepPrintCapabilities->capabilityValuesForKey(kQuality)));
}
ItemAnswer Item_CUSTOMPRINTQUALITY::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  return toItem(kQuality, settings()->printQuality());
}
// Works on the full list of qualities instead of the three positions. A value outside the list and
// missing settings share the status kRetNotAvailable, and neither writes anything.
void Item_CUSTOMPRINTQUALITY::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number t = toTicket(kQuality, value);
  if (!listHolds(zepPrintCapabilities->capabilityValuesForKey(kQuality), t.intValue()) ||
      settings() == nullptr) {
    return fail(error, kRetNotAvailable);
  }
  settings()->setPrintQuality(t);
  // Without this support the set is complete once the setting is stored: the ticket is left alone
  // and no cascade runs.
  if (!zepPrintCapabilities->isPrintMode2CustomSupported()) return;
  // The ticket is written before the cascade decides.
  ddiIOTicket->writeVQPrintSettings(toTicket("KLVQPQualitySlider", value), "KLVQPQualitySlider");
  // The slider value and the print mode are written as a pair, so the ticket holds the custom
  // quality together with mode 5 when the cascade starts.
  ddiIOTicket->writeVQPrintSettings(Number(5), ddiIOTicket->properPrintModeKey());
  if (!runCascade(5)) fail(error, kRetBadParameter);
}
platform::Value Item_CUSTOMPRINTQUALITY::OnEnumItems(StatusToken*) {
  return listToItem(kQuality, zepPrintCapabilities->capabilityValuesForKey(kQuality));
}
platform::Value Item_CUSTOMPRINTQUALITY::OnEnumItemNames(StatusToken* error) {
  fail(error, kRetNotSupported);
  return {};
}
// Cascade 4 has to succeed before the default is read; if it fails, the answer is empty and no
// status is set.
platform::Value Item_CUSTOMPRINTQUALITY::OnGetDefault(StatusToken*) {
  if (!runCascade(4)) return {};
  return toItem(kQuality, zepPrintCapabilities->capabilityDefValueForKey(kQuality));
}

// --- item 29 ------------------------------------------------------------------------

bool Item_HALFTONE::selectable() const {
  const auto model = printmodel::shortValue(zepPrintCapabilities->modelID());
  return model < 386 || model == 422;
}
std::int64_t Item_HALFTONE::OnGetSize(StatusToken*) { return 4; }
std::int64_t Item_HALFTONE::OnGetCount(StatusToken*) {
  if (!selectable()) return 1;
  return static_cast<std::int64_t>(listSize(zepPrintCapabilities->capabilityValuesForKey(kDither)));
}
// A selectable halftone is read from the ticket, not from the settings. A fixed one is the
// capability default, converted for item 29.
ItemAnswer Item_HALFTONE::OnGetItem(StatusToken*) {
  if (selectable()) return toItem(kDither, ticketValue(kDither));
  return commandToItem(29, zepPrintCapabilities->capabilityDefValueForKey(kDither));
}
// Both branches only validate; the write and cascade below are common to them. A fixed halftone
// accepts just its own value, and when it has no default the call ends without a status.
void Item_HALFTONE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const Number t = toTicket(kDither, value);
  if (selectable()) {
    const auto list = zepPrintCapabilities->capabilityValuesForKey(kDither);
    if (!list) return fail(error, kRetBadParameter);
    if (!listHolds(list, t.intValue())) return fail(error, kRetNotAvailable);
  } else {
    const Number fixed = zepPrintCapabilities->capabilityDefValueForKey(kDither);
    if (fixed.isNull()) return;
    if (fixed.intValue() != t.intValue()) return fail(error, kRetNotAvailable);
  }
  if (settings() == nullptr) return;
  settings()->setHalftone(t);
  if (!runCascade(7)) return fail(error, kRetNotAvailable);
  // The halftone is read back from the settings instead of reusing t, so the ticket's
  // KLVQHalfToneRadio follows whatever value stands after the cascade. A null halftone leaves that
  // key untouched.
  if (!settings()->halftone().isNull()) {
    ddiIOTicket->writeVQPrintSettings(
        ddiIOTicket->tblConvertComToTicket("KLVQHalfToneRadio", settings()->halftone()),
        "KLVQHalfToneRadio");
  }
  syncCustomMode();
}
platform::Value Item_HALFTONE::OnEnumItems(StatusToken*) {
  if (selectable())
    return listToItem(kDither, zepPrintCapabilities->capabilityValuesForKey(kDither));
  const Number fixed = commandToItem(29, zepPrintCapabilities->capabilityDefValueForKey(kDither));
  if (fixed.isNull()) return {};
  return optionhub::numberList(std::vector<std::int64_t>{fixed.intValue()});
}
// The fixed halftone's name is looked up with the capability value itself, not with the number
// converted for item 29 that OnEnumItems returns.
platform::Value Item_HALFTONE::OnEnumItemNames(StatusToken*) {
  if (selectable())
    return optionhub::nameList(zepPrintCapabilities->capabilityValueNamesForKey(kDither));
  const Number fixed = zepPrintCapabilities->capabilityDefValueForKey(kDither);
  if (fixed.isNull()) return {};
  auto name = zepPrintCapabilities->choiceNameForKey(kDither, fixed);
  if (!name) return {};
  return optionhub::nameList(std::vector<std::string>{std::move(*name)});
}
platform::Value Item_HALFTONE::OnGetDefault(StatusToken*) {
  return commandToItem(29, zepPrintCapabilities->capabilityDefValueForKey(kDither));
}

// --- item 54 ------------------------------------------------------------------------

std::int64_t Item_GRAYSCALE::OnGetSize(StatusToken*) { return 4; }
// The value 1 in the list decides: with it the count is 2, with a list such as just 0 it is 1, and
// an empty or missing list gives 0. OnEnumItems uses the same test.
std::int64_t Item_GRAYSCALE::OnGetCount(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kGrayScale);
  if (listSize(list) == 0) return 0;
  return listHolds(list, 1) ? 2 : 1;
}
ItemAnswer Item_GRAYSCALE::OnGetItem(StatusToken*) {
  if (settings() == nullptr) return {};
  return toItem(kGrayScale, settings()->grayScaleChkBox());
}
void Item_GRAYSCALE::OnSetItem(const platform::Value& value, StatusToken* error) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kGrayScale);
  if (!list || settings() == nullptr) return fail(error, kRetBadParameter);
  const Number t = toTicket(kGrayScale, value);
  // When 1 is not listed, gray scale can't be changed: setting the current check-box value passes
  // without a write, and another value answers kRetNotAvailable.
  if (!listHolds(list, 1)) {
    if (!is(settings()->grayScaleChkBox(), t.intValue())) fail(error, kRetNotAvailable);
    return;
  }
  // Gray scale and its check box are written together with the same value, because OnGetItem reads
  // only the check box. A failed cascade skips syncCustomMode and sets no status here.
  settings()->setGrayScale(t);
  settings()->setGrayScaleChkBox(t);
  if (!runCascade(2)) return;
  syncCustomMode();
}
platform::Value Item_GRAYSCALE::OnEnumItems(StatusToken*) {
  const auto list = zepPrintCapabilities->capabilityValuesForKey(kGrayScale);
  if (!list) return {};
  // The pair 0 and 1 is returned as constants, not copied from the capability list. Without 1 in
  // the list, the one item is the current check-box value, and a null check box gives an empty
  // answer.
  if (listHolds(list, 1)) return optionhub::numberList(std::vector<std::int64_t>{0, 1});
  if (settings() == nullptr || settings()->grayScaleChkBox().isNull()) return {};
  return optionhub::numberList(std::vector<std::int64_t>{settings()->grayScaleChkBox().intValue()});
}
platform::Value Item_GRAYSCALE::OnEnumItemNames(StatusToken* error) {
  fail(error, kRetNotSupported);
  return {};
}
platform::Value Item_GRAYSCALE::OnGetDefault(StatusToken*) {
  return commandToItem(54, zepPrintCapabilities->capabilityDefValueForKey(kGrayScale));
}
