// The dependency cascade: after one setting changed, the change steps run in
// one fixed order from the step of that setting on, so every later step sees
// the repairs of the earlier ones.
#include <type_traits>

#include "printmodel/print_capabilities.h"

namespace {

// The updated-setting IDs, by the setting that changed.
enum UpdatedSetting : std::uint64_t {
  kAllSettings = 0,
  kCartridge = 1,
  kGrayScaleDuplexOrPreview = 2,
  kMediaType = 3,
  kPrintPurpose = 4,
  kPrintMode = 5,
  kBanner = 6,
  kRollFit = 7,
  kPrintQualityOrClearCoat = 8,
  kMediaSupply = 9,
  kHalftone = 10,
  kAcceptedWithoutEffect = 11,
};

constexpr std::uint64_t kResetQualityAndHalftone = 2;
constexpr std::uint64_t kKeepQualityAndHalftoneWhileAllowed = 1;

}  // namespace

bool ZEPPrintCapabilities2::validatePrintSettingsWithUpdatedID(std::uint64_t updatedSettingID,
                                                               std::uint64_t changeSettingID) {
  if (updatedSettingID > kAcceptedWithoutEffect || printSettings_ == nullptr) return false;

  // Runs one step; with an observer, tells it what the step changed.
  const auto step = [this](std::string_view name, std::optional<std::uint64_t> argument,
                           auto&& run) {
    if (!cascadeObserver_) return run();
    const ZEPPrintSettings2 before = *printSettings_;
    if constexpr (std::is_void_v<decltype(run())>) {
      run();
      cascadeObserver_(name, argument, before, *printSettings_);
    } else {
      const auto result = run();
      cascadeObserver_(name, argument, before, *printSettings_);
      return result;
    }
  };

  const bool autoDuplexSupported = isAutoDuplexSupported();
  // Media-database printers validate the cartridge after the roll steps,
  // command-table printers first.
  const bool mediaDatabase = paramModuleType().intValue() == 2;
  bool cartridgeChanged = updatedSettingID == kCartridge;
  bool mediaChanged = updatedSettingID == kMediaType;

  switch (updatedSettingID) {
    case kAllSettings:
      if (!mediaDatabase) {
        cartridgeChanged = step("changeCartridge", {}, [&] { return changeCartridge(); });
      }
      [[fallthrough]];
    case kCartridge:
      mediaChanged = step("changeMediaType", {}, [&] { return changeMediaType(); });
      step("changeGrayscale", {}, [&] { changeGrayscale(); });
      [[fallthrough]];
    case kGrayScaleDuplexOrPreview:
    case kMediaType:
      step("changeMarginType", {}, [&] { changeMarginType(); });
      step("changePrintPurpose:", updatedSettingID, [&] { changePrintPurpose(updatedSettingID); });
      [[fallthrough]];
    case kPrintPurpose:
      step("changeMonochromeBitmap:", updatedSettingID,
           [&] { changeMonochromeBitmap(updatedSettingID); });
      [[fallthrough]];
    case kPrintMode: {
      // Quality is reset to the default only where the user changed the
      // purpose or the cartridge or media changed; otherwise it stays while
      // it is allowed.
      std::uint64_t qualityChange = changeSettingID;
      if (qualityChange == kResetQualityAndHalftone && updatedSettingID != kPrintPurpose &&
          !cartridgeChanged && !mediaChanged) {
        qualityChange = kKeepQualityAndHalftoneWhileAllowed;
      }
      step("changePrintQuality:", qualityChange, [&] { changePrintQuality(qualityChange); });
      step("changeMediaSupply", {}, [&] { changeMediaSupply(); });
      step("changeOutputType", {}, [&] { changeOutputType(); });
    }
      [[fallthrough]];
    case kBanner:
      step("changeFitRoll", {}, [&] { changeFitRoll(); });
      [[fallthrough]];
    case kRollFit:
      step("changeAutoCut", {}, [&] { changeAutoCut(); });
      step("changeRollWidth", {}, [&] { changeRollWidth(); });
      if (mediaDatabase) {
        cartridgeChanged = step("changeCartridge", {}, [&] { return changeCartridge(); });
      }
      if (pdeDuplexPrintingUIType().intValue() == 1) {
        step("changeSysDuplexPrinting", {}, [&] { changeSysDuplexPrinting(); });
        if (autoDuplexSupported) step("changeStapleSide", {}, [&] { changeStapleSide(); });
      } else {
        step("changeDuplexPrinting", {}, [&] { changeDuplexPrinting(); });
      }
      step("changeVQPaperSize", {}, [&] { changeVQPaperSize(); });
      [[fallthrough]];
    case kPrintQualityOrClearCoat: {
      std::uint64_t halftoneChange = changeSettingID;
      if (halftoneChange == kResetQualityAndHalftone && !cartridgeChanged && !mediaChanged) {
        halftoneChange = kKeepQualityAndHalftoneWhileAllowed;
      }
      step("changeHalfTone:", halftoneChange, [&] { changeHalfTone(halftoneChange); });
      step("changeSpecialInkUsageType", {}, [&] { changeSpecialInkUsageType(); });
    }
      [[fallthrough]];
    case kMediaSupply:
      step("changeOutputBin", {}, [&] { changeOutputBin(); });
      // Only a real media change resets the paper details.
      if (mediaChanged) {
        step("changePaperDetailsSettingToDefault", {},
             [&] { changePaperDetailsSettingToDefault(); });
      }
      break;
    case kHalftone:
    case kAcceptedWithoutEffect:
      break;
  }
  return true;
}
