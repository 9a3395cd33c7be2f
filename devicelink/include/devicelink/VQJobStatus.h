// VQJobStatus: what the job manager uses of the status handler (the check
// state, stored answers, printer facts, module statuses). The printer
// manager hands the job manager the status handler behind this interface;
// tests hand it a scripted printer.
#pragma once

#include <platform/core/value.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace devicelink {

class VQJobStatus {
 public:
  virtual ~VQJobStatus() = default;

  virtual void SetJobCancelCheckInfo(std::int32_t value) = 0;
  virtual void ResetQKStatus() = 0;
  // 0 when the thread was started.
  virtual int StartUpdate() = 0;
  virtual int EndUpdate() = 0;
  virtual int StartCheck() = 0;
  virtual int EndCheck() = 0;
  // 1 started, 2 job running, 3 job done, 4 stopped by an error, 5 cancelled;
  // statusReads: how many status reads the state was published from.
  virtual std::int32_t CheckState(std::uint64_t* statusReads) = 0;
  // How many status reads the update thread has completed so far.
  virtual std::uint64_t StatusReadCount() = 0;
  virtual void NotifyPrinterModuleStatus(std::int32_t status) = 0;

  // Stored answers of XML commands, by operation name.
  virtual platform::Value CopyResponseString(std::string_view operation) = 0;
  virtual platform::Value CopyJobID(std::string_view operation) = 0;
  virtual void RemovePacket(std::string_view operation) = 0;
  // The whole answer document of an operation (the capability's raw XML).
  virtual platform::Value CopyResponseRawData(std::string_view operation) = 0;
  // One ReceiveData answer's chunk, and whether the printer has more.
  virtual platform::Value CopyReceiveData(std::string_view operation, bool* moreData) = 0;
  // Names the resource or capability the update thread asks for; null clears it.
  virtual void SetUpdateResource(const char* name) = 0;
  virtual void SetUpdateCapability(const char* serviceType) = 0;
  // What a status refresh asks the update thread for (0 all, 1 general, 2 ink).
  virtual void SetPrinterStatusMask(std::int32_t mask) = 0;
  virtual bool StatusInfoIsAvailable() = 0;
  virtual bool InkLevelIsAvailable() = 0;
  // Whether the printer's last status reports an error (not a warning).
  virtual bool PrinterReportsError() = 0;
  virtual std::int32_t JobCancelDone(std::uint8_t* flag) = 0;

  virtual void SetJobDescription(const std::string& text) = 0;
  virtual void SetUserName(const std::string& text) = 0;
  virtual void SetComputerName(const std::string& text) = 0;

  virtual bool DeviceIDInfoIsAvailable() = 0;
  virtual bool PrinterHasQueue() = 0;
  // 0 and the flag, or a failure.
  virtual std::int32_t PrinterIsSleeped(std::uint8_t* flag) = 0;
  virtual std::int32_t PrinterIsIdle(std::uint8_t* flag) = 0;
  virtual std::int32_t GetPrinterDestination(std::int32_t* destination) = 0;
  virtual std::int32_t GetPrintHeadRegionInfomation(std::uint32_t* region) = 0;
  virtual std::int32_t GetCDRPrintingSupportInfo(std::uint8_t* flag) = 0;
};

// Check states.
inline constexpr std::int32_t kCheckStarted = 1;
inline constexpr std::int32_t kCheckJobRunning = 2;
inline constexpr std::int32_t kCheckJobDone = 3;
inline constexpr std::int32_t kCheckStoppedByError = 4;
inline constexpr std::int32_t kCheckJobCanceled = 5;

// Module statuses the job manager raises.
inline constexpr std::int32_t kModuleStatusCommunication = 774;
inline constexpr std::int32_t kModuleStatusOpenTimedOut = 785;
inline constexpr std::int32_t kModuleStatusExclusiveAccess = 25;
inline constexpr std::int32_t kModuleStatusStartJobRefused = 24;
// The model's command set has no command for the request.
inline constexpr std::int32_t kModuleStatusUnsupportedCommand = 787;
// The printer gives no status ("The printer is not responding.").
inline constexpr std::int32_t kModuleStatusNotResponding = 768;

}  // namespace devicelink
