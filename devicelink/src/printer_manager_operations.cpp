// The printer manager's maintenance and setting requests and their workers.
#include <devicelink/PPDKeywords.h>
#include <devicelink/UtilityKeys.h>
#include <devicelink/UtilityNames.h>
#include <devicelink/VQPrinterManager.h>
#include <platform/printing/cups_ppd.h>
#include <platform/printing/printer_ppd_copy.h>
#include <printercore/media_ids.h>
#include <printerio/TQKStatusHandler.h>

#include <cstdlib>

namespace devicelink {
namespace {

// Turns maintenance and setting requests into printer jobs. A request method passes request() a
// numeric code and a lambda, and the lambda calls the matching zepPrinter worker. Apart from power
// off, the workers end up in runCommand, which connects, fills the shared creator_, runs the job,
// reads the outcome from jobManager_ and disconnects. maintenanceBody and settingBody are its two
// common forms, and some workers then save the accepted values to the PPD. Service and command
// must be set on creator_ before the job starts, because the job reads them from there.
constexpr const char* kCommandParam = "ZEPCommandParam";
constexpr const char* kSavePPDKeywords = "ZEPUtilitySavePPDKeywords";
constexpr const char* kCleaningNumber = "ZEPUtilityCleaningNumber";

// When asDictionary() gives null, an empty dictionary stands in, so callers can look up keys
// without a check. The result is a copy, which lets the head alignment worker add defaults without
// touching the request.
platform::Dictionary commandParam(const platform::Dictionary& request) {
  const platform::Dictionary* param = request.get(kCommandParam).asDictionary();
  return param ? *param : platform::Dictionary{};
}

// Has the shape settingBody expects of a keyword builder: parameters in, optional dictionary out.
// An empty optional makes settingBody skip the save.
std::optional<platform::Dictionary> customKeywords(const platform::Dictionary& param) {
  return zepPrinterPPDParamForCustomSettings(param);
}
std::optional<platform::Dictionary> feederKeywords(const platform::Dictionary& param) {
  return zepPrinterPPDParamForPlainPaperFeeder(param);
}

// How many roller cleanings the request asks for: 1 when it does not say.
std::int64_t rollerCleaningNumber(const platform::Dictionary& request) {
  // Only a missing key gives 1. A value that is present is taken as it is, so 0 or a negative
  // number gets through to the worker, which then runs nothing.
  const platform::Value* number = request.find(kCleaningNumber);
  return number ? number->intValue() : 1;
}

}  // namespace

// --- requests -------------------------------------------------------------------

bool VQPrinterManager::cleaning(const platform::Dictionary& request) {
  // The lambda holds its own copy of the request, so it does not depend on the caller's dictionary
  // staying alive.
  return this->request(16, [this, request] { return zepPrinterCleaning(request); });
}
bool VQPrinterManager::deepCleaning(const platform::Dictionary& request) {
  return this->request(16, [this, request] { return zepPrinterDeepCleaning(request); });
}
bool VQPrinterManager::systemCleaning(const platform::Dictionary& request) {
  return this->request(16, [this, request] { return zepPrinterSystemCleaning(request); });
}
bool VQPrinterManager::rollerCleaningNumberFits(const platform::Dictionary& request) {
  // Only the upper limit is tested, and the limit itself still fits. Zero and negative numbers
  // pass here and make the worker return false later.
  return rollerCleaningNumber(request) <= kMaxRollerCleaningNumber;
}
bool VQPrinterManager::rollerCleaning(const platform::Dictionary& request) {
  // Refused before anything is announced: no start, no printer traffic.
  if (!rollerCleaningNumberFits(request)) return false;
  return this->request(16, [this, request] { return zepPrinterRollerCleaning(request); });
}
bool VQPrinterManager::platenCleaning(const platform::Dictionary& request) {
  return this->request(16, [this, request] { return zepPrinterPlatenCleaning(request); });
}
bool VQPrinterManager::sheetCleaning(const platform::Dictionary& request) {
  return this->request(16, [this, request] { return zepPrinterSheetCleaning(request); });
}
bool VQPrinterManager::agitation(const platform::Dictionary& request) {
  // Agitation has a request code of its own, although its worker names the same "Cleaning"
  // response as the cleanings.
  return this->request(80, [this, request] { return zepPrinterAgitation(request); });
}
bool VQPrinterManager::nozzleCheck(const platform::Dictionary& request) {
  return this->request(32, [this, request] { return zepPrinterNozzleCheck(request); });
}
bool VQPrinterManager::headAlignment(const platform::Dictionary& request) {
  // The alignment type is read from the nested command parameters, not from the top level of the
  // request.
  const std::string type = commandParam(request).get(ZEPUtilityHeadAlignmentType).stringValue();
  const bool automatic =
      type == "ZEPUtilityHeadAlignment_Auto" || type == "ZEPUtilityHeadAlignment_SimpleAuto";
  // The type changes only the request code; the worker is the same.
  // "ZEPUtilityHeadAlignment_SimpleAuto" gives 34, while any text other than the two automatic
  // names gives 33.
  return this->request(automatic ? 34 : 33,
                       [this, request] { return zepPrinterHeadAlignment(request); });
}
bool VQPrinterManager::headAlignmentCheck(const platform::Dictionary& request) {
  return this->request(32, [this, request] { return zepPrinterHeadAlignmentCheck(request); });
}
bool VQPrinterManager::pthPattern(const platform::Dictionary& request) {
  return this->request(32, [this, request] { return zepPrinterPthPattern(request); });
}
bool VQPrinterManager::feedAdjustment(const platform::Dictionary& request) {
  return this->request(32, [this, request] { return zepPrinterFeedAdjustment(request); });
}
bool VQPrinterManager::resetInkCounter(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterResetInkCounter(request); });
}
bool VQPrinterManager::powerOff() {
  return this->request(48, [this] { return zepPrinterPowerOff(); });
}
bool VQPrinterManager::setHeadAlignment(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterSetHeadAlignment(request); });
}
bool VQPrinterManager::setAutoPowerSettings(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterSetAutoPowerSettings(request); });
}
bool VQPrinterManager::setSilentMode(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterSetSilentMode(request); });
}
bool VQPrinterManager::setCustomSettings(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterSetCustomSettings(request); });
}
bool VQPrinterManager::setPlainPaperFeeder(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterSetPlainPaperFeeder(request); });
}
bool VQPrinterManager::setInkDetection(const platform::Dictionary& request) {
  return this->request(48, [this, request] { return zepPrinterSetInkDetection(request); });
}

