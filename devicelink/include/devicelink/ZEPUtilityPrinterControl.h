// ZEPUtilityPrinterControl: the protocol of the utility control plug-in
// (Devicelink2), as the maintenance framework calls it. The framework opens
// the bundle, checks that its principal class implements this interface
// (identifier and version below), makes the object, calls
// initWithModelID and then the requests one to one. Progress arrives as
// notifications named by the notify name (user info: ZEPUtilityEventCode,
// ZEPUtilityStatusCode, ZEPUtilityStatusMessage; none at the end of a
// request).
#pragma once

#include <platform/core/value.h>
#include <suite/vendor.h>

#include <cstdint>
#include <optional>
#include <string>

class ZEPUtilityPrinterControl {
 public:
  static constexpr char kInterfaceIdentifier[] =
      SUITE_VENDOR_PREFIX ".vq.print.utility.ZEPUtilityPrinterControl";
  static constexpr std::uint32_t kInterfaceVersion = 1;

  using Dictionary = platform::Dictionary;
  virtual ~ZEPUtilityPrinterControl() = default;

  virtual std::uint32_t interfaceVersion() = 0;
  // Finds the queue's printer; a missing one is reported as a notification.
  virtual bool initWithModelID(std::int16_t modelID, const std::string& printerID,
                               const std::string& notifyName, bool debugFlag) = 0;
  virtual bool printerCleaning(const Dictionary& request) = 0;
  virtual bool printerDeepCleaning(const Dictionary& request) = 0;
  virtual bool printerSystemCleaning(const Dictionary& request) = 0;
  virtual bool printerRollerCleaning(const Dictionary& request) = 0;
  virtual bool printerPlatenCleaning(const Dictionary& request) = 0;
  virtual bool printerSheetCleaning(const Dictionary& request) = 0;
  virtual bool printerAgitation(const Dictionary& request) = 0;
  virtual bool printerNozzleCheck(const Dictionary& request) = 0;
  // The paper feed adjustment print on a bin and media (numbers, as the
  // nozzle check takes them).
  virtual bool printerFeedAdjustment(const Dictionary& request) = 0;
  virtual bool printerHeadAlignment(const Dictionary& request) = 0;
  virtual bool printerHeadAlignmentCheck(const Dictionary& request) = 0;
  virtual bool printerPthPattern(const Dictionary& request) = 0;
  virtual bool printerResetInkCounter(const Dictionary& request) = 0;
  virtual bool printerPowerOff() = 0;
  virtual bool printerSetHeadAlignment(const Dictionary& request) = 0;
  virtual bool printerSetSilentMode(const Dictionary& request) = 0;
  virtual bool printerSetCustomSettings(const Dictionary& request) = 0;
  virtual bool printerSetPlainPaperFeeder(const Dictionary& request) = 0;
  virtual bool printerSetInkDetection(const Dictionary& request) = 0;
  // Status refreshes: the status arrives as notifications; a refresh ends
  // only when cancelled.
  virtual void printerUpdatePrinterStatus() = 0;
  virtual void printerUpdateInkLevel() = 0;
  // Queries of the latest status (nothing, NO or 0 when unknown).
  virtual std::optional<std::string> printerModelName() = 0;
  virtual bool isPrinterDiskSupported() = 0;
  virtual std::optional<std::string> printerHeadRegion() = 0;
  virtual std::optional<std::string> printerCartridgeType() = 0;
  virtual bool isPrinterInkLevelCheckAvailable() = 0;
  virtual platform::Value printerInkLevels() = 0;
  virtual platform::Value printerInkMessage() = 0;
  virtual platform::Value printerBatteryLevel() = 0;
  virtual platform::Value printerMaintenanceSettings() = 0;
  virtual platform::Value printerRegiRequest() = 0;
  virtual std::uint32_t printerEIDHeadRegion() = 0;
  virtual std::uint32_t printerEIDInkLowColor() = 0;
  virtual std::uint32_t printerEIDInkOutColor() = 0;
  virtual std::uint32_t printerEIDInkUnknownColor() = 0;
  virtual bool isPrinterTotalPrintNumberAvailable() = 0;
  virtual std::uint64_t printerTotalPrintNumber() = 0;
  virtual void printerCancelJob() = 0;
  // The last media-resource request ("ZEPUtilityUpdateMDX", ...).
  virtual std::string printerCurrentJob() = 0;
  virtual bool isPrinterWorking() = 0;
  virtual bool isPrinterDone() = 0;
  virtual std::optional<platform::Array> printerSupportHeadRegions() = 0;
  virtual bool isPrinterFunctionInfoSupported() = 0;
  virtual bool isPrinterMaintenanceInfoSupported() = 0;
  virtual bool isPrinterRegiRequestSupported() = 0;
  virtual bool isPrinterFeederAvailable(std::int32_t feeder, std::int32_t type) = 0;
  // Media resources: a request downloads, its getter reads the result after
  // the request's end notification.
  virtual void printerUpdatePopHeader() = 0;
  virtual void printerUpdateMDX(const Dictionary& request) = 0;
  virtual void printerUpdateMDN(const Dictionary& request) = 0;
  virtual void printerUpdateICCProfile(const Dictionary& request) = 0;
  virtual std::optional<platform::Data> printerPopHeader() = 0;
  virtual std::optional<Dictionary> printerMDX() = 0;
  virtual std::optional<Dictionary> printerMDN() = 0;
  virtual std::optional<Dictionary> printerICCProfile() = 0;
  virtual bool printerMaintenance() = 0;
};

inline constexpr const char* kDevicelink2BundlePath =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/ZEPUtility/Devicelink2.bundle";
