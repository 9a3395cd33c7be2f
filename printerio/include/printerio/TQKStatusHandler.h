// TQKStatusHandler: the status engine of one printer connection.
//
// Two threads work for it while a job or a status request runs:
//
//   update thread (StartUpdate .. EndUpdate): every cycle reads the device ID
//     (at most every 4 s), then the status (packets from the session, or the
//     XML GetStatus answer when the link asks for XML), and, when asked, a
//     capability document; it feeds all of it to the status interpreter
//     (Statuskit) and keeps the last error and time. A link failure becomes a
//     module status (768 not responding, 774 other) for the check thread.
//   check thread (StartCheck .. EndCheck): once a second turns what the
//     interpreter knows into notifications (error information, the ink,
//     waste-ink, setting, alignment and media reasons, marker attributes, a
//     cancelled job) and publishes the check state for the job manager.
//
// Around them the class answers the status questions of the printer manager
// and the job manager. Both threads wait on the handler's clock, so a test
// drives the cycles with a manual clock; destroying the handler ends both
// threads. Developer overrides of the device ID and the status (files
// "Dummy_DeviceID" and "Dummy_Status") are read only from a service folder
// owned by root and closed to group and others, and only up to 65,536 bytes.
#pragma once

#include <platform/core/clock.h>
#include <platform/core/value.h>
#include <printerio/TQKStatusNotification.h>
#include <printerio/TQKStatusTimer.h>
#include <printerio/ZEPIOStatus.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace statuskit {
class Statuskit;
}

namespace printerio {

class TQKPrinterIO;

// Status codes of the status handler.
inline constexpr std::int32_t kQKStatusNotStarted = -1300;  // asked before StartUpdate
inline constexpr std::int32_t kQKStatusNoValue = -10005;    // the interpreter has no such value

// Module statuses the update thread raises.
inline constexpr std::int32_t kQKModuleNotResponding = 768;
inline constexpr std::int32_t kQKModuleCommunicationError = 774;

// Check states.
inline constexpr std::int32_t kQKCheckStarted = 1;
inline constexpr std::int32_t kQKCheckJobRunning = 2;
inline constexpr std::int32_t kQKCheckJobDone = 3;
inline constexpr std::int32_t kQKCheckStoppedByError = 4;
inline constexpr std::int32_t kQKCheckJobCanceled = 5;

// Names of the developer override files in the service folder.
inline constexpr const char* kQKDummyDeviceIDFile = "Dummy_DeviceID";
inline constexpr const char* kQKDummyStatusFile = "Dummy_Status";

// Status codes of the hard-disk query.
inline constexpr std::int32_t kQKStatusHDDInfoUnavailable = -1200;

// The capability service types: "media" asks for the pop header, "device"
// for the device's capabilities (its hard disk, its job queue).
inline constexpr const char* kQKCapabilityServiceMedia = "media";
inline constexpr const char* kQKCapabilityServiceDevice = "device";

// The request documents the update thread sends (also written by the queue
// setup tool): the XML command envelope with the service type escaped. The
// device request carries no format element.
std::string QKStatusGetStatusRequest();
std::string QKStatusGetCapabilityRequest(std::string_view serviceType);
// The transport attribute a capability request of that type travels through.
const char* QKStatusCapabilityAttribute(std::string_view serviceType);

class TQKStatusHandler {
 public:
  TQKStatusHandler();
  // Ends the check and update threads when they still run.
  virtual ~TQKStatusHandler();
  TQKStatusHandler(const TQKStatusHandler&) = delete;
  TQKStatusHandler& operator=(const TQKStatusHandler&) = delete;

  // Seams, set before Initialize: the clock of both threads and of the
  // timers, the service folder of the overrides, the source of the queue's
  // reasons (used by the notification object).
  void SetClock(std::shared_ptr<const platform::Clock> clock);
  void SetServiceFolder(std::filesystem::path folder) { serviceFolder_ = std::move(folder); }
  void SetQueueReasonReader(ZEPQueueReasonReader reader);
  // Where the notification's status lines go instead of standard error.
  // Set before Initialize.
  void SetStatusLineWriter(ZEPStatusLineWriter writer);
  // Called by each thread ("update", "check") with its cycle count just
  // before it waits for its next cycle, with its lock held: tests wait for
  // it before they move a manual clock. Must not call into the handler.
  using CycleHook = std::function<void(const char* thread, std::uint64_t cycle)>;
  void SetCycleHook(CycleHook hook) { cycleHook_ = std::move(hook); }

