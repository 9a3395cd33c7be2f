// VQUtilityControlInfo: how the utility drives one printer model.
//
// The switches come from the property list "ZEPUtilityControl.plist" among
// the resources of a bundle found by identifier (the plug-in's own, or the
// command filter's). The list is a dictionary keyed by model IDs written as
// decimal text, plus "0" for the defaults; each value is a dictionary of
// switches (SendSilent, SendPowerOn, UpdateFile, CommandType) and of the
// model's setting ranges (DryLevelMinimum, DryLevelMaximum). A switch is
// looked up in the model's own dictionary first, then in "0".
//
// A missing bundle, resource or an unreadable list leaves every switch NO
// and the framed text format chosen; the object is made in every case.
#pragma once

#include <platform/core/value.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace devicelink {

// The values a level setting takes, both ends included.
struct SettingRange {
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  bool holds(std::int64_t value) const { return value >= minimum && value <= maximum; }
};

class VQUtilityControlInfo {
 public:
  static std::shared_ptr<VQUtilityControlInfo> initWithBundleID(std::string_view bundleID,
                                                                std::int16_t modelID);
  // The same from a property-list file (the resource of a bundle already found).
  static std::shared_ptr<VQUtilityControlInfo> initWithFile(const std::filesystem::path& file,
                                                            std::int16_t modelID);

  // The switch's value: the model's own, else the default entry's; null when
  // neither has it or the list is empty.
  platform::Value zepControlInfoForKey(std::string_view key) const;

  bool sendsSilent() const;
  bool sendsPowerOn() const;
  bool updatesFile() const;
  // True only when CommandType is exactly "Command2".
  bool commandIsTOLM() const;
  // The model's drying levels; nothing when the list gives no whole range
  // (no level can then be checked, so none is stored).
  std::optional<SettingRange> dryLevelRange() const;

  // Per-object lists are not kept: nothing for every object ID, so the three
  // switches read from them are always NO.
  platform::Value zepControlInfoValueOfObjectID(std::int16_t objectID) const;
  bool sendsPWDetection() const;
  bool sendsPMDetection() const;
  bool printerIsTOLM() const;

  std::int16_t modelID() const { return modelID_; }

  VQUtilityControlInfo(platform::Dictionary controlInfo, std::int16_t modelID)
      : controlInfo_(std::move(controlInfo)), modelID_(modelID) {}

 private:
  bool switchValue(std::string_view key) const;
  bool objectListHoldsOne(std::int16_t objectID) const;

  platform::Dictionary controlInfo_;
  std::int16_t modelID_ = 0;
};

}  // namespace devicelink
