// TestPrintMaintenance: the requests and answers of a queue's maintenance
// object that the test-print view uses, as one small interface. The program
// hands the view the queue's Servicekit2 (Servicekit2TestPrintMaintenance
// forwards every call to it); headless tests hand it a recording object of
// their own, so that each flow can be driven through the answers the real
// chain gives only rarely (a printer that is not done, a cancelled status
// request, a media list of another shape).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/value.h"

namespace servicekit {
class Servicekit2;
}

namespace caretaker::testprint {

class TestPrintMaintenance {
 public:
  using Text = std::optional<std::string>;
  virtual ~TestPrintMaintenance() = default;

  // Requests; true when started.
  virtual void setJobTitle(const Text& title) = 0;
  virtual bool nozzleCheck(const Text& feeder, const Text& cartridge) = 0;
  virtual bool nozzleCheckWithInputBin(const platform::Value& inputBin,
                                       const platform::Value& mediaID) = 0;
  virtual bool feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                          const platform::Value& mediaID) = 0;
  virtual bool agitation() = 0;
  virtual void updatePrinterStatusWithRequests(std::int32_t requests) = 0;
  virtual bool headAlignment(const Text& type, std::int32_t page, const Text& feeder,
                             const Text& cartridge, const Text& option, bool toPPDFlag) = 0;
  virtual bool setHeadAlignment(const platform::Value& values, std::int32_t page,
                                const Text& cartridge) = 0;
  virtual bool headAlignmentCheck(const Text& feeder) = 0;
  virtual bool pthPattern(const Text& feeder, bool toPPDFlag) = 0;

  // Answers.
  virtual platform::Value mediaParametersArray() = 0;
  virtual platform::Value maintenanceSettings() = 0;
  virtual Text cartridgeType() = 0;
  virtual bool isTotalPrintNumberAvailable() = 0;
  virtual std::uint64_t totalPrintNumber() = 0;
  virtual bool isPrinterDone() = 0;
  virtual bool isPrinterIDValid() = 0;
  virtual bool isRegiRequestSupported() = 0;
  virtual platform::Value regiRequest() = 0;
  virtual bool isFeederAvailable(const Text& commandKey, const Text& type) = 0;
  virtual Text printerHistoryActionAtIndex(std::size_t index) = 0;
  virtual platform::Value printerHistoryParamAtIndex(std::size_t index) = 0;
};

// Every call goes to the queue's maintenance object.
class Servicekit2TestPrintMaintenance : public TestPrintMaintenance {
 public:
  explicit Servicekit2TestPrintMaintenance(std::shared_ptr<servicekit::Servicekit2> kit)
      : kit_(std::move(kit)) {}

  void setJobTitle(const Text& title) override;
  bool nozzleCheck(const Text& feeder, const Text& cartridge) override;
  bool nozzleCheckWithInputBin(const platform::Value& inputBin,
                               const platform::Value& mediaID) override;
  bool feedAdjustmentWithInputBin(const platform::Value& inputBin,
                                  const platform::Value& mediaID) override;
  bool agitation() override;
  void updatePrinterStatusWithRequests(std::int32_t requests) override;
  bool headAlignment(const Text& type, std::int32_t page, const Text& feeder,
                     const Text& cartridge, const Text& option, bool toPPDFlag) override;
  bool setHeadAlignment(const platform::Value& values, std::int32_t page,
                        const Text& cartridge) override;
  bool headAlignmentCheck(const Text& feeder) override;
  bool pthPattern(const Text& feeder, bool toPPDFlag) override;
  platform::Value mediaParametersArray() override;
  platform::Value maintenanceSettings() override;
  Text cartridgeType() override;
  bool isTotalPrintNumberAvailable() override;
  std::uint64_t totalPrintNumber() override;
  bool isPrinterDone() override;
  bool isPrinterIDValid() override;
  bool isRegiRequestSupported() override;
  platform::Value regiRequest() override;
  bool isFeederAvailable(const Text& commandKey, const Text& type) override;
  Text printerHistoryActionAtIndex(std::size_t index) override;
  platform::Value printerHistoryParamAtIndex(std::size_t index) override;

 private:
  std::shared_ptr<servicekit::Servicekit2> kit_;
};

}  // namespace caretaker::testprint