  // --- set-up and control ------------------------------------------------------
  int Initialize(std::string_view deviceURI, std::int16_t modelID, TQKPrinterIO* session,
                 statuskit::Statuskit* statusInterpreter, void* context,
                 ZEPNotificationProcPtr callback);
  int Initialize(std::string_view deviceURI, std::int16_t modelID, void* bundle,
                 TQKPrinterIO* session, const platform::Value& data, void* context,
                 ZEPNotificationProcPtr callback);
  int InitializeWithAddress(const platform::Data& printerAddress, std::int16_t modelID,
                            void* bundle, TQKPrinterIO* session, const platform::Value& data,
                            void* context, ZEPNotificationProcPtr callback);

  int StartUpdate();
  int EndUpdate();
  void SetUpdateCapability(const char* serviceType);
  void SetUpdateResource(const char* name);
  void SetPrintingSystem(std::int32_t value);
  void SetJobID(std::int32_t id) { jobID_ = id; }
  void SetJobType(std::int32_t type);
  void SetQKPrinterIO(TQKPrinterIO* session) { session_ = session; }
  void SetPrinterStatusMask(std::int32_t mask) { printerStatusMask_ = mask; }
  void SetJobDescription(const std::string& text);
  void SetUserName(const std::string& text);
  void SetComputerName(const std::string& text);
  void SetPrinterID(const std::string&) {}
  void SetQKPrintSettingInfo(const platform::Value&) {}
  void SetJobCancelCheckInfo(const platform::Value&) {}
  void SetStoredStatusCheckInfo(const platform::Value&) {}
  void StartSSRResponseWaitTimer(std::uint64_t) {}

  void ResetQKStatus();
  void ResetNotification();
  void ResetSSRResponseWaitTimer();
  std::int32_t CheckUpdateStatus();
  std::uint64_t UpdatedTime();  // nanoseconds on the handler's clock, 0 = none
  // How many status reads the update thread has fed to the interpreter over
  // the handler's life. A read counted after some moment began after it
  // only from the second one on (the first may have been under way).
  std::uint64_t StatusReadCount() const { return statusReads_; }
  void NotifyDefaultStatus();
  void NotifyLastStatus() {}
  void ClearRemainedStatus();
  int ClearLastStatus();
  int DeleteStoredStatus();

  // --- XML answers (null without interpreter or answer) ----------------------------
  platform::Value CopyJobID();
  platform::Value CopyJobID(std::string_view command);
  platform::Value CopyResponseString(std::string_view command);
  platform::Value CopyResponseRawData(std::string_view command);
  // The data of a ReceiveData answer; *moreData (when given) says whether
  // the printer has more of the resource to send.
  platform::Value CopyReceiveData(std::string_view command, bool* moreData = nullptr);
  void RemovePacket(std::string_view command);
  void ClearBuffer();

