// The two setting categories the panels wrap the shared store in.
//
// ZEPSettingsCategoryA2 covers the quality, media, layout and finishing
// settings and bridges the store and the capability model: validating
// copies the store into a ZEPPrintSettings2, lets the model's dependency
// cascade correct it and writes the result back. ZEPSettingsCategoryB2
// covers the colour adjustments and has no cascade of its own; the colour
// panel stacks it on a read-only A so colour changes never run the cascade.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogshell/resource.h"
#include "printmodel/current_settings.h"
#include "printmodel/print_capabilities.h"
#include "printmodel/ticket_converter.h"

class ZEPSettingsCategoryA2 : public ZEPCategorizeSettings2 {
 public:
  // Keeps both, reads the model's resource list (from the bundle that holds
  // the extension's classes) and its change-setting type, and picks the key
  // of the print mode.
  ZEPSettingsCategoryA2(std::shared_ptr<ZEPCurrentSettings2> currentSettings,
                        std::shared_ptr<ZEPPrintCapabilities2> printCapabilities);

  // The wrapped object validates first; unless this category is read-only
  // the store then goes through the cascade. The one-argument form derives
  // the change-setting ID from the model's change-setting type.
  void validateSettingsWithUpdatedID(int updatedSettingID, int changeSettingID) override;
  void validateSettingsWithUpdatedID(int updatedSettingID) override;
  // The wrapped object's defaults first, then the category's.
  void setUpDefaults() override;

  // Sets the media type through the model without running the cascade.
  void setMediaType(const printmodel::Number& mediaType);
  // A new settings object made from the store.
  std::shared_ptr<ZEPPrintSettings2> setupPrintSettings();
  // Writes the settings back (null fields leave the stored value) and
  // keeps the quality slider, halftone radio and print mode in step.
  void setPrintSettingsToCurrentSettings(const ZEPPrintSettings2& settings);
  // The position 1-3 whose three-position quality is the stored quality;
  // null when none is.
  printmodel::Number printModeFromPrintQuality();
  // The three-position quality of the stored print mode (1 for anything
  // but 2 and 3).
  printmodel::Number printQualityFromPrintMode();

  std::int16_t changeSettingType() const { return changeSettingType_; }
  const std::string& printModeMappedKey() const { return printModeMappedKey_; }

 private:
  // The change-setting ID of the one-argument validation.
  int changeSettingIDFor(int updatedSettingID) const;
  // The model's cascade over the store, or the outcome of an earlier
  // validation that started from the same store entries and model settings.
  void runCascade(int updatedSettingID, int changeSettingID);
  // The resource's print quality and halftone for the stored print mode,
  // cartridge, margin and media, when the panel is not three-position.
  platform::Value printModeMapping() const;
  void setDefault(std::string_view key);

  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::shared_ptr<ZEPResource2> resource_;
  ZEPTicketConverter2 tkConverter_;
  std::int16_t changeSettingType_ = 0;
  std::string printModeMappedKey_;
};

class ZEPSettingsCategoryB2 : public ZEPCategorizeSettings2 {
 public:
  // Reads the colour adjustment and black adjustment modes and the
  // monochrome control type from the model.
  ZEPSettingsCategoryB2(std::shared_ptr<ZEPCurrentSettings2> currentSettings,
                        std::shared_ptr<ZEPPrintCapabilities2> printCapabilities);

  // Forwarded to the wrapped object; nothing more.
  void validateSettingsWithUpdatedID(int updatedSettingID, int changeSettingID) override;
  void validateSettingsWithUpdatedID(int updatedSettingID) override;
  // The wrapped object's defaults first, then the colour adjustments.
  void setUpDefaults() override;

  std::int64_t colorAdjustMode() const { return colorAdjustMode_; }
  std::int64_t blackAdjustment() const { return blackAdjustment_; }
  std::int64_t monochromeAdjustment() const { return monochromeAdjustment_; }

 private:
  std::shared_ptr<ZEPPrintCapabilities2> printCapabilities_;
  std::int64_t colorAdjustMode_ = 0;
  std::int64_t blackAdjustment_ = 10;
  std::int64_t monochromeAdjustment_ = 0;
};