// --- what the bodies share -----------------------------------------------------

bool VQPrinterManager::runCommand(const char* service, const char* function,
                                  platform::Dictionary parameters,
                                  const std::function<void()>& job) {
  // When the connection does not start, creator_ stays untouched and stopConnection() is not
  // called.
  if (!jobManager_->startConnection()) return false;
  creator_->setService(service);
  // A null function name is passed on as an empty string. The parameters are moved out here, so a
  // caller that needs them again must pass a copy.
  creator_->setCommand(function ? function : "", std::move(parameters));
  // The job returns nothing; its outcome is asked of the job manager afterwards.
  job();
  // Read before the connection is closed, so the result does not depend on what closing does to
  // the job's state.
  const bool done = jobManager_->isJobDone();
  jobManager_->stopConnection();
  return done;
}

// Runs a single maintenance job; the false argument says that no further run follows. The lambda
// may capture by reference because runCommand calls it before returning.
bool VQPrinterManager::maintenanceBody(const char* function, platform::Dictionary parameters,
                                       const std::string& response) {
  return runCommand("maintenance", function, std::move(parameters),
                    [&] { jobManager_->startMaintenance(*creator_, response, false); });
}

// With wrapped set, the printer gets the nested command parameters; otherwise it gets the request
// itself. A null keywords builder means the setting is never written to the PPD.
bool VQPrinterManager::settingBody(const char* function, const platform::Dictionary& request,
                                   bool wrapped, KeywordBuilder keywords) {
  const platform::Dictionary parameters = wrapped ? commandParam(request) : request;
  const bool done =
      runCommand("device", function, parameters, [&] { jobManager_->startSetting(*creator_); });
  // The save does not change the outcome: the printer took the setting.
  if (done && keywords && request.get(kSavePPDKeywords).boolValue()) {
    // The save switch is read from the outer request even when wrapped is set, while the builder
    // sees just the parameters that were sent to the printer. A builder that returns nothing
    // leaves the PPD alone.
    if (const auto saved = keywords(parameters)) saveSettingsToPPD(*saved);
  }
  return done;
}

// A non-empty PPD environment variable wins. If that file cannot be opened, the result is null and
// the queue's PPD is not tried instead.
platform::ppd::File VQPrinterManager::openQueuePPD() {
  if (const char* named = std::getenv("PPD"); named != nullptr && *named != '\0')
    return platform::ppd::open(named);
  // From here on the queue's PPD has to be fetched, which is done only outside the command filter
  // and needs a queue name and workerPPD_. Callers must expect null.
  if (isCommandFilter() || queue_.empty() || !workerPPD_) return nullptr;
  const auto fetched = workerPPD_->refresh(queue_);
  return fetched ? platform::ppd::open(fetched->path.c_str()) : nullptr;
}