  // --- status queries ------------------------------------------------------------
  std::int32_t GetPrinterDestination(std::int32_t* destination);
  std::int32_t GetPrintHeadRegionInfomation(std::uint32_t* region);
  platform::Value CreateSerialNumber();
  platform::Value CreateMediaInfo();
  std::int32_t GetInkLevelCheckCapability(std::int32_t* kind, std::int32_t* flag);
  std::int32_t GetEIDInkLowInfo(std::uint32_t* mask);
  std::int32_t GetEIDInkOutInfo(std::uint32_t* mask);
  std::int32_t GetEIDInkUnknownInfo(std::uint32_t* mask);
  std::int32_t GetQKDMCartridgeType(std::int32_t* type);
  std::int32_t GetHeadCalibration(std::uint8_t* data, std::uint64_t* length);
  std::int32_t GetRankCalibration(std::uint8_t* data, std::uint64_t* length);
  std::int32_t GetRegistration(std::uint8_t* data, std::uint64_t* length);
  std::int32_t GetASFPhotoDeckLeverInfo(std::int32_t* value);
  std::int32_t GetPaperFeedSwitchInfo(std::int32_t* value);
  std::int32_t GetMediaSenseInfo(std::uint8_t* data, std::int32_t* state);
  std::int32_t GetCDRPrintingSupportInfo(std::uint8_t* flag);
  std::int32_t GetInkSaveModeInfo(std::uint8_t* flag);
  std::int32_t GetPlainPaperFeeder(std::int32_t* value);
  std::int32_t GetPaperGap(std::int32_t* value);
  std::int32_t GetPrintNumber(std::int32_t index, std::int32_t* number);
  std::int32_t GetSupportHeadRegions(std::int32_t* count, std::int32_t* list);
  bool DeviceIDInfoIsAvailable();
  bool StatusInfoIsAvailable();
  bool InkLevelIsAvailable();
  // Whether the printer's status read last reports an error (not a warning).
  bool PrinterReportsError();
  bool PrinterHasQueue();
  bool NMMPIsSupported();
  // Whether the printer has a hard disk: 0 with *hasDisk set once the
  // interpreter has the printer's hard-disk information; -1300 before
  // Initialize; the last update error while there is one; else -1200 (and
  // *hasDisk false) while the information is missing.
  std::int32_t GetHDDInfo(bool* hasDisk);
  bool PaperSourceSizeErrIsDetected();
  std::int32_t IsDefaultStatus(std::uint8_t* flag);
  std::int32_t PrinterIsTOLM(std::uint8_t* flag);
  bool PrintNumberIsAvailable() { return false; }
  bool FunctionInfoIsSupported() { return false; }
  bool MaintenanceInfoIsSupported() { return true; }
  bool RegiRequestIsSupported() { return true; }
  std::int32_t CheckSSRResponse(std::uint8_t* flag);
  std::int32_t GetSSRCommand(std::uint8_t* data, std::uint64_t* length);
  std::int32_t GetSSRResetCommand(std::uint8_t* data, std::uint64_t* length);
  platform::Value CreateDeviceIDMDL() { return platform::Value(); }
  platform::Value CopyStatusString() { return platform::Value(); }
  std::int32_t GetDeviceIDMDL() { return 0; }
  bool DateAvailable() { return true; }
  std::int32_t PrintProgress(std::int32_t* current, std::int32_t* completed);
  std::int32_t IsPrinterReady(std::int32_t pages);

  // 1 usb, 2 FireWire, 3 network, 4 Bluetooth, -1 anything else.
  static std::int32_t GetConnectionType(const platform::Data* printerAddress);
  // The CUPS job state of a job of the queue named by PRINTER; 0 on failure.
  static std::int32_t IPPJobState(std::int32_t jobID);

  // --- check thread and job tracking ---------------------------------------------
  int StartCheck();
  int EndCheck();
  std::int32_t CheckState();
  // The check state with the status read count from which it was published:
  // a printer holds its last job's end (done or cancelled) for a while, so
  // the job manager takes such a state as its own job's only when it comes
  // from a status read that began after the job's StartJob.
  std::int32_t CheckState(std::uint64_t* statusReads);
  int NotifyPrinterModuleStatus(std::int32_t status, std::int32_t kind, const std::string& text);
  int NotifyPrinterModuleStatus(std::int32_t status, std::int32_t kind, const std::string& text,
                                std::int32_t result);

  std::int32_t PrintJobStarted(std::uint8_t* flag);
  std::int32_t QKLJobStarted(std::uint8_t* flag) { return PrintJobStarted(flag); }
  std::int32_t PrintJobDone(std::uint8_t* flag);
  std::int32_t QKLJobDone(std::uint8_t* flag) { return PrintJobDone(flag); }
  std::int32_t PrinterJobCanceled(std::int32_t* code);
  std::int32_t JobCancelDone(std::uint8_t* flag);
  std::int32_t PrinterIsBusy(std::uint8_t* flag);
  std::int32_t PrinterIsIdle(std::uint8_t* flag);
  std::int32_t PrinterIsSleeped(std::uint8_t* flag);

  // Printer checks: this library reports no problem.
  std::int32_t CheckPrinterError() { return 0; }
  std::int32_t CheckTKUTankInfo(std::int32_t index, std::uint8_t* first, std::uint8_t* second,
                                std::int32_t* code);
  std::int32_t CheckTKUInkLevel(std::int32_t index, std::int32_t* value, std::uint8_t* first,
                                std::uint8_t* second, std::int32_t* code);
  std::int32_t CheckDiskMedia(std::int32_t* value, std::uint8_t* flag, std::int32_t* code);
  std::int32_t CheckDiskMediaWithPRC(std::int32_t* value, std::uint8_t* flag, std::int32_t* code);
  std::int32_t CheckManualFeedWithPRC(std::int32_t* value, std::uint8_t* flag, std::int32_t* code);
  std::int32_t CheckFrontFeedPrinting(std::int32_t* value, std::uint8_t* flag, std::int32_t* code);
  std::int32_t CheckMediaSupplyMismatch(std::int32_t* value, std::uint8_t* flag,
                                        std::int32_t* code);
  std::int32_t CheckMediaSupplyAndPaperFeedSwitch(std::uint8_t* flag, std::int32_t* code);
  std::int32_t CheckFineArtPaperFeedSwitch(std::uint8_t* flag, std::int32_t* code);

