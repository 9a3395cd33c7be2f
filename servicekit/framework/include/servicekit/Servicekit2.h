// Servicekit2: the one public class of the maintenance framework.
//
// A program that runs maintenance on a print queue (cleanings, test prints,
// head alignment, settings), asks for the printer's status and values, or
// updates the printer's media data in the queue's PPD makes one object for
// the queue and sends it requests:
//
//   auto kit = Servicekit2::initWithQueName("kelvo611", 611, 0);
//   kit->setNotificationCenter(&platform::NotificationCenter::defaultCenter());
//   kit->setNotificationName("ZEPUtilityWindowUpdatekelvo611");
//   kit->cleaning("ZEPUtilityCleaning_All");   // YES: started
//   ... notifications: 0x0001 started, 0x0002 progress, 0x0004 ended ...
//   kit->printerHistoryActionAtIndex(0);        // "ZEPUtilityCleaning"
//
// A request answers at once: YES (started), NO (refused) or a value. Its
// progress arrives as notifications posted under the name set with
// setNotificationName on the centre set with setNotificationCenter, with this
// object as the sender and a status dictionary as userInfo
// (servicekit_keys.h): ZEPUtilityStatusMessage, ZEPUtilityEventCode,
// ZEPUtilityStatusCode, ZEPPMStatusCodeKey (exactly one ZEPPMStatusCode) and
// ZEPPMStatusCustomInfo. They are posted on the thread that produced the
// status (the caller's for the start, a receiver's thread for progress, the
// main loop for replies of the privileged helper); observers hop to their
// own thread themselves. Without a name or a centre nothing is posted and
// everything else works the same: values can be polled.
//
// The object holds no logic: every request goes to its dispatcher
// (VQPrinterReceiverHandler), which routes it to the CUPS command-job
// receiver (queues whose PPD is the driver's own) or to the direct-control
// receiver (any other queue, and the media functions).
//
// Debug modes: 0 normal; 1 adds the debug field to command lines and passes
// the debug flag to the utility control plug-in; 2 builds command jobs
// without sending them; 3 remembers the last command line (lastCommand).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/notification_center.h"
#include "platform/core/value.h"
#include "servicekit/servicekit_keys.h"

namespace servicekit {

class VQPrinterReceiverHandler;
using Text = std::optional<std::string>;

class Servicekit2 {
 public:
  // The queue name is the printing manager's printer ID (the CUPS queue).
  static std::shared_ptr<Servicekit2> initWithQueName(const Text& queName, std::int16_t modelID,
                                                      std::int32_t debugFlag);
  // The same: the receiver is chosen by the queue's PPD, not by the
  // initialiser.
  static std::shared_ptr<Servicekit2> initForPCBundleWithQueName(const Text& queName,
                                                                 std::int16_t modelID,
                                                                 std::int32_t debugFlag);
  // Ends the receivers and their threads; a running command job is left to
  // the scheduler.
  ~Servicekit2();
  Servicekit2(const Servicekit2&) = delete;
  Servicekit2& operator=(const Servicekit2&) = delete;

  // --- notification target (nil changes nothing) ---------------------------------
  void setNotificationName(const Text& name);
  void setNotificationCenter(platform::NotificationCenter* center);
  Text notificationName() const;
  platform::NotificationCenter* notificationCenter() const;

  // --- cleaning --------------------------------------------------------------------------
  bool cleaning(const Text& group);
  bool deepCleaning(const Text& group);
  bool systemCleaning(const Text& group);
  bool rollerCleaning(const Text& feeder, std::int32_t count, std::int32_t number);
  bool platenCleaning();
  bool sheetCleaning();
  bool agitation();

