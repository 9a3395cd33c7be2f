// The status handler seen through VQJobStatus, for the job manager.
#pragma once

#include <devicelink/VQJobStatus.h>
#include <printerio/TQKStatusHandler.h>

namespace devicelink {

// Passes each call to the one status handler given at construction and hands its answer back
// unchanged, so code written against VQJobStatus can run over a live handler. It keeps no state
// besides that reference, takes no lock and checks no order of calls: pairing StartUpdate with
// EndUpdate or StartCheck with EndCheck is left to the caller and the handler. Two calls change
// shape on the way, SetJobCancelCheckInfo and NotifyPrinterModuleStatus, whose handler versions
// take other arguments than the interface does.
class StatusHandlerJobStatus final : public VQJobStatus {
 public:
  explicit StatusHandlerJobStatus(printerio::TQKStatusHandler& handler) : handler_(handler) {}

  void SetJobCancelCheckInfo(std::int32_t value) override {
    // The handler takes a platform::Value where the interface has a plain 32-bit number, so the
    // number is wrapped here.
    handler_.SetJobCancelCheckInfo(platform::Value(value));
  }
  void ResetQKStatus() override { handler_.ResetQKStatus(); }
  int StartUpdate() override { return handler_.StartUpdate(); }
  int EndUpdate() override { return handler_.EndUpdate(); }
  int StartCheck() override { return handler_.StartCheck(); }
  int EndCheck() override { return handler_.EndCheck(); }
  // The pointer goes on unread, so whether it may be null and when it is written are the handler's
  // rules. The same holds for the other out-parameters below.
  std::int32_t CheckState(std::uint64_t* statusReads) override {
    return handler_.CheckState(statusReads);
  }
  std::uint64_t StatusReadCount() override { return handler_.StatusReadCount(); }
  void NotifyPrinterModuleStatus(std::int32_t status) override {
    // The interface carries the status alone, so the handler's other two arguments are fixed at 0
    // and an empty string.
    handler_.NotifyPrinterModuleStatus(status, 0, std::string());
  }
  platform::Value CopyResponseString(std::string_view operation) override {
    return handler_.CopyResponseString(operation);
  }
  platform::Value CopyJobID(std::string_view operation) override {
    return handler_.CopyJobID(operation);
  }
  void RemovePacket(std::string_view operation) override { handler_.RemovePacket(operation); }
  platform::Value CopyResponseRawData(std::string_view operation) override {
    return handler_.CopyResponseRawData(operation);
  }
  platform::Value CopyReceiveData(std::string_view operation, bool* moreData) override {
    return handler_.CopyReceiveData(operation, moreData);
  }
  void SetUpdateResource(const char* name) override { handler_.SetUpdateResource(name); }
  void SetUpdateCapability(const char* serviceType) override {
    handler_.SetUpdateCapability(serviceType);
  }
  void SetPrinterStatusMask(std::int32_t mask) override { handler_.SetPrinterStatusMask(mask); }
  bool StatusInfoIsAvailable() override { return handler_.StatusInfoIsAvailable(); }
  bool InkLevelIsAvailable() override { return handler_.InkLevelIsAvailable(); }
  bool PrinterReportsError() override { return handler_.PrinterReportsError(); }
  std::int32_t JobCancelDone(std::uint8_t* flag) override { return handler_.JobCancelDone(flag); }
  void SetJobDescription(const std::string& text) override { handler_.SetJobDescription(text); }
  void SetUserName(const std::string& text) override { handler_.SetUserName(text); }
  void SetComputerName(const std::string& text) override { handler_.SetComputerName(text); }
  bool DeviceIDInfoIsAvailable() override { return handler_.DeviceIDInfoIsAvailable(); }
  bool PrinterHasQueue() override { return handler_.PrinterHasQueue(); }
  std::int32_t PrinterIsSleeped(std::uint8_t* flag) override {
    return handler_.PrinterIsSleeped(flag);
  }
  std::int32_t PrinterIsIdle(std::uint8_t* flag) override { return handler_.PrinterIsIdle(flag); }
  std::int32_t GetPrinterDestination(std::int32_t* value) override {
    return handler_.GetPrinterDestination(value);
  }
  std::int32_t GetPrintHeadRegionInfomation(std::uint32_t* value) override {
    return handler_.GetPrintHeadRegionInfomation(value);
  }
  std::int32_t GetCDRPrintingSupportInfo(std::uint8_t* flag) override {
    return handler_.GetCDRPrintingSupportInfo(flag);
  }

 private:
  // Borrowed, not owned: the handler must outlive this object, and a reference cannot be pointed
  // at another handler later.
  printerio::TQKStatusHandler& handler_;
};

}  // namespace devicelink
