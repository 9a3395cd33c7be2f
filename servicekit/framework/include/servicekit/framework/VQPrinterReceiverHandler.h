// VQPrinterReceiverHandler: the request dispatcher that every Servicekit2
// object owns.
//
// Request by request it picks the receiver that serves the queue: the CUPS
// command-job receiver for a queue whose PPD is the driver's own, the
// direct-control receiver for any other queue. The rule is evaluated anew for
// each request, so a queue whose PPD went away (it was deleted) is routed to
// the direct-control receiver, which refuses it as invalid. Each receiver is
// made when a request first needs it and lives as long as the dispatcher.
//
// The dispatcher also owns what both receivers share: the notification
// target (it posts what the receivers compose), the device URI the queue had
// when the object was made, and the action history, the latest six requests,
// newest first.
//
// Threads: requests come from any thread (the utility makes them on its main
// thread); receivers post from their own threads. The target and the history
// are kept under a lock and handed out as copies; a posting reads the target
// under the lock and posts outside it (delivery is synchronous, and an
// observer may make a request).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/notification_center.h"
#include "platform/core/value.h"
#include "servicekit/framework/VQPrinterRequestReceiver2.h"
#include "servicekit/framework/printing_system.h"

namespace servicekit {

class VQPrinterRequestReceiverCF2;
class VQPrinterRequestReceiverPC2;

class VQPrinterReceiverHandler {
 public:
  // No receiver is made here; the device URI is read once.
  static std::unique_ptr<VQPrinterReceiverHandler> initWithModelID(std::int16_t modelID,
                                                                   const Text& printerID,
                                                                   const void* maintenanceObject,
                                                                   std::int32_t debugMode);
  // Ends both receivers (and with them their threads) first.
  ~VQPrinterReceiverHandler();
  VQPrinterReceiverHandler(const VQPrinterReceiverHandler&) = delete;
  VQPrinterReceiverHandler& operator=(const VQPrinterReceiverHandler&) = delete;

  std::int16_t zep_modelID() const { return modelID_; }
  std::int32_t zep_debugMode() const { return debugMode_; }
  const Text& zep_queueName() const { return queueName_; }
  const Text& zep_deviceURI() const { return deviceURI_; }

  // --- notification target -------------------------------------------------------
  void setNotificationName(const Text& name);  // nil changes nothing
  void setNotificationCenter(platform::NotificationCenter* center);
  Text notificationName() const;
  platform::NotificationCenter* notificationCenter() const;
  // Posts the status dictionary under the name, with the maintenance object
  // as sender, synchronously on the calling thread; NO when the name or the
  // centre is missing.
  bool sendNotify(const platform::Dictionary& status);

  // --- action history --------------------------------------------------------------
  void printerUpdateHistory(const std::string& keyword, const platform::Value& param = {});
  Text printerHistoryActionAtIndex(std::size_t index) const;
  platform::Value printerHistoryParamAtIndex(std::size_t index) const;

  // --- validity ------------------------------------------------------------------------
  bool isPrinterIDValid();
  static bool isSupportConnectionWithDeviceURI(const Text& deviceURI) {
    return VQPrinterRequestReceiver2::isSupportConnectionWithDeviceURI(deviceURI);
  }
  static Text zepDeviceURIWithQueueName(const Text& queueName);

  // --- receivers ---------------------------------------------------------------------
  // The receiver the rule picks for the queue now (made when missing).
  VQPrinterRequestReceiver2& receiverByRule();
  VQPrinterRequestReceiverCF2& zep_receiverCF2();
  VQPrinterRequestReceiverPC2& zep_receiverPC2();
  // The direct-control receiver when it was made; null otherwise.
  std::shared_ptr<VQPrinterRequestReceiverPC2> existingReceiverPC2() const;
  bool usesCommandJobs();  // the rule's answer now

