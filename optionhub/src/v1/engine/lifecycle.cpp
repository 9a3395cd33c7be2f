// The engine's creation, teardown, per-call refresh, support tests and the
// print dialog's enable flag.
#include "v1/engine/engine.h"

using optionhub::StatusToken;
using printmodel::Number;

namespace {
constexpr std::int32_t kRefreshOK = 0;
constexpr std::int32_t kRefreshFailed = 3;
}  // namespace

std::unique_ptr<ExtDDI> ExtDDI::initWithPMPrintSession(PMPrintSession session,
                                                       PMPageFormat pageFormat,
                                                       PMPrintSettings printSettings) {
  try {
    std::unique_ptr<ExtDDI> engine(new ExtDDI());
    // The engine keeps the caller's objects for its whole life.
    engine->keepPrintObjects(session, pageFormat, printSettings);
    if (!engine->initAttributes()) return nullptr;
    engine->itemObjDict_ = optionhub1::makeMainItemTable();
    engine->itemObjDictMac_ = optionhub1::makeMacItemTable();
    return engine;
  } catch (...) {
    return nullptr;
  }
}

bool ExtDDI::initAttributes() {
  ddiPrintInfo_ = OptionhubPrintInfo_LSfw::initWithPMPrintSession(zepPrintingObj_.session);
  if (ddiPrintInfo_ == nullptr) return false;
  ddiIOTicket_ = OptionhubCupsIOTicket::initWithZEPPrintingObjects(&zepPrintingObj_);
  if (ddiIOTicket_ == nullptr) return false;
  zepPrintCapabilities_ = ZEPPrintCapabilities_ddi::initWithZEPPrintInfo(ddiPrintInfo_);
  if (zepPrintCapabilities_ == nullptr) return false;
  zepPrintSettings_ = std::make_shared<ZEPPrintSettings_ddi>();
  synchroniseTicket(true);
  return true;
}

void ExtDDI::synchroniseTicket(bool atSetUp) {
  updateProperPrintModeKey();
  setAllKeysToJobTicket();
  // The connection's adjustment happens once, when the engine is made.
  if (atSetUp) changeTicketValueByConnectionType();
  setValuesToZEPPrintSettings();
  if (validateZEPPrintSettings()) setValuesToJobTicketAfterValidate();
}

std::int32_t ExtDDI::extDDIUpdateFromPMPrintSession() {
  try {
    cleanZEPPrintSettings();
    // The engine is made from the print objects, never from an application
    // print information, so they never change and the attributes are never
    // rebuilt. The model follows the printer information (which reopens
    // the PPD only when it changed) and reads the command tables again.
    zepPrintCapabilities_->updatePrintCapabilities();
    // A queue that was deleted, or whose PPD no longer opens, leaves nothing
    // to answer from: the call fails rather than answer from the old PPD.
    if (ddiPrintInfo_->ppd() == nullptr) return kRefreshFailed;
    synchroniseTicket(false);
    return kRefreshOK;
  } catch (...) {
    return kRefreshFailed;
  }
}

bool ExtDDI::extDDIDeviceModeIsSupported() {
  try {
    if (zepPrintCapabilities_ == nullptr) return false;
    const Number value = extDDISwitch();
    return value.isNull() || printmodel::shortValue(value) == 1;
  } catch (...) {
    return false;
  }
}
