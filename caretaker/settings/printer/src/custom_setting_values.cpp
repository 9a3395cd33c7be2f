// The value side of the custom settings panel: current values, the
// dictionary Apply sends and what is stored after a successful apply.
//
// From system 10.7 on the command filter writes applied values into the
// queue's PPD ("KLVQUTIL..." keywords), so the PPD is where they are read
// back; only "ZEPUtilitySetAlignHeadsManually", which the printer never
// sees, lives in the current user's per-queue settings. Older systems keep
// everything in the shared per-printer object "CustomSetting".
#include <strings.h>

#include "caretaker/VQUtilityPPDManager.h"
#include "platform/core/system.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/slider.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "printercore/settings.h"

namespace caretaker::settings {

namespace {

// Must equal the short form that zepReadWriteKeyWithSettingFunctionKey makes of the function key:
// the value is written under that derived key and read back under this one.
constexpr std::string_view kAlignHeadsManuallyKey = "AlignHeadsManually";

bool isLegacySystem() { return !platform::osVersionIsAtLeast(10, 7); }

// The pointer is borrowed from the optional's string and is valid only as long as that string
// lives unchanged.
const char* textOrNull(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// A missing key and a stored 0 look the same here; callers that must tell them apart test contains
// first.
std::int64_t integerOf(const platform::Dictionary& dictionary, std::string_view key) {
  const platform::Value* value = dictionary.find(key);
  return value != nullptr ? value->intValue() : 0;
}

}  // namespace

// ---- Loading.

platform::Dictionary CustomSettingViewController::reloadCustomSettings() {
  setZep_customSettingDictionary(loadCustomSettingDictionary());
  return zep_customSettingDictionary();
}

// Builds one integer per function the model lists, keyed by the full function key. A stored value
// wins; otherwise the model's default is used, with the auto power defaults turned from pop-up
// positions into minutes. Without a printer or a list of functions the result is empty.
platform::Dictionary CustomSettingViewController::loadCustomSettingDictionary() const {
  platform::Dictionary result;
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return result;
  const bool legacy = isLegacySystem();

  std::optional<platform::Dictionary> stored;
  if (legacy) {
    const platform::Value object = QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(
        static_cast<std::int16_t>(printer->modelID()), printer->deviceURI().value_or(""),
        kCustomSettingTable);
    // If the stored object is not a dictionary, stored stays empty and the functions below fall
    // back to their defaults.
    if (const auto* dictionary = object.asDictionary()) stored = *dictionary;
  } else {
    stored = zepLoadCustomSettingsFromPPDAndContainer();
  }

  if (const platform::Array* supported = printer->customSettingSupportFunctions()) {
    for (const platform::Value& entry : *supported) {
      const std::string* function = entry.asString();
      if (function == nullptr) continue;
      const auto readWriteKey = zepReadWriteKeyWithSettingFunctionKey(*function);
      // Stored dictionaries use short keys, the result full ones. A stored value is taken as it
      // is, without the index conversion below, because settingsDictionary has already turned
      // pop-up positions into minutes before they are applied.
      if (stored && readWriteKey && stored->contains(*readWriteKey)) {
        result.set(*function, integerOf(*stored, *readWriteKey));
        continue;
      }
      std::int64_t value = printer->customSettingDefault(*function);
      // The default of an auto power pop-up is an item index, but the dictionary carries minutes.
      // With the AC layout the function's own default is that index. Without it the default is a
      // check box state: 1 means on, and the minutes come from the default of the separate minutes
      // pop-up, while 0 stays 0 and means off.
      if (*function == kSetAutoPowerOff) {
        if (printer->supportAutoPowerOff())
          value = printer->autoPowerPopUpMinutesWithIndex(value, kCustomSettingTable);
        else if (value == 1)
          value = printer->autoPowerPopUpMinutesWithIndex(
              printer->customSettingDefault(kSetAutoPower), kCustomSettingTable);
      } else if (*function == kSetAutoPowerOffBattery) {
        value = printer->autoPowerOffBatteryPopUpMinutesWithIndex(value);
      }
      result.set(*function, value);
    }
  }

  if (legacy) {
    // The guide switches follow the user's "do not show again" answers.
    for (const GuideSwitch& guide : guideSwitches()) {
      // Only switches the model lists are overridden, and only when the user setting can be read;
      // otherwise the value found above stands.
      if (!result.contains(guide.function)) continue;
      platform::Value disabled;
      if (!VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(
              static_cast<std::int16_t>(printer->modelID()), textOrNull(printer->deviceURI()),
              guide.disableGuideKey, &disabled))
        continue;
      const std::string text = disabled.stringValue();
      // The setting says whether the guide is disabled, so the sense is turned round: "Yes" in any
      // case gives 0, any other text gives 1.
      result.set(std::string(guide.function), strcasecmp(text.c_str(), "Yes") == 0 ? 0 : 1);
    }
  }
  return result;
}

// Gathers stored values under short keys from two sources: the queue's PPD for functions with a
// keyword, and the user's settings for the manual head alignment. An empty optional means that
// neither source had a usable value.
std::optional<platform::Dictionary>
CustomSettingViewController::zepLoadCustomSettingsFromPPDAndContainer() const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return std::nullopt;
  std::vector<std::string> keywords;
  bool alignHeadsManually = false;
  if (const platform::Array* supported = printer->customSettingSupportFunctions()) {
    for (const platform::Value& entry : *supported) {
      const std::string* function = entry.asString();
      if (function == nullptr) continue;
      // This function has no row in the key table, so it yields no keyword and has to be noted
      // separately.
      if (*function == kSetAlignHeadsManually) alignHeadsManually = true;
      if (auto keyword = ppdKeywordOfFunction(*function)) keywords.push_back(std::move(*keyword));
    }
  }

