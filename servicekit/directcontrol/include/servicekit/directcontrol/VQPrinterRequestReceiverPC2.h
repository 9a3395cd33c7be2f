// VQPrinterRequestReceiverPC2: the direct-control receiver, for a queue whose
// PPD is not the driver's own, and for every queue's media functions.
//
// It does not talk to the printer itself. At creation it loads the utility
// control plug-in (Devicelink2) from its install path, makes the plug-in's
// principal object for the queue and turns each request into one call of
// the plug-in's protocol (ZEPUtilityPrinterControl). The plug-in runs the
// operation on its own worker and posts its status under the plug-in
// notification name (queue name + "updateZEPUtilityPrinter") with its object
// as sender; this receiver relays what its own plug-in object posts as
// status notifications of the maintenance object.
//
// Relay: one thread per receiver takes the plug-in's notifications in the
// order they arrived (relay.cpp). A status with a status code becomes 0x8000,
// any other status 0x0002; the end signal (a notification without user
// info) continues a media flow, or ends an ordinary request with 0x0004.
//
// The media flows (media_check.cpp, media_update.cpp, media_correction.cpp)
// run step by step on the relay thread (after the plug-in's end signals) and
// on the main loop (after the privileged helper's replies). Every step stops
// once the cancel flag is set (cancelJob, or a flow that gives up); the next
// request clears it. The flows' state is kept under one lock; nothing is
// posted while it is held. A failed call of the helper (no helper, no
// answer) gives the flow up at once. The update's final 0x0004 comes from a
// thread of its own, so an observer never holds up the main loop.
//
// One request at a time (activity.cpp): while a request or media flow of
// this receiver runs, another request answers NO, posts nothing and records
// no history, as on the command-job path. The newest history keyword thus
// always names what runs, which the relay and the flows rely on. A request
// runs until the plug-in's end signal, a media flow until it ends or gives
// up; a cancel ends either at once (the plug-in posts nothing more for an
// operation it cancelled, and takes the next one after it). A completed
// status read of the plug-in posts the reasons that carry its values before
// its end; the command-job receiver keeps them (its values are the
// maintenance object's on either path), and the settings and alignment
// request read here fall back on them. The battery level does not: the
// plug-in has none, so this path shows none.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/notification_center.h"
#include "platform/core/value.h"
#include "servicekit/framework/VQPrinterRequestReceiver2.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"
#include "servicekit/mediaupdate/ZEPMediaUpdateManager.h"
#include "servicekit/mediaupdate/media_update_keys.h"
#include "servicekit/mediaupdate/media_update_seams.h"
#include "servicekit/mediaupdate/media_update_steps.h"

class ZEPUtilityPrinterControl;

