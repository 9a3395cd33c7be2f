/*
 * Hands the filter's requests to the printer manager and reads two facts about the queue and the
 * job. refusal looks at a request's values before anything is run, building the settings to be
 * saved with the manager library's own functions; run then finds the method name in tables of
 * member pointers, or in the single cases after them, and calls the manager. The two functions at
 * the end stand apart from the class: one takes the model number from the PPD, the other the host
 * name from the job's options.
 */
#include "manager_target.h"

#include <cups/cups.h>
#include <devicelink/PPDKeywords.h>
#include <platform/printing/cups_ppd.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace orderpress2 {

using Manager = devicelink::VQPrinterManager;
using Dictionary = platform::Dictionary;

std::optional<std::string> PrinterManagerTarget::refusal(const ManagerRequest& request) {
  const Dictionary* argument = request.argument.asDictionary();
  // Requests with no argument, or with an array as deleteFile has, are not checked here.
  if (!argument) return std::nullopt;
  if (request.method == "rollerCleaning" && !Manager::rollerCleaningNumberFits(*argument)) {
    return "A roller cleaning runs at most " + std::to_string(Manager::kMaxRollerCleaningNumber) +
           " times.";
  }
  // The keywords a request would save, as the manager builds them.
  std::optional<Dictionary> saved;
  // saved stays empty for a request that saves no settings, which then passes without a look at
  // its values.
  if (request.method == "savePPDKeywords") saved = devicelink::utilityPPDKeywordsOnly(*argument);
  const bool savesSettings = request.method == "setCustomSettings" ||
                             request.method == "setAutoPowerSettings";
  // This is the boolean that wrapped made of the command's save field. When it is false the
  // settings are not checked here, since none would be saved.
  if (savesSettings && argument->get("ZEPUtilitySavePPDKeywords").boolValue()) {
    const Dictionary* param = argument->get("ZEPCommandParam").asDictionary();
    saved = devicelink::zepPrinterPPDParamForCustomSettings(param ? *param : Dictionary{});
  }
  if (!saved) return std::nullopt;
  // Checks all settings together, so that one message can cover every unfit one.
  const std::vector<std::string> unfit = manager_->keywordsWithUnfitValues(*saved);
  if (unfit.empty()) return std::nullopt;
  return devicelink::unfitSettingsMessage(unfit);
}

bool PrinterManagerTarget::run(const ManagerRequest& request) {
  // The keys must equal the names managerRequestFor gives. A method found neither here nor below
  // ends in the final false, which runCommandFilter reports as a request the printer did not
  // complete. The map is static, so it is built once, at the first call.
  static const std::map<std::string, bool (Manager::*)(const Dictionary&)> kWithDictionary{
      {"cleaning", &Manager::cleaning},
      {"deepCleaning", &Manager::deepCleaning},
      {"systemCleaning", &Manager::systemCleaning},
      {"rollerCleaning", &Manager::rollerCleaning},
      {"platenCleaning", &Manager::platenCleaning},
      {"sheetCleaning", &Manager::sheetCleaning},
      {"agitation", &Manager::agitation},
      {"nozzleCheck", &Manager::nozzleCheck},
      {"feedAdjustment", &Manager::feedAdjustment},
      {"headAlignmentCheck", &Manager::headAlignmentCheck},
      {"resetInkCounter", &Manager::resetInkCounter},
      {"headAlignment", &Manager::headAlignment},
      {"pthPattern", &Manager::pthPattern},
      {"setHeadAlignment", &Manager::setHeadAlignment},
      {"setSilentMode", &Manager::setSilentMode},
      {"setCustomSettings", &Manager::setCustomSettings},
      {"setAutoPowerSettings", &Manager::setAutoPowerSettings},
      {"setPlainPaperFeeder", &Manager::setPlainPaperFeeder},
      {"setInkDetection", &Manager::setInkDetection},
      {"savePPDKeywords", &Manager::savePPDKeywords},
  };
  if (const auto found = kWithDictionary.find(request.method); found != kWithDictionary.end()) {
    const Dictionary* argument = request.argument.asDictionary();
    // The parentheses are needed: the call binds tighter than the member-pointer operator. A
    // missing argument becomes an empty dictionary.
    return ((*manager_).*(found->second))(argument ? *argument : Dictionary{});
  }
  // Requests without a result: the job's outcome tells.
  static const std::map<std::string, void (Manager::*)()> kWithoutResult{
      {"updatePrinterStatus", &Manager::updatePrinterStatus},
      {"updateInkLevel", &Manager::updateInkLevel},
      {"updateDriverSetting", &Manager::updateDriverSetting},
  };
  if (const auto found = kWithoutResult.find(request.method); found != kWithoutResult.end()) {
    ((*manager_).*(found->second))();
    // updateDriverSetting counts as done once it returns. For the two updates the manager is asked
    // afterwards whether the printer is done, since the calls themselves return nothing.
    return request.method == "updateDriverSetting" || manager_->isPrinterDone();
  }
  if (request.method == "powerOff") return manager_->powerOff();
  if (request.method == "saveAccountID") {
    // The manager answers NO in every case (nothing tells whether the IDs
    // were stored), so its answer is no failure of the job.
    const Dictionary* argument = request.argument.asDictionary();
    manager_->saveAccountID(argument ? *argument : Dictionary{});
    return true;
  }
  if (request.method == "updatePPD") return manager_->updatePPD();
  if (request.method == "deleteFile") {
    // Wraps the array under the key its field had on the command line, as deleteFile takes a
    // dictionary.
    return manager_->deleteFile(Dictionary{{"ZEPUtilityFileUUIDs", request.argument}});
  }
  return false;
}

std::int16_t queueModelID() {
  platform::ppd::File ppd = platform::ppd::open(std::getenv("PPD"));
  if (!ppd) return 0;
  const ppd_attr_t* attribute = platform::ppd::findAttr(ppd.get(), "cupsModelNumber", nullptr);
  if (!attribute || !attribute->value) return 0;
  // strtol stops at the first character that is no digit, and text without a leading number gives
  // 0, the same result as a PPD that does not open or has no such attribute.
  return static_cast<std::int16_t>(std::strtol(attribute->value, nullptr, 10));
}

std::string originatingHost(const std::string& options) {
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options.c_str(), 0, &parsed);
  const char* host = cupsGetOption("job-originating-host-name", count, parsed);
  // host points into the parsed options, so it must be copied before cupsFreeOptions releases
  // them.
  std::string result = host ? host : "";
  cupsFreeOptions(count, parsed);
  return result;
}

}  // namespace orderpress2