  std::optional<platform::Dictionary> stored;
  // The PPD is skipped for a remote printer and when no listed function has a keyword; the user
  // setting below is still tried.
  if (!printer->isRemote() && !keywords.empty()) {
    const auto& ppdPath = printer->ppdFilePath();
    const auto found = VQUtilityPPDManager::savedNumberDicFromPPDWithKeys(
        keywords, ppdPath ? std::optional<std::string_view>(*ppdPath) : std::nullopt);
    if (found) {
      stored.emplace();
      for (const auto& [keyword, value] : *found) {
        const auto function = functionOfPPDKeyword(keyword);
        if (!function) continue;
        // Goes from keyword to function to short key: "KLVQUTILPEdgeDetection" becomes
        // "ZEPUtilitySetEdgeDetection", then "EdgeDetection". Dereferencing is fine because the
        // argument is present.
        stored->set(*zepReadWriteKeyWithSettingFunctionKey(*function), value);
      }
    }
  }

  if (alignHeadsManually) {
    platform::Value value;
    if (VQUtilsCopyUtilityCurrentUserSettingsWithPrinterQueue(
            static_cast<std::int16_t>(printer->modelID()), textOrNull(printer->cueName()),
            kAlignHeadsManuallyKey, &value)) {
      // The dictionary may not exist yet, for instance when the PPD was skipped, so it is created
      // before the value goes in.
      if (!stored) stored.emplace();
      stored->set(std::string(kAlignHeadsManuallyKey), std::move(value));
    }
  }
  if (stored && stored->empty()) return std::nullopt;
  return stored;
}

// ---- The key tables.

const platform::Dictionary& CustomSettingViewController::zepPreparePPDKeyDictionary() {
  // Filled on the first call and kept in the controller; later calls return the same object, so
  // the reference must not outlive the controller.
  if (!ppdKeys_) {
    ppdKeys_.emplace();
    for (const CustomSettingKey& key : customSettingKeyTable())
      ppdKeys_->set(std::string(key.function), std::string(key.ppdKeyword));
  }
  return *ppdKeys_;
}

platform::Dictionary CustomSettingViewController::zepSettingFunctionKeyDictionary() {
  platform::Dictionary inverse;
  // Turning the pairs round loses no row because no keyword occurs twice in the table. The inverse
  // is built anew on each call.
  for (const auto& [function, keyword] : zepPreparePPDKeyDictionary())
    inverse.set(keyword.stringValue(), function);
  return inverse;
}

// ---- Reading the controls.

platform::Dictionary CustomSettingViewController::settingsDictionary() const {
  // Turns the controls back into the values Apply sends, with minutes instead of pop-up positions.
  // Auto power off needs care: with the AC layout one pop-up holds it, otherwise a check box and a
  // minutes pop-up share it, and both branches write to the same function key.
  platform::Dictionary settings;
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return settings;
  const bool acLayout = printer->supportAutoPowerOff();
  const auto checkBoxOn = [this](std::string_view key) {
    const auto found = controls_.find(key);
    const auto* box = found != controls_.end()
                          ? dynamic_cast<const platform::ui::Button*>(found->second.get())
                          : nullptr;
    return box != nullptr && box->state() == 1;
  };

  for (const auto& [key, control] : controls_) {
    const auto* popup = dynamic_cast<const platform::ui::PopUpButton*>(control.get());
    if (key == kSetAutoPowerOff) {
      if (acLayout) {
        if (popup != nullptr)
          settings.set(key, printer->autoPowerPopUpMinutesWithIndex(popup->indexOfSelectedItem(),
                                                                    kCustomSettingTable));
      } else if (!checkBoxOn(kSetAutoPowerOff)) {
        // An unticked box writes 0 and a ticked one leaves the key to the minutes pop-up. The two
        // conditions exclude each other, so the order in which controls_ is walked does not
        // matter.
        settings.set(key, 0);
      }
      // A ticked check box: the minutes pop-up below supplies the value.
    } else if (key == kSetAutoPower) {
      if (popup != nullptr && checkBoxOn(kSetAutoPowerOff))
        settings.set(std::string(kSetAutoPowerOff),
                     printer->autoPowerPopUpMinutesWithIndex(popup->indexOfSelectedItem(),
                                                             kCustomSettingTable));
    } else if (key == kSetAutoPowerOffBattery) {
      if (popup != nullptr)
        settings.set(key,
                     printer->autoPowerOffBatteryPopUpMinutesWithIndex(popup->indexOfSelectedItem()));
    } else if (key == kSetCTDependencies) {
      // From 10.7 the command filter takes the connection type under the
      // data-size-port key.
      settings.set(std::string(isLegacySystem() ? kSetCTDependencies : kSetDataSizePort),
                   checkBoxOn(key) ? 1 : 0);
    } else if (const auto* button = dynamic_cast<const platform::ui::Button*>(control.get())) {
      settings.set(key, button->state() == 1 ? 1 : 0);
    } else if (const auto* slider = dynamic_cast<const platform::ui::Slider*>(control.get())) {
      // Rounds to the nearest whole number, halves away from zero, since the cast cuts off the
      // fraction: 2.6 becomes 3.1 and then 3, -2.6 becomes -3.1 and then -3.
      settings.set(key, static_cast<std::int64_t>(slider->value() + (slider->value() < 0 ? -0.5 : 0.5)));
    }
  }
  return settings;
}

// ---- Storing after an apply.

void CustomSettingViewController::zepSaveSettingsToContainerWithSettingDictionary(
    const platform::Dictionary& applied, std::string_view function) const {
  const auto& printer = zep_printerInformation();
  const platform::Value* value = applied.find(function);
  // A panel without a control for the function has no such entry, and then nothing is written.
  if (printer == nullptr || value == nullptr) return;
  const auto readWriteKey = zepReadWriteKeyWithSettingFunctionKey(function);
  VQUtilsSetUtilityCurrentUserSettingsWithPrinterQueue(
      static_cast<std::int16_t>(printer->modelID()), textOrNull(printer->cueName()), *readWriteKey,
      *value);
}

// Stores a whole applied dictionary in the shared per-printer object. Guide switches are split off
// into the user's settings, the rest goes under short keys, and models that ask for it also get
// the separate preferences of savePMPreferences.
void CustomSettingViewController::saveCustomSettings(const platform::Dictionary& applied) {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  // Replaces the panel's values as a whole; keys absent from applied are not kept.
  customSettings_ = applied;
  const auto modelID = static_cast<std::int16_t>(printer->modelID());
  platform::Dictionary stored;
  for (const auto& [function, value] : applied) {
    bool guide = false;
    for (const GuideSwitch& known : guideSwitches()) {
      if (known.function != function) continue;
      guide = true;
      // The reverse of the reading in loadCustomSettingDictionary: a switch that is on stores "No"
      // for disabled, one that is off stores "Yes".
      VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(
          modelID, textOrNull(printer->deviceURI()), known.disableGuideKey,
          platform::Value(value.intValue() != 0 ? "No" : "Yes"));
    }
    if (guide) continue;
    // Values are stored as text; readers get the number back through intValue.
    stored.set(*zepReadWriteKeyWithSettingFunctionKey(function), value.stringValue());
  }
  QKUtilsSetAppSettingsObjectWithPrinterSpecifier(
      modelID, printer->deviceURI().value_or(""), kCustomSettingTable, stored);
  if (printer->customSettingPmSave()) savePMPreferences(stored);
}

void CustomSettingViewController::savePMPreferences(const platform::Dictionary& stored) const {
  const auto& printer = zep_printerInformation();
  if (printer == nullptr) return;
  const auto modelID = static_cast<std::int16_t>(printer->modelID());
  const char* uri = textOrNull(printer->deviceURI());
  const platform::Dictionary* offered = printer->customSettingFunctions();
  // The stored value of a function the model lists; 0 for one it does not.
  const auto valueOf = [&](std::string_view function) -> std::int64_t {
    // Because of this 0, each of the calls below writes a value even for a function the model
    // lacks, instead of leaving an older one in place.
    if (offered == nullptr || !offered->contains(function)) return 0;
    return integerOf(stored, *zepReadWriteKeyWithSettingFunctionKey(function));
  };
  VQUtilsStorePaperLevelSettingsWithDeviceURI(modelID, uri,
                                                           valueOf("ZEPUtilitySetPaperLevel"));
  VQUtilsStoreMediaDetectionSettingsWithDeviceURI(
      modelID, uri, valueOf("ZEPUtilitySetMediaDetection"));
  VQUtilsStorePEdgeDetectionSettingsWithDeviceURI(
      modelID, uri, valueOf("ZEPUtilitySetEdgeDetection"));
  VQUtilsStoreConnectionTypeDependenciesWithDeviceURI(modelID, uri,
                                                                   valueOf(kSetCTDependencies));
  VQUtilsStoreForcePWDetectionSettingsWithDeviceURI(
      modelID, uri, valueOf("ZEPUtilitySetPaperWidthDetectionPC"));
  VQUtilsStoreForcePMDetectionSettingsWithDeviceURI(
      modelID, uri, valueOf("ZEPUtilitySetMismatchDetectionOffPC"));
}

}  // namespace caretaker::settings