namespace servicekit {

class VQPrinterReceiverHandler;

// Where the plug-in is installed (resolved through the path table).
inline constexpr const char* kUtilityControlPluginPath =
    "/Library/Printers/Kelvo/QKPrinter/Plugins/ZEPUtility/Devicelink2.bundle";
// Where the shared ICC profiles are installed.
inline constexpr const char* kInstalledICCProfilesFolder =
    "/Library/Printers/Kelvo/QKPrinter/Resources/ICCProfiles";

class VQPrinterRequestReceiverPC2 final
    : public VQPrinterRequestReceiver2,
      public ZEPXPCServiceHandlerDelegate,
      public ZEPMediaUpdateReceiver,
      public std::enable_shared_from_this<VQPrinterRequestReceiverPC2> {
 public:
  static std::shared_ptr<VQPrinterRequestReceiverPC2> initWithModelID(
      std::int16_t modelID, const Text& printerID, std::int32_t debugMode,
      VQPrinterReceiverHandler* handler, std::shared_ptr<PrintingSystem> system);
  ~VQPrinterRequestReceiverPC2() override;
  void shutDown() override;

  // The plug-in notification name: the queue name + "updateZEPUtilityPrinter".
  std::string pluginNotificationName() const;
  // The plug-in's object; null when the plug-in could not be loaded.
  const std::shared_ptr<ZEPUtilityPrinterControl>& printerController() const {
    return printerController_;
  }
  const std::shared_ptr<ZEPXPCServiceHandler>& zep_xpcHandler() const { return xpcHandler_; }
  // Waits until the relay has passed on every notification it was handed
  // (tests and diagnostics).
  void waitForRelay();

  // --- requests (requests.cpp) ---------------------------------------------------------
  bool cleaning(const Text& group) override;
  bool deepCleaning(const Text& group) override;
  bool systemCleaning(const Text& group) override;
  bool rollerCleaning(const Text& feeder, std::int32_t count, std::int32_t number) override;
  bool platenCleaning() override;
  bool sheetCleaning() override;
  bool agitation() override;
  bool nozzleCheck(const Text& feeder, const Text& cartridge) override;
  bool nozzleCheckWithInputBin(const platform::Value& inputBin,
                               const platform::Value& mediaID) override;
  bool feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                  const platform::Value& mediaID) override;
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder, const Text& cartridge,
                     const Text& option) override;
  bool headAlignmentCheck(const Text& feeder) override;
  bool pthPattern(const Text& feeder) override;
  bool resetInkCounter(const Text& group) override;
  bool powerOff() override;
  bool setHeadAlignment(const platform::Value& values, std::int32_t page) override;
  bool setHeadAlignment(const platform::Value& values, std::int32_t page,
                        const Text& cartridge) override;
  bool setSilentMode(bool on) override;
  bool setSilentMode(const Text& setting, const Text& startTime, const Text& endTime) override;
  bool setCustomSettings(const platform::Value& settings) override;
  bool setPlainPaperFeeder(const Text& feeder) override;
  bool setInkDetection(bool on) override;
  void updatePrinterStatusWithRequests(std::int32_t requests) override;
  void updatePrinterStatus() override;
  void cancelJob() override;
  // Gives a media flow up: the cancel flag, the timer stopped, 0x0004.
  void cancelProcess();

  // --- values, read from the plug-in on every call (values.cpp) ------------------------------
  Text modelName() override;
  bool isDiskSupported() override;
  Text headRegion() override;
  Text cartridgeType() override;
  bool isInkLevelCheckAvailable() override;
  platform::Value inkLevels();
  platform::Value inkMessage() override;
  platform::Value batteryLevel() override;
  platform::Value maintenanceSettings() override;
  platform::Value regiRequest() override;
  std::uint32_t eidHeadRegion() override;
  std::uint32_t eidInkLowColor() override;
  std::uint32_t eidInkOutColor() override;
  std::uint32_t eidInkUnknownColor() override;
  bool isTotalPrintNumberAvailable() override;
  std::uint64_t totalPrintNumber() override;
  bool isPrinterWorking() override;
  bool isPrinterDone() override;
  platform::Value supportHeadRegions() override;
  bool isFunctionInfoSupported() override;
  bool isMaintenanceInfoSupported() override;
  bool isRegiRequestSupported() override;
  bool isFeederAvailable(std::int32_t feeder, std::int32_t type) override;
  bool isMarkerAttributeExists() override { return false; }
  Text printerCurrentJob();
  std::optional<platform::Data> popHeader();
  std::optional<platform::Dictionary> printerMDX();
  std::optional<platform::Dictionary> printerMDN();
  std::optional<platform::Dictionary> printerICCProfile();

  // --- media flows -----------------------------------------------------------------------------
  bool checkMediaUpdate();
  bool updateMediaWithInformation(const platform::Value& information);
  platform::Value correctMediaArray();
  platform::Value correctMediaDictionary();
  bool correctMediaWithCorrectMediaDictionary(const platform::Value& request);
  void terminateHelperTool();
  bool zep_isPopDateDifference() const;
  std::uint32_t zep_updateMediaResult() const;
  std::uint32_t zep_correctMediaResult() const;
  platform::Value zep_updateMediaList() const;
  bool zep_jobCanceled() const override { return jobCanceled_.load(); }

  // The privileged helper's replies (main loop).
  void preAuthorizationXPCResponse(const HelperReply& reply) override;
  void updateMediaXPCResponse(const HelperReply& reply) override;
  void correctMediaXPCResponse(const HelperReply& reply) override;
  void correctMediaAuthorizationXPCResponse(const HelperReply& reply) override;

 private:
  VQPrinterRequestReceiverPC2(std::int16_t modelID, const Text& printerID, std::int32_t debugMode,
                              std::shared_ptr<PrintingSystem> system,
                              const VQPrinterReceiverHandler* dispatcher);
  void setUp(VQPrinterReceiverHandler* handler);

  // The common steps of a forwarded request: refused while another runs;
  // cancel flag cleared; a valid queue calls the plug-in (its YES sends the
  // start notification); an invalid one posts 0x9000; the history entry in
  // every case.
  bool forward(int jobType, const std::function<bool(ZEPUtilityPrinterControl&)>& call,
               const std::function<void()>& recordHistory);
  void postInvalidQueue();

  // --- one request at a time (activity.cpp) ---
  enum class Activity { Idle, Request, MediaFlow };
  // Takes the receiver for a request or media flow; false while another runs.
  bool claim(Activity what);
  // Ends `what` when it is what runs.
  void release(Activity what);
  // Calls the plug-in for an operation that answers nothing; true when the
  // plug-in announced it (it posts its start before it returns).
  bool pluginAnnounced(const std::function<void(ZEPUtilityPrinterControl&)>& call);
  // Posts the media update's final 0x0004 from a thread of its own.
  void endUpdateOnItsOwnThread();

  // --- relay (relay.cpp) ---
  void zepPrinterMediaUpdate(const platform::Notification& notification);
  // The reasons and ink marker names a completed status read of the plug-in
  // posted: their values go where the maintenance object reads them.
  void takePostedStatus(const platform::Value& reasons, const platform::Value& markerNames);
  void relayLoop();
  void holdRelay();
  void releaseRelay();
  void zepPrinterMediaNotification(const platform::Dictionary& userInfo);

  // --- media flows ---
  std::shared_ptr<ZEPMediaUpdateManager> ensureManager();
  void zepEndCheckMediaUpdateWithInfo();
  void zepEndUpdateMediaPopHeader();
  void zepUpdateMediaInfo();
  void zepUpdateMediaMDXWithTOLMID(const std::string& tolmID);
  void zepEndUpdateMediaMDX();
  void zepUpdateMediaMDNWithTOLMID(const std::string& tolmID);
  void zepEndUpdateMediaMDN();
  void zepUpdateMediaICCWithUpdateDic(const platform::Dictionary& entry);
  void zepEndUpdateMediaICC();
  // The PPD edit and the save request; false when it gave up or stopped.
  void zepMediaUpdateEditingPPDWithMediaArray(const platform::Array* mediaArray);
  void giveUpUpdate(std::uint32_t code);
  void giveUpCorrection(std::uint32_t code);
  void correctMedia();
  void postProgress(double percent);
  // Finds the first list entry of a TOLM ID and applies change to it; false
  // when there is no list or entry.
  bool changeMediaEntry(const std::string& tolmID,
                        const std::function<void(platform::Dictionary&)>& change);

  std::int32_t debugMode_;
  std::shared_ptr<ZEPUtilityPrinterControl> printerController_;
  // The plug-in object's address, which its notifications carry as sender;
  // set once the object is this receiver's.
  std::atomic<const void*> controllerIdentity_{nullptr};
  std::shared_ptr<ZEPXPCServiceHandler> xpcHandler_;
  platform::ScopedObserver pluginObserver_;
  std::atomic<bool> jobCanceled_{false};

  // The relay's queue and thread.
  std::mutex relayLock_;
  std::condition_variable relayWake_;
  std::deque<platform::Dictionary> relayQueue_;
  bool relaying_ = false;  // a notification is being passed on
  // While a request starts, the relay holds back what the plug-in posts, so
  // that the request's start notification comes first.
  int relayHolds_ = 0;
  bool relayStopping_ = false;
  // How many notifications this receiver's plug-in object has posted.
  std::uint64_t pluginPosts_ = 0;
  std::thread relayThread_;

  // What runs (one at a time).
  std::mutex activityLock_;
  Activity activity_ = Activity::Idle;
  // The thread that posts the media update's final 0x0004.
  std::mutex endingLock_;
  std::thread endingThread_;

  // The media flows' state.
  mutable std::mutex flowLock_;
  std::shared_ptr<ZEPMediaUpdateManager> mediaUpdateManager_;
  bool isPopDateDifference_ = false;
  std::uint32_t updateMediaResult_ = 0xFFFF;
  std::optional<platform::Array> updateMediaList_;
  MediaUpdateOptions options_;
  std::uint32_t correctMediaResult_ = 0xFFFF;
  std::optional<platform::Dictionary> correctMediaDic_;
};

}  // namespace servicekit
