// The launch event parsers.
#include <algorithm>
#include <cctype>

#include "caretaker/app/launch_information.h"
#include "platform/core/plist.h"
#include "platform/core/text_encoding.h"

namespace caretaker {

using platform::AppEvent;
using platform::EventDescriptor;
using platform::PrinterDescription;

namespace {

// Turns one incoming event into the launch information that tells the program what to open. Each
// parser checks the shape of its own parameter and gives nothing on a mismatch, so
// launchInformationForEvent can try them in a fixed order and take the first answer. Queue names
// and URIs are resolved through LaunchPrinters, and forQueue then adds the model and its CD-R
// support. An event that no parser accepts ends as a double-click launch.
bool isText(FourCharCode type) { return type == kUTF8TextType || type == kPlainTextType; }

bool isPlainBytes(const EventDescriptor& descriptor) {
  return descriptor.record.empty() && descriptor.list.empty();
}

// The descriptor's bytes as a queue name: valid UTF-8 of exactly the
// descriptor's length that can name a queue.
std::optional<std::string> queueNameOf(const EventDescriptor& descriptor) {
  if (!isText(descriptor.type) || !isPlainBytes(descriptor)) return std::nullopt;
  // Decoding serves only as a validity check and its text is dropped; the name is made from the
  // original bytes, so its length is exactly theirs.
  if (!platform::decodeText(descriptor.bytes, platform::TextEncoding::Utf8)) return std::nullopt;
  std::string name(descriptor.bytes.begin(), descriptor.bytes.end());
  if (!platform::isValidPrinterID(name)) return std::nullopt;
  return name;
}

const EventDescriptor* parameter(const AppEvent& event, FourCharCode keyword) {
  const auto found = event.params.find(keyword);
  return found == event.params.end() ? nullptr : &found->second;
}

bool isList(const EventDescriptor& descriptor) {
  return descriptor.type == platform::kListDescriptorType && descriptor.bytes.empty() &&
         descriptor.record.empty() && descriptor.list.size() <= platform::kMaxDescriptorItems;
}

// The launch information of a queue: with its model, when it has one, whose
// CD-R support is given or asked of the queue.
LaunchInformation forQueue(std::string_view launchType, const PrinterDescription& printer,
                           LaunchPrinters& printers, std::optional<std::int32_t> cdrSupport) {
  LaunchInformation information{std::string(launchType), printers.printerModel(printer), {}, {}};
  // A queue without a model still gives launch information; it is left to the caller whether that
  // is enough.
  if (information.printerModel)
    information.printerModel->zep_cdrSupport =
        cdrSupport ? *cdrSupport : printers.cdrInfo(*information.printerModel);
  return information;
}

// An application request record: exactly 'QueN' and a non-zero 'ReqT'.
struct ApplicationRequest {
  std::string queueName;
  FourCharCode request;
};
std::optional<ApplicationRequest> applicationRequestOf(const EventDescriptor* record) {
  // The count of two together with both keys being found rules out any extra entry. A null record,
  // meaning the event lacks the parameter, is refused here too, so callers may pass on the result
  // of parameter unchecked.
  if (record == nullptr || record->type != platform::kRecordDescriptorType ||
      !record->bytes.empty() || !record->list.empty() || record->record.size() != 2)
    return std::nullopt;
  const auto queue = record->record.find(kQueueNameKey);
  const auto request = record->record.find(kRequestTypeKey);
  if (queue == record->record.end() || request == record->record.end()) return std::nullopt;
  auto name = queueNameOf(queue->second);
  if (!name || request->second.type != kTypeCodeType) return std::nullopt;
  const auto code = descriptorNumber(request->second);
  if (!code || *code == 0) return std::nullopt;
  return ApplicationRequest{std::move(*name), *code};
}

std::optional<LaunchInformation> applicationLaunchFrom(const EventDescriptor* record,
                                                       LaunchPrinters& printers) {
  const auto request = applicationRequestOf(record);
  if (!request) return std::nullopt;
  const auto printer = printers.printerWithQueueName(request->queueName);
  if (!printer) return std::nullopt;
  LaunchInformation information = forQueue(kLaunchApplication, *printer, printers, std::nullopt);
  information.applicationRequestTask = request->request;
  return information;
}

std::string lowercase(std::string text) {
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF, and a type code may hold bytes above 0x7F.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isMasterSetupRequest(std::uint32_t code) {
  return code == kMasterSetupPrinterListRequest || code == kMasterSetupAlignmentRequest ||
         code == kMasterSetupManualRequest || code == kMasterSetupDefaultRequest;
}

// The "Printer URI" of an 'appa' item's property list.
std::optional<std::string> printerURIOf(const EventDescriptor& item) {
  if (!isPlainBytes(item) || item.bytes.empty() ||
      item.bytes.size() > kMaxMasterSetupPropertyListBytes)
    return std::nullopt;
  platform::PropertyListLimits limits;
  // Both limits grow with the item, so a small list cannot unfold into a large one: 200 bytes
  // allow 200 expanded and 2000 built.
  limits.maxExpandedBytes = item.bytes.size();
  limits.maxBuiltBytes = 10 * item.bytes.size();
  auto properties = platform::parsePropertyList(item.bytes, "the master-setup printer", limits);
  if (!properties || !properties->isDictionary()) return std::nullopt;
  const platform::Value& uri = (*properties)[std::string(kPrinterURIKey)];
  if (!uri.isString()) return std::nullopt;
  return *uri.asString();
}

}  // namespace

std::optional<LaunchInformation> parseDoubleClickLaunch(const AppEvent& event) {
  // Any parameter at all rules this form out; the event's identifier is not looked at.
  if (!event.params.empty()) return std::nullopt;
  return LaunchInformation{std::string(kLaunchDoubleClick), {}, {}, {}};
}

std::optional<LaunchInformation> parsePrinterSettingLaunch(const AppEvent& event,
                                                           LaunchPrinters& printers) {
  const EventDescriptor* text = parameter(event, kPrinterKeyword);
  if (text == nullptr) return std::nullopt;
  const auto name = queueNameOf(*text);
  if (!name) return std::nullopt;
  const auto printer = printers.printerWithQueueName(*name);
  if (!printer) return std::nullopt;
  return forQueue(kLaunchPrinterSetting, *printer, printers, std::nullopt);
}

std::optional<LaunchInformation> parseApplicationLaunch(const AppEvent& event,
                                                        LaunchPrinters& printers) {
  return applicationLaunchFrom(parameter(event, platform::kDirectObjectKeyword), printers);
}

std::optional<LaunchInformation> parseApplicationInPrinterLaunch(const AppEvent& event,
                                                                 LaunchPrinters& printers) {
  const EventDescriptor* record = parameter(event, kPrinterKeyword);
  // A well-formed record under the printer keyword wins, even if its queue then proves unknown.
  // Only a missing or malformed one makes the direct object be tried.
  if (!applicationRequestOf(record)) record = parameter(event, platform::kDirectObjectKeyword);
  auto information = applicationLaunchFrom(record, printers);
  // Without a model the later parsers, and finally the printer list, apply.
  if (!information || !information->printerModel) return std::nullopt;
  return information;
}

std::optional<LaunchInformation> parsePaperAllocationLaunch(const AppEvent& event,
                                                            LaunchPrinters& printers) {
  const EventDescriptor* list = parameter(event, platform::kDirectObjectKeyword);
  if (list == nullptr || !isList(*list)) return std::nullopt;
  std::optional<std::string> queueName;
  // This 0 stands when the list has no number. forQueue therefore gets a value in either case and
  // does not ask the queue for its CD-R support.
  std::int32_t cdrSupport = 0;
  for (const EventDescriptor& item : list->list) {
    // This form's item types are compared case-insensitively.
    const std::string type = lowercase(platform::fourCharCodeText(item.type));
    if (type == "utf8" || type == "text") {
      EventDescriptor asText = item;
      // queueNameOf compares types exactly, so an item whose type differs only in letter case is
      // passed on as a copy with the standard type.
      asText.type = kUTF8TextType;
      // When several names are listed the last one counts, but a single invalid name refuses the
      // whole list.
      queueName = queueNameOf(asText);
      if (!queueName) return std::nullopt;
    } else if (type == "long") {
      const auto value = descriptorNumber(item);
      if (!value) return std::nullopt;
      // The cast restores the sign that descriptorNumber dropped: 4294967295 becomes -1 again.
      cdrSupport = static_cast<std::int32_t>(*value);
    } else {
      return std::nullopt;
    }
  }
  if (!queueName) return std::nullopt;
  const auto printer = printers.printerWithQueueName(*queueName);
  if (!printer) return std::nullopt;
  return forQueue(kLaunchPaperAllocation, *printer, printers, cdrSupport);
}

std::optional<LaunchInformation> parseMasterSetupLaunch(const AppEvent& event,
                                                        LaunchPrinters& printers) {
  const EventDescriptor* list = parameter(event, kMasterSetupKeyword);
  if (list == nullptr || !isList(*list)) return std::nullopt;
  std::optional<std::string> uri;
  std::optional<FourCharCode> request;
  // The property list and the number may come in either order, and of repeated items the last
  // counts. Any other type of item refuses the launch.
  for (const EventDescriptor& item : list->list) {
    if (item.type == kPropertyListType) {
      uri = printerURIOf(item);
      if (!uri) return std::nullopt;
    } else if (item.type == kLongType) {
      const auto value = descriptorNumber(item);
      if (!value) return std::nullopt;
      // An unknown code clears the request instead of returning, so a later number in the list can
      // still set it. If none does, the check after the loop refuses the launch.
      request = isMasterSetupRequest(*value) ? std::optional<FourCharCode>(*value) : std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!uri || !request) return std::nullopt;
  const auto printer = printers.printerWithURI(*uri);
  if (!printer) return std::nullopt;
  LaunchInformation information = forQueue(kLaunchMasterSetup, *printer, printers, std::nullopt);
  // Set after forQueue, which fills in only what the launch types have in common.
  information.masterSetupRequest = request;
  return information;
}

std::optional<LaunchInformation> parseDockRelaunch(const AppEvent& event) {
  // Only the keyword's presence counts, not its value or the event's identifier.
  if (parameter(event, kFrontKeyword) == nullptr) return std::nullopt;
  return LaunchInformation{std::string(kLaunchRelaunchDock), {}, {}, {}};
}

LaunchInformation launchInformationForEvent(const AppEvent& event, LaunchPrinters& printers,
                                            bool withDock) {
  if (auto information = parseDoubleClickLaunch(event)) return *information;
  if (auto information = parsePrinterSettingLaunch(event, printers)) return *information;
  // This comes before parseApplicationInPrinterLaunch, so a usable record under the direct object
  // wins over one under the printer keyword, and it is accepted even when the queue has no model.
  if (auto information = parseApplicationLaunch(event, printers)) return *information;
  if (auto information = parseApplicationInPrinterLaunch(event, printers)) return *information;
  if (auto information = parsePaperAllocationLaunch(event, printers)) return *information;
  if (auto information = parseMasterSetupLaunch(event, printers)) return *information;
  // Without this permission a reopen event falls through to the double-click result below.
  if (withDock)
    if (auto information = parseDockRelaunch(event)) return *information;
  return LaunchInformation{std::string(kLaunchDoubleClick), {}, {}, {}};
}

}  // namespace caretaker
