// VQPrinterRequestReceiver2: the base of the two receivers (the CUPS
// command-job receiver and the direct-control receiver).
//
// It holds what identifies the queue, composes every status notification and
// hands it to the dispatcher that owns it (which posts it), gives each request
// its start message through the status interpreter, and provides a default
// version of every request the dispatcher routes by its rule. A default
// version records the request in the action history and answers NO (or
// nothing, 0, nil); a receiver implements a request by doing its work and then
// calling the default version, so that the history entry follows the start
// notification.
//
// Arguments the caller may leave out (nil) are optionals; dictionaries and
// arrays are platform values, null for nil. Values are read and requests made
// from any thread; the base class keeps its own state under a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "servicekit/framework/printing_system.h"

namespace statuskit {
class Statuskit;
}

namespace servicekit {

class VQPrinterReceiverHandler;

using Text = std::optional<std::string>;

class VQPrinterRequestReceiver2 {
 public:
  virtual ~VQPrinterRequestReceiver2();
  VQPrinterRequestReceiver2(const VQPrinterRequestReceiver2&) = delete;
  VQPrinterRequestReceiver2& operator=(const VQPrinterRequestReceiver2&) = delete;

  // --- identity and plain accessors -----------------------------------------
  const Text& printerID() const { return currentPrinterID_; }
  std::int16_t zep_modelID() const { return modelID_; }
  void setJobTitle(const Text& title);
  Text jobTitle() const;
  // Whether the command jobs sent from now on leave the queue's job history
  // once they have completed (a dialog's housekeeping requests, which a
  // person never asked for, stay out of the list of their jobs).
  void setRemovesCompletedJobs(bool removes) { removesCompletedJobs_.store(removes); }
  bool removesCompletedJobs() const { return removesCompletedJobs_.load(); }
  // The owning maintenance object: the sender of every notification. A null
  // object is ignored.
  void setMaintenanceObject(const void* object);
  VQPrinterReceiverHandler* zep_handlerObject() const { return handler_.load(); }
  void setZep_handlerObject(VQPrinterReceiverHandler* handler) { handler_.store(handler); }
  statuskit::Statuskit* zep_status() const { return status_.get(); }
  const std::shared_ptr<PrintingSystem>& printingSystem() const { return system_; }

  // --- notifications ---------------------------------------------------------
  // The status interpreter's default message of a job type; none for a type
  // of 0 or below (as a 16-bit value) or one without a message.
  Text defaultMessageWithJobType(int jobType);
  // Hands a status dictionary to the dispatcher; false without one, or when
  // it did not post.
  bool sendNotify(const platform::Dictionary& status);
  // Builds {message (when not empty), event code, status code,
  // ZEPPMStatusCode, custom info (when given)} and sends it.
  bool sendNotifyWithMessageKey(const Text& message, int eventCode, int statusCode,
                                std::uint16_t pmStatusCode,
                                const platform::Dictionary* customInfo = nullptr);
  // The start notification of a request (0x0001 with the job type's default
  // message); nothing when the job type has no message.
  bool sendStartNotification(int jobType, const platform::Dictionary* customInfo = nullptr);

  // --- action history (the dispatcher's) ------------------------------------------
  void printerUpdateHistory(const std::string& keyword, const platform::Value& param = {});
  Text printerHistoryActionAtIndex(std::size_t index) const;
  platform::Value printerHistoryParamAtIndex(std::size_t index) const;

  // --- validity -----------------------------------------------------------------
  // YES when the device URI read at creation is of a supported connection and
  // the queue still has that URI.
  bool isPrinterIDValid();
  // A null URI is not supported; one without a scheme is; otherwise the
  // scheme must be one of the suite's connections (case ignored).
  static bool isSupportConnectionWithDeviceURI(const Text& deviceURI);
  const Text& currentPrinterURI() const { return currentPrinterURI_; }

