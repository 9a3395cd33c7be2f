/*
 * Builds the per-model information objects, loading the framed-text or XML resource for the two
 * variants. If the resource is missing, the object is still made and its lookups give null.
 */
#include "ZEPUtilityPrinterInfo.h"

namespace commandforge {

std::shared_ptr<ZEPUtilityPrinterInfo> ZEPUtilityPrinterInfo::initWithModelID(
    std::int16_t modelID) {
  return std::shared_ptr<ZEPUtilityPrinterInfo>(new ZEPUtilityPrinterInfo(modelID, std::nullopt));
}

std::shared_ptr<ZEPUtilityQKLPrinterInfo> ZEPUtilityQKLPrinterInfo::initWithModelID(
    std::int16_t modelID, const CommandResources& resources) {
  return std::shared_ptr<ZEPUtilityQKLPrinterInfo>(
      new ZEPUtilityQKLPrinterInfo(modelID, resources.load("ZEPQKLPrinterInfo.ucmd")));
}

std::shared_ptr<ZEPUtilityTOLMPrinterInfo> ZEPUtilityTOLMPrinterInfo::initWithModelID(
    std::int16_t modelID, const CommandResources& resources) {
  return std::shared_ptr<ZEPUtilityTOLMPrinterInfo>(
      new ZEPUtilityTOLMPrinterInfo(modelID, resources.load("ZEPTOLMPrinterInfo.ucmd")));
}

// Looks the model up on each call; the XML creator's commandSetJobConfiguration answers nothing
// when this is false.
bool ZEPUtilityTOLMPrinterInfo::isSetJobConfiguration() const {
  return modelListNames(zepTOLMPrinterObjectForKey("SetJobConfig"), vqModelID());
}

}  // namespace commandforge
