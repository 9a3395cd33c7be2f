// The family rules every item of the older interface follows.
#include "v1/items/item_class.h"

using printmodel::Number;

bool ExtDDIItemClass::runCascade(std::uint64_t updatedID, bool mediaOrCartridge) {
  // Setting type 1 gives change 2 whatever the flag says. Otherwise a media or cartridge change
  // gives 0 and another setting 1.
  const std::uint64_t change =
      is(zepPrintCapabilities->changeSettingType(), 1) ? 2 : (mediaOrCartridge ? 0 : 1);
  return zepPrintCapabilities->validatePrintSettingsWithUpdatedID(updatedID, change);
}

void ExtDDIItemClass::syncCustomMode() {
  if (!zepPrintCapabilities->isPrintMode2CustomSupported() || settings() == nullptr) return;
  const Number& quality = settings()->printQuality();
  // Without a quality neither the slider nor the print mode is touched, so the two stay in step.
  if (quality.isNull()) return;
  ddiIOTicket->writeVQPrintSettings(
      ddiIOTicket->tblConvertComToTicket("KLVQPQualitySlider", quality), "KLVQPQualitySlider");
  ddiIOTicket->writeVQPrintSettings(Number(5), ddiIOTicket->properPrintModeKey());
}

platform::Value ExtDDIItemClass::listToItem(std::string_view key,
                                            const printmodel::NumberList& list) const {
  if (!list) return {};
  std::vector<std::int64_t> values;
  for (const auto& value : *list) {
    // Null entries are dropped, so the result can be shorter than the list.
    if (!value.isNull()) values.push_back(toItem(key, value).intValue());
  }
  return optionhub::numberList(values);
}

std::int64_t threePositionFor(const printmodel::NumberList& map, const Number& quality) {
  constexpr std::int64_t kNoQuality = 30;
  if (!map || quality.isNull()) return 0;
  // The map must have at least three entries.
  const std::int64_t m0 = map->at(0).intValue(), m1 = map->at(1).intValue();
  const std::int64_t m2 = map->at(2).intValue();
  const std::int64_t q = quality.intValue();
  const bool present[3] = {m0 != kNoQuality, m1 != kNoQuality, m2 != kNoQuality};
  const int n = present[0] + present[1] + present[2];
  // A lone position is the answer whatever the quality.
  if (n == 1) return present[0] ? 1 : present[1] ? 2 : 3;
  // Each entry is the lowest quality of its position: with 5, 10 and 15, quality 12 gives 2.
  if (n == 3) return q >= m2 ? 3 : q >= m1 ? 2 : 1;
  if (n == 2) {
    // The last position from m2 down that has a quality.
    if (present[2]) return q >= m2 ? 3 : present[1] ? 2 : 1;
    // Here the first two are present: with 10, 20 and 30, quality 15 gives 1 and 20 gives 2.
    return q < m1 ? 1 : 2;
  }
  return 0;
}