  // For tests and the job manager's logs.
  TQKStatusNotification* Notification() const { return notification_.get(); }
  bool UpdateRunning() const { return updateStarted_; }

 private:
  void CommonInitialize(std::int16_t modelID, TQKPrinterIO* session, void* context,
                        ZEPNotificationProcPtr callback);
  void UpdateQKStatusThread();
  // The steps of one update cycle.
  ZEPIOStatus ReadDeviceID(TQKPrinterIO* session, std::vector<std::uint8_t>& buffer,
                           std::vector<std::uint8_t>& deviceID);
  ZEPIOStatus ReadStatus(TQKPrinterIO* session, bool xmlMode, bool readingResource,
                         ZEPIOStatus lastResult, std::vector<std::uint8_t>& buffer,
                         const std::vector<std::uint8_t>& deviceID);
  ZEPIOStatus FetchCapability(TQKPrinterIO& session, const std::string& serviceType,
                              bool* completed);
  platform::Clock::Duration SettleOutcome(TQKPrinterIO* session, ZEPIOStatus& result);
  void CheckQKStatusThread();
  std::int32_t CheckCycle(std::int32_t localState);
  void SetModuleStatus(std::int32_t status);
  // -1300 before StartUpdate, else the last update error (0 when none).
  std::int32_t StartedAndLastError();
  std::optional<std::string> ReadOverride(const char* name) const;

  std::shared_ptr<const platform::Clock> clock_ = platform::steadyClock();
  std::filesystem::path serviceFolder_;
  ZEPQueueReasonReader queueReasonReader_;
  ZEPStatusLineWriter statusLineWriter_;
  CycleHook cycleHook_;

  std::string deviceURI_;
  std::optional<platform::Data> printerAddress_;
  std::int16_t modelID_ = 0;
  void* bundle_ = nullptr;
  TQKPrinterIO* session_ = nullptr;
  void* context_ = nullptr;
  std::int32_t printingSystem_ = 0;
  std::int32_t jobID_ = 0;
  std::int32_t jobType_ = 0;
  std::unique_ptr<TQKStatusNotification> notification_;
  std::unique_ptr<TQKStatusTimer> timer_;
  std::int32_t printerStatusMask_ = 0;
  std::atomic<bool> updateStarted_{false};  // read by the check thread
  std::uint8_t discFlag_ = 0;
  statuskit::Statuskit* statusInterpreter_ = nullptr;

  // Update record: the update lock guards the last error and time, the
  // response lock serialises the answer calls, the control lock guards the
  // requests and the stop flag.
  std::thread updateThread_;
  std::mutex updateLock_;
  std::int32_t lastUpdateError_ = 0;
  std::uint64_t lastUpdateTime_ = 0;
  std::mutex responseLock_;
  std::mutex controlLock_;
  std::condition_variable controlCondition_;
  bool updateStop_ = false;
  std::optional<std::string> capabilityServiceType_;
  std::optional<std::string> resourceName_;
  std::uint64_t bufferSize_ = 65536;
  std::int32_t updateJobType_ = 0;
  TQKPrinterIO* updateSession_ = nullptr;
  std::atomic<std::uint64_t> statusReads_{0};
  // Held while the update thread hands a read to the interpreter and while
  // the check thread takes the printer's supplies, settings and media from
  // it, so that the check thread never reports some of a read without the
  // rest (the interpreter locks each query on its own).
  std::mutex interpreterReadLock_;

  // Check record. Its locks live as long as the handler, because the
  // update thread writes the module status before any check starts.
  std::thread checkThread_;
  std::mutex stateLock_;
  std::int32_t checkState_ = 0;
  std::uint64_t checkStateStatusReads_ = 0;  // the status reads it was published from
  std::mutex checkLock_;
  std::condition_variable checkCondition_;
  bool checkStop_ = false;
  std::int32_t moduleStatus_ = 0;
  std::int32_t checkJobType_ = 0;
  std::int32_t checkJobID_ = 0;
};

}  // namespace printerio
