/*
 * Settles at initialisation which creator will answer the commands. The one-argument
 * initWithModelID adds the plug-in's own resources and calls the other one, which tests the model
 * list and keeps the result in cmdCreator_. Without ZEPCommandInfo.ucmd or its type dictionary,
 * the XML creator is chosen.
 */
#include "Commandforge2.h"

#include <commandforge/ZEPUtilityCommandKeys.h>

#include "ZEPUtilityQKLCmdCreator.h"
#include "ZEPUtilityTOLMCmdCreator.h"

namespace commandforge {

bool Commandforge2::isQKLPrinter(std::int16_t modelID, const CommandResources& resources) {
  const auto info = resources.load("ZEPCommandInfo.ucmd");
  if (!info) return false;
  const platform::Dictionary* types = info->get(ZEPUtilityCommandType).asDictionary();
  return types && modelListNames(types->get("Command1"), modelID);
}

bool Commandforge2::initWithModelID(std::int16_t modelID) {
  return initWithModelID(modelID, CommandResources::ofPlugin());
}

bool Commandforge2::initWithModelID(std::int16_t modelID, const CommandResources& resources) {
  if (cmdCreator_) return true;  // the choice is made once
  // Stored before the test below, because the one-argument isQKLPrinter reads resources_.
  resources_ = resources;
  // The XML format is the default for every model that is not listed.
  if (isQKLPrinter(modelID)) {
    cmdCreator_ = ZEPUtilityQKLCmdCreator::initWithModelID(modelID, resources_);
  } else {
    cmdCreator_ = ZEPUtilityTOLMCmdCreator::initWithModelID(modelID, resources_);
  }
  return true;
}

}  // namespace commandforge
