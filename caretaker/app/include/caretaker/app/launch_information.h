// From a launch event to the launch information the launcher acts on.
//
// Each parser reads one form of the event (launch_events.h) and answers a
// launch information, or nothing when its form is absent or not met: a
// queue the scheduler does not know, a missing or zero request code, or bad
// input (descriptors of other types or with other keys than the form's,
// text that is not UTF-8 or names no valid queue, an 'appa' item that is no
// property list or larger than kMaxMasterSetupPropertyListBytes, more than
// platform::kMaxDescriptorItems items). The next parser then applies, and
// when none yields anything, the launch is a "DoubleClick" (the printer
// list).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "caretaker/VQUtilityPrinterModel.h"
#include "caretaker/app/launch_events.h"
#include "platform/printing/printers.h"

namespace caretaker {

// Launch kinds.
inline constexpr std::string_view kLaunchDoubleClick = "DoubleClick";
inline constexpr std::string_view kLaunchPrinterSetting = "PrinterSetting";
inline constexpr std::string_view kLaunchApplication = "Application";
inline constexpr std::string_view kLaunchMasterSetup = "MasterSetup";
inline constexpr std::string_view kLaunchPaperAllocation = "PaperAllocation";
inline constexpr std::string_view kLaunchRelaunchDock = "RelaunchDock";

// The largest master-setup property list read.
inline constexpr std::size_t kMaxMasterSetupPropertyListBytes = 16 * 1024;

struct LaunchInformation {
  std::string launchType;                               // "LaunchType"
  std::optional<VQUtilityPrinterModel> printerModel;    // "PrinterModel"
  std::optional<FourCharCode> applicationRequestTask;   // "ApplicationRequestTask"
  std::optional<FourCharCode> masterSetupRequest;       // "MasterSetupRequest"
};

// What the parsers ask of the system about print queues.
class LaunchPrinters {
 public:
  virtual ~LaunchPrinters() = default;
  // The queue whose name equals name, compared case-insensitively.
  virtual std::optional<platform::PrinterDescription> printerWithQueueName(std::string_view name) = 0;
  // The queue whose device URI equals uri exactly.
  virtual std::optional<platform::PrinterDescription> printerWithURI(std::string_view uri) = 0;
  // The printer model record of a queue; none when the queue is no usable
  // printer of the suite.
  virtual std::optional<VQUtilityPrinterModel> printerModel(
      const platform::PrinterDescription& printer) = 0;
  // The model's CD-R support as its queue says.
  virtual std::int32_t cdrInfo(const VQUtilityPrinterModel& model) = 0;
};

// The scheduler's queues (platform::copyPrinterList) and the record builder.
std::unique_ptr<LaunchPrinters> makeSchedulerLaunchPrinters();

// The parsers, each for its form.
std::optional<LaunchInformation> parseDoubleClickLaunch(const platform::AppEvent& event);
std::optional<LaunchInformation> parsePrinterSettingLaunch(const platform::AppEvent& event,
                                                           LaunchPrinters& printers);
std::optional<LaunchInformation> parseApplicationLaunch(const platform::AppEvent& event,
                                                        LaunchPrinters& printers);
std::optional<LaunchInformation> parseApplicationInPrinterLaunch(const platform::AppEvent& event,
                                                                 LaunchPrinters& printers);
std::optional<LaunchInformation> parsePaperAllocationLaunch(const platform::AppEvent& event,
                                                            LaunchPrinters& printers);
std::optional<LaunchInformation> parseMasterSetupLaunch(const platform::AppEvent& event,
                                                        LaunchPrinters& printers);
std::optional<LaunchInformation> parseDockRelaunch(const platform::AppEvent& event);

// The parsers in order, the first answer winning, else "DoubleClick". The
// Dock parser runs (before the default) only when withDock is true: for
// every reopen event and for open events after launching finished.
LaunchInformation launchInformationForEvent(const platform::AppEvent& event,
                                            LaunchPrinters& printers, bool withDock);

}  // namespace caretaker
