/*
 * Stands in for the printers and windows around the launcher, so launches can be tested without a
 * scheduler or real panels. Printer lookups are answered from a fixed list of queues, and the
 * event helpers build descriptors byte by byte, including forms the parsers must refuse. The
 * windows act on little themselves: they and their factory append a line of text to one shared
 * list, whose order is the order of the calls. The windows hold a reference to that factory, so it
 * must outlive them.
 */
#include "launch_fixtures.h"

#include <strings.h>

#include <cstring>

#include "caretaker/app/launch_events.h"
#include "platform/core/plist.h"

namespace caretakertest {

// Ignores case, as the tests expect "Q352" to find "q352". The sizes are compared first because
// strncasecmp looks at no more than name.size() characters: without that check "q61" would match
// "q611". The result points into queues_ and is null when nothing matches.
const FakeQueue* FakeLaunchPrinters::find(std::string_view name) const {
  for (const FakeQueue& queue : queues_)
    if (queue.name.size() == name.size() &&
        ::strncasecmp(queue.name.data(), name.data(), name.size()) == 0)
      return &queue;
  return nullptr;
}

std::optional<platform::PrinterDescription> FakeLaunchPrinters::printerWithQueueName(
    std::string_view name) {
  const FakeQueue* queue = find(name);
  if (queue == nullptr) return std::nullopt;
  platform::PrinterDescription printer;
  // The stored spelling is given back, not the one asked for, so a launch naming "Q352" is
  // reported as "q352".
  printer.id = queue->name;
  printer.deviceURI = queue->deviceURI;
  return printer;
}

// Unlike names, URIs must match exactly. The description is then built through the name lookup, so
// both ways of finding a queue give the same one as long as names differ by more than case.
std::optional<platform::PrinterDescription> FakeLaunchPrinters::printerWithURI(std::string_view uri) {
  for (const FakeQueue& queue : queues_)
    if (queue.deviceURI == uri) return printerWithQueueName(queue.name);
  return std::nullopt;
}

std::optional<caretaker::VQUtilityPrinterModel> FakeLaunchPrinters::printerModel(
    const platform::PrinterDescription& printer) {
  const FakeQueue* queue = find(printer.id);
  // An unsupported queue can still be found as a printer but yields no model, which lets a test
  // tell "unknown queue" from "queue without a supported printer".
  if (queue == nullptr || !queue->supported) return std::nullopt;
  // The CD-R value starts at 0; a launch that shows another value must have got it from cdrInfo or
  // from the event itself.
  return modelOf(*queue, 0);
}

std::int32_t FakeLaunchPrinters::cdrInfo(const caretaker::VQUtilityPrinterModel& model) {
  // A model without a queue name is looked up as an empty name and, like an unknown queue, gives 0
  // unless the list holds a queue so named.
  const FakeQueue* queue = find(model.zep_queName.value_or(""));
  return queue == nullptr ? 0 : queue->cdrInfo;
}

caretaker::VQUtilityPrinterModel modelOf(const FakeQueue& queue, std::int32_t cdrSupport) {
  caretaker::VQUtilityPrinterModel model;
  model.zep_queName = queue.name;
  model.zep_printerURI = queue.deviceURI;
  model.zep_modelName = queue.modelName;
  model.zep_cdrSupport = cdrSupport;
  return model;
}

AppEvent openEvent(std::map<FourCharCode, EventDescriptor> params) {
  return AppEvent{caretaker::kCoreEventClass, caretaker::kOpenApplicationEvent, std::move(params)};
}

AppEvent reopenEvent(std::map<FourCharCode, EventDescriptor> params) {
  return AppEvent{caretaker::kCoreEventClass, caretaker::kReopenApplicationEvent, std::move(params)};
}

EventDescriptor longItem(std::uint32_t value) {
  EventDescriptor item;
  item.type = caretaker::kLongType;
  // The storage has to be sized before memcpy writes into it. The four bytes are in the machine's
  // own order.
  item.bytes.resize(sizeof value);
  std::memcpy(item.bytes.data(), &value, sizeof value);
  return item;
}

// Copies exactly the bytes in the view and adds no terminator; a zero byte inside the view is
// kept, which a test uses to build a bad queue name of five bytes.
EventDescriptor bytesDescriptor(FourCharCode type, std::string_view bytes) {
  EventDescriptor descriptor;
  descriptor.type = type;
  descriptor.bytes.assign(bytes.begin(), bytes.end());
  return descriptor;
}

EventDescriptor requestRecord(std::string_view queue, FourCharCode request) {
  return EventDescriptor::ofRecord(
      {{caretaker::kQueueNameKey, bytesDescriptor(caretaker::kUTF8TextType, queue)},
       {caretaker::kRequestTypeKey, caretaker::typeCodeDescriptor(request)}});
}

EventDescriptor printerURIItem(std::string_view uri) {
  auto bytes = platform::serializePropertyList(
      platform::Value(platform::Dictionary{{"Printer URI", platform::Value(std::string(uri))}}),
      platform::PlistFormat::Binary);
  EventDescriptor item;
  item.type = caretaker::kPropertyListType;
  item.bytes = bytes.value();
  return item;
}

RecordingWindows::MainWindow::MainWindow(RecordingWindows& owner, std::string queue)
    : window_(std::make_shared<platform::ui::Window>(platform::ui::Size{200, 100})),
      owner_(owner),
      queue_(std::move(queue)) {
  // The title carries the queue name, so a test can tell the windows apart by it.
  window_->setTitle(queue_);
}
void RecordingWindows::MainWindow::showWindow() {
  // The platform window is really brought to the front, not just recorded, so code that looks at
  // window state sees it shown.
  window_->makeKeyAndOrderFront();
  owner_.asks.push_back("show " + queue_);
}
void RecordingWindows::MainWindow::changeFunction(const std::string& name) {
  owner_.asks.push_back("change " + queue_ + " " + name);
}
void RecordingWindows::MainWindow::startMediaUpdateWithIsNewLaunch(bool isNew) {
  owner_.asks.push_back("media update " + queue_ + (isNew ? " new" : " open"));
}
void RecordingWindows::MainWindow::startAutoPowerSetting() {
  owner_.asks.push_back("auto power " + queue_);
}
void RecordingWindows::MainWindow::startMasterSetUpAlignmentWithFunction(int function) {
  owner_.asks.push_back("master setup " + queue_ + " " + std::to_string(function));
}

RecordingWindows::PrinterList::PrinterList(RecordingWindows& owner, std::string what)
    : window_(std::make_shared<platform::ui::Window>(platform::ui::Size{200, 100})),
      owner_(owner),
      what_(std::move(what)) {}
void RecordingWindows::PrinterList::showWindow() {
  window_->makeKeyAndOrderFront();
  owner_.asks.push_back("show " + what_);
}
void RecordingWindows::PrinterList::showQueueNoneAlert() {
  owner_.asks.push_back("alert ZEPQueueNone");
}

std::shared_ptr<caretaker::UtilityMainWindow> RecordingWindows::makeMainWindow(
    const caretaker::VQUtilityPrinterModel& model, const std::optional<std::string>& startFunction,
    int debugMode) {
  const std::string queue = model.zep_queName.value_or("");
  // One line holds what the factory was given, for example "make q611 at - debug 0 cdr 1", where
  // "-" means that no start function was passed.
  asks.push_back("make " + queue + " at " + startFunction.value_or("-") + " debug " +
                 std::to_string(debugMode) + " cdr " + std::to_string(model.zep_cdrSupport));
  auto window = std::make_shared<MainWindow>(*this, queue);
  // The pointer is copied when the window is made, so setting the factory's maintenance later
  // doesn't reach this window.
  window->maintenance = maintenance;
  // Shared ownership keeps the window available to the test even after the launcher lets go of it.
  made.push_back(window);
  return window;
}

std::shared_ptr<caretaker::UtilityPrinterList> RecordingWindows::makePrinterList(
    const std::optional<std::string>& masterSetupModelName) {
  // The same words serve the "make" and the later "show" line, so a master-setup list stays
  // distinct from the plain one in both.
  const std::string what =
      masterSetupModelName ? "master-setup list " + *masterSetupModelName : std::string("list");
  asks.push_back("make " + what);
  return std::make_shared<PrinterList>(*this, what);
}

}  // namespace caretakertest