// Builds a new dictionary that holds only the converted feeder and media entries; nothing else of
// the request is carried over. Without a PPD it is empty.
platform::Dictionary VQPrinterManager::convertedThroughPPD(const platform::Dictionary& request) {
  platform::Dictionary converted;
  // Outside the filter no PPD is named: the queue's own names the bin and
  // media, so a test print goes to the bin the person chose.
  platform::ppd::File ppd = openQueuePPD();
  if (!ppd) return converted;
  auto convert = [&](const char* key, std::int16_t kind,
                     std::int16_t selector) -> std::optional<std::string> {
    // An absent key, like a failed conversion below, gives no value, so the entry is left out of
    // the result rather than set to a default.
    const platform::Value* value = request.find(key);
    if (!value) return std::nullopt;
    // The record points into this local buffer, so the text has to be copied into a std::string
    // before the lambda returns.
    char text[1024] = {};
    ZEPConvertIDRecord record{};
    record.keyword = text;
    record.keywordSize = sizeof text;
    record.ID = static_cast<std::int16_t>(value->intValue());
    record.type = kind;
    record.option = selector;
    // Zero means the conversion succeeded.
    if (ZEPUtilsConvertID(ppd.get(), &record, kZEPConvertIDToKeyword) != 0) return std::nullopt;
    return std::string(text);
  };
  if (auto feeder = convert(ZEPUtilityFeederType, 3, 99))
    converted.set(ZEPUtilityFeederType, *feeder);
  // The converted media keyword goes under the custom paper type key, and the paper type key gets
  // a fixed keyword instead. Both are set together or not at all.
  if (auto media = convert(ZEPUtilityPaperType, 4, 1)) {
    converted.set(ZEPUtilityPaperType, "custom-media-type-kelvo-custom");
    converted.set(ZEPUtilityCustomPaperType, *media);
  }
  return converted;
}

// --- maintenance workers -------------------------------------------------------

bool VQPrinterManager::zepPrinterCleaning(const platform::Dictionary& request) {
  // The request is sent whole, without unwrapping the nested command parameters. Normal, deep and
  // system cleaning differ only in the function name.
  return maintenanceBody(ZEPUtilityCleaning, request, "Cleaning");
}

bool VQPrinterManager::zepPrinterDeepCleaning(const platform::Dictionary& request) {
  return maintenanceBody(ZEPUtilityDeepCleaning, request, "Cleaning");
}

bool VQPrinterManager::zepPrinterSystemCleaning(const platform::Dictionary& request) {
  return maintenanceBody(ZEPUtilitySystemCleaning, request, "Cleaning");
}

bool VQPrinterManager::zepPrinterRollerCleaning(const platform::Dictionary& request) {
  // Every run but the last tells the job manager that another follows; a
  // run that is not done ends the series. Nothing runs for 0 or less.
  const std::int64_t runs = rollerCleaningNumber(request);
  // creator_ is filled once and serves the whole series over one connection. With 3 runs the last
  // argument is true, true, false; with 1 run it is false straight away.
  const bool done = runCommand("maintenance", ZEPUtilityRollerCleaning, request, [&] {
    for (std::int64_t i = 1; i <= runs; ++i) {
      if (!jobManager_->startMaintenance(*creator_, "RollerCleaning", i < runs)) break;
    }
  });
  // With 0 or fewer runs the connection still opens and closes, and isJobDone() is asked though no
  // job was started. The count test keeps that answer from being reported as success.
  return done && runs > 0;
}

bool VQPrinterManager::zepPrinterPlatenCleaning(const platform::Dictionary& request) {
  // Shares the "RollerCleaning" response with the roller cleaning but runs once, with no series.
  return maintenanceBody(ZEPUtilityPlatenCleaning, request, "RollerCleaning");
}

bool VQPrinterManager::zepPrinterSheetCleaning(const platform::Dictionary& request) {
  return maintenanceBody(ZEPUtilitySheetCleaning, request, "RollerCleaning");
}

bool VQPrinterManager::zepPrinterAgitation(const platform::Dictionary& request) {
  return maintenanceBody(ZEPUtilityAgitation, request, "Cleaning");
}

