// ZEPUtilityPrtCommand: the command builder protocol. The utility control
// plug-in loads the Commandforge2 bundle, checks that its principal class
// implements this interface (identifier and version below), makes the object
// and calls initWithModelID; every other operation builds one command.
//
// A command is a platform::Value:
//   - null: nothing (the printer does not take this command, or a needed
//     parameter or table entry is missing; the caller sends nothing for it);
//   - a string: a text, sent as its UTF-8 bytes without a terminating zero;
//   - data: a byte string (the framed-text mode switches).
//
// A request is a dictionary from ZEPUtility... keys (ZEPUtilityCommandKeys.h)
// to string values, or null for no dictionary at all, which several
// commands treat differently from an empty one.
#pragma once

#include <platform/core/value.h>
#include <suite/vendor.h>

#include <cstdint>

class ZEPUtilityPrtCommand {
 public:
  static constexpr char kInterfaceIdentifier[] =
      SUITE_VENDOR_PREFIX ".vq.print.utility.ZEPUtilityPrtCommand";
  static constexpr std::uint32_t kInterfaceVersion = 1;

  using Command = platform::Value;
  using Request = const platform::Dictionary*;

  virtual ~ZEPUtilityPrtCommand() = default;

  // Chooses the command format for the model; false when the object cannot
  // be used (never because of the model ID).
  virtual bool initWithModelID(std::int16_t modelID) = 0;
  virtual void loadInformation() = 0;
  virtual void releaseInformation() = 0;
  virtual Command commandEmulation() = 0;
  virtual Command commandQKLModeStart() = 0;
  virtual Command commandQKLModeEnd() = 0;
  virtual Command commandQKLControlMode() = 0;
  virtual Command commandStartJob(Request request) = 0;
  virtual Command commandEndJob(Request request) = 0;
  virtual Command commandCancelJob(Request request) = 0;
  virtual Command commandSetJobConfiguration(Request request) = 0;
  virtual Command commandSetConfiguration(Request request) = 0;
  virtual Command commandModeShift(Request request) = 0;
  virtual Command commandCleaning(Request request) = 0;
  virtual Command commandDeepCleaning(Request request) = 0;
  virtual Command commandSystemCleaning(Request request) = 0;
  virtual Command commandRollerCleaning(Request request) = 0;
  virtual Command commandPlatenCleaning(Request request) = 0;
  virtual Command commandSheetCleaning(Request request) = 0;
  virtual Command commandAgitation(Request request) = 0;
  virtual Command commandNozzleCheck(Request request) = 0;
  virtual Command commandHeadAlignment(Request request) = 0;
  virtual Command commandHeadAlignmentCheck(Request request) = 0;
  virtual Command commandPthPattern(Request request) = 0;
  virtual Command commandLFPattern(Request request) = 0;
  virtual Command commandLFAdjust(Request request) = 0;
  virtual Command commandSetHeadAlignment(Request request) = 0;
  virtual Command commandSetSilentMode(Request request) = 0;
  virtual Command commandSetAutoPowerOff(Request request) = 0;
  virtual Command commandSetAutoPowerOffBattery(Request request) = 0;
  virtual Command commandSetAutoPowerOn(Request request) = 0;
  virtual Command commandPowerOn(Request request) = 0;
  virtual Command commandPowerOff(Request request) = 0;
  virtual Command commandSetScanDelayMode(Request request) = 0;
  virtual Command commandSetPageDelayMode(Request request) = 0;
  virtual Command commandSetSmearDelayMode(Request request) = 0;
  virtual Command commandSetDryLevel(Request request) = 0;
  virtual Command commandSetPaperGap(Request request) = 0;
  virtual Command commandSetMediaDetection(Request request) = 0;
  virtual Command commandSetEdgeDetection(Request request) = 0;
  virtual Command commandSetAgitation(Request request) = 0;
  virtual Command commandSetTimeAutoAgitation(Request request) = 0;
  virtual Command commandSetPaperSizeDetection(Request request) = 0;
  virtual Command commandSetPreventPaperJam(Request request) = 0;
  virtual Command commandSetMediaSense(Request request) = 0;
  virtual Command commandSetPreventDoubleFeed(Request request) = 0;
  virtual Command commandSetForcePWDetection(Request request) = 0;
  virtual Command commandSetForcePMDetection(Request request) = 0;
  virtual Command commandSetPlainPaperFeeder(Request request) = 0;
  virtual Command commandResetInkCounter(Request request) = 0;
  virtual Command commandSetInkDetection(Request request) = 0;
  virtual Command commandGetCapability(Request request) = 0;
  virtual Command commandStartResource(Request request) = 0;
  virtual Command commandEndResource(Request request) = 0;
  virtual Command commandReceiveData(Request request) = 0;
};

// Where hosts find the plug-in, and its principal class.
inline constexpr const char* kCommandforge2BundlePath =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/ZEPUtility/Commandforge2.bundle";
inline constexpr const char* kCommandforge2PrincipalClass = "Commandforge2";
