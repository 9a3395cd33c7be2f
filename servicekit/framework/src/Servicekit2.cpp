// Servicekit2 holds no logic: each request goes unchanged to the
// dispatcher, except the three the facade resolves itself (updateMedia,
// correctMediaWithCorrectMediaArray, isRunningHelperTool).
#include "servicekit/Servicekit2.h"

#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/mediaupdate/media_update_keys.h"

namespace servicekit {

// Makes the facade first and its receiver second, because the receiver is handed the facade's
// address. That address is a raw pointer, so it carries no counted reference and cannot by itself
// keep the facade alive. The forwarding methods below use receiver_ without testing it, so they
// depend on this function having filled it.
std::shared_ptr<Servicekit2> Servicekit2::initWithQueName(const Text& queName, std::int16_t modelID,
                                                          std::int32_t debugFlag) {
  // A static member may use a constructor that make_shared could not reach, which is why the
  // object is made with new and wrapped here.
  std::shared_ptr<Servicekit2> kit(new Servicekit2());
  // receiver_ is still unset while initWithModelID runs, so code reached from there must not come
  // back through the facade's forwarding methods. The argument order also changes: the model comes
  // before the queue here, the other way round from this function's own parameters.
  kit->receiver_ =
      VQPrinterReceiverHandler::initWithModelID(modelID, queName, kit.get(), debugFlag);
  return kit;
}

// Builds exactly what initWithQueName builds from the same three arguments. The receiver cannot
// tell which of the two entries was used, so a difference between them would have to be made here.
std::shared_ptr<Servicekit2> Servicekit2::initForPCBundleWithQueName(const Text& queName,
                                                                     std::int16_t modelID,
                                                                     std::int32_t debugFlag) {
  return initWithQueName(queName, modelID, debugFlag);
}

// Defined in this source, where the receiver's header is included, so receiver_ is released with
// its full type known.
Servicekit2::~Servicekit2() = default;

// The name is stored by the receiver and not in the facade; notificationName() asks the receiver
// for it again, so there is no second copy to keep in step.
void Servicekit2::setNotificationName(const Text& name) { receiver_->setNotificationName(name); }
// Hands on a plain pointer, so no ownership passes through the facade and the center's lifetime
// remains the caller's concern.
void Servicekit2::setNotificationCenter(platform::NotificationCenter* center) {
  receiver_->setNotificationCenter(center);
}
Text Servicekit2::notificationName() const { return receiver_->notificationName(); }
platform::NotificationCenter* Servicekit2::notificationCenter() const {
  return receiver_->notificationCenter();
}

// Takes the same path as updateMediaWithInformation, with a default-made value standing for "no
// information". The returned bool is the receiver's answer to the request; the result code is read
// separately through updateMediaResult().
bool Servicekit2::updateMedia() { return receiver_->updateMediaWithInformation({}); }

// Wraps the orders in a request dictionary so that both correction entries end in the receiver's
// one dictionary method. An array of two orders becomes a dictionary with a single entry,
// kCorrectionMediaArray, that holds both.
bool Servicekit2::correctMediaWithCorrectMediaArray(const platform::Value& iccOrders) {
  platform::Dictionary request;
  // A null value leaves the key out, so the receiver gets an empty dictionary rather than an entry
  // holding null. An empty array is not null and is still entered, which keeps "nothing given"
  // apart from "an empty list given".
  if (!iccOrders.isNull()) request.set(kCorrectionMediaArray, iccOrders);
  return receiver_->correctMediaWithCorrectMediaDictionary(request);
}

// Asked of the handler class and not of receiver_, so neither this facade's queue nor its receiver
// enters into the answer. terminateHelperTool(), by contrast, goes through the receiver.
bool Servicekit2::isRunningHelperTool() { return VQPrinterReceiverHandler::isRunningHelperTool(); }

// --- forwarded unchanged ----------------------------------------------------------------

bool Servicekit2::cleaning(const Text& group) { return receiver_->cleaning(group); }
bool Servicekit2::deepCleaning(const Text& group) { return receiver_->deepCleaning(group); }
bool Servicekit2::systemCleaning(const Text& group) { return receiver_->systemCleaning(group); }
// count and number have the same type, so swapping them would compile without complaint; keep the
// order the same in the declaration, here and in the receiver.
bool Servicekit2::rollerCleaning(const Text& feeder, std::int32_t count, std::int32_t number) {
  return receiver_->rollerCleaning(feeder, count, number);
}
bool Servicekit2::platenCleaning() { return receiver_->platenCleaning(); }
bool Servicekit2::sheetCleaning() { return receiver_->sheetCleaning(); }
bool Servicekit2::agitation() { return receiver_->agitation(); }
bool Servicekit2::nozzleCheck(const Text& feeder, const Text& cartridge) {
  return receiver_->nozzleCheck(feeder, cartridge);
}
// The bin and the media ID are passed as generic values with no null test here, unlike the orders
// in correctMediaWithCorrectMediaArray; a null reaches the receiver as null.
bool Servicekit2::nozzleCheckWithInputBin(const platform::Value& inputBin,
                                          const platform::Value& mediaID) {
  return receiver_->nozzleCheckWithInputBin(inputBin, mediaID);
}
bool Servicekit2::feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                             const platform::Value& mediaID) {
  return receiver_->feedAdjustmentWithInputBin(inputBin, mediaID);
}
bool Servicekit2::headAlignmentCheck(const Text& feeder) {
  return receiver_->headAlignmentCheck(feeder);
}
bool Servicekit2::pthPattern(const Text& feeder) { return receiver_->pthPattern(feeder); }
// The two forms stay separate down to the receiver. The short one does not supply a toPPDFlag of
// its own, so what a missing flag means is decided in the receiver alone; the other pairs with
// this flag follow the same pattern.
bool Servicekit2::pthPattern(const Text& feeder, bool toPPDFlag) {
  return receiver_->pthPattern(feeder, toPPDFlag);
}
// Four of the five arguments are texts, so the compiler cannot catch a changed order. Adding or
// moving one means changing this form, the one with toPPDFlag and the receiver's two together.
bool Servicekit2::headAlignment(const Text& type, std::int32_t page, const Text& feeder,
                                const Text& cartridge, const Text& option) {
  return receiver_->headAlignment(type, page, feeder, cartridge, option);
}
bool Servicekit2::headAlignment(const Text& type, std::int32_t page, const Text& feeder,
                                const Text& cartridge, const Text& option, bool toPPDFlag) {
  return receiver_->headAlignment(type, page, feeder, cartridge, option, toPPDFlag);
}
bool Servicekit2::setHeadAlignment(const platform::Value& values, std::int32_t page) {
  return receiver_->setHeadAlignment(values, page);
}
// The form without a cartridge calls the receiver's own two-argument overload instead of passing
// an empty text here, so the receiver can tell an omitted cartridge from an empty one.
bool Servicekit2::setHeadAlignment(const platform::Value& values, std::int32_t page,
                                   const Text& cartridge) {
  return receiver_->setHeadAlignment(values, page, cartridge);
}
bool Servicekit2::resetInkCounter(const Text& group) { return receiver_->resetInkCounter(group); }
bool Servicekit2::powerOff() { return receiver_->powerOff(); }
bool Servicekit2::updatePrinterSettingInformation() {
  return receiver_->updatePrinterSettingInformation();
}
bool Servicekit2::setSilentMode(bool on) { return receiver_->setSilentMode(on); }
bool Servicekit2::setSilentMode(bool on, bool toPPDFlag) {
  return receiver_->setSilentMode(on, toPPDFlag);
}
// The number of arguments selects the form: one or two take a plain on/off, three or four take a
// setting text with its start and end times. The times are forwarded as text, without a check of
// their format or order.
bool Servicekit2::setSilentMode(const Text& setting, const Text& startTime, const Text& endTime) {
  return receiver_->setSilentMode(setting, startTime, endTime);
}
bool Servicekit2::setSilentMode(const Text& setting, const Text& startTime, const Text& endTime,
                                bool toPPDFlag) {
  return receiver_->setSilentMode(setting, startTime, endTime, toPPDFlag);
}
bool Servicekit2::setCustomSettings(const platform::Value& settings) {
  return receiver_->setCustomSettings(settings);
}
bool Servicekit2::setCustomSettings(const platform::Value& settings, bool toPPDFlag) {
  return receiver_->setCustomSettings(settings, toPPDFlag);
}
bool Servicekit2::setAutoPowerSettings(const platform::Value& settings) {
  return receiver_->setAutoPowerSettings(settings);
}
bool Servicekit2::setAutoPowerSettings(const platform::Value& settings, bool toPPDFlag) {
  return receiver_->setAutoPowerSettings(settings, toPPDFlag);
}
bool Servicekit2::setPlainPaperFeeder(const Text& feeder) {
  return receiver_->setPlainPaperFeeder(feeder);
}
bool Servicekit2::setPlainPaperFeeder(const Text& feeder, bool toPPDFlag) {
  return receiver_->setPlainPaperFeeder(feeder, toPPDFlag);
}
bool Servicekit2::setInkDetection(bool on) { return receiver_->setInkDetection(on); }
bool Servicekit2::setInkDetection(bool on, bool toPPDFlag) {
  return receiver_->setInkDetection(on, toPPDFlag);
}
// The account comes first and the user second, both as texts; setAccountIDArray keeps the same
// order with a list in the first place.
bool Servicekit2::setAccountID(const Text& accountID, const Text& user) {
  return receiver_->setAccountID(accountID, user);
}
bool Servicekit2::setAccountIDArray(const platform::Value& accountIDs, const Text& user) {
  return receiver_->setAccountIDArray(accountIDs, user);
}
// requests is a mask of ZEPStatusRequest bits. Asking for ink levels (0x01) and battery (0x08)
// together means passing 0x09; unknown bits are not filtered out here.
void Servicekit2::updatePrinterStatusWithRequests(std::int32_t requests) {
  receiver_->updatePrinterStatusWithRequests(requests);
}
// Passes no mask, so which values are refreshed is the receiver's choice and not a default set by
// the facade.
void Servicekit2::updatePrinterStatus() { receiver_->updatePrinterStatus(); }
platform::Value Servicekit2::inkMessage() { return receiver_->inkMessage(); }
platform::Value Servicekit2::batteryLevel() { return receiver_->batteryLevel(); }
platform::Value Servicekit2::maintenanceSettings() { return receiver_->maintenanceSettings(); }
std::uint64_t Servicekit2::totalPrintNumber() { return receiver_->totalPrintNumber(); }
Text Servicekit2::modelName() { return receiver_->modelName(); }
Text Servicekit2::headRegion() { return receiver_->headRegion(); }
platform::Value Servicekit2::supportHeadRegions() { return receiver_->supportHeadRegions(); }
Text Servicekit2::cartridgeType() { return receiver_->cartridgeType(); }
platform::Value Servicekit2::regiRequest() { return receiver_->regiRequest(); }
std::uint32_t Servicekit2::eidHeadRegion() { return receiver_->eidHeadRegion(); }
std::uint32_t Servicekit2::eidInkLowColor() { return receiver_->eidInkLowColor(); }
std::uint32_t Servicekit2::eidInkOutColor() { return receiver_->eidInkOutColor(); }
std::uint32_t Servicekit2::eidInkUnknownColor() { return receiver_->eidInkUnknownColor(); }
bool Servicekit2::isInkLevelCheckAvailable() { return receiver_->isInkLevelCheckAvailable(); }
bool Servicekit2::isTotalPrintNumberAvailable() { return receiver_->isTotalPrintNumberAvailable(); }
// isPrinterWorking() and isPrinterDone() are two separate calls into the receiver, so a caller
// that asks both should not treat the answers as one snapshot.
bool Servicekit2::isPrinterWorking() { return receiver_->isPrinterWorking(); }
bool Servicekit2::isPrinterDone() { return receiver_->isPrinterDone(); }
bool Servicekit2::isFunctionInfoSupported() { return receiver_->isFunctionInfoSupported(); }
bool Servicekit2::isMaintenanceInfoSupported() { return receiver_->isMaintenanceInfoSupported(); }
bool Servicekit2::isRegiRequestSupported() { return receiver_->isRegiRequestSupported(); }
// The argument types select the overload: numbers for feeder and type here, a command key and a
// type text in the other. No translation between the two happens in the facade.
bool Servicekit2::isFeederAvailable(std::int32_t feeder, std::int32_t type) {
  return receiver_->isFeederAvailable(feeder, type);
}
bool Servicekit2::isFeederAvailable(const Text& commandKey, const Text& type) {
  return receiver_->isFeederAvailable(commandKey, type);
}
platform::Value Servicekit2::inkLevels() { return receiver_->inkLevels(); }
platform::Value Servicekit2::wasteInkLevels() { return receiver_->wasteInkLevels(); }
platform::Value Servicekit2::mediaParametersArray() { return receiver_->mediaParametersArray(); }
std::int32_t Servicekit2::jobCount() { return receiver_->jobCount(); }
std::int32_t Servicekit2::printerState() { return receiver_->printerState(); }
platform::Value Servicekit2::serverPPDSettings() { return receiver_->serverPPDSettings(); }
bool Servicekit2::isMarkerAttributeExists() { return receiver_->isMarkerAttributeExists(); }
Text Servicekit2::lastCommand() { return receiver_->lastCommand(); }
bool Servicekit2::isDiskSupported() { return receiver_->isDiskSupported(); }
platform::Value Servicekit2::mediaInformations() { return receiver_->mediaInformations(); }
bool Servicekit2::isPrinterIDValid() { return receiver_->isPrinterIDValid(); }
bool Servicekit2::checkMediaUpdate() { return receiver_->checkMediaUpdate(); }
bool Servicekit2::updateMediaWithInformation(const platform::Value& information) {
  return receiver_->updateMediaWithInformation(information);
}
platform::Value Servicekit2::correctMediaArray() { return receiver_->correctMediaArray(); }
platform::Value Servicekit2::correctMediaDictionary() {
  return receiver_->correctMediaDictionary();
}
// The request goes on as given, without the wrapping that correctMediaWithCorrectMediaArray does,
// so a caller with a list of orders must place it under kCorrectionMediaArray itself.
bool Servicekit2::correctMediaWithCorrectMediaDictionary(const platform::Value& request) {
  return receiver_->correctMediaWithCorrectMediaDictionary(request);
}
// Returns one of the kMediaResult codes, where 0 is done. 0xFFFF stands both for another failure
// and for an update still running, so it does not prove the update has ended. It also has all the
// lower bits set, so compare it as a whole before testing for a single code such as 4.
std::uint32_t Servicekit2::updateMediaResult() { return receiver_->updateMediaResult(); }
std::uint32_t Servicekit2::correctMediaResult() { return receiver_->correctMediaResult(); }
void Servicekit2::terminateHelperTool() { receiver_->terminateHelperTool(); }
bool Servicekit2::isPopHeaderDifference() { return receiver_->isPopHeaderDifference(); }
bool Servicekit2::updatePPD() { return receiver_->updatePPD(); }
bool Servicekit2::ppdWriteAttrAndValue(const platform::Value& keywords) {
  return receiver_->ppdWriteAttrAndValue(keywords);
}
bool Servicekit2::deleteClearCoatFiles(const platform::Value& uuids) {
  return receiver_->deleteClearCoatFiles(uuids);
}
platform::Value Servicekit2::supportMediaArrayWithLanguage(const Text& language) {
  return receiver_->supportMediaArrayWithLanguage(language);
}
platform::Value Servicekit2::supportHeadAlignmentMediaArrayWithLanguage(const Text& language) {
  return receiver_->supportHeadAlignmentMediaArrayWithLanguage(language);
}
void Servicekit2::setJobTitle(const Text& title) { receiver_->setJobTitle(title); }
void Servicekit2::setRemovesCompletedJobs(bool removes) {
  receiver_->setRemovesCompletedJobs(removes);
}
void Servicekit2::cancelJob() { receiver_->cancelJob(); }
// The index is not checked here. The history's capacity is kActionHistoryCapacity, 6, so the
// highest possible index is 5. An action and its parameters are fetched by two calls, which must
// use the same index.
Text Servicekit2::printerHistoryActionAtIndex(std::size_t index) {
  return receiver_->printerHistoryActionAtIndex(index);
}
platform::Value Servicekit2::printerHistoryParamAtIndex(std::size_t index) {
  return receiver_->printerHistoryParamAtIndex(index);
}

}  // namespace servicekit
