// The printer manager's maintenance, setting and PPD requests and their
// worker bodies.
#include <devicelink/PPDKeywords.h>
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/media_ids.h>
#include <printercore/ppdx.h>
#include <printerio/TQKStatusHandler.h>

#include <cstdlib>

namespace devicelink {
namespace {

constexpr const char* kCommandParam = "ZEPCommandParam";
constexpr const char* kSavePPDKeywords = "ZEPUtilitySavePPDKeywords";

platform::Dictionary commandParam(const platform::Dictionary& request) {
  const platform::Dictionary* param = request.get(kCommandParam).asDictionary();
  return param ? *param : platform::Dictionary{};
}

std::optional<platform::Dictionary> customKeywords(const platform::Dictionary& param) {
  return zepPrinterPPDParamForCustomSettings(param);
}
std::optional<platform::Dictionary> feederKeywords(const platform::Dictionary& param) {
  return zepPrinterPPDParamForPlainPaperFeeder(param);
}
}  // namespace

bool VQPrinterManager::runCommand(const char* service, const char* function,
                                  platform::Dictionary parameters,
                                  const std::function<void()>& job) {
  if (!jobManager_->startConnection()) return false;
  creator_->setService(service);
  creator_->setCommand(function ? function : "", std::move(parameters));
  job();
  const bool done = jobManager_->isJobDone();
  jobManager_->stopConnection();
  return done;
}

bool VQPrinterManager::maintenanceBody(const char* function, platform::Dictionary parameters,
                                       const std::string& response) {
  return runCommand("maintenance", function, std::move(parameters),
                    [&] { jobManager_->startMaintenance(*creator_, response, false); });
}

bool VQPrinterManager::settingBody(
    const char* function, const platform::Dictionary& request, bool wrapped,
    std::optional<platform::Dictionary> (*keywords)(const platform::Dictionary&)) {
  const platform::Dictionary parameters = wrapped ? commandParam(request) : request;
  const bool done =
      runCommand("device", function, parameters, [&] { jobManager_->startSetting(*creator_); });
  if (done && keywords && request.get(kSavePPDKeywords).boolValue()) {
    if (const auto saved = keywords(parameters)) zepPrinterSaveParamToPPD(*saved);
  }
  return done;
}

platform::Dictionary VQPrinterManager::convertedThroughPPD(const platform::Dictionary& request) {
  platform::Dictionary converted;
  platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
  if (!ppd) return converted;
  auto convert = [&](const char* key, std::int16_t kind,
                     std::int16_t selector) -> std::optional<std::string> {
    const platform::Value* value = request.find(key);
    if (!value) return std::nullopt;
    char text[1024] = {};
    ZEPConvertIDRecord record{};
    record.keyword = text;
    record.keywordSize = sizeof text;
    record.ID = static_cast<std::int16_t>(value->intValue());
    record.type = kind;
    record.option = selector;
    if (ZEPUtilsConvertID(ppd.get(), &record, kZEPConvertIDToKeyword) != 0) return std::nullopt;
    return std::string(text);
  };
  if (auto feeder = convert(ZEPUtilityFeederType, 3, 99))
    converted.set(ZEPUtilityFeederType, *feeder);
  if (auto media = convert(ZEPUtilityPaperType, 4, 1)) {
    converted.set(ZEPUtilityPaperType, "custom-media-type-kelvo-custom");
    converted.set(ZEPUtilityCustomPaperType, *media);
  }
  return converted;
}

#define DEVICELINK_MAINTENANCE(method, code, function, response)                         \
  bool VQPrinterManager::method(const platform::Dictionary& request) {                   \
    return this->request(                                                                \
        code, [this, request] { return maintenanceBody(function, request, response); }); \
  }
DEVICELINK_MAINTENANCE(cleaning, 16, ZEPUtilityCleaning, "Cleaning")
DEVICELINK_MAINTENANCE(deepCleaning, 16, ZEPUtilityDeepCleaning, "Cleaning")
DEVICELINK_MAINTENANCE(systemCleaning, 16, ZEPUtilitySystemCleaning, "Cleaning")
DEVICELINK_MAINTENANCE(platenCleaning, 16, ZEPUtilityPlatenCleaning, "RollerCleaning")
DEVICELINK_MAINTENANCE(sheetCleaning, 16, ZEPUtilitySheetCleaning, "RollerCleaning")
DEVICELINK_MAINTENANCE(agitation, 80, ZEPUtilityAgitation, "Cleaning")
DEVICELINK_MAINTENANCE(resetInkCounter, 48, ZEPUtilityResetInkCounter, "")
#undef DEVICELINK_MAINTENANCE

bool VQPrinterManager::rollerCleaning(const platform::Dictionary& request) {
  return this->request(16, [this, request] {
    const platform::Value* number = request.find("ZEPUtilityCleaningNumber");
    const std::int64_t runs = number ? number->intValue() : 1;
    return runCommand("maintenance", ZEPUtilityRollerCleaning, request,
                      [&] {
                        for (std::int64_t i = 1; i <= runs; ++i) {
                          if (!jobManager_->startMaintenance(*creator_, "RollerCleaning", i < runs))
                            break;
                        }
                      }) &&
           runs > 0;
  });
}

bool VQPrinterManager::nozzleCheck(const platform::Dictionary& request) {
  return this->request(32, [this, request] {
    return maintenanceBody(ZEPUtilityNozzleCheck, convertedThroughPPD(request), "TestPrint");
  });
}

bool VQPrinterManager::feedAdjustment(const platform::Dictionary& request) {
  return this->request(32, [this, request] {
    return maintenanceBody(ZEPUtilityFeedAdjustment, convertedThroughPPD(request), "TestPrint");
  });
}

bool VQPrinterManager::headAlignment(const platform::Dictionary& request) {
  platform::Dictionary param = commandParam(request);
  const std::string type = param.get(ZEPUtilityHeadAlignmentType).stringValue();
  const std::int32_t code =
      type == "ZEPUtilityHeadAlignment_Auto" || type == "ZEPUtilityHeadAlignment_SimpleAuto" ? 34
                                                                                             : 33;
  return this->request(code, [this, request, param]() mutable {
    if (!param.contains("ZEPUtilityCartridgeType"))
      param.set("ZEPUtilityCartridgeType", "ZEPUtilityCartridgeGeneral");
    if (!param.contains(ZEPUtilityFeederType))
      param.set(ZEPUtilityFeederType, "ZEPUtilityFeeder_General");
    const bool done = maintenanceBody(ZEPUtilityHeadAlignment, param, "TestPrint");
    if (done && request.get(kSavePPDKeywords).boolValue())
      zepPrinterSaveParamToPPD(zepPrinterPPDParamForHeadAlignment(param));
    return done;
  });
}

bool VQPrinterManager::headAlignmentCheck(const platform::Dictionary& request) {
  return this->request(32, [this, request]() mutable {
    platform::Dictionary param = request;
    if (!param.contains(ZEPUtilityFeederType))
      param.set(ZEPUtilityFeederType, "ZEPUtilityFeeder_General");
    return maintenanceBody(ZEPUtilityHeadAlignmentCheck, param, "TestPrint");
  });
}

bool VQPrinterManager::pthPattern(const platform::Dictionary& request) {
  return this->request(32, [this, request] {
    const platform::Dictionary param = commandParam(request);
    const bool done = maintenanceBody(ZEPUtilityPthPattern, param, "TestPrint");
    if (done && request.get(kSavePPDKeywords).boolValue())
      zepPrinterSaveParamToPPD(zepPrinterPPDParamForPthPattern(param));
    return done;
  });
}

bool VQPrinterManager::powerOff() {
  return this->request(48, [this] {
    if (!jobManager_->startConnection()) return false;
    jobManager_->powerOff(*creator_);
    const bool done = jobManager_->isJobDone();
    jobManager_->stopConnection();
    return done;
  });
}

bool VQPrinterManager::setHeadAlignment(const platform::Dictionary& request) {
  return this->request(48, [this, request] {
    return settingBody(ZEPUtilitySetHeadAlignment, request, false, nullptr);
  });
}

bool VQPrinterManager::setAutoPowerSettings(const platform::Dictionary& request) {
  return this->request(48, [this, request] {
    return settingBody(ZEPUtilitySetAutoPowerSettings, request, true, customKeywords);
  });
}

bool VQPrinterManager::setSilentMode(const platform::Dictionary& request) {
  return this->request(48, [this, request] {
    return settingBody(ZEPUtilitySetSilentMode, request, true, zepPrinterPPDParamForSilentMode);
  });
}

bool VQPrinterManager::setCustomSettings(const platform::Dictionary& request) {
  return this->request(48, [this, request] {
    return settingBody(ZEPUtilitySetCustomSettings, request, true, customKeywords);
  });
}

bool VQPrinterManager::setPlainPaperFeeder(const platform::Dictionary& request) {
  return this->request(48, [this, request] {
    return settingBody(ZEPUtilitySetPlainPaperFeeder, request, true, feederKeywords);
  });
}

bool VQPrinterManager::setInkDetection(const platform::Dictionary& request) {
  return this->request(48, [this, request] {
    return settingBody(ZEPUtilitySetInkDetection, request, true, nullptr);
  });
}

bool VQPrinterManager::updatePPD() {
  return this->request(165, [this] {
    return isCommandFilter() && controlInfo_->updatesFile() && refreshFormList();
  });
}

bool VQPrinterManager::savePPDKeywords(const platform::Dictionary& request) {
  return this->request(165, [this, request] {
    if (!isCommandFilter()) return false;
    // Only the utility's own keywords: a command job cannot set others.
    const platform::Dictionary keywords = utilityPPDKeywordsOnly(request);
    const bool saved = zepPrinterSaveParamToPPD(keywords);
    if (const auto kind = reasonKindForKeywordSave(keywords))
      writeStateReasons(*kind, keywords, printerio::ZEPReadQueueStateReasons);
    return saved;
  });
}

bool VQPrinterManager::saveAccountID(const platform::Dictionary& request) {
  return this->request(165, [this, request] {
    if (!isCommandFilter()) return false;
    const platform::Value* user = request.find("ZEPUtilityUserName");
    const platform::Array* ids = request.get("ZEPUtilityAccountID").asArray();
    platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
    if (user && user->isString() && ids && ppd) {
      std::vector<std::string> texts;
      for (const platform::Value& id : *ids) texts.push_back(id.stringValue());
      VQUtilsStoreAccountID(ppd.get(), user->asString()->c_str(), texts);
    }
    return false;
  });
}

bool VQPrinterManager::deleteFile(const platform::Dictionary& request) {
  return this->request(167, [this, request] {
    const platform::Array* names = request.get("ZEPUtilityFileUUIDs").asArray();
    const bool result = names && deleteFormFiles(modelID_, *names);
    if (isCommandFilter()) refreshFormList();
    return result;
  });
}

}  // namespace devicelink
