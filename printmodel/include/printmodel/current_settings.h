// The current settings that every panel of one print dialog shares: a
// dictionary from PPD keyword (or job-setting key) to number or string,
// held by one ZEPStoreSettings2. Panels reach it through settings
// categories, decorators that forward storage to what they wrap and add
// their own defaults and validation (ZEPCategorizeSettings2 and its
// subclasses).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/value.h"

// The abstract interface: setters, defaults and validations do nothing and
// getters answer null. isReadOnly is each object's own flag, never forwarded.
class ZEPCurrentSettings2 {
 public:
  virtual ~ZEPCurrentSettings2() = default;

  virtual void setValue(const platform::Value& /*value*/, std::string_view /*key*/) {}
  virtual platform::Value valueForKey(std::string_view /*key*/) const { return {}; }
  virtual void setStringValue(const platform::Value& /*value*/, std::string_view /*key*/) {}
  virtual platform::Value stringValueForKey(std::string_view /*key*/) const { return {}; }
  // The live dictionary (null in the base). A panel that wants to undo a
  // change copies it first and hands the copy back with setStoredSettings.
  virtual platform::Dictionary* currentStoredSettings() { return nullptr; }
  virtual void setStoredSettings(const platform::Dictionary* /*settings*/) {}
  virtual void setUpDefaults() {}
  virtual void validateSettingsWithUpdatedID(int /*updatedSettingID*/, int /*changeSettingID*/) {}
  virtual void validateSettingsWithUpdatedID(int /*updatedSettingID*/) {}
  // For logs.
  virtual std::string description() const { return "{\n}\n"; }

  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

 private:
  bool readOnly_ = false;
};

class ZEPStoreSettings2 : public ZEPCurrentSettings2 {
 public:
  // Store under key; a null value is ignored and the old value stays.
  void setValue(const platform::Value& value, std::string_view key) override;
  platform::Value valueForKey(std::string_view key) const override;
  void setStringValue(const platform::Value& value, std::string_view key) override;
  platform::Value stringValueForKey(std::string_view key) const override;
  platform::Dictionary* currentStoredSettings() override { return &storedSettings_; }
  // Ignored for null; otherwise the dictionary becomes a copy of settings.
  void setStoredSettings(const platform::Dictionary* settings) override;
  // "{\nstoredSettings = <dictionary>}\n", with the PIN of PIN printing
  // (KLVQPINPrintingValue) masked: logs must never hold it.
  std::string description() const override;

 private:
  platform::Dictionary storedSettings_;
};

// Forwards storage and description to the wrapped settings; defaults and
// validations are left to the subclasses, which forward them first and then
// add their own work.
class ZEPCategorizeSettings2 : public ZEPCurrentSettings2 {
 public:
  explicit ZEPCategorizeSettings2(std::shared_ptr<ZEPCurrentSettings2> currentSettings)
      : currentSettings_(std::move(currentSettings)) {}

  void setValue(const platform::Value& value, std::string_view key) override;
  platform::Value valueForKey(std::string_view key) const override;
  void setStringValue(const platform::Value& value, std::string_view key) override;
  platform::Value stringValueForKey(std::string_view key) const override;
  platform::Dictionary* currentStoredSettings() override;
  void setStoredSettings(const platform::Dictionary* settings) override;
  std::string description() const override;

  const std::shared_ptr<ZEPCurrentSettings2>& currentSettings() const { return currentSettings_; }

 private:
  std::shared_ptr<ZEPCurrentSettings2> currentSettings_;
};

namespace printmodel {
// The key of the PIN that PIN printing sends with the job.
inline constexpr std::string_view kPINPrintingValueKey = "KLVQPINPrintingValue";
}  // namespace printmodel
