// The default version of every request routed by the dispatcher's rule: the
// request's action-history entry, then NO (or nothing). A receiver calls
// these after doing its own work, so the keywords and parameters each
// request records live in one place.
#include "servicekit/framework/VQPrinterRequestReceiver2.h"
#include "servicekit/framework/request_fields.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

// Writes a request's keyword, and for some requests its parameters, to the action history and then
// gives a fixed answer. The entry goes through printerUpdateHistory to the dispatcher and is lost
// if the receiver has none. The answer is false, except that the two input-bin requests report
// whether both arguments were given, and the status updates return nothing. An argument left
// unnamed in a signature isn't recorded. Entries hold no outcome, so the history shows what was
// asked for and not whether it worked.
bool VQPrinterRequestReceiver2::cleaning(const Text&) {
  printerUpdateHistory(ZEPUtilityCleaning);
  return false;
}

bool VQPrinterRequestReceiver2::deepCleaning(const Text&) {
  printerUpdateHistory(ZEPUtilityDeepCleaning);
  return false;
}

bool VQPrinterRequestReceiver2::systemCleaning(const Text&) {
  printerUpdateHistory(ZEPUtilitySystemCleaning);
  return false;
}

bool VQPrinterRequestReceiver2::rollerCleaning(const Text&, std::int32_t count,
                                               std::int32_t number) {
  // Both numbers are recorded even when they are zero, unlike the page in headAlignment: a call
  // with 2 and 0 stores count 2 and number 0.
  printerUpdateHistory(
      ZEPUtilityRollerCleaning,
      platform::Dictionary{{ZEPUtilityCleaningCount, count}, {ZEPUtilityCleaningNumber, number}});
  return false;
}

bool VQPrinterRequestReceiver2::platenCleaning() {
  printerUpdateHistory(ZEPUtilityPlatenCleaning);
  return false;
}

bool VQPrinterRequestReceiver2::sheetCleaning() {
  printerUpdateHistory(ZEPUtilitySheetCleaning);
  return false;
}

bool VQPrinterRequestReceiver2::agitation() {
  printerUpdateHistory(ZEPUtilityAgitation);
  return false;
}

bool VQPrinterRequestReceiver2::nozzleCheck(const Text& feeder, const Text& cartridge) {
  platform::Dictionary param;  // may stay empty
  setWhenGiven(param, ZEPUtilityFeederType, feeder);
  setWhenGiven(param, ZEPUtilityCartridgeType, cartridge);
  // The dictionary is passed even when empty, so a nozzle check without arguments reads back as an
  // empty dictionary, while a plain cleaning reads back as null.
  printerUpdateHistory(ZEPUtilityNozzleCheck, param);
  return false;
}

bool VQPrinterRequestReceiver2::nozzleCheckWithInputBin(const platform::Value& inputBin,
                                                        const platform::Value& mediaID) {
  // Shares its keyword with the plain nozzle check. The missing parameter is the only thing that
  // sets the two apart in the history.
  printerUpdateHistory(ZEPUtilityNozzleCheck);
  // Says that both arguments are present, not that anything was printed: 1 and 50 give true, a
  // null in either place gives false. The entry has been written by then in both cases.
  return !inputBin.isNull() && !mediaID.isNull();
}

bool VQPrinterRequestReceiver2::feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                                           const platform::Value& mediaID) {
  // Recorded before the arguments are looked at, so a request without media still shows up
  // although it answers false.
  printerUpdateHistory(ZEPUtilityFeedAdjustment);
  return !inputBin.isNull() && !mediaID.isNull();
}

bool VQPrinterRequestReceiver2::headAlignmentCheck(const Text&) {
  printerUpdateHistory(ZEPUtilityHeadAlignmentCheck);
  return false;
}

bool VQPrinterRequestReceiver2::pthPattern(const Text&) {
  printerUpdateHistory(ZEPUtilityPthPattern);
  return false;
}

bool VQPrinterRequestReceiver2::headAlignment(const Text& type, std::int32_t page,
                                              const Text& feeder, const Text& cartridge,
                                              const Text&) {
  // The option is not recorded.
  platform::Dictionary param;
  setWhenGiven(param, ZEPUtilityHeadAlignmentType, type);
  // Page 0 counts as no page. Type "T", page 0 and feeder "F" without a cartridge therefore record
  // just the type and the feeder.
  if (page != 0) param.set(ZEPUtilityHeadAlignmentPage, page);
  setWhenGiven(param, ZEPUtilityFeederType, feeder);
  setWhenGiven(param, ZEPUtilityCartridgeType, cartridge);
  printerUpdateHistory(ZEPUtilityHeadAlignment, param);
  return false;
}

