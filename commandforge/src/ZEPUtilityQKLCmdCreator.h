// The framed text command creator: the frame's mode switches, text commands
// from the model's command table (ZEPQKLCommandInfo.ucmd), and the few XML
// documents these printers also take.
#pragma once

#include "ZEPUtilityCmdCreator.h"

namespace commandforge {

class ZEPUtilityQKLCmdCreator : public ZEPUtilityCmdCreator {
 public:
  // Loads ZEPQKLCommandInfo.ucmd and the model's ZEPUtilityQKLPrinterInfo.
  static std::shared_ptr<ZEPUtilityQKLCmdCreator> initWithModelID(
      std::int16_t modelID, const CommandResources& resources);

  const platform::Value& zepUtilityQKLCmdObjectForKey(std::string_view key) const {
    return commandObjectForKey(key);
  }

  Command commandEmulation() override;
  Command commandQKLModeStart() override;
  Command commandQKLModeEnd() override;
  Command commandQKLControlMode() override;
  Command commandStartJob(Request request) override;
  Command commandEndJob(Request request) override;
  Command commandModeShift(Request request) override;
  Command commandCleaning(Request request) override;
  Command commandDeepCleaning(Request request) override;
  Command commandSystemCleaning(Request request) override;
  Command commandRollerCleaning(Request request) override;
  Command commandPlatenCleaning(Request request) override;
  Command commandNozzleCheck(Request request) override;
  Command commandHeadAlignment(Request request) override;
  Command commandHeadAlignmentCheck(Request request) override;
  Command commandSetHeadAlignment(Request request) override;
  Command commandSetSilentMode(Request request) override;
  Command commandSetAutoPowerOff(Request request) override;
  Command commandSetAutoPowerOn(Request request) override;
  Command commandPowerOn(Request request) override;
  Command commandPowerOff(Request request) override;
  Command commandSetDryLevel(Request request) override;
  Command commandSetPaperGap(Request request) override;
  Command commandSetMediaDetection(Request request) override;
  Command commandResetInkCounter(Request request) override;
  Command commandSetInkDetection(Request request) override;

 private:
  using ZEPUtilityCmdCreator::ZEPUtilityCmdCreator;
  // entry[selector] + LF, the selector taken from the request under
  // selectorKey or the default (also when there is no request).
  Command selectedLine(std::string_view tableKey, Request request, std::string_view selectorKey,
                       std::string_view defaultSelector) const;
  // entry[value] + LF for a required request value under the table key.
  Command settingLine(std::string_view tableKey, Request request) const;
};

}  // namespace commandforge