  // --- test prints -------------------------------------------------------------------------
  bool nozzleCheck(const Text& feeder, const Text& cartridge);
  bool nozzleCheckWithInputBin(const platform::Value& inputBin, const platform::Value& mediaID);
  bool feedAdjustmentWithInputBin(const platform::Value& inputBin, const platform::Value& mediaID);
  bool headAlignmentCheck(const Text& feeder);
  bool pthPattern(const Text& feeder);
  bool pthPattern(const Text& feeder, bool toPPDFlag);
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option);
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option, bool toPPDFlag);
  // values: a dictionary of the entered alignment values (null: none).
  bool setHeadAlignment(const platform::Value& values, std::int32_t page);
  bool setHeadAlignment(const platform::Value& values, std::int32_t page, const Text& cartridge);

  // --- settings ------------------------------------------------------------------------------
  bool resetInkCounter(const Text& group);
  bool powerOff();
  bool updatePrinterSettingInformation();
  bool setSilentMode(bool on);
  bool setSilentMode(bool on, bool toPPDFlag);
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime);
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime,
                     bool toPPDFlag);
  bool setCustomSettings(const platform::Value& settings);
  bool setCustomSettings(const platform::Value& settings, bool toPPDFlag);
  bool setAutoPowerSettings(const platform::Value& settings);
  bool setAutoPowerSettings(const platform::Value& settings, bool toPPDFlag);
  bool setPlainPaperFeeder(const Text& feeder);
  bool setPlainPaperFeeder(const Text& feeder, bool toPPDFlag);
  bool setInkDetection(bool on);
  bool setInkDetection(bool on, bool toPPDFlag);
  bool setAccountID(const Text& accountID, const Text& user);
  bool setAccountIDArray(const platform::Value& accountIDs, const Text& user);

  // --- status ----------------------------------------------------------------------------------
  // Request bits (ZEPStatusRequest): 0x01 ink levels, 0x02 printer settings,
  // 0x04 alignment request, 0x08 battery, 0x10 waste ink, 0x20 media
  // parameters (cleared first). The direct-control receiver looks only at 0x01.
  void updatePrinterStatusWithRequests(std::int32_t requests);
  void updatePrinterStatus();

  // Values of the receiver the rule picks.
  platform::Value inkMessage();
  platform::Value batteryLevel();
  platform::Value maintenanceSettings();
  std::uint64_t totalPrintNumber();
  Text modelName();
  Text headRegion();
  platform::Value supportHeadRegions();
  Text cartridgeType();
  platform::Value regiRequest();
  std::uint32_t eidHeadRegion();
  std::uint32_t eidInkLowColor();
  std::uint32_t eidInkOutColor();
  std::uint32_t eidInkUnknownColor();
  bool isInkLevelCheckAvailable();
  bool isTotalPrintNumberAvailable();
  bool isPrinterWorking();
  bool isPrinterDone();
  bool isFunctionInfoSupported();
  bool isMaintenanceInfoSupported();
  bool isRegiRequestSupported();
  bool isFeederAvailable(std::int32_t feeder, std::int32_t type);
  // The form the utility's alignment flows ask: a command key
  // ("ZEPUtilityHeadAlignment", "ZEPUtilityHeadAlignmentCheck") and an
  // alignment type or nothing. Neither receiver knows a feeder by command
  // key: the command path answers NO, and on the direct path the command
  // creator answers NO for every key.
  bool isFeederAvailable(const Text& commandKey, const Text& type);
  // Values of the CUPS command-job receiver.
  platform::Value inkLevels();
  platform::Value wasteInkLevels();
  platform::Value mediaParametersArray();
  std::int32_t jobCount();
  std::int32_t printerState();
  platform::Value serverPPDSettings();
  bool isMarkerAttributeExists();
  Text lastCommand();
  // Of the direct-control receiver.
  bool isDiskSupported();
  // Always nil.
  platform::Value mediaInformations();
  // Whether the queue is still the one the object was made for.
  bool isPrinterIDValid();

  // --- media update and correction (direct-control receiver) ---------------------------------
  bool checkMediaUpdate();
  bool updateMediaWithInformation(const platform::Value& information);
  bool updateMedia();
  platform::Value correctMediaArray();
  platform::Value correctMediaDictionary();
  bool correctMediaWithCorrectMediaDictionary(const platform::Value& request);
  bool correctMediaWithCorrectMediaArray(const platform::Value& iccOrders);
  std::uint32_t updateMediaResult();
  std::uint32_t correctMediaResult();
  void terminateHelperTool();
  bool isPopHeaderDifference();
  static bool isRunningHelperTool();

  // --- PPD and clear coat (CUPS command-job receiver)
  // ---------------------------------------------
  bool updatePPD();
  bool ppdWriteAttrAndValue(const platform::Value& keywords);
  bool deleteClearCoatFiles(const platform::Value& uuids);
  platform::Value supportMediaArrayWithLanguage(const Text& language);
  platform::Value supportHeadAlignmentMediaArrayWithLanguage(const Text& language);

  // --- jobs ----------------------------------------------------------------------------------
  void setJobTitle(const Text& title);
  // Whether the command jobs sent from now on are removed from the queue's
  // job history when they have completed (not when they failed or were
  // cancelled, nor when this object ends before they do).
  void setRemovesCompletedJobs(bool removes);
  // Ends what runs: the command job (waiting until its status thread ends),
  // then the direct-control receiver's operation or media flow.
  void cancelJob();
  Text printerHistoryActionAtIndex(std::size_t index);
  platform::Value printerHistoryParamAtIndex(std::size_t index);

  // The dispatcher (for tests and the driver program).
  VQPrinterReceiverHandler& receiver() { return *receiver_; }

 private:
  Servicekit2() = default;
  std::unique_ptr<VQPrinterReceiverHandler> receiver_;
};

}  // namespace servicekit
