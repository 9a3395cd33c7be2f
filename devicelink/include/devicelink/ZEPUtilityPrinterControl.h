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
  virtual void printerCancelJob() = 0;
  virtual std::string printerCurrentJob() = 0;
  virtual bool isPrinterWorking() = 0;
  virtual bool isPrinterDone() = 0;
};

inline constexpr const char* kDevicelink2BundlePath =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/ZEPUtility/Devicelink2.bundle";
