// The current-settings store and the category decorator's forwarding.
#include "printmodel/current_settings.h"

#include "printmodel/number.h"

// A null value is dropped, so this call cannot clear an entry: a key that already has a value
// keeps it, and a new key is not added.
void ZEPStoreSettings2::setValue(const platform::Value& value, std::string_view key) {
  if (value.isNull()) return;
  storedSettings_.set(std::string(key), value);
}

platform::Value ZEPStoreSettings2::valueForKey(std::string_view key) const {
  return storedSettings_.get(key);
}

// String values share the one dictionary, so a value written here is also what valueForKey returns
// for the same key.
void ZEPStoreSettings2::setStringValue(const platform::Value& value, std::string_view key) {
  setValue(value, key);
}

platform::Value ZEPStoreSettings2::stringValueForKey(std::string_view key) const {
  return valueForKey(key);
}

// The whole dictionary is replaced by a copy, so entries that the new settings lack are gone
// afterwards. Null leaves the store as it was.
void ZEPStoreSettings2::setStoredSettings(const platform::Dictionary* settings) {
  if (settings == nullptr) return;
  storedSettings_ = *settings;
}

std::string ZEPStoreSettings2::description() const {
  // The PIN is masked in a copy, so the store keeps the real one for the job.
  platform::Dictionary forLog = storedSettings_;
  // Without this test the log would show a masked PIN where none is stored.
  if (forLog.contains(printmodel::kPINPrintingValueKey)) {
    forLog.set(std::string(printmodel::kPINPrintingValueKey), "********");
  }
  return "{\nstoredSettings = " + printmodel::describeValue(forLog) + "}\n";
}

void ZEPCategorizeSettings2::setValue(const platform::Value& value, std::string_view key) {
  currentSettings_->setValue(value, key);
}
platform::Value ZEPCategorizeSettings2::valueForKey(std::string_view key) const {
  return currentSettings_->valueForKey(key);
}
void ZEPCategorizeSettings2::setStringValue(const platform::Value& value, std::string_view key) {
  currentSettings_->setStringValue(value, key);
}
platform::Value ZEPCategorizeSettings2::stringValueForKey(std::string_view key) const {
  return currentSettings_->stringValueForKey(key);
}
// The pointer is passed through unchanged. ZEPSettingsCategoryA2 tells stores apart by this
// address and does without its memo when it is null.
platform::Dictionary* ZEPCategorizeSettings2::currentStoredSettings() {
  return currentSettings_->currentStoredSettings();
}
void ZEPCategorizeSettings2::setStoredSettings(const platform::Dictionary* settings) {
  currentSettings_->setStoredSettings(settings);
}
std::string ZEPCategorizeSettings2::description() const { return currentSettings_->description(); }
