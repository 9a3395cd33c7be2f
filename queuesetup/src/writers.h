// The PPD writers and what they share: the section slots, the accessor
// helpers and the option tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accessors/capacities.h"
#include "accessors/items.h"
#include "printercore/photo_presets.h"
#include "queuesetup/context.h"
#include "queuesetup/translations.h"

namespace queuesetup {

// An option list: the values in order (the accessor's list without its count).
using OptionList = std::vector<std::int16_t>;

// The section slots of the option blocks, printed together in section order.
class SectionSlots {
 public:
  SectionSlots();
  // AutoSetupFindSection: 0 and the slot (created on first use), or -1278.
  int find(std::string_view keyword, std::string** slot);
  // Whether a slot strictly between two rows exists.
  bool anyBetween(std::size_t first, std::size_t last) const;
  bool exists(std::size_t row) const { return slots_[row].has_value(); }
  std::optional<std::size_t> rowOf(std::string_view keyword) const;
  // AutoSetupFlushSections.
  void flush(PPDOutput& output);

 private:
  std::vector<std::optional<std::string>> slots_;
};

// Accessor helpers.
int availableValues(AutoSetupContext* context, std::int16_t item, OptionList* values);
bool contains(const OptionList& list, std::int16_t value);
// The accessor's available values of an item contain the value (false when
// the query fails).
bool itemOffers(AutoSetupContext* context, std::int16_t item, std::int16_t value);
int defaultValue(AutoSetupContext* context, std::int16_t item, std::int16_t* value);
std::int16_t defaultOr(AutoSetupContext* context, std::int16_t item, std::int16_t fallback);
bool hasRollSupply(AutoSetupContext* context);
bool isSystemAtLeast(int major, int minor, int patch);

// A menu-link query over settings given slot by slot.
struct MenuSettings {
  std::array<std::optional<std::int16_t>, accessors::kSettingSlotCount> values;
  void set(accessors::SettingSlot slot, std::int16_t value) { values[slot] = value; }
};
// The accessor's defaults of items 3, 5, 17, 19, 20, 21, 38, 10 and 92 with
// the media given, margin type 0, special mode 0 and output type 1.
MenuSettings defaultMenuSettings(AutoSetupContext* context, std::int16_t media);
// The media's display name from the media-name accessor in its current
// locale (the model-ID variant from model 501 on, but 507 and 508); empty
// when it has none.
std::string mediaDisplayName(AutoSetupContext* context, std::int16_t media);
int menuLinkInfo(AutoSetupContext* context, const MenuSettings& settings, std::int16_t changed,
                 std::int16_t required, OptionList* list);
int menuLinkInfoDefault(AutoSetupContext* context, const MenuSettings& settings,
                        std::int16_t changed, std::int16_t required, std::int16_t* value);

// Texts: title number n of the option title table, the choice text of a
// value; at most 99 characters.
std::optional<std::string> titleText(AutoSetupContext* context, const char* keyword,
                                     std::int32_t number);
std::optional<std::string> choiceText(AutoSetupContext* context, const char* keyword,
                                      std::int32_t value);

// 15.104
int AutoSetupWritePPDHeader(AutoSetupContext* context);
int AutoSetupWriteGeneralSection(AutoSetupContext* context, int modelID);
int AutoSetupWriteMediaDatabaseTime(AutoSetupContext* context);
int AutoSetupWriteMediaDatabaseKeywords(AutoSetupContext* context);
int AutoSetupWriteMediaTypeIDLists(AutoSetupContext* context);
int AutoSetupWriteDeviceURI(AutoSetupContext* context);
int AutoSetupWriteDeviceKeywords(AutoSetupContext* context);
int AutoSetupWriteSerialNumber(AutoSetupContext* context, const std::string& serialNumber);
std::int32_t AutoSetupValidHeadRegion(std::int32_t code);

// 15.105
int AutoSetupWritePresets(AutoSetupContext* context);
bool AutoSetupMediaAllowsBorderless(AutoSetupContext* context, std::int16_t media);
// The fixed photo preset table, shared with the media updater.
using AutoSetupPhotoPreset = printercore::PhotoPreset;
inline constexpr const auto& kAutoSetupPhotoPresets = printercore::kPhotoPresets;

// 15.108
int AutoSetupWriteOption(AutoSetupContext* context, const char* keyword, std::int32_t defaultValue,
                         const OptionList& list, SectionSlots& slots, bool boolean,
                         bool booleanDefault);
int AutoSetupWritePaperOptions(AutoSetupContext* context, std::int16_t item, const char* keyword,
                               SectionSlots& slots);
int AutoSetupWriteIntent(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteQualityMediaOptions(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupQualityPosition(AutoSetupContext* context, std::int16_t media);
int AutoSetupMediaDefaultQuality(AutoSetupContext* context, std::int16_t media);
// The four print-mode flags of the settings step and the general presets.
std::array<bool, 4> AutoSetupPrintModeFlags(AutoSetupContext* context);

// 15.109
int AutoSetupWritePageSizes(AutoSetupContext* context);
int AutoSetupBorderlessSizes(AutoSetupContext* context, const OptionList& available,
                             OptionList* borderless);

// 15.110
int AutoSetupWriteColorModel(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteProfiles(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteQueueProfiles(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteResolution(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteColorMatchingName(AutoSetupContext* context);
int AutoSetupWriteColorAdjustMode(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteDeviceOptions(AutoSetupContext* context, SectionSlots& slots);
int AutoSetupWriteDuplex(AutoSetupContext* context);
int AutoSetupWriteDuplexConstraints(AutoSetupContext* context);
int AutoSetupWritePageSizeConstraints(AutoSetupContext* context);
int AutoSetupWriteInstallableOptions(AutoSetupContext* context);

// The option definition table.
struct AutoSetupOptionDefinition {
  const char* key;
  std::vector<std::int32_t> values;
  std::int32_t defaultValue;
};
const std::vector<AutoSetupOptionDefinition>& AutoSetupOptionTable();
bool AutoSetupIsListedOptionKeyword(std::string_view keyword);

}  // namespace queuesetup
