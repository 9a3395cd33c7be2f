// Commandforge2: the command builder plug-in's principal class. On
// initWithModelID it picks the framed-text creator for the models that
// ZEPCommandInfo.ucmd lists and the XML creator for every other model, and
// from then on hands every command to that creator unchanged.
#pragma once

#include <commandforge/ZEPUtilityPrtCommand.h>

#include <memory>

#include "CommandResources.h"
#include "command_list.h"

namespace commandforge {

class Commandforge2 final : public ZEPUtilityPrtCommand {
 public:
  // Made by the plug-in loader; initWithModelID finishes it.
  Commandforge2() = default;

  // Reads the resources of the bundle this code was loaded from.
  bool initWithModelID(std::int16_t modelID) override;
  // The same with a given resource folder (tests, tools).
  bool initWithModelID(std::int16_t modelID, const CommandResources& resources);

  // Whether the model uses the framed text format (read afresh every call).
  static bool isQKLPrinter(std::int16_t modelID, const CommandResources& resources);
  bool isQKLPrinter(std::int16_t modelID) const { return isQKLPrinter(modelID, resources_); }

  void loadInformation() override {}
  void releaseInformation() override {}

#define ZEP_FORWARD(name) \
  Command name() override { return cmdCreator_ ? cmdCreator_->name() : Command(); }
  ZEP_PLAIN_COMMANDS(ZEP_FORWARD)
#undef ZEP_FORWARD
#define ZEP_FORWARD(name)                                        \
  Command name(Request request) override {                       \
    return cmdCreator_ ? cmdCreator_->name(request) : Command(); \
  }
  ZEP_REQUEST_COMMANDS(ZEP_FORWARD)
#undef ZEP_FORWARD

  // The creator chosen at initialisation (null before it).
  const ZEPUtilityPrtCommand* cmdCreator() const { return cmdCreator_.get(); }

 private:
  CommandResources resources_{{}};
  std::shared_ptr<ZEPUtilityPrtCommand> cmdCreator_;
};

}  // namespace commandforge
