// The XML command creator: builds the documents of the XML command format
// from request dictionaries.
#pragma once

#include "ZEPUtilityCmdCreator.h"

namespace commandforge {

class ZEPUtilityTOLMCmdCreator : public ZEPUtilityCmdCreator {
 public:
  // Loads ZEPTOLMCommandInfo.ucmd (no command reads it) and the model's
  // ZEPUtilityTOLMPrinterInfo.
  static std::shared_ptr<ZEPUtilityTOLMCmdCreator> initWithModelID(
      std::int16_t modelID, const CommandResources& resources);

  const platform::Value& zepUtilityTOLMCmdObjectForKey(std::string_view key) const {
    return commandObjectForKey(key);
  }

  Command commandStartJob(Request request) override;
  Command commandEndJob(Request request) override;
  Command commandCancelJob(Request request) override;
  Command commandSetJobConfiguration(Request request) override;
  Command commandSetConfiguration(Request request) override;
  Command commandCleaning(Request request) override;
  Command commandDeepCleaning(Request request) override;
  Command commandSystemCleaning(Request request) override;
  Command commandNozzleCheck(Request request) override;
  Command commandLFAdjust(Request request) override;
  // These three write every setting the request holds, as commandSetConfiguration.
  Command commandSetSilentMode(Request request) override;
  Command commandSetAutoPowerOff(Request request) override;
  Command commandSetAutoPowerOn(Request request) override;
  Command commandPowerOn(Request request) override;
  Command commandPowerOff(Request request) override;
  Command commandGetCapability(Request request) override;
  Command commandStartResource(Request request) override;
  Command commandEndResource(Request request) override;
  Command commandReceiveData(Request request) override;

  // The shared routines of the cleaning and test-print documents.
  Command zepUtilityTOLMCmdCleaning(Request request, std::string_view type);
  Command zepUtilityTOLMCmdTestPrint(Request request, std::string_view type);

 private:
  using ZEPUtilityCmdCreator::ZEPUtilityCmdCreator;
  // EndJob, CancelJob: the job ID in the request's service.
  Command jobDocument(Request request, std::string_view operation);
};

// The documents that both creators build the same way.
platform::Value powerOnDocument();
platform::Value powerOffDocument();

}  // namespace commandforge
