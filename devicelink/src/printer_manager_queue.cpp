// The printer manager's requests that only touch the print queue: PPD
// keyword saves, the saved-form list, account IDs, form deletion, and the
// printer-state reasons that carry stored settings.
#include <devicelink/PPDKeywords.h>
#include <devicelink/VQPrinterManager.h>
#include <platform/printing/cups_ppd.h>
#include <printercore/forms.h>
#include <printercore/ppdx.h>
#include <printercore/utils.h>
#include <printerio/TQKStatusHandler.h>

#include <cstdlib>

#include "filter_lines.h"

namespace devicelink {

bool VQPrinterManager::updatePPD() {
  // The worker is the saved-form list refresh, so the frame's own is left
  // out: the list is written once.
  return this->request(165, [this] { return zepPrinterUpdatePPD(); }, /*refreshForms=*/false);
}

bool VQPrinterManager::savePPDKeywords(const platform::Dictionary& request) {
  return this->request(165, [this, request] { return zepPrinterSavePPDKeywords(request); });
}

bool VQPrinterManager::saveAccountID(const platform::Dictionary& request) {
  return this->request(165, [this, request] { return zepPrinterSaveAccountID(request); });
}

bool VQPrinterManager::deleteFile(const platform::Dictionary& request) {
  return this->request(167, [this, request] { return zepPrinterDeleteFile(request); });
}

std::vector<std::string> VQPrinterManager::keywordsWithUnfitValues(
    const platform::Dictionary& keywords) const {
  return devicelink::keywordsWithUnfitValues(
      keywords, controlInfo_ ? controlInfo_->dryLevelRange() : std::nullopt);
}

bool VQPrinterManager::zepPrinterUpdatePPDFormList(std::int16_t modelID) {
  const int compared = ZEPUtilsCompareVersionWithGestaltVersion(10, 6, 0);
  return (compared == 0 || compared == 1) && ZEPUpdatePPDFormListWithPlist(modelID) == 0;
}

bool VQPrinterManager::saveSettingsToPPD(const platform::Dictionary& keywords) {
  const std::vector<std::string> unfit = keywordsWithUnfitValues(keywords);
  if (unfit.empty()) return zepPrinterSaveParamToPPD(keywords);
  if (isCommandFilter()) writeFilterLine("ERROR: " + unfitSettingsMessage(unfit) + "\n");
  return false;
}

bool VQPrinterManager::zepPrinterSavePPDParamToPSR(std::string_view kind,
                                                   const platform::Dictionary& param) {
  if (!isCommandFilter()) return false;
  writeStateReasons(kind, param, printerio::ZEPReadQueueStateReasons);
  return true;
}

bool VQPrinterManager::zepPrinterSavePPDKeywords(const platform::Dictionary& request) {
  if (!isCommandFilter()) return false;
  // Only the utility's own keywords: a command job cannot set others.
  const platform::Dictionary keywords = utilityPPDKeywordsOnly(request);
  const bool saved = saveSettingsToPPD(keywords);
  if (!saved) return false;
  if (const auto kind = reasonKindForKeywordSave(keywords))
    zepPrinterSavePPDParamToPSR(*kind, keywords);
  return saved;
}

bool VQPrinterManager::zepPrinterUpdatePPD() {
  return isCommandFilter() && controlInfo_->updatesFile() && zepPrinterUpdatePPDFormList(modelID_);
}

bool VQPrinterManager::zepPrinterSaveAccountID(const platform::Dictionary& request) {
  // The result is NO in every case: nothing of the request tells whether
  // the IDs were stored (the command filter does not count it a failure).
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
}

bool VQPrinterManager::zepPrinterDeleteFile(const platform::Dictionary& request) {
  const platform::Array* names = request.get("ZEPUtilityFileUUIDs").asArray();
  const bool result = names && deleteFormFiles(modelID_, *names);
  // The list changed: the queue's copy follows, whatever the switch says.
  if (isCommandFilter()) zepPrinterUpdatePPDFormList(modelID_);
  return result;
}

}  // namespace devicelink