bool VQPrinterRequestReceiver2::setHeadAlignment(const platform::Value&, std::int32_t page) {
  // Here the page is recorded even when it is 0, unlike in headAlignment. The first argument isn't
  // recorded, so the history can't be used to repeat the request.
  printerUpdateHistory(ZEPUtilitySetHeadAlignment,
                       platform::Dictionary{{ZEPUtilityHeadAlignmentPage, page}});
  return false;
}

bool VQPrinterRequestReceiver2::setHeadAlignment(const platform::Value&, std::int32_t page,
                                                 const Text& cartridge) {
  // Same keyword as the version without a cartridge; with a null cartridge the two entries are
  // equal.
  platform::Dictionary param{{ZEPUtilityHeadAlignmentPage, page}};
  setWhenGiven(param, ZEPUtilityCartridgeType, cartridge);
  printerUpdateHistory(ZEPUtilitySetHeadAlignment, param);
  return false;
}

// "G2" is recorded as that plain string. A null group becomes a null value, which
// printerUpdateHistory leaves out, so only the keyword remains.
bool VQPrinterRequestReceiver2::resetInkCounter(const Text& group) {
  // The group itself, not a dictionary.
  printerUpdateHistory(ZEPUtilityResetInkCounter,
                       group ? platform::Value(*group) : platform::Value());
  return false;
}

bool VQPrinterRequestReceiver2::powerOff() {
  printerUpdateHistory(ZEPUtilityPowerOff);
  return false;
}

bool VQPrinterRequestReceiver2::updatePrinterSettingInformation() {
  printerUpdateHistory(ZEPUtilityUpdateSetting);
  return false;
}

bool VQPrinterRequestReceiver2::setSilentMode(bool) {
  // Neither the on/off value nor, in the version below, the setting and times are recorded. Both
  // versions leave the same entry, which says that silent mode was requested but not how.
  printerUpdateHistory(ZEPUtilitySetSilentMode);
  return false;
}

bool VQPrinterRequestReceiver2::setSilentMode(const Text&, const Text&, const Text&) {
  printerUpdateHistory(ZEPUtilitySetSilentMode);
  return false;
}

bool VQPrinterRequestReceiver2::setCustomSettings(const platform::Value&) {
  // Only the keyword is kept, as for the auto power, paper feeder and ink detection requests that
  // follow.
  printerUpdateHistory(ZEPUtilitySetCustomSettings);
  return false;
}

bool VQPrinterRequestReceiver2::setAutoPowerSettings(const platform::Value&) {
  printerUpdateHistory(ZEPUtilitySetAutoPowerSettings);
  return false;
}

bool VQPrinterRequestReceiver2::setPlainPaperFeeder(const Text&) {
  printerUpdateHistory(ZEPUtilitySetPlainPaperFeeder);
  return false;
}

bool VQPrinterRequestReceiver2::setInkDetection(bool) {
  printerUpdateHistory(ZEPUtilitySetInkDetection);
  return false;
}

bool VQPrinterRequestReceiver2::setAccountID(const Text&, const Text&) {
  // One ID and an array of them share this keyword. Neither the IDs nor the user go into the
  // history.
  printerUpdateHistory(ZEPUtilitySaveAccountID);
  return false;
}

bool VQPrinterRequestReceiver2::setAccountIDArray(const platform::Value&, const Text&) {
  printerUpdateHistory(ZEPUtilitySaveAccountID);
  return false;
}

bool VQPrinterRequestReceiver2::ppdWriteAttrAndValue(const platform::Value&) {
  // The attributes and values to be written are left out of the entry.
  printerUpdateHistory(ZEPUtilitySavePPDKeywords);
  return false;
}

void VQPrinterRequestReceiver2::updatePrinterStatusWithRequests(std::int32_t requests) {
  // The keyword also serves as the key for the request bits, so 0x21 is stored as a dictionary
  // with that one key and value 0x21. The version without bits stores the same keyword and no
  // parameter.
  printerUpdateHistory(ZEPUtilityUpdatePrinterStatus,
                       platform::Dictionary{{ZEPUtilityUpdatePrinterStatus, requests}});
}

void VQPrinterRequestReceiver2::updatePrinterStatus() {
  printerUpdateHistory(ZEPUtilityUpdatePrinterStatus);
}

}  // namespace servicekit
