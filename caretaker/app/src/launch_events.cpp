// The command line's launch events.
#include "caretaker/app/launch_events.h"

#include <suite/vendor.h>

#include <charconv>
#include <cstring>

#include "platform/core/plist.h"
#include "platform/ui/command_line.h"
#include "platform/ui/scripting_options.h"

namespace caretaker {

using platform::AppEvent;
using platform::EventDescriptor;
using platform::Result;

namespace {

// The help text around the scripting options: the launch forms first.
constexpr const char kSynopsisAndLaunchForms[] =
    "usage: Caretaker [LAUNCH] [--do ACT]... [--dump] [--screenshot FILE.png] [--help]\n"
    "\n"
    "The printer utility: one main window per print queue, or the printer list.\n"
    "One Caretaker runs per user; a later start hands its launch to it and exits 0.\n"
    "\n"
    "LAUNCH (at most one form; without one, the printer list):\n"
    "  --queue NAME                     the queue's main window\n"
    "  --queue NAME --request CODE      the queue's window at the function CODE asks:\n"
    "                                     SLMD  quiet mode\n"
    "                                     MDUP  media settings, and a media update starts\n"
    "                                     APWR  power settings, and the automatic power\n"
    "                                           setting starts\n"
    "                                     any other four characters: power settings\n"
    "      [--prdt-record]              sent as the printer parameter's record\n"
    "  --paper-allocation NAME [--cdr N]  the queue's window at PaperAllocation\n"
    "  --master-setup URI CODE          master setup for the queue of device URI:\n"
    "                                     UPLT  a list of the printers of that model; the\n"
    "                                           chosen one's head alignment starts\n"
    "                                     UATR  test print window, automatic head alignment\n"
    "                                     UMNR  test print window, manual head alignment\n"
    "                                     UDFR  test print window, the head alignment the\n"
    "                                           printer offers (automatic if it can)\n"
    "  --reopen                         what a click on the running utility does\n"
    "\n"
    "Running alone (no other Caretaker is asked, none is told):\n";
// The acts --do takes.
constexpr const char kActs[] =
    "on the front window after the launch (\"click ID\",\n"
    "\"choose ID TITLE\", \"row ID N\", \"close\", ...;\n"
    "\"idle [SECONDS]\" waits until the window's maintenance\n"
    "request has ended, at most 120 seconds unless told)";
constexpr const char kEpilogue[] =
    "\n"
    "Each window the launch shows is announced on standard output.\n"
    "Exit status: 0 done (or handed over), 1 nothing to show, an act refused or a\n"
    "request still running after an idle act's time,\n"
    "2 usage, 3 no display.\n";

}  // namespace

std::string caretakerBundleIdentifier() { return SUITE_VENDOR_PREFIX ".VQPrinterUtility"; }

// The code is copied in the machine's own byte order, which is also how descriptorNumber reads it
// back; the two functions must stay in step.
EventDescriptor typeCodeDescriptor(FourCharCode code) {
  EventDescriptor descriptor;
  descriptor.type = kTypeCodeType;
  descriptor.bytes.resize(sizeof code);
  std::memcpy(descriptor.bytes.data(), &code, sizeof code);
  return descriptor;
}

// Accepts exactly four bytes with no nested record or list and ignores the descriptor's type, so a
// caller that cares about the type checks it first. A negative 32-bit number comes back as its
// unsigned bit pattern: -1 gives 4294967295, and the caller casts it back.
std::optional<std::uint32_t> descriptorNumber(const EventDescriptor& descriptor) {
  std::uint32_t number = 0;
  if (descriptor.bytes.size() != sizeof number || !descriptor.record.empty() ||
      !descriptor.list.empty())
    return std::nullopt;
  std::memcpy(&number, descriptor.bytes.data(), sizeof number);
  return number;
}

std::optional<FourCharCode> parseFourCharCode(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  // Only printable ASCII passes, space included. A byte above 0x7F is refused whether char is
  // signed (negative, below 0x20) or unsigned (above 0x7E).
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return std::nullopt;
  // A string_view need not end in a null character, so the four characters are copied into a
  // terminated array first.
  char code[5] = {text[0], text[1], text[2], text[3], '\0'};
  return fourCharCode(code);
}

namespace {

// An open event without parameters is what parseDoubleClickLaunch accepts, so this is the launch
// that shows no particular queue.
AppEvent openEvent() { return AppEvent{kCoreEventClass, kOpenApplicationEvent, {}}; }

EventDescriptor bytesOf(FourCharCode type, std::string_view text) {
  EventDescriptor descriptor;
  descriptor.type = type;
  descriptor.bytes.assign(text.begin(), text.end());
  return descriptor;
}

// Packs the URI as the single entry of a dictionary, in binary property list form; printerURIOf
// looks it up again under the same key. A serialisation failure is handed on as the result's
// status.
Result<EventDescriptor> masterSetupProperties(const std::string& uri) {
  auto bytes = platform::serializePropertyList(
      platform::Value(platform::Dictionary{{std::string(kPrinterURIKey), platform::Value(uri)}}),
      platform::PlistFormat::Binary);
  if (!bytes) return bytes.status();
  EventDescriptor descriptor;
  descriptor.type = kPropertyListType;
  descriptor.bytes = std::move(bytes).value();
  return descriptor;
}

}  // namespace

namespace {

// What the launch forms' options say, before the event is made of them.
struct LaunchOptions {
  // An unset optional means the option was not given, which differs from an empty value: an empty
  // queue name still selects the queue form.
  std::optional<std::string> queue, request, paperQueue, cdr, masterURI, masterCode;
  bool prdtRecord = false, reopen = false;
  // Raised by each handler that begins a form, so --queue together with --reopen gives 2 and is
  // refused.
  int forms = 0;
};

// The launch forms (described in the help's text, not listed) and the
// scripting options, read into options and line.
platform::ui::CommandLine commandLine(LaunchOptions& options, CaretakerCommandLine& line) {
  using namespace platform::ui;
  // A usage error anywhere on the line wins over --help.
  CommandLine parser("Caretaker", {.helpColumn = 24, .helpAfterReadingAll = true});
  parser.addText(kSynopsisAndLaunchForms);
  // An option that begins a launch form; more than one form is refused after reading.
  const auto form = [&options](std::optional<std::string>& into) -> ValueHandler {
    // The handlers write through references into options and line, so both must outlive the
    // returned parser; the callers declare them before building it.
    return [&options, &into](const std::string& value) {
      ++options.forms;
      into = value;
      return platform::Status::success();
    };
  };
  parser.addOption(valueOption("--queue", "NAME", "", form(options.queue)));
  // This only refines the --queue form and so does not raise the count. Whether --queue is there
  // is checked after reading, which leaves the order of the two options free.
  parser.addOption(valueOption("--request", "CODE", "", storeIn(options.request)));
  parser.addOption(flagOption("--prdt-record", "", [&options] { options.prdtRecord = true; }));
  parser.addOption(valueOption("--paper-allocation", "NAME", "", form(options.paperQueue)));
  parser.addOption(valueOption("--cdr", "N", "", storeIn(options.cdr)));
  // The two value names are what lets the handler index values[0] and values[1].
  parser.addOption({"--master-setup", {"URI", "CODE"}, false, "",
                  [&options](std::span<const std::string> values) {
                    ++options.forms;
                    options.masterURI = values[0];
                    options.masterCode = values[1];
                    return platform::Status::success();
                  }});
  parser.addOption(flagOption("--reopen", "", [&options] {
    ++options.forms;
    options.reopen = true;
  }));
  parser.addOption(scripting::doOption(appendTo(line.acts), kActs));
  parser.addOption(scripting::dumpOption(line.dump, "and what the launch asked for"));
  parser.addOption(scripting::screenshotOption(
      storeIn(line.screenshot),
      "of the front window (its sheet's when one is up), then\n"
      "quits"));
  parser.addText(kEpilogue);
  return parser;
}

}  // namespace

// Builds the same parser as a real start so that the help cannot drift from the options; the two
// locals only give the handlers something to refer to.
std::string caretakerUsage() {
  LaunchOptions options;
  CaretakerCommandLine line;
  return commandLine(options, line).helpText();
}

// Works in three stages: all options are read, then their combinations are checked, then the one
// chosen form is turned into an event. The event has the shape that the launch parsers expect, so
// a start from the command line takes the same path as an event from elsewhere.
Result<CaretakerCommandLine> parseCaretakerCommandLine(std::span<const std::string> arguments) {
  using Parsed = Result<CaretakerCommandLine>;
  LaunchOptions options;
  CaretakerCommandLine line;
  const auto outcome = commandLine(options, line).parse(arguments);
  if (outcome.kind == platform::ui::CommandLine::Outcome::Kind::UsageError)
    return Parsed::failure(outcome.message);
  // Help does not return early: the checks below still run, so a bad combination is reported even
  // when --help is given.
  line.help = outcome.kind == platform::ui::CommandLine::Outcome::Kind::Help;
  const auto& [queue, request, paperQueue, cdr, masterURI, masterCode, prdtRecord, reopen, forms] =
      options;
  if (forms > 1) return Parsed::failure("give at most one launch form");
  if (request && !queue) return Parsed::failure("--request needs --queue");
  if (prdtRecord && !request) return Parsed::failure("--prdt-record needs --request");
  if (cdr && !paperQueue) return Parsed::failure("--cdr needs --paper-allocation");

  AppEvent event = openEvent();
  // At most one form is set here, so only the order of the first two branches matters: the plain
  // queue branch would otherwise take a --request launch and drop its code.
  if (queue && request) {
    const auto code = parseFourCharCode(*request);
    if (!code) return Parsed::failure("--request takes a four-character code, not \"" + *request + "\"");
    // applicationRequestOf demands exactly these two entries, so adding a third here would make it
    // refuse the record.
    const EventDescriptor record = EventDescriptor::ofRecord(
        {{kQueueNameKey, bytesOf(kUTF8TextType, *queue)}, {kRequestTypeKey, typeCodeDescriptor(*code)}});
    // The keyword decides which parser answers. Under the direct object it is
    // parseApplicationLaunch; under the printer keyword parsePrinterSettingLaunch turns the record
    // down because it is no text, and parseApplicationInPrinterLaunch takes it, which also
    // requires a printer model.
    event.params[prdtRecord ? kPrinterKeyword : platform::kDirectObjectKeyword] = record;
  } else if (queue) {
    event.params[kPrinterKeyword] = EventDescriptor::text(*queue);
  } else if (paperQueue) {
    std::vector<EventDescriptor> items{EventDescriptor::text(*paperQueue)};
    if (cdr) {
      std::int32_t number = 0;
      const char* end = cdr->data() + cdr->size();
      const auto [at, error] = std::from_chars(cdr->data(), end, number);
      // Text after the digits leaves at short of end, so "1x" is refused, and 2147483648 is
      // refused as out of range. A minus sign is accepted, a plus sign or a leading space is not.
      if (cdr->empty() || error != std::errc() || at != end)
        return Parsed::failure("--cdr takes a 32-bit number, not \"" + *cdr + "\"");
      items.push_back(EventDescriptor::int32(number));
    }
    // Without --cdr the list holds just the name, and parsePaperAllocationLaunch then uses 0 as
    // the CD-R support.
    event.params[platform::kDirectObjectKeyword] = EventDescriptor::ofList(std::move(items));
  } else if (masterURI) {
    const auto code = parseFourCharCode(*masterCode);
    if (!code) return Parsed::failure("--master-setup takes a four-character code, not \"" + *masterCode + "\"");
    auto properties = masterSetupProperties(*masterURI);
    if (!properties) return properties.status();
    // The cast keeps the code's bits, which descriptorNumber returns unchanged. Only the code's
    // form is checked here; parseMasterSetupLaunch decides whether it is one of the known
    // requests.
    event.params[kMasterSetupKeyword] = EventDescriptor::ofList(
        {std::move(properties).value(), EventDescriptor::int32(static_cast<std::int32_t>(*code))});
  } else if (reopen) {
    event.eventID = kReopenApplicationEvent;
    // parseDockRelaunch looks only for this keyword's presence, so the descriptor needs no content
    // beyond its type.
    event.params[kFrontKeyword] = EventDescriptor{kTrueType, {}, {}, {}};
  }
  // With no launch form the event is still the plain open event made above.
  line.event = std::move(event);
  return line;
}

// A reopen is meant for a program that is already running, so when this process handles it itself
// an open event has to come first. Any other event stands alone.
std::vector<AppEvent> ownLaunchEvents(const AppEvent& event) {
  if (event.eventID == kReopenApplicationEvent) return {openEvent(), event};
  return {event};
}

}  // namespace caretaker
