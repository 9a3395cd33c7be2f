/*
 * Simulates the printer itself: parsed units and scripted changes go in, and state, answers and
 * log events come out. takeInput passes units to runUnit, and framed lines and XML commands then
 * share the helpers for cleanings, test prints and settings. Work that takes time only records a
 * deadline; tick, called with the current time, carries out what is due, and nextDeadline tells
 * when that will be. One set of job and device state serves the links, with jobOwner_ naming the
 * link that started the latest job.
 */
#include "printer.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <suite/vendor.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>

#include "platform/core/text_encoding.h"
#include "simwire/codings.h"

namespace printersim {
namespace {

using simwire::percentEncode;

constexpr const char* kCommonNamespace = "http://" SUITE_VENDOR_XML_HOST "/ns/cmd/2008/07/common/";
constexpr const char* kVendorNamespace = "http://" SUITE_VENDOR_XML_HOST "/ns/cmd/2008/07/kelvo/";
// Most bytes of a resource that one ReceiveData answer carries, counted before base64 makes them
// longer.
constexpr std::size_t kReceiveDataChunk = 1024;
// Bytes of the capability document in one row of kCapabilityTable; snmpValue computes a row's
// offset from it.
constexpr std::size_t kCapabilitySlice = 1024;
// How long a cancelled job's state, or that of a finished job whose link has closed, stays
// readable before tick sets it back to none.
constexpr Millis kFinishedJobHold = 500;
// Length of an operation the scenario gives no time for, before timeScale is applied.
constexpr Millis kDefaultOperationMs = 1000;

// The tables a backend reads through SNMP, by what follows the arc.
const std::string kTableA = std::string(SUITE_SNMP_ARC) + ".1.5.1.6.2.2.1.2.1.";
// Reads of this table consume the held answers, one per read, whatever the row.
const std::string kTableB = std::string(SUITE_SNMP_ARC) + ".1.5.1.6.2.3.1.2.1.";
const std::string kCapabilityTable = std::string(SUITE_SNMP_ARC) + ".1.5.1.6.3.2.1.2.1.";
// Compared as a whole, unlike the tables above, where a row number follows.
constexpr std::string_view kDeviceIdObject = ".1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1";

// The framed-text lines every model knows, by the text they start with.
constexpr std::string_view kFixedFramedLines[] = {
    "CONTROLMODE=COMMON", "Controlmode = Common", "SetTime = ",
    "SETSILENT=",         "PAPERLEVEL=",          "MEDIADETECTION=",
    "PEDGEDETECTION=",    "FORCEPWDETECTION=",    "FORCEPMDETECTION="};

// Text for an element or attribute value (libxml2 escapes < > & " and CR).
std::string xmlEscape(std::string_view text) {
  // The copy supplies the terminating zero that libxml2 needs and a string_view does not promise.
  const std::string copy(text);
  xmlChar* escaped = xmlEncodeSpecialChars(nullptr, reinterpret_cast<const xmlChar*>(copy.c_str()));
  std::string out = escaped ? reinterpret_cast<const char*>(escaped) : "";
  xmlFree(escaped);
  return out;
}

// Accepts only a text that is a number from end to end: "12" and "-3" pass, while "", "+5", " 5",
// "12a" and a value too large for long give nothing.
std::optional<long> numberOf(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string localName(const xmlNode* node) {
  std::string name = reinterpret_cast<const char*>(node->name);
  // An element with an undeclared prefix keeps the prefix in its name.
  if (const std::size_t colon = name.find(':'); colon != std::string::npos)
    name.erase(0, colon + 1);
  return name;
}

// xmlNodeGetContent returns an allocated copy that has to be freed here; a null result becomes an
// empty text.
std::string textOf(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char*>(content) : "";
  xmlFree(content);
  return text;
}

// Gives exactly size bytes: a longer text is cut, at an even offset so that no two-byte unit is
// split, and a shorter one is filled with zeros. A field of 64 holds up to 32 units, and a text
// that fills it has no terminator.
std::string utf16Field(const std::string& text, std::size_t size) {
  const platform::Data bytes = platform::encodeTextLossy(text, platform::TextEncoding::Utf16BE);
  std::string field(bytes.begin(), bytes.begin() + std::min(bytes.size(), size & ~std::size_t{1}));
  field.resize(size, '\0');
  return field;
}

// Empty parts keep their place, so "a", "" and "c" joined by a comma give "a,,c"; readers can
// count positions.
std::string joined(const std::vector<std::string>& parts, char separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

}  // namespace

Printer::Printer(Scenario scenario, EventLog& log, std::filesystem::path workdir)
    : s_(std::move(scenario)), log_(log), workdir_(std::move(workdir)) {
  // state_ starts from the scenario and then moves on its own, while inks, settings, errors and
  // scripted results are changed inside s_, the printer's own copy.
  state_ = s_.printerState;
}

// --- input --------------------------------------------------------------------

std::vector<std::string> Printer::takeInput(int link, InputParser& parser, Millis now) {
  std::vector<std::string> answers;
  // Deadlines that have passed take effect before the new bytes: an operation that is already over
  // must not make an EndJob among them wait.
  tick(now);
  while (auto unit = parser.next()) runUnit(link, *unit, parser, now, answers);
  return answers;
}

// Only an XML unit can add an answer, so its case alone leaves the switch by break; the other
// kinds are finished where they return.
void Printer::runUnit(int link, const Unit& unit, InputParser& parser, Millis now,
                      std::vector<std::string>& answers) {
  switch (unit.kind) {
    case UnitKind::ZeroRun:
      // Zero runs can arrive all the time, so they are summed up and logged at most once per 1000
      // ms. After an event at 5000, runs of 10 bytes at 5200, 5600 and 6000 give one event at 6000
      // with count 30.
      zeroBytes_ += unit.count;
      if (now - lastZeroLog_ >= 1000) {
        log_.event(link, "nul", {{"count", std::to_string(zeroBytes_)}});
        lastZeroLog_ = now;
        zeroBytes_ = 0;
      }
      return;
    case UnitKind::Reset:
      log_.event(link, "reset");
      return;
    case UnitKind::Framed:
      log_.event(link, "qkl-begin", {{"lines", std::to_string(unit.lines.size())}});
      for (const auto& line : unit.lines) runFramedLine(link, line, now);
      log_.event(link, "qkl-end");
      return;
    case UnitKind::PrintData:
      // Set only for a job of service "print"; without it the data is logged and not stored.
      // Append mode puts the job's successive units one after the other.
      if (printFile_) {
        std::ofstream out(*printFile_, std::ios::binary | std::ios::app);
        out.write(unit.bytes.data(), static_cast<std::streamsize>(unit.bytes.size()));
      }
      log_.event(link, "print-data",
                 {{"bytes", std::to_string(unit.count)}, {"job", jobOpen_ ? jobId_ : "none"}});
      return;
    case UnitKind::Bad:
      log_.event(link, "bad", {{"bytes", std::to_string(unit.count)}});
      return;
    case UnitKind::Xml:
      break;
  }
  // Nothing comes back for a document that is not well formed, has another root than cmd or names
  // no operation. The sender then gets no answer.
  auto command = readCommand(unit.bytes);
  if (!command) {
    log_.event(link, "bad", {{"bytes", std::to_string(unit.count)}, {"why", "xml"}});
    return;
  }
  // The parameters come from a map, so they are logged in key order and not in the order of the
  // document.
  LogFields fields{{"op", command->operation}, {"service", command->service}};
  for (const auto& [key, value] : command->params) fields.emplace_back(key, value);
  log_.event(link, "xml", fields);
  // May change the parser's print-job mode, and with it how the bytes after this document are cut.
  const Reply reply = runCommand(link, *command, parser, now);
  log_.event(link, "resp",
             {{"op", command->operation}, {"result", reply.result}, {"jobID", reply.jobID}});
  answers.push_back(answerDocument(*command, reply));
}

namespace {
// A SETSILENT= line's value as setting J: ON 1, OFF 0, a number as it is.
std::string silentModeOfLine(const std::string& value) {
  if (value == "ON") return "1";
  if (value == "OFF") return "0";
  return value;
}
}  // namespace

// The fixed lines are tried before the scenario's table, so a table text that starts like one of
// them does not reach runFramedCommand.
void Printer::runFramedLine(int link, const std::string& line, Millis now) {
  for (std::string_view fixed : kFixedFramedLines) {
    if (line.starts_with(fixed)) {
      // The clock's digits change with every run; golden logs mask them.
      log_.event(link, "qkl-line", {{"text", line}});
      // "SETSILENT=" is 10 characters long: "SETSILENT=ON" leaves "ON" and stores "1".
      if (line.starts_with("SETSILENT=")) set("setting.J", silentModeOfLine(line.substr(10)));
      return;
    }
  }
  if (const auto command = s_.framedCommands.find(line)) {
    log_.event(link, "qkl-line", {{"text", line}, {"request", command->request}});
    runFramedCommand(*command, now);
    return;
  }
  // An unknown line changes nothing but the log, and the rest of the block still runs.
  log_.event(link, "qkl-unknown", {{"text", line}});
}

// A framed-text command does what its XML counterpart does: cleanings use
// ink and take their time, test prints add a page, settings change the
// same letters SetConfiguration changes. Head alignment values, the ink
// counter reset, the paper gap and the media detection are only logged.
void Printer::runFramedCommand(const FramedCommand& command, Millis now) {
  const std::string& request = command.request;
  const std::string& selector = command.selector;
  if (request == "ZEPUtilityCleaning") {
    runCleaning("regular", now);
  } else if (request == "ZEPUtilityDeepCleaning") {
    runCleaning("deep", now);
  } else if (request == "ZEPUtilitySystemCleaning") {
    runCleaning("choke", now);
  } else if (request == "ZEPUtilityRollerCleaning" || request == "ZEPUtilityPlatenCleaning") {
    // No XML command does these: they take their time and use no ink.
    startOperation(request.substr(std::string_view("ZEPUtility").size()), now);
  } else if (request == "ZEPUtilityNozzleCheck" || request == "ZEPUtilityHeadAlignmentCheck" ||
             request == "ZEPUtilityHeadAlignment") {
    // The three requests are not told apart: each adds one page and runs as the operation
    // TestPrint.
    runTestPrint(now);
  } else if (request == "ZEPUtilitySetAutoPowerOff") {
    set("setting.B", selector);  // minutes, "0" when off
  } else if (request == "ZEPUtilitySetAutoPowerOn") {
    set("setting.A", selector);
  } else if (request == "ZEPUtilitySetSilentSetting") {
    // The argument is two times of four digits: "22000700" sets KS to "2200" and KE to "0700".
    // With another length the selector matches none of the branches below, and the settings stay
    // as they are.
    if (selector == "ZEPUtilitySilentTime" && command.argument.size() == 8) {
      set("setting.KS", command.argument.substr(0, 4));
      set("setting.KE", command.argument.substr(4, 4));
    } else if (selector == "ZEPUtilitySettingOff") {
      set("setting.J", "0");
    } else if (selector == "ZEPUtilitySettingOn") {
      set("setting.J", "1");
    } else if (selector == "ZEPUtilitySettingTime") {
      set("setting.J", "2");
    }
  } else if (request == "ZEPUtilitySetDryLevel") {
    set("setting.E", command.argument);
  } else if (request == "ZEPUtilitySetInkDetection") {
    set("setting.M", selector);
  }
}

// The ink is taken when the cleaning starts, so cancelling it later gives nothing back.
void Printer::runCleaning(const std::string& type, Millis now) {
  // A type the scenario does not list costs 1; contains is asked first because the [] operator
  // would add the type to the map.
  const int used = s_.cleaningInk.contains(type) ? s_.cleaningInk[type] : 1;
  // Levels stop at 0 here and at 100 for the waste below: with a use of 5, an ink at 3 ends at 0
  // and a waste level of 98 at 100.
  for (auto& ink : s_.inks) ink.level = std::max(0, ink.level - used);
  for (auto& waste : s_.wasteInks) waste.level = std::min(100, waste.level + used);
  changed();
  startOperation("Cleaning", now);
}

// Counts the current page at the start; the done count follows in tick, which recognises the
// operation by the name "TestPrint". A cancelled test print leaves the two counts apart.
void Printer::runTestPrint(Millis now) {
  ++pagesCurrent_;
  changed();
  startOperation("TestPrint", now);
}

// Takes the first contents element that names an operation and ignores those after it. The texts
// are copied into the Command, so it outlives the libxml2 tree freed on return.
std::optional<Printer::Command> Printer::readCommand(const std::string& document) const {
  struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
  };
  // Undeclared prefixes (the print job's StartJob uses one) are namespace
  // errors only; the document must still be well formed.
  std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(document.data(), static_cast<int>(document.size()), "command.xml", nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root || localName(root) != "cmd") return std::nullopt;
  for (const xmlNode* contents = root->children; contents; contents = contents->next) {
    if (contents->type != XML_ELEMENT_NODE || localName(contents) != "contents") continue;
    Command command;
    for (const xmlNode* child = contents->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      if (localName(child) == "operation") command.operation = textOf(child);
      if (localName(child) != "param_set") continue;
      // xmlGetProp hands over an allocated copy, or null when the attribute is missing; service
      // then stays empty.
      if (xmlChar* service = xmlGetProp(child, reinterpret_cast<const xmlChar*>("servicetype"))) {
        command.service = reinterpret_cast<const char*>(service);
        xmlFree(service);
      }
      // A parameter with parts (autopoweroff: mode, time) is kept per part
      // as "autopoweroff.mode".
      for (const xmlNode* param = child->children; param; param = param->next) {
        if (param->type != XML_ELEMENT_NODE) continue;
        // A parameter with element children is stored under the dotted names only, never under its
        // plain one. When a name occurs twice, the later value wins.
        bool hasParts = false;
        for (const xmlNode* part = param->children; part; part = part->next) {
          if (part->type != XML_ELEMENT_NODE) continue;
          command.params[localName(param) + "." + localName(part)] = textOf(part);
          hasParts = true;
        }
        if (!hasParts) command.params[localName(param)] = textOf(param);
      }
    }
    // A contents element without an operation is passed over and its parameters are dropped with
    // it.
    if (!command.operation.empty()) return command;
  }
  return std::nullopt;
}

// Changes the printer and fills in a Reply, which the caller turns into a document. Refusals
// mostly return early, before changed() is reached.
Printer::Reply Printer::runCommand(int link, const Command& command, InputParser& parser,
                                   Millis now) {
  const std::string& op = command.operation;
  Reply reply;
  // The answer repeats the command's job ID unless StartJob or StartResource puts a new one in its
  // place.
  const auto echoed = command.params.find("jobID");
  if (echoed != command.params.end()) reply.jobID = echoed->second;
  // Each command uses up one scripted result of its operation. Queued "OK" then "Busy" lets the
  // first command run normally and refuses the second, which changes no other state.
  if (auto scripted = s_.responses.find(op);
      scripted != s_.responses.end() && !scripted->second.empty()) {
    reply.result = scripted->second.front();
    scripted->second.pop_front();
    if (reply.result != "OK") return reply;
  }
  // A missing parameter reads as an empty text, which lets selectResource match a resource whose
  // field is empty too.
  auto param = [&](const char* name) {
    const auto found = command.params.find(name);
    return found == command.params.end() ? std::string() : found->second;
  };
  // The resource named by this command's format, paper types and profile name.
  auto selectResource = [&] {
    // resource_ must be empty on entry, as the return value only tells whether it is set; both
    // callers see to that. If several resources match, the last one is taken.
    for (std::size_t i = 0; i < s_.resources.size(); ++i) {
      const Resource& r = s_.resources[i];
      if (r.format == param("format") && r.paperType == param("papertype") &&
          r.customPaperType == param("custom_papertype") && r.iccName == param("icc_name"))
        resource_ = i;
    }
    return resource_.has_value();
  };

  if (op == "StartJob") {
    // Only another link's open job blocks; the owner may start again, and the new job takes the
    // place of the old.
    if (jobOpen_ && jobOwner_ != link) {
      reply.result = "Busy";
      return reply;
    }
    // An asleep printer takes its wake-up time before it reports busy.
    const bool asleep = state_ == kStateAsleep && s_.wakeMs > 0;
    if (asleep) {
      // With wakeMs 2000 and a timeScale of 0.5 the wake-up is due 1000 ms from now. Until tick
      // reaches it state_ stays asleep, although the job already counts as running.
      wakeAt_ = now + static_cast<Millis>(s_.wakeMs * s_.timeScale);
      log_.event(link, "wake-begin");
    }
    jobOpen_ = true;
    jobOwner_ = link;
    jobService_ = command.service;
    char id[16];
    // At least eight digits with leading zeros, so 7 becomes "00000007". Resource transfers draw
    // from the same counter, which keeps their IDs apart from job IDs.
    std::snprintf(id, sizeof id, "%08d", jobCounter_++);
    jobId_ = id;
    jobName_ = param("jobname");
    userName_ = param("username");
    computerName_ = param("computername");
    // Clears the deadline an earlier job left behind; it could otherwise cut short the time this
    // job's final state is shown.
    jobStateExpires_.reset();
    endRequested_ = false;
    if (!asleep) state_ = kStateBusy;
    setJobState(kJobRunning, link, "StartJob");
    // Print data of a job with another service must not end up in the file of the job before.
    printFile_.reset();
    if (command.service == "print") {
      // A framed-text printer's jobs are all "print" jobs, and its
      // maintenance commands come inside them as framed blocks: only an XML
      // printer takes everything up to the next document as print data.
      parser.setInPrintJob(s_.family != "QKL");
      // File numbers have a counter of their own and do not match the job ID.
      printFile_ = workdir_ / ("job-" + std::to_string(++printFileCounter_) + ".prn");
    }
    reply.jobID = jobId_;
  } else if (op == "EndJob") {
    parser.setInPrintJob(false);
    // While an operation runs the job cannot close yet: the request is only noted, and tick ends
    // the job together with the operation.
    if (!runningOperation_.empty()) {
      endRequested_ = true;
    } else {
      jobOpen_ = false;
      // Only a busy printer turns idle; one that is still asleep keeps its state.
      if (state_ == kStateBusy) state_ = kStateIdle;
      setJobState(kJobDone, link, "EndJob");
    }
  } else if (op == "CancelJob") {
    parser.setInPrintJob(false);
    cancelJob(now, "CancelJob");
  } else if (op == "SetJobConfiguration" || op == "VendorCmd") {
    // Recorded in the log with its parameters; nothing else changes.
  } else if (op == "SetConfiguration") {
    applyConfiguration(command.params);
  } else if (op == "Cleaning") {
    runCleaning(param("type"), now);
  } else if (op == "TestPrint") {
    runTestPrint(now);
  } else if (op == "GetStatus") {
    const std::string packet = statusPacket();
    // The XML field leaves out the packet's first two bytes, while snmpValue returns the packet
    // whole.
    reply.fields = packet.substr(2);
  } else if (op == "GetCapability") {
    const std::string format = param("format");
    // The media service knows one document, asked for by name or without a format; another format
    // ends in NotFoundFile below.
    if (command.service == "media" && (format.empty() || format == "pop_header")) {
      reply.data = s_.popHeader;
    } else if (command.service == "device") {
      reply.fields = simwire::encodeVstcPacket({{"HDD", std::string(s_.hddAvailable ? "1," : "0,") +
                                                            (s_.hddPresent ? "1" : "0")},
                                                {"QUE", s_.hasQueue ? "1" : "0"}})
                         .substr(2);
    } else {
      reply.result = "NotFoundFile";
    }
  } else if (op == "StartResource") {
    // The resource is named by the StartResource or, as the suite's
    // commands do, by the ReceiveData requests.
    resource_.reset();
    resourceOffset_ = 0;
    // Without a format the transfer opens with no resource chosen, and the first ReceiveData that
    // names one chooses it.
    if (!param("format").empty() && !selectResource()) {
      reply.result = "NotFoundFile";
      return reply;
    }
    resourceTransferOpen_ = true;
    char id[16];
    std::snprintf(id, sizeof id, "%08d", jobCounter_++);
    reply.jobID = id;
  } else if (op == "ReceiveData") {
    // Chooses only once: later requests may repeat the names without disturbing the resource or
    // its offset.
    if (resourceTransferOpen_ && !resource_ && !param("format").empty()) selectResource();
    if (!resourceTransferOpen_ || !resource_) {
      reply.result = "NotFoundFile";
      return reply;
    }
    const std::string& data = s_.resources[*resource_].data;
    // A resource of 2500 bytes goes out as 1024, 1024 and 452, with more set to 1, 1 and 0. A
    // request after that gets empty data and 0 again.
    const std::size_t take = std::min(kReceiveDataChunk, data.size() - resourceOffset_);
    reply.data = data.substr(resourceOffset_, take);
    resourceOffset_ += take;
    reply.more = resourceOffset_ < data.size();
  } else if (op == "EndResource") {
    resourceTransferOpen_ = false;
    resource_.reset();
  } else if (op == "PowerOn") {
    setPower("on", now);
  } else if (op == "PowerOff") {
    setPower("off", now);
  } else {
    reply.result = "NotSupported";
  }
  changed();
  return reply;
}

// The device settings a SetConfiguration changes: automatic power-off
// (mode and minutes) is setting B, automatic power-on A, the silent mode J
// (0 off, 1 on, 2 by time) with its hours in KS and KE as four digits
// ("2200"), the form the utility reads.
void Printer::applyConfiguration(const std::map<std::string, std::string>& params) {
  // An optional keeps a missing parameter apart from an empty one, so that settings the command
  // does not mention are left alone.
  auto param = [&](const char* name) -> std::optional<std::string> {
    const auto found = params.find(name);
    return found == params.end() ? std::nullopt : std::optional(found->second);
  };
  // "22:00" as "2200"; four digits stay as they are.
  auto clock = [](std::string hhmm) {
    std::erase(hhmm, ':');
    return hhmm;
  };
  if (const auto mode = param("autopoweroff.mode"))
    set("setting.B", *mode == "ON" ? param("autopoweroff.time").value_or("0") : "0");
  // Only the exact text "ON" switches this on; any other value stores "0".
  if (const auto mode = param("autopoweron")) set("setting.A", *mode == "ON" ? "1" : "0");
  if (const auto mode = param("silentmode.mode")) {
    set("setting.J", *mode == "time" ? "2" : *mode == "on" || *mode == "ON" ? "1" : "0");
    // The hours are read only when a mode came along, but with whichever mode that was.
    if (const auto start = param("silentmode.starttime")) set("setting.KS", clock(*start));
    if (const auto end = param("silentmode.endtime")) set("setting.KE", clock(*end));
  }
}

// Makes the printer busy until tick finds the end time reached. It works without an open job too;
// tick then returns the printer to idle by itself.
void Printer::startOperation(const std::string& name, Millis now) {
  const auto configured = s_.operationMs.find(name);
  const Millis length =
      configured == s_.operationMs.end() ? kDefaultOperationMs : configured->second;
  runningOperation_ = name;
  // Scaled as a double and cut to whole units: the default of 1000 with a timeScale of 0.25 ends
  // after 250.
  operationEnds_ = now + static_cast<Millis>(static_cast<double>(length) * s_.timeScale);
  state_ = kStateBusy;
  // jobOwner_ is still the link of the latest job even when that job has closed.
  log_.event(jobOwner_, "op-begin", {{"op", name}});
  setJobState(kJobOperation, jobOwner_, name);
}

// Empty texts are left out, but data and more are optionals: data that is empty still gives its
// element, and a false more is written as "0". The base64 text needs no escaping, as its alphabet
// has no markup characters.
std::string Printer::answerDocument(const Command& command, const Reply& reply) const {
  std::string params;
  if (!reply.jobID.empty()) params += "<tolm:jobID>" + xmlEscape(reply.jobID) + "</tolm:jobID>";
  if (!reply.format.empty()) params += "<tolm:format>" + xmlEscape(reply.format) + "</tolm:format>";
  if (!reply.fields.empty()) params += "<vkl:fields>" + xmlEscape(reply.fields) + "</vkl:fields>";
  if (reply.data) params += "<vkl:data>" + simwire::base64Encode(*reply.data) + "</vkl:data>";
  if (reply.more) params += std::string("<vkl:more>") + (*reply.more ? "1" : "0") + "</vkl:more>";
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"") +
         kCommonNamespace + "\" xmlns:vkl=\"" + kVendorNamespace +
         "\"><tolm:contents><tolm:operation>" + xmlEscape(command.operation) +
         "</tolm:operation><tolm:result>" + reply.result +
         "</tolm:result><tolm:param_set servicetype=\"" + xmlEscape(command.service) + "\">" +
         params + "</tolm:param_set></tolm:contents></cmd>";
}

// --- timeline -------------------------------------------------------------------

void Printer::setJobState(int state, int link, std::string_view why) {
  // Setting the present state again is neither logged nor passed to changed(), so callers need not
  // check first.
  if (state == jobState_) return;
  log_.event(link, "job",
             {{"old", std::to_string(jobState_)},
              {"new", std::to_string(state)},
              {"why", std::string(why)}});
  jobState_ = state;
  changed();
}

// Also stops an operation that runs without a job. The operation is logged before its name is
// cleared.
void Printer::cancelJob(Millis now, std::string_view why) {
  if (!runningOperation_.empty())
    log_.event(jobOwner_, "op-end", {{"op", runningOperation_}, {"result", "cancelled"}});
  runningOperation_.clear();
  endRequested_ = false;
  // Remembered because jobOpen_ is cleared before the state change is reported.
  const bool wasOpen = jobOpen_;
  jobOpen_ = false;
  printFile_.reset();
  if (state_ == kStateBusy) state_ = kStateIdle;
  // Cancelling with no job and no leftover job state must not make a cancelled job appear.
  if (wasOpen || jobState_ != kJobNone) {
    setJobState(kJobCancelled, jobOwner_, why);
    // Cancelled at 2000, the state is due to disappear at 2500; the change happens in the first
    // tick from then on.
    jobStateExpires_ = now + kFinishedJobHold;
  }
}

void Printer::linkClosed(int link, bool aborted, Millis now) {
  // Only the owner's link takes the job down with it; other links come and go without effect.
  if (jobOpen_ && jobOwner_ == link) cancelJob(now, aborted ? "link-abort" : "link-close");
  // A job that ended normally gets its deadline only here, so its done state stays readable for as
  // long as its link is open. For a cancelled job the hold starts again.
  if (jobOwner_ == link && (jobState_ == kJobDone || jobState_ == kJobCancelled))
    jobStateExpires_ = now + kFinishedJobHold;
}

// Has to be called with the current time for anything timed to happen. It handles the wake-up,
// then the operation, then the expiry of the job state, and a call with nothing due changes only
// the log's time.
void Printer::tick(Millis now) {
  log_.setTime(now);
  if (wakeAt_ && now >= *wakeAt_) {
    wakeAt_.reset();
    // The job that woke the printer may have ended in the meantime, and then there is nothing to
    // be busy with.
    state_ = jobOpen_ ? kStateBusy : kStateIdle;
    log_.event(jobOwner_, "wake");
    changed();
  }
  if (!runningOperation_.empty() && now >= operationEnds_) {
    if (!s_.errors.empty()) {
      // Looks again every 100 ms, so an operation ends at most about that long after the last
      // error is cleared, if its own time was already over.
      operationEnds_ = now + 100;  // paused until the error is cleared
    } else {
      log_.event(jobOwner_, "op-end", {{"op", runningOperation_}, {"result", "OK"}});
      // Must be tested before the name is cleared on the next line.
      if (runningOperation_ == "TestPrint") ++pagesDone_;
      runningOperation_.clear();
      // An open job whose EndJob has not come goes back to running, and the printer stays busy.
      // Otherwise the job, or the operation without one, is finished here.
      if (jobOpen_ && !endRequested_) {
        setJobState(kJobRunning, jobOwner_, "op-end");
      } else {
        jobOpen_ = false;
        endRequested_ = false;
        state_ = kStateIdle;
        setJobState(kJobDone, jobOwner_, "EndJob");
      }
      changed();
    }
  }
  if (jobStateExpires_ && now >= *jobStateExpires_) {
    // Cleared even when a new job is open, so that a deadline in the past does not stay in
    // nextDeadline.
    jobStateExpires_.reset();
    if (!jobOpen_) setJobState(kJobNone, jobOwner_, "expired");
  }
}

// The earliest time at which tick has something to do, or nothing when no deadline is set.
// operationEnds_ counts only while an operation is named, as it keeps its old value afterwards.
std::optional<Millis> Printer::nextDeadline() const {
  std::optional<Millis> next;
  if (!runningOperation_.empty()) next = operationEnds_;
  for (const auto& deadline : {jobStateExpires_, wakeAt_}) {
    if (deadline) next = next ? std::min(*next, *deadline) : *deadline;
  }
  return next;
}

// --- what it reports --------------------------------------------------------------

simwire::VstcFields Printer::statusFields() const {
  // Lists are built first, one text per record: commas separate the parts of a record and slashes
  // the records, except for settings, which are joined by commas. Texts go through percentEncode;
  // plain numbers cannot hold a separator.
  std::vector<std::string> errors, inks, wastes, settings, media;
  for (int code : s_.errors) errors.push_back(std::to_string(code));
  for (const auto& ink : s_.inks) {
    inks.push_back(
        joined({percentEncode(ink.color), std::to_string(ink.level), std::to_string(ink.icon),
                std::to_string(ink.lower), percentEncode(ink.rgb), percentEncode(ink.model),
                percentEncode(ink.message)},
               ','));
  }
  for (const auto& waste : s_.wasteInks) {
    wastes.push_back(
        joined({std::to_string(waste.level), std::to_string(waste.icon), percentEncode(waste.rgb),
                percentEncode(waste.model), percentEncode(waste.message)},
               ','));
  }
  for (const auto& [key, value] : s_.settings)
    settings.push_back(percentEncode(key) + "=" + percentEncode(value));
  for (const auto& f : s_.feeders) {
    media.push_back(
        joined({percentEncode(f.bin), percentEncode(f.customType), percentEncode(f.type),
                percentEncode(f.size), std::to_string(f.detection), std::to_string(f.length),
                std::to_string(f.width), std::to_string(f.optionBin)},
               ','));
  }
  simwire::VstcFields fields{{"STS", std::to_string(state_)}, {"JST", std::to_string(jobState_)}};
  if (!jobId_.empty()) fields.push_back({"JID", jobId_});
  // Sent even with no errors, as an empty value, whereas inks, wastes, settings and media are left
  // out when there are none.
  fields.push_back({"ERR", joined(errors, '/')});
  if (!inks.empty()) fields.push_back({"INK", joined(inks, '/')});
  if (!wastes.empty()) fields.push_back({"WST", joined(wastes, '/')});
  if (!settings.empty()) fields.push_back({"MST", joined(settings, ',')});
  if (!media.empty()) fields.push_back({"MED", joined(media, '/')});
  fields.push_back({"PGI", std::to_string(pagesCurrent_) + "," + std::to_string(pagesDone_)});
  // A busy printer still reports ready; only an error or sleep gives "0".
  fields.push_back({"RDY", s_.errors.empty() && state_ != kStateAsleep ? "1" : "0"});
  fields.push_back({"QUE", s_.hasQueue ? "1" : "0"});
  fields.push_back(
      {"HDD", std::string(s_.hddAvailable ? "1," : "0,") + (s_.hddPresent ? "1" : "0")});
  if (s_.battery)
    fields.push_back(
        {"BAT", percentEncode(s_.battery->state) + "," + std::to_string(s_.battery->level)});
  return fields;
}

std::string Printer::deviceIdText() const {
  // An ID from the scenario replaces the assembled one entirely; nothing is merged into it.
  if (!s_.deviceID.empty()) return s_.deviceID;
  return "MFG:Kelvo;MDL:" + s_.name + ";CMD:" + s_.family + (s_.nmmp ? ",NMMP" : "") +
         ";CLS:PRINTER;DES:Kelvo " + s_.name + ";SN:" + s_.serial +
         ";PDR:" + std::to_string(s_.pdr) + ";HRI:" + s_.hri + ";SOJ:TOLM,NMMP;";
}

// A record of fixed size: 4 + 64 + 64 + 256 = 388 bytes, whatever the names are.
std::string Printer::sessionRecord() const {
  return std::string(4, '\0') + utf16Field(computerName_, 64) + utf16Field(userName_, 64) +
         utf16Field(jobName_, 256);
}

// Nothing means that the object is not known, while an empty text means a known table with no
// content in that row. Reading kTableB is not repeatable, since it removes the answer from
// heldAnswers.
std::optional<std::string> Printer::snmpValue(const std::string& oid,
                                              std::vector<std::string>& heldAnswers) {
  // The rest after the table's prefix must be one number from 1 up: "3" is a row, while "0", "1.2"
  // and an empty rest are not.
  auto row = [&](const std::string& table) -> std::optional<long> {
    if (!oid.starts_with(table)) return std::nullopt;
    const auto n = numberOf(std::string_view(oid).substr(table.size()));
    return n && *n >= 1 ? n : std::nullopt;
  };
  if (oid == kDeviceIdObject) return deviceIdText();
  if (const auto n = row(kTableA)) return *n == 1 ? statusPacket() : std::string();
  if (row(kTableB)) {
    if (heldAnswers.empty()) return std::string();
    // Moved out before the erase, which would destroy it; answers leave in the order they were
    // held.
    std::string packet = std::move(heldAnswers.front());
    heldAnswers.erase(heldAnswers.begin());
    return packet;
  }
  if (const auto n = row(kCapabilityTable)) {
    const std::string document = mediaCapabilityDocument();
    // Rows count from 1, so row 1 starts at byte 0 and row 2 at 1024. For a document of 2500 bytes
    // row 3 has 452 bytes and row 4 is empty, which tells the reader that it has everything.
    const std::size_t start = static_cast<std::size_t>(*n - 1) * kCapabilitySlice;
    return start >= document.size() ? std::string() : document.substr(start, kCapabilitySlice);
  }
  return std::nullopt;
}

// Goes through answerDocument, so the SNMP tables carry the same kind of document as an XML
// GetCapability for media, only without a job ID.
std::string Printer::mediaCapabilityDocument() const {
  Reply reply;
  reply.data = s_.popHeader;
  return answerDocument(Command{"GetCapability", "media", {}}, reply);
}

// --- scripting --------------------------------------------------------------------

void Printer::softReset(int link, Millis now) {
  log_.event(link, "reset", {{"why", "soft-reset"}});
  // A job that belongs to another link goes on undisturbed.
  if (jobOpen_ && jobOwner_ == link) cancelJob(now, "soft-reset");
}

// "on" makes the printer idle even from sleep, without the wake-up time a StartJob would take. An
// unknown mode returns false before anything is logged or changed.
bool Printer::setPower(std::string_view mode, Millis now) {
  if (mode == "on") {
    off_ = false;
    state_ = kStateIdle;
  } else if (mode == "off") {
    // Cancelled first, so the log shows the end of the job before the power event.
    if (jobOpen_) cancelJob(now, "power-off");
    off_ = true;
  } else if (mode == "sleep") {
    state_ = kStateAsleep;
  } else {
    return false;
  }
  log_.event(0, "power", {{"mode", std::string(mode)}});
  changed();
  return true;
}

// Each code is listed once: setting an active error again or clearing an absent one leaves the
// list as it is. While the list is not empty, tick holds back the end of an operation.
void Printer::setError(int code, bool active) {
  auto found = std::find(s_.errors.begin(), s_.errors.end(), code);
  if (active && found == s_.errors.end()) s_.errors.push_back(code);
  if (!active && found != s_.errors.end()) s_.errors.erase(found);
  changed();
}

// Appends behind results already queued, and runCommand takes them from the front; a count of 0 or
// less adds nothing.
void Printer::queueResult(const std::string& op, const std::string& result, int times) {
  for (int i = 0; i < times; ++i) s_.responses[op].push_back(result);
}

// Reads by the paths set understands, and a few more such as job.id and the page counts. An
// unknown path, or a battery path on a printer without a battery, gives nothing.
std::optional<std::string> Printer::get(std::string_view path) const {
  if (path == "printer.state") return std::to_string(state_);
  if (path == "job.state") return std::to_string(jobState_);
  if (path == "job.id") return jobId_;
  if (path == "page.cur") return std::to_string(pagesCurrent_);
  if (path == "page.done") return std::to_string(pagesDone_);
  if (path == "queue") return s_.hasQueue ? "1" : "0";
  if (path == "hdd.available") return s_.hddAvailable ? "1" : "0";
  if (path == "hdd.present") return s_.hddPresent ? "1" : "0";
  if (path == "errors") {
    std::vector<std::string> codes;
    for (int code : s_.errors) codes.push_back(std::to_string(code));
    return joined(codes, '/');
  }
  if (path == "battery.state" && s_.battery) return s_.battery->state;
  if (path == "battery.level" && s_.battery) return std::to_string(s_.battery->level);
  const auto parts = simwire::splitList(path, '.');
  if (parts.size() == 2 && parts[0] == "setting") {
    for (const auto& [key, value] : s_.settings)
      if (key == parts[1]) return value;
    return std::nullopt;
  }
  if (parts.size() != 3) return std::nullopt;
  if (parts[0] == "ink") {
    for (const auto& ink : s_.inks) {
      // The first ink with this color that has the requested part answers.
      if (ink.color != parts[1]) continue;
      if (parts[2] == "level") return std::to_string(ink.level);
      if (parts[2] == "icon") return std::to_string(ink.icon);
      if (parts[2] == "lower") return std::to_string(ink.lower);
      if (parts[2] == "msg") return ink.message;
    }
  }
  if (parts[0] == "feeder") {
    for (const auto& feeder : s_.feeders) {
      if (feeder.bin != parts[1]) continue;
      if (parts[2] == "len") return std::to_string(feeder.length);
      if (parts[2] == "wid") return std::to_string(feeder.width);
      if (parts[2] == "type") return feeder.type;
      if (parts[2] == "size") return feeder.size;
    }
  }
  return std::nullopt;
}

// Returns false and changes nothing when the path is unknown or the value does not fit it. A
// condition that fails, such as "printer.state" with "abc", lets the path fall through the later
// branches, none of which takes it.
bool Printer::set(std::string_view path, std::string_view value) {
  const auto number = numberOf(value);
  const auto parts = simwire::splitList(path, '.');
  bool done = false;
  if (path == "printer.state" && number)
    state_ = static_cast<int>(*number), done = true;
  else if (path == "job.state" && number)
    setJobState(static_cast<int>(*number), 0, "SET"), done = true;
  else if (path == "queue")
    s_.hasQueue = value == "1", done = true;
  else if (path == "hdd.available")
    s_.hddAvailable = value == "1", done = true;
  else if (path == "hdd.present")
    s_.hddPresent = value == "1", done = true;
  else if (path == "battery.state" && s_.battery && isReasonName(value))
    s_.battery->state = value, done = true;
  else if (path == "battery.level" && s_.battery && number && *number >= 0 && *number <= 100)
    s_.battery->level = static_cast<int>(*number), done = true;
  else if (parts.size() == 2 && parts[0] == "setting") {
    // A setting the scenario does not have is added at the end, so the order in the status fields
    // stays stable.
    auto found = std::find_if(s_.settings.begin(), s_.settings.end(),
                              [&](const auto& entry) { return entry.first == parts[1]; });
    if (found != s_.settings.end())
      found->second = value;
    else
      s_.settings.emplace_back(parts[1], value);
    done = true;
  } else if (parts.size() == 3 && parts[0] == "ink") {
    // Goes on after a match, so inks that share a color are changed together.
    for (auto& ink : s_.inks) {
      if (ink.color != parts[1]) continue;
      if (parts[2] == "level" && number) ink.level = static_cast<int>(*number), done = true;
      if (parts[2] == "icon" && number) ink.icon = static_cast<int>(*number), done = true;
      if (parts[2] == "msg") ink.message = value, done = true;
    }
  } else if (parts.size() == 3 && parts[0] == "feeder") {
    for (auto& feeder : s_.feeders) {
      if (feeder.bin != parts[1]) continue;
      if (parts[2] == "len" && number) feeder.length = *number, done = true;
      if (parts[2] == "wid" && number) feeder.width = static_cast<int>(*number), done = true;
      if (parts[2] == "type") feeder.type = value, done = true;
      if (parts[2] == "size") feeder.size = value, done = true;
    }
  }
  if (done) changed();
  return done;
}

}  // namespace printersim