bool VQPrinterManager::zepPrinterNozzleCheck(const platform::Dictionary& request) {
  // Sends only what convertedThroughPPD could translate, so the parameters are empty when no PPD
  // opens.
  return maintenanceBody(ZEPUtilityNozzleCheck, convertedThroughPPD(request), "TestPrint");
}

bool VQPrinterManager::zepPrinterHeadAlignment(const platform::Dictionary& request) {
  // The command creator answers no cartridge and no feeder as available,
  // so no status refresh comes before the defaults.
  platform::Dictionary param = commandParam(request);
  // Defaults fill only missing keys; a cartridge or feeder named by the caller is kept.
  if (!param.contains("ZEPUtilityCartridgeType"))
    param.set("ZEPUtilityCartridgeType", "ZEPUtilityCartridgeGeneral");
  if (!param.contains(ZEPUtilityFeederType))
    param.set(ZEPUtilityFeederType, "ZEPUtilityFeeder_General");
  // The keywords saved afterwards are built from param, so they include the defaults filled in
  // above. The result of the save is ignored.
  const bool done = maintenanceBody(ZEPUtilityHeadAlignment, param, "TestPrint");
  if (done && request.get(kSavePPDKeywords).boolValue())
    saveSettingsToPPD(zepPrinterPPDParamForHeadAlignment(param));
  return done;
}

bool VQPrinterManager::zepPrinterHeadAlignmentCheck(const platform::Dictionary& request) {
  // Takes the request itself as parameters, unlike the alignment worker, which unwraps the nested
  // ones.
  platform::Dictionary param = request;
  if (!param.contains(ZEPUtilityFeederType))
    param.set(ZEPUtilityFeederType, "ZEPUtilityFeeder_General");
  return maintenanceBody(ZEPUtilityHeadAlignmentCheck, param, "TestPrint");
}

bool VQPrinterManager::zepPrinterPthPattern(const platform::Dictionary& request) {
  const platform::Dictionary param = commandParam(request);
  // The nested parameters go to the printer and also feed the PPD save, but the save switch comes
  // from the outer request.
  const bool done = maintenanceBody(ZEPUtilityPthPattern, param, "TestPrint");
  if (done && request.get(kSavePPDKeywords).boolValue())
    saveSettingsToPPD(zepPrinterPPDParamForPthPattern(param));
  return done;
}

bool VQPrinterManager::zepPrinterFeedAdjustment(const platform::Dictionary& request) {
  return maintenanceBody(ZEPUtilityFeedAdjustment, convertedThroughPPD(request), "TestPrint");
}

bool VQPrinterManager::zepPrinterResetInkCounter(const platform::Dictionary& request) {
  return maintenanceBody(ZEPUtilityResetInkCounter, request, "");
}

bool VQPrinterManager::zepPrinterPowerOff() {
  // Follows the same order as runCommand without going through it, because no service or command
  // is set for power off.
  if (!jobManager_->startConnection()) return false;
  jobManager_->powerOff(*creator_);
  const bool done = jobManager_->isJobDone();
  jobManager_->stopConnection();
  return done;
}

// --- setting workers -------------------------------------------------------------

bool VQPrinterManager::zepPrinterSetHeadAlignment(const platform::Dictionary& request) {
  // Sends the request unwrapped and has no keyword builder, so the save switch has no effect here.
  return settingBody(ZEPUtilitySetHeadAlignment, request, false, nullptr);
}

bool VQPrinterManager::zepPrinterSetAutoPowerSettings(const platform::Dictionary& request) {
  // Uses the same keyword builder as the custom settings.
  return settingBody(ZEPUtilitySetAutoPowerSettings, request, true, customKeywords);
}

bool VQPrinterManager::zepPrinterSetSilentMode(const platform::Dictionary& request) {
  return settingBody(ZEPUtilitySetSilentMode, request, true, zepPrinterPPDParamForSilentMode);
}

bool VQPrinterManager::zepPrinterSetCustomSettings(const platform::Dictionary& request) {
  return settingBody(ZEPUtilitySetCustomSettings, request, true, customKeywords);
}

bool VQPrinterManager::zepPrinterSetPlainPaperFeeder(const platform::Dictionary& request) {
  return settingBody(ZEPUtilitySetPlainPaperFeeder, request, true, feederKeywords);
}

bool VQPrinterManager::zepPrinterSetInkDetection(const platform::Dictionary& request) {
  // Unwraps the parameters but saves nothing to the PPD, even when the request asks for it.
  return settingBody(ZEPUtilitySetInkDetection, request, true, nullptr);
}

}  // namespace devicelink
