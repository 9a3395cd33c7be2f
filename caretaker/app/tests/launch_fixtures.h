// What the launch tests share: queues the launch parsers see without a
// scheduler, events built descriptor by descriptor, and windows that record
// what the launcher asked of them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/app/launch_information.h"
#include "caretaker/app/utility_windows.h"
#include "platform/ipc/application_events.h"

namespace caretakertest {

using caretaker::FourCharCode;
using platform::AppEvent;
using platform::EventDescriptor;

struct FakeQueue {
  std::string name;
  std::string deviceURI;
  bool supported = true;  // a printer model record can be built
  std::string modelName = "KLV-S1000 Pro";
  std::int32_t cdrInfo = 1;  // what the queue's PPD says
};

class FakeLaunchPrinters : public caretaker::LaunchPrinters {
 public:
  explicit FakeLaunchPrinters(std::vector<FakeQueue> queues) : queues_(std::move(queues)) {}
  std::optional<platform::PrinterDescription> printerWithQueueName(std::string_view name) override;
  std::optional<platform::PrinterDescription> printerWithURI(std::string_view uri) override;
  std::optional<caretaker::VQUtilityPrinterModel> printerModel(
      const platform::PrinterDescription& printer) override;
  std::int32_t cdrInfo(const caretaker::VQUtilityPrinterModel& model) override;

 private:
  const FakeQueue* find(std::string_view name) const;
  std::vector<FakeQueue> queues_;
};

// The model record the fake printers give for a queue, with its CD-R value.
caretaker::VQUtilityPrinterModel modelOf(const FakeQueue& queue, std::int32_t cdrSupport);

// The device URI of the tests' model 611 queue.
inline const std::string kURI611 = "usb://Kelvo/KLV-S1000?serial=611";

// A 'long' item of four bytes.
EventDescriptor longItem(std::uint32_t value);
AppEvent openEvent(std::map<FourCharCode, EventDescriptor> params = {});
AppEvent reopenEvent(std::map<FourCharCode, EventDescriptor> params = {});
EventDescriptor bytesDescriptor(FourCharCode type, std::string_view bytes);
// The 'QueN'/'ReqT' record.
EventDescriptor requestRecord(std::string_view queue, FourCharCode request);
// An 'appa' item holding {"Printer URI": uri} as a binary property list.
EventDescriptor printerURIItem(std::string_view uri);

// A main window that records what it was asked, with a maintenance object
// and a sheet the test sets.
class RecordingWindows : public caretaker::UtilityWindowFactory {
 public:
  class MainWindow : public caretaker::UtilityMainWindow {
   public:
    MainWindow(RecordingWindows& owner, std::string queue);
    platform::ui::Window& window() override { return *window_; }
    void showWindow() override;
    void changeFunction(const std::string& name) override;
    void startMediaUpdateWithIsNewLaunch(bool isNew) override;
    void startAutoPowerSetting() override;
    void startMasterSetUpAlignmentWithFunction(int function) override;
    std::shared_ptr<caretaker::UtilityMaintenance> maintenanceObject() override {
      return maintenance;
    }
    std::shared_ptr<caretaker::UtilityMaintenance> maintenance;
    std::shared_ptr<platform::ui::Window> window_;

   private:
    RecordingWindows& owner_;
    std::string queue_;
  };
  class PrinterList : public caretaker::UtilityPrinterList {
   public:
    PrinterList(RecordingWindows& owner, std::string what);
    platform::ui::Window& window() override { return *window_; }
    void showWindow() override;
    void showQueueNoneAlert() override;
    std::shared_ptr<platform::ui::Window> window_;

   private:
    RecordingWindows& owner_;
    std::string what_;
  };

  std::shared_ptr<caretaker::UtilityMainWindow> makeMainWindow(
      const caretaker::VQUtilityPrinterModel& model, const std::optional<std::string>& startFunction,
      int debugMode) override;
  std::shared_ptr<caretaker::UtilityPrinterList> makePrinterList(
      const std::optional<std::string>& masterSetupModelName) override;
  bool isQueueCountCorrect() override { return queueCountCorrect; }

  bool queueCountCorrect = true;
  // Given to every main window made from now on.
  std::shared_ptr<caretaker::UtilityMaintenance> maintenance;
  std::vector<std::string> asks;
  std::vector<std::shared_ptr<MainWindow>> made;
};

}  // namespace caretakertest
