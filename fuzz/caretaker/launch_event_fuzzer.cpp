// Feeds arbitrary bytes to the utility's launch parsers as a handed-over
// event reaches them: read as a property list (the event's wire form,
// within the single-instance service's size and nesting limits) and
// decoded; an event that decodes goes through every parser, as an open
// event before and after launching and as a reopen event. The bytes also
// reach the parsers directly as a queue name, a 'QueN' value and a
// master-setup property list. Any input must end in a launch information,
// never in a crash. The queues are two fixed ones, so that queue lookups
// and records are reached without a scheduler.
#include <cstddef>
#include <cstdint>
#include <span>

#include "caretaker/app/launch_information.h"
#include "platform/core/plist.h"

namespace {

using caretaker::fourCharCode;
using platform::AppEvent;
using platform::EventDescriptor;

class TwoQueues : public caretaker::LaunchPrinters {
 public:
  std::optional<platform::PrinterDescription> printerWithQueueName(std::string_view name) override {
    for (const char* queue : {"q611", "q352"})
      if (name == queue) return printer(queue);
    return std::nullopt;
  }
  std::optional<platform::PrinterDescription> printerWithURI(std::string_view uri) override {
    if (uri == "usb://Kelvo/611") return printer("q611");
    return std::nullopt;
  }
  std::optional<caretaker::VQUtilityPrinterModel> printerModel(
      const platform::PrinterDescription& described) override {
    if (described.id != "q611") return std::nullopt;
    caretaker::VQUtilityPrinterModel model;
    model.zep_queName = described.id;
    model.zep_printerURI = described.deviceURI;
    return model;
  }
  std::int32_t cdrInfo(const caretaker::VQUtilityPrinterModel&) override { return 1; }

 private:
  static platform::PrinterDescription printer(const char* id) {
    platform::PrinterDescription description;
    description.id = id;
    description.deviceURI = id == std::string_view("q611") ? "usb://Kelvo/611" : "socket://192.0.2.7";
    return description;
  }
};

void parseEveryWay(const AppEvent& event, TwoQueues& queues) {
  (void)caretaker::launchInformationForEvent(event, queues, false);
  (void)caretaker::launchInformationForEvent(event, queues, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > platform::kMaxApplicationEventBytes) return 0;
  TwoQueues queues;
  const std::span<const std::uint8_t> bytes(data, size);

  platform::PropertyListLimits limits;
  limits.maxExpandedBytes = platform::kMaxApplicationEventBytes;
  limits.maxBuiltBytes = 10 * platform::kMaxApplicationEventBytes;
  if (auto wire = platform::parsePropertyList(bytes, "fuzz input", limits)) {
    if (auto event = platform::decodeAppEvent(*wire)) {
      parseEveryWay(*event, queues);
      AppEvent reopen = *event;
      reopen.eventID = fourCharCode("rapp");
      parseEveryWay(reopen, queues);
    }
  }

  EventDescriptor raw;
  raw.type = fourCharCode("utf8");
  raw.bytes.assign(data, data + size);
  parseEveryWay(AppEvent{fourCharCode("aevt"), fourCharCode("oapp"), {{fourCharCode("prdt"), raw}}}, queues);
  EventDescriptor typeCode;
  typeCode.type = fourCharCode("type");
  typeCode.bytes = {'A', 'P', 'W', 'R'};
  parseEveryWay(AppEvent{fourCharCode("aevt"), fourCharCode("oapp"),
                         {{platform::kDirectObjectKeyword,
                           EventDescriptor::ofRecord({{fourCharCode("QueN"), raw},
                                                      {fourCharCode("ReqT"), typeCode}})}}},
                queues);
  EventDescriptor properties = raw;
  properties.type = fourCharCode("appa");
  parseEveryWay(AppEvent{fourCharCode("aevt"), fourCharCode("oapp"),
                         {{fourCharCode("mrss"),
                           EventDescriptor::ofList({properties, EventDescriptor::int32(0x55415452)})}}},
                queues);
  return 0;
}
