// The launch parsers' view of the scheduler's queues.
#include <strings.h>

#include "caretaker/app/launch_information.h"

namespace caretaker {
namespace {

// Looks printers up for the launch parsers by asking for the printer list anew on each lookup,
// keeping no state between calls. Both lookups pass a test to first(), which returns the earliest
// match.
class SchedulerLaunchPrinters : public LaunchPrinters {
 public:
  std::optional<platform::PrinterDescription> printerWithQueueName(std::string_view name) override {
    return first([&](const platform::PrinterDescription& printer) {
      // The sizes must agree because strncasecmp stops after name.size() bytes: without that,
      // "lab" would match a queue "LAB2".
      return printer.id.size() == name.size() &&
             ::strncasecmp(printer.id.data(), name.data(), name.size()) == 0;
    });
  }
  std::optional<platform::PrinterDescription> printerWithURI(std::string_view uri) override {
    return first([&](const platform::PrinterDescription& printer) {
      // An empty uri finds nothing, rather than the first queue without a device URI.
      return !printer.deviceURI.empty() && printer.deviceURI == uri;
    });
  }
  std::optional<VQUtilityPrinterModel> printerModel(
      const platform::PrinterDescription& printer) override {
    return printerModelReportingWhyNot(printer);
  }
  std::int32_t cdrInfo(const VQUtilityPrinterModel& model) override {
    return zepCDRInfoWithPrinterModel(model);
  }

 private:
  template <typename Matches>
  std::optional<platform::PrinterDescription> first(Matches matches) {
    auto printers = platform::copyPrinterList();
    // A failed listing looks the same to callers as no match.
    if (!printers) return std::nullopt;
    for (platform::PrinterDescription& printer : *printers)
      if (matches(printer)) return std::move(printer);
    return std::nullopt;
  }
};

}  // namespace

std::unique_ptr<LaunchPrinters> makeSchedulerLaunchPrinters() {
  return std::make_unique<SchedulerLaunchPrinters>();
}

}  // namespace caretaker
