// Small pieces the manager's operations share: the stop-flag hook, file
// lists for the accessor factories, reading entries of the media list, and
// the settings vectors of the capability queries.
// Internal to the media update manager.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accessors/items.h"
#include "platform/core/value.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "servicekit/mediaupdate/media_update_keys.h"

namespace servicekit::support {

// The stop-flag hook: with a receiver and a flag, a cancelled job sets the
// flag and the answer is true; without either nothing is asked.
inline bool cancellationAsked(const ZEPMediaUpdateReceiver* receiver, bool* isStoped) {
  if (receiver == nullptr || isStoped == nullptr || !receiver->zep_jobCanceled()) return false;
  *isStoped = true;
  return true;
}
inline bool isStopped(const bool* isStoped) { return isStoped != nullptr && *isStoped; }

// A path collection as the C array of the accessor factories.
class FileList {
 public:
  explicit FileList(const PathCollection& paths) {
    pointers_.reserve(paths.size());
    for (const std::string& path : paths) pointers_.push_back(path.c_str());
  }
  const char** data() { return pointers_.data(); }
  unsigned long size() const { return pointers_.size(); }

 private:
  std::vector<const char*> pointers_;
};

// Entries of the media list.
inline std::optional<std::string_view> stringOf(const platform::Value& entry,
                                                std::string_view key) {
  const platform::Value& value = entry[key];
  if (!value.isString()) return std::nullopt;
  return *value.asString();
}
// A media ID as the edits take it: the low 32 (or 16) bits of the number; 0
// when the entry has none.
inline std::uint32_t mediaID32Of(const platform::Value& entry, std::string_view key) {
  return static_cast<std::uint32_t>(entry[key].intValue());
}
inline std::int16_t mediaID16Of(const platform::Value& entry, std::string_view key) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(entry[key].intValue()));
}
inline bool isFetched(const platform::Value& entry) {
  return entry.isDictionary() && entry.asDictionary()->contains(kMediaUpdateOrder);
}

// The thirteen settings of the menu-link queries; a setting left unset is
// passed as absent.
class MenuSettings {
 public:
  void set(accessors::SettingSlot slot, std::int16_t value) {
    values_[slot] = value;
    given_[slot] = true;
  }
  accessors::SettingsVector vector() const {
    accessors::SettingsVector settings{};
    for (int slot = 0; slot < accessors::kSettingSlotCount; ++slot)
      settings[slot] = given_[slot] ? &values_[slot] : nullptr;
    return settings;
  }

 private:
  std::array<std::int16_t, accessors::kSettingSlotCount> values_{};
  std::array<bool, accessors::kSettingSlotCount> given_{};
};

}  // namespace servicekit::support