  // --- requests (routes of the facade's table) ------------------------------------------
  bool cleaning(const Text& group) { return receiverByRule().cleaning(group); }
  bool deepCleaning(const Text& group) { return receiverByRule().deepCleaning(group); }
  bool systemCleaning(const Text& group) { return receiverByRule().systemCleaning(group); }
  bool rollerCleaning(const Text& feeder, std::int32_t count, std::int32_t number) {
    return receiverByRule().rollerCleaning(feeder, count, number);
  }
  bool platenCleaning() { return receiverByRule().platenCleaning(); }
  bool sheetCleaning() { return receiverByRule().sheetCleaning(); }
  bool agitation() { return receiverByRule().agitation(); }
  bool nozzleCheck(const Text& feeder, const Text& cartridge) {
    return receiverByRule().nozzleCheck(feeder, cartridge);
  }
  bool nozzleCheckWithInputBin(const platform::Value& inputBin, const platform::Value& mediaID) {
    return receiverByRule().nozzleCheckWithInputBin(inputBin, mediaID);
  }
  bool feedAdjustmentWithInputBin(const platform::Value& inputBin, const platform::Value& mediaID) {
    return receiverByRule().feedAdjustmentWithInputBin(inputBin, mediaID);
  }
  bool headAlignmentCheck(const Text& feeder) {
    return receiverByRule().headAlignmentCheck(feeder);
  }
  bool pthPattern(const Text& feeder) { return receiverByRule().pthPattern(feeder); }
  bool pthPattern(const Text& feeder, bool toPPDFlag);
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option) {
    return receiverByRule().headAlignment(type, page, feeder, cartridge, option);
  }
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option, bool toPPDFlag);
  bool setHeadAlignment(const platform::Value& values, std::int32_t page) {
    return receiverByRule().setHeadAlignment(values, page);
  }
  bool setHeadAlignment(const platform::Value& values, std::int32_t page, const Text& cartridge) {
    return receiverByRule().setHeadAlignment(values, page, cartridge);
  }
  bool resetInkCounter(const Text& group) { return receiverByRule().resetInkCounter(group); }
  bool powerOff() { return receiverByRule().powerOff(); }
  bool updatePrinterSettingInformation() {
    return receiverByRule().updatePrinterSettingInformation();
  }
  bool setSilentMode(bool on) { return receiverByRule().setSilentMode(on); }
  bool setSilentMode(bool on, bool toPPDFlag);
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime) {
    return receiverByRule().setSilentMode(setting, startTime, endTime);
  }
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime,
                     bool toPPDFlag);
  bool setCustomSettings(const platform::Value& settings) {
    return receiverByRule().setCustomSettings(settings);
  }
  bool setCustomSettings(const platform::Value& settings, bool toPPDFlag);
  bool setAutoPowerSettings(const platform::Value& settings) {
    return receiverByRule().setAutoPowerSettings(settings);
  }
  bool setAutoPowerSettings(const platform::Value& settings, bool toPPDFlag);
  bool setPlainPaperFeeder(const Text& feeder) {
    return receiverByRule().setPlainPaperFeeder(feeder);
  }
  bool setPlainPaperFeeder(const Text& feeder, bool toPPDFlag);
  bool setInkDetection(bool on) { return receiverByRule().setInkDetection(on); }
  bool setInkDetection(bool on, bool toPPDFlag);
  // Only the CUPS command-job receiver saves account IDs; elsewhere NO.
  bool setAccountID(const Text& accountID, const Text& user);
  bool setAccountIDArray(const platform::Value& accountIDs, const Text& user);
  bool ppdWriteAttrAndValue(const platform::Value& keywords);
  void updatePrinterStatusWithRequests(std::int32_t requests) {
    receiverByRule().updatePrinterStatusWithRequests(requests);
  }
  void updatePrinterStatus() { receiverByRule().updatePrinterStatus(); }
  // The maintenance job that ends a media correction (CUPS receiver).
  bool sendEmptyCommand();

  // --- status values by rule ---------------------------------------------------------------
  platform::Value inkMessage() { return receiverByRule().inkMessage(); }
  platform::Value batteryLevel() { return receiverByRule().batteryLevel(); }
  platform::Value maintenanceSettings() { return receiverByRule().maintenanceSettings(); }
  std::uint64_t totalPrintNumber() { return receiverByRule().totalPrintNumber(); }
  Text modelName() { return receiverByRule().modelName(); }
  Text headRegion() { return receiverByRule().headRegion(); }
  platform::Value supportHeadRegions() { return receiverByRule().supportHeadRegions(); }
  Text cartridgeType() { return receiverByRule().cartridgeType(); }
  platform::Value regiRequest() { return receiverByRule().regiRequest(); }
  std::uint32_t eidHeadRegion() { return receiverByRule().eidHeadRegion(); }
  std::uint32_t eidInkLowColor() { return receiverByRule().eidInkLowColor(); }
  std::uint32_t eidInkOutColor() { return receiverByRule().eidInkOutColor(); }
  std::uint32_t eidInkUnknownColor() { return receiverByRule().eidInkUnknownColor(); }
  bool isInkLevelCheckAvailable() { return receiverByRule().isInkLevelCheckAvailable(); }
  bool isTotalPrintNumberAvailable() { return receiverByRule().isTotalPrintNumberAvailable(); }
  bool isPrinterWorking() { return receiverByRule().isPrinterWorking(); }
  bool isPrinterDone() { return receiverByRule().isPrinterDone(); }
  bool isFunctionInfoSupported() { return receiverByRule().isFunctionInfoSupported(); }
  bool isMaintenanceInfoSupported() { return receiverByRule().isMaintenanceInfoSupported(); }
  bool isRegiRequestSupported() { return receiverByRule().isRegiRequestSupported(); }
  bool isFeederAvailable(std::int32_t feeder, std::int32_t type) {
    return receiverByRule().isFeederAvailable(feeder, type);
  }
  bool isFeederAvailable(const std::optional<std::string>& commandKey,
                         const std::optional<std::string>& type) {
    return receiverByRule().isFeederAvailable(commandKey, type);
  }

  // --- values of the CUPS receiver -----------------------------------------------------------
  platform::Value inkLevels();
  platform::Value wasteInkLevels();
  platform::Value mediaParametersArray();
  std::int32_t jobCount();
  std::int32_t printerState();
  platform::Value serverPPDSettings();
  bool isMarkerAttributeExists();
  Text lastCommand();
  bool updatePPD();
  bool deleteClearCoatFiles(const platform::Value& uuids);
  platform::Value supportMediaArrayWithLanguage(const Text& language);
  platform::Value supportHeadAlignmentMediaArrayWithLanguage(const Text& language);
  void setJobTitle(const Text& title);  // nil ignored; CUPS receiver only
  void setRemovesCompletedJobs(bool removes);  // CUPS receiver only

  // --- the direct-control receiver -----------------------------------------------------------
  bool isDiskSupported();
  bool checkMediaUpdate();
  bool updateMediaWithInformation(const platform::Value& information);
  platform::Value correctMediaArray();
  platform::Value correctMediaDictionary();
  bool correctMediaWithCorrectMediaDictionary(const platform::Value& request);
  std::uint32_t updateMediaResult();
  std::uint32_t correctMediaResult();
  void terminateHelperTool();
  // The direct-control receiver's last media check; NO (and nothing made)
  // when that receiver does not exist.
  bool isPopHeaderDifference() const;
  static bool isRunningHelperTool();

  // --- jobs ----------------------------------------------------------------------------------
  // Cancels on the CUPS receiver (made when needed), then on the
  // direct-control receiver when it exists.
  void cancelJob();
  platform::Value mediaInformations() { return {}; }

 private:
  VQPrinterReceiverHandler(std::int16_t modelID, const Text& printerID,
                           const void* maintenanceObject, std::int32_t debugMode);

  const std::int16_t modelID_;
  const std::int32_t debugMode_;
  const Text queueName_;
  Text deviceURI_;
  const void* const maintenanceObject_;
  std::shared_ptr<PrintingSystem> system_;

  mutable std::mutex receiversLock_;
  std::shared_ptr<VQPrinterRequestReceiverCF2> receiverCF2_;
  std::shared_ptr<VQPrinterRequestReceiverPC2> receiverPC2_;

  mutable std::mutex lock_;  // the notification target and the history
  Text notificationName_;
  platform::NotificationCenter* notificationCenter_ = nullptr;
  std::deque<platform::Dictionary> actionHistory_;
};

}  // namespace servicekit