  // --- requests routed by the dispatcher's rule -----------------------------------
  virtual bool cleaning(const Text& group);
  virtual bool deepCleaning(const Text& group);
  virtual bool systemCleaning(const Text& group);
  virtual bool rollerCleaning(const Text& feeder, std::int32_t count, std::int32_t number);
  virtual bool platenCleaning();
  virtual bool sheetCleaning();
  virtual bool agitation();
  virtual bool nozzleCheck(const Text& feeder, const Text& cartridge);
  virtual bool nozzleCheckWithInputBin(const platform::Value& inputBin,
                                       const platform::Value& mediaID);
  virtual bool feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                          const platform::Value& mediaID);
  virtual bool headAlignmentCheck(const Text& feeder);
  virtual bool pthPattern(const Text& feeder);
  virtual bool headAlignment(const Text& type, std::int32_t page, const Text& feeder,
                             const Text& cartridge, const Text& option);
  virtual bool setHeadAlignment(const platform::Value& values, std::int32_t page);
  virtual bool setHeadAlignment(const platform::Value& values, std::int32_t page,
                                const Text& cartridge);
  virtual bool resetInkCounter(const Text& group);
  virtual bool powerOff();
  virtual bool updatePrinterSettingInformation();
  virtual bool setSilentMode(bool on);
  virtual bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime);
  virtual bool setCustomSettings(const platform::Value& settings);
  virtual bool setAutoPowerSettings(const platform::Value& settings);
  virtual bool setPlainPaperFeeder(const Text& feeder);
  virtual bool setInkDetection(bool on);
  virtual bool setAccountID(const Text& accountID, const Text& user);
  virtual bool setAccountIDArray(const platform::Value& accountIDs, const Text& user);
  virtual bool ppdWriteAttrAndValue(const platform::Value& keywords);
  virtual void updatePrinterStatusWithRequests(std::int32_t requests);
  virtual void updatePrinterStatus();
  virtual void cancelJob() {}

  // Ends the receiver's threads and detaches it from its dispatcher, which is
  // going away: nothing is posted or recorded from then on. Called by the
  // dispatcher's destructor; a subclass stops its threads, then calls this.
  virtual void shutDown() { handler_.store(nullptr); }

  // --- status values (nil, 0 or NO by default) -------------------------------------
  virtual platform::Value inkMessage() { return {}; }
  virtual platform::Value batteryLevel() { return {}; }
  virtual platform::Value maintenanceSettings() { return {}; }
  virtual std::uint64_t totalPrintNumber() { return 0; }
  virtual Text modelName() { return {}; }
  virtual Text headRegion() { return {}; }
  virtual platform::Value supportHeadRegions() { return {}; }
  virtual Text cartridgeType() { return {}; }
  virtual platform::Value regiRequest() { return {}; }
  virtual std::uint32_t eidHeadRegion() { return 0; }
  virtual std::uint32_t eidInkLowColor() { return 0; }
  virtual std::uint32_t eidInkOutColor() { return 0; }
  virtual std::uint32_t eidInkUnknownColor() { return 0; }
  virtual bool isInkLevelCheckAvailable() { return false; }
  virtual bool isTotalPrintNumberAvailable() { return false; }
  virtual bool isPrinterWorking() { return false; }
  virtual bool isPrinterDone() { return false; }
  virtual bool isFunctionInfoSupported() { return false; }
  virtual bool isMaintenanceInfoSupported() { return false; }
  virtual bool isRegiRequestSupported() { return false; }
  virtual bool isFeederAvailable(std::int32_t /*feeder*/, std::int32_t /*type*/) { return false; }
  // By command key and alignment type: no receiver knows one (the direct
  // path's command creator answers NO to every key).
  bool isFeederAvailable(const std::optional<std::string>& /*commandKey*/,
                         const std::optional<std::string>& /*type*/) {
    return false;
  }
  virtual bool isDiskSupported() { return false; }
  virtual bool isMarkerAttributeExists() { return false; }
  virtual platform::Value serverPPDSettings() { return platform::Dictionary{}; }

 protected:
  // Without a queue name nothing is set up (no status interpreter, no URI).
  // The device URI the validity test compares with is the one the
  // dispatcher read when the maintenance object was made (a receiver made
  // later must not take a URI changed meanwhile for the queue's own); a
  // receiver without dispatcher reads it now.
  VQPrinterRequestReceiver2(std::int16_t modelID, const Text& printerID,
                            std::shared_ptr<PrintingSystem> system,
                            const VQPrinterReceiverHandler* dispatcher = nullptr);
  const void* maintenanceObject() const;

 private:
  // The dispatcher that owns this receiver; null once it is going away.
  std::atomic<VQPrinterReceiverHandler*> handler_{nullptr};
  const Text currentPrinterID_;
  Text currentPrinterURI_;
  const std::int16_t modelID_;
  std::shared_ptr<PrintingSystem> system_;
  std::shared_ptr<statuskit::Statuskit> status_;

  mutable std::mutex lock_;  // the title, the object, the status interpreter's job type
  Text jobTitle_;
  std::atomic<bool> removesCompletedJobs_{false};
  const void* maintenanceObject_ = nullptr;
  bool printerIDIsValid_ = false;
};

}  // namespace servicekit
