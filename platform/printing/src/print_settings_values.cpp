// Typed print-settings values, the job name and the duplex mode.
#include "platform/printing/print_settings_values.h"

namespace platform {

// Both typed getters below read through this function, so they share its key check and its split
// between a malformed key (kPMInvalidParameter) and an absent one (kPMKeyNotFound). The caller's
// value is written only on success and keeps its old content otherwise.
PMStatus PMPrintSettingsGetValue(const PrintSettings& settings, std::string_view key,
                                 Value* value) {
  if (value == nullptr || !isValidPrintSettingsKey(key)) return kPMInvalidParameter;
  // Copied once, straight from the settings (the paper information ticket
  // read for every margin is a whole dictionary).
  const Value* stored = settings.values().find(key);
  if (stored == nullptr) return kPMKeyNotFound;
  *value = *stored;
  return kPMNoError;
}

PMStatus PMPrintSettingsSetValue(PrintSettings& settings, std::string_view key,
                                 const Value& value) {
  // Null counts as storable because PMPrintSettingsRemoveValue passes a null Value through this
  // same path. Any kind outside the list is refused before the settings are touched.
  const bool storable = value.isNull() || value.isString() || value.isNumber() || value.isBool() ||
                        value.isDictionary();
  if (!storable) return kPMInvalidParameter;
  return settings.setValue(key, value).ok() ? kPMNoError : kPMInvalidParameter;
}

PMStatus PMPrintSettingsRemoveValue(PrintSettings& settings, std::string_view key) {
  return PMPrintSettingsSetValue(settings, key, Value());
}

PMStatus PMPrintSettingsGetJobName(const PrintSettings& settings, std::string* name) {
  if (name == nullptr) return kPMInvalidParameter;
  Value value;
  const PMStatus status = PMPrintSettingsGetValue(settings, kPMJobNameKey, &value);
  if (status != kPMNoError) return status;
  // A job name stored as another kind of value is an error of its own, not a missing key, and the
  // caller's name stays as it was.
  if (!value.isString()) return kPMInvalidParameter;
  *name = *value.asString();
  return kPMNoError;
}

PMStatus PMPrintSettingsSetJobName(PrintSettings& settings, std::string_view name) {
  return PMPrintSettingsSetValue(settings, kPMJobNameKey, Value(name));
}

PMStatus PMGetDuplex(const PrintSettings& settings, PMDuplexMode* mode) {
  if (mode == nullptr) return kPMInvalidParameter;
  Value value;
  const PMStatus status = PMPrintSettingsGetValue(settings, kPMDuplexingKey, &value);
  if (status != kPMNoError) return status;
  // A stored value that is not an integer is read as 0, which lies below kPMDuplexNone, so the
  // range check on the next line refuses it together with numbers that are no mode.
  const std::int64_t stored = value.isInteger() ? value.intValue() : 0;
  if (stored < kPMDuplexNone || stored > kPMDuplexTumble) return kPMInvalidParameter;
  *mode = static_cast<PMDuplexMode>(stored);
  return kPMNoError;
}

// The mode arrives as a plain number, so it is checked before anything is stored; a refused mode
// leaves the earlier setting in place.
PMStatus PMSetDuplex(PrintSettings& settings, std::uint32_t mode) {
  if (mode < kPMDuplexNone || mode > kPMDuplexTumble) return kPMInvalidParameter;
  return PMPrintSettingsSetValue(settings, kPMDuplexingKey, Value(mode));
}

}  // namespace platform
