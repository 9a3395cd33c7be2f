// The engine's creation, teardown, per-call refresh, support tests and the
// print dialog's enable flag.
#include <exception>

#include "engine/engine.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {
constexpr std::int32_t kRefreshOK = 0;
constexpr std::int32_t kRefreshFailed = 3;
}  // namespace

std::unique_ptr<ExtDDI2> ExtDDI2::initWithPMPrintSession(PMPrintSession session,
                                                         PMPageFormat pageFormat,
                                                         PMPrintSettings printSettings) {
  try {
    std::unique_ptr<ExtDDI2> engine(new ExtDDI2());
    // The engine keeps the caller's objects for the life of the process.
    engine->keepPrintObjects(session, pageFormat, printSettings);
    if (!engine->initAttributes()) return nullptr;
    engine->allocMemItemObj();
    engine->allocMemItemObjMac();
    return engine;
  } catch (...) {
    return nullptr;
  }
}

bool ExtDDI2::initAttributes() {
  ddiPrintInfo_ = OptionhubPrintInfo_LSfw2::initWithPMPrintSession(zepPrintingObj_.session);
  if (ddiPrintInfo_ == nullptr) return false;
  ddiIOTicket_ = OptionhubCupsIOTicket2::initWithZEPPrintingObjects(&zepPrintingObj_);
  if (ddiIOTicket_ == nullptr) return false;
  zepPrintCapabilities_ = ZEPPrintCapabilities_ddi2::initWithZEPPrintInfoAndOpenPPD(
      ddiPrintInfo_, ddiPrintInfo_->ppd());
  if (zepPrintCapabilities_ == nullptr) return false;
  accessorsBuiltFor_ = ddiPrintInfo_->ppdOpenings();
  accessorsReady_ = true;
  zepPrintSettings_ = std::make_shared<ZEPPrintSettings_ddi2>();
  synchronise(true);
  return true;
}

void ExtDDI2::synchronise(bool atCreation) {
  updateProperPrintModeKey();
  setAllKeysToJobTicket();
  // The connection's adjustment happens once, when the engine is made.
  if (atCreation) changeTicketValueByConnectionType();
  setValuesToZEPPrintSettings();
  if (validateZEPPrintSettings()) setValuesToJobTicketAfterValidate();
}

std::int32_t ExtDDI2::extDDIUpdateFromPMPrintSession() {
  try {
    cleanZEPPrintSettings();
    // The printer information follows the session's current printer and
    // reopens its PPD only when it changed; the accessors are rebuilt only
    // then (or when their last build failed), so an unchanged printer keeps
    // the same answers without the cost of rebuilding them.
    zepPrintCapabilities_->updatePrintCapabilities();
    if (ddiPrintInfo_->ppd() == nullptr) {
      accessorsReady_ = false;  // a deleted queue, a PPD that no longer opens
      return kRefreshFailed;
    }
    if (!accessorsReady_ || ddiPrintInfo_->ppdOpenings() != accessorsBuiltFor_) {
      accessorsReady_ = zepPrintCapabilities_->updateCommonAccessor(ddiPrintInfo_->ppd());
      accessorsBuiltFor_ = ddiPrintInfo_->ppdOpenings();
      if (!accessorsReady_) return kRefreshFailed;
    }
    synchronise(false);
    return kRefreshOK;
  } catch (...) {
    return kRefreshFailed;
  }
}

bool ExtDDI2::extDDIDeviceModeIsSupported() {
  try {
    if (zepPrintCapabilities_ == nullptr) return false;
    const Number value = extDDISwitch();
    const std::int16_t v = printmodel::shortValue(value);
    return value.isNull() || v == 1 || v == 2;
  } catch (...) {
    return false;
  }
}
