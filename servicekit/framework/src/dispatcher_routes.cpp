// The dispatcher's routes other than "the receiver the rule picks": flagged
// requests (the flag only reaches the CUPS command-job receiver), requests
// only one receiver serves, and cancelling.
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/directcontrol/VQPrinterRequestReceiverPC2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"

namespace servicekit {

// --- flagged requests: with the flag on the CUPS receiver, plain elsewhere -------------

bool VQPrinterReceiverHandler::pthPattern(const Text& feeder, bool toPPDFlag) {
  // The rule is asked on every call, so the same request can change receivers when the queue's
  // driver changes. On the direct-control path the flag is dropped, and the answer doesn't tell
  // the caller so.
  if (usesCommandJobs()) return zep_receiverCF2().pthPattern(feeder, toPPDFlag);
  return zep_receiverPC2().pthPattern(feeder);
}

bool VQPrinterReceiverHandler::headAlignment(const Text& type, std::int32_t page,
                                             const Text& feeder, const Text& cartridge,
                                             const Text& option, bool toPPDFlag) {
  // Type, page, feeder, cartridge and option reach either receiver unchanged; the flag is the one
  // argument that depends on the path.
  if (usesCommandJobs())
    return zep_receiverCF2().headAlignment(type, page, feeder, cartridge, option, toPPDFlag);
  return zep_receiverPC2().headAlignment(type, page, feeder, cartridge, option);
}

bool VQPrinterReceiverHandler::setSilentMode(bool on, bool toPPDFlag) {
  if (usesCommandJobs()) return zep_receiverCF2().setSilentMode(on, toPPDFlag);
  return zep_receiverPC2().setSilentMode(on);
}

bool VQPrinterReceiverHandler::setSilentMode(const Text& setting, const Text& startTime,
                                             const Text& endTime, bool toPPDFlag) {
  // Same split as the on/off version. The setting and both times are passed on as given, nulls
  // included, so any check of them is left to the receiver.
  if (usesCommandJobs())
    return zep_receiverCF2().setSilentMode(setting, startTime, endTime, toPPDFlag);
  return zep_receiverPC2().setSilentMode(setting, startTime, endTime);
}

bool VQPrinterReceiverHandler::setCustomSettings(const platform::Value& settings, bool toPPDFlag) {
  // The settings aren't examined here: a null or a value of the wrong kind goes through to the
  // chosen receiver.
  if (usesCommandJobs()) return zep_receiverCF2().setCustomSettings(settings, toPPDFlag);
  return zep_receiverPC2().setCustomSettings(settings);
}

bool VQPrinterReceiverHandler::setAutoPowerSettings(const platform::Value& settings,
                                                    bool toPPDFlag) {
  if (usesCommandJobs()) return zep_receiverCF2().setAutoPowerSettings(settings, toPPDFlag);
  return zep_receiverPC2().setAutoPowerSettings(settings);
}

bool VQPrinterReceiverHandler::setPlainPaperFeeder(const Text& feeder, bool toPPDFlag) {
  if (usesCommandJobs()) return zep_receiverCF2().setPlainPaperFeeder(feeder, toPPDFlag);
  return zep_receiverPC2().setPlainPaperFeeder(feeder);
}

bool VQPrinterReceiverHandler::setInkDetection(bool on, bool toPPDFlag) {
  if (usesCommandJobs()) return zep_receiverCF2().setInkDetection(on, toPPDFlag);
  return zep_receiverPC2().setInkDetection(on);
}

// Account IDs are kept by the command filter only: elsewhere NO, without a
// history entry or a notification.
bool VQPrinterReceiverHandler::setAccountID(const Text& accountID, const Text& user) {
  // The test comes before any receiver is fetched, so an account request on a queue of another
  // driver doesn't create one either.
  if (!usesCommandJobs()) return false;
  return zep_receiverCF2().setAccountID(accountID, user);
}

bool VQPrinterReceiverHandler::setAccountIDArray(const platform::Value& accountIDs,
                                                 const Text& user) {
  if (!usesCommandJobs()) return false;
  return zep_receiverCF2().setAccountIDArray(accountIDs, user);
}

// --- the CUPS receiver's own requests and values ----------------------------------------

bool VQPrinterReceiverHandler::ppdWriteAttrAndValue(const platform::Value& keywords) {
  // From here on the rule isn't asked: these calls go to the CUPS receiver even on a queue of
  // another driver, and the first of them creates it.
  return zep_receiverCF2().ppdWriteAttrAndValue(keywords);
}
bool VQPrinterReceiverHandler::sendEmptyCommand() { return zep_receiverCF2().sendEmptyCommand(); }
// Reading a value has the same side effect as sending a request, namely that the CUPS receiver is
// made if there is none yet.
platform::Value VQPrinterReceiverHandler::inkLevels() { return zep_receiverCF2().zep_inkLevels(); }
platform::Value VQPrinterReceiverHandler::wasteInkLevels() {
  return zep_receiverCF2().zep_wasteInkLevels();
}
platform::Value VQPrinterReceiverHandler::mediaParametersArray() {
  return zep_receiverCF2().zep_mediaParamArray();
}
std::int32_t VQPrinterReceiverHandler::jobCount() { return zep_receiverCF2().jobCount(); }
std::int32_t VQPrinterReceiverHandler::printerState() { return zep_receiverCF2().printerState(); }
platform::Value VQPrinterReceiverHandler::serverPPDSettings() {
  return zep_receiverCF2().serverPPDSettings();
}
bool VQPrinterReceiverHandler::isMarkerAttributeExists() {
  return zep_receiverCF2().isMarkerAttributeExists();
}
Text VQPrinterReceiverHandler::lastCommand() { return zep_receiverCF2().lastCommand(); }
bool VQPrinterReceiverHandler::updatePPD() { return zep_receiverCF2().updatePPD(); }
bool VQPrinterReceiverHandler::deleteClearCoatFiles(const platform::Value& uuids) {
  return zep_receiverCF2().deleteClearCoatFiles(uuids);
}
platform::Value VQPrinterReceiverHandler::supportMediaArrayWithLanguage(const Text& language) {
  return zep_receiverCF2().supportMediaArrayWithLanguage(language);
}
platform::Value VQPrinterReceiverHandler::supportHeadAlignmentMediaArrayWithLanguage(
    const Text& language) {
  return zep_receiverCF2().supportHeadAlignmentMediaArrayWithLanguage(language);
}
void VQPrinterReceiverHandler::setJobTitle(const Text& title) {
  // Null is dropped before the receiver is fetched, so an earlier title stays and no receiver is
  // made for nothing. The receiver base's own setJobTitle has no such test and would store the
  // null.
  if (!title) return;
  zep_receiverCF2().setJobTitle(title);
}
void VQPrinterReceiverHandler::setRemovesCompletedJobs(bool removes) {
  // The choice is kept by the receiver and not here, which is why setting it creates the receiver.
  zep_receiverCF2().setRemovesCompletedJobs(removes);
}

// --- the direct-control receiver's own requests and values ---------------------------------

bool VQPrinterReceiverHandler::isDiskSupported() { return zep_receiverPC2().isDiskSupported(); }
// Goes to the direct-control receiver without asking the rule, so a media check makes that
// receiver on a driver queue too. From then on cancelJob and isPopHeaderDifference find it.
bool VQPrinterReceiverHandler::checkMediaUpdate() { return zep_receiverPC2().checkMediaUpdate(); }
bool VQPrinterReceiverHandler::updateMediaWithInformation(const platform::Value& information) {
  return zep_receiverPC2().updateMediaWithInformation(information);
}
platform::Value VQPrinterReceiverHandler::correctMediaArray() {
  return zep_receiverPC2().correctMediaArray();
}
platform::Value VQPrinterReceiverHandler::correctMediaDictionary() {
  return zep_receiverPC2().correctMediaDictionary();
}
bool VQPrinterReceiverHandler::correctMediaWithCorrectMediaDictionary(
    const platform::Value& request) {
  return zep_receiverPC2().correctMediaWithCorrectMediaDictionary(request);
}
std::uint32_t VQPrinterReceiverHandler::updateMediaResult() {
  // The result lives in the receiver, so it is read there and survives between calls with this
  // object. Asking before any media request creates the receiver first.
  return zep_receiverPC2().zep_updateMediaResult();
}
std::uint32_t VQPrinterReceiverHandler::correctMediaResult() {
  return zep_receiverPC2().zep_correctMediaResult();
}
// Ending the tool goes through the receiver and creates it when there is none, whereas
// isRunningHelperTool asks the XPC handler directly and needs no receiver.
void VQPrinterReceiverHandler::terminateHelperTool() { zep_receiverPC2().terminateHelperTool(); }

bool VQPrinterReceiverHandler::isPopHeaderDifference() const {
  // A mere query must not create the direct-control receiver. Without one the answer is false.
  const auto pc2 = existingReceiverPC2();
  return pc2 && pc2->zep_isPopDateDifference();
}

bool VQPrinterReceiverHandler::isRunningHelperTool() {
  return ZEPXPCServiceHandler::isRunningHelperTool();
}

void VQPrinterReceiverHandler::cancelJob() {
  // Both receivers are told, because the rule may have changed since a job began and media
  // requests use the direct-control receiver on driver queues as well. The CUPS receiver is
  // created if needed, while the other is only told if it exists: one that was never made has
  // nothing to cancel.
  zep_receiverCF2().cancelJob();
  if (const auto pc2 = existingReceiverPC2()) pc2->cancelJob();
}

}  // namespace servicekit
