/*
 * Sorts the bytes a printer sends into a snapshot of status fields and a map of answers per
 * operation, and builds the getters' results from them. setStatus passes its bytes to takeStatus,
 * which tells packets from XML documents: packet bodies go to mergeFields, documents to
 * storeDocument. Those two can call each other, since a packet may carry a document in XRS and a
 * document may carry status fields. Field text is stored raw and parsed when a getter asks, so a
 * malformed number shows up as null at reading time, not as a failed input.
 */
#include "statuskit/Statuskit.h"

#include <charconv>
#include <deque>
#include <map>

#include "answer_documents.h"
#include "error_tables.h"
#include "simwire/device_id.h"
#include "simwire/vstc.h"
#include "supply_fields.h"

namespace statuskit {
using platform::Value;

namespace {

// A document in pieces that never ends is dropped at this size.
constexpr std::size_t kMaxPendingDocument = 1024 * 1024;
// How many "XRS" sequence numbers are remembered to ignore repeats.
constexpr std::size_t kRememberedAnswers = 64;

// The whole text must be one decimal number: "12" gives 12 and "-5" gives -5, while "12a", " 12",
// "+12", an empty text and a value too large for 64 bits give nothing.
std::optional<std::int64_t> numberOf(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return number;
}

// White space is skipped for this test alone; the caller still stores the input as it came.
bool startsDocument(std::string_view input) {
  while (!input.empty() && (input.front() == ' ' || input.front() == '\n' ||
                            input.front() == '\r' || input.front() == '\t'))
    input.remove_prefix(1);
  return input.starts_with("<?xml") || input.starts_with("<cmd");
}

}  // namespace

// Has no lock of its own: its methods expect Statuskit's mutex_ to be held. That mutex is not
// recursive, so a public method that holds it must not call another one that locks; shared steps
// belong in here instead.
class StatuskitState {
 public:
  // One operation's answer. A member type, not one of this file's own: the
  // class has linkage, so the types of its fields must too (a unity build
  // compiles this file as if it were a header).
  struct StoredAnswer {
    std::string result;
    std::string jobID;
    // The full XML text, stored once per contents element when one document answers several
    // operations.
    std::string document;
    std::string data;
    bool more = false;
  };

  simwire::DeviceIdPairs deviceId;
  platform::Dictionary snapshot;  // tag -> value text
  // Holds the start of an incomplete packet between calls to setStatus, so it has to live as long
  // as the state.
  simwire::VstcStreamReader packets;
  // Not empty while a document has begun and its "</cmd>" has not arrived; takeStatus tests this
  // to know which kind of input it is in.
  std::string pendingDocument;
  std::deque<std::string> seenAnswers;
  // std::less<> lets the getters look up a string_view without building a std::string.
  std::map<std::string, StoredAnswer, std::less<>> answers;
  // Zero until set. The job type table has no entry for zero, so errorInfo then answers null
  // unless the printer reports an error.
  std::uint16_t jobType = 0;
  std::string jobDescription, userName, computerName;

  std::optional<std::string> field(std::string_view tag) const {
    const Value* value = snapshot.find(tag);
    if (!value || !value->isString()) return std::nullopt;
    return *value->asString();
  }

  // Null stands for two cases: the field is missing, or its text is not a plain number.
  Value numberField(std::string_view tag) const {
    const auto text = field(tag);
    if (!text) return Value();
    const auto number = numberOf(*text);
    return number ? Value(*number) : Value();
  }

  // Runs for packet bodies and for the fields text of an answer document alike. XRS is unpacked
  // rather than stored, so it does not appear in statusFields.
  void mergeFields(std::string_view body) {
    for (auto& [tag, value] : simwire::parseVstcFields(body)) {
      if (tag == "XRS") {
        takeEmbeddedAnswer(value);
      } else {
        snapshot.set(tag, std::move(value));
      }
    }
  }

  // "<seq>,<base64 document>"; a sequence number seen before is a repeat.
  void takeEmbeddedAnswer(std::string_view value) {
    // In "7,PGNtZD4=" the sequence is "7" and the base64 text is what follows the first comma.
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return;
    const std::string sequence(value.substr(0, comma));
    // Compared as text, so "7" and "07" count as different. Without this test a packet sent again
    // would bring back an answer that has already been removed.
    for (const auto& seen : seenAnswers)
      if (seen == sequence) return;
    seenAnswers.push_back(sequence);
    // The 65th number pushes out the oldest, which keeps the search above short.
    if (seenAnswers.size() > kRememberedAnswers) seenAnswers.pop_front();
    if (auto document = decodeBase64Text(value.substr(comma + 1))) storeDocument(*document);
  }

  void storeDocument(const std::string& document) {
    // A document that cannot be parsed leaves both the snapshot and the answers as they were.
    auto contents = parseAnswerDocument(document);
    if (!contents) return;
    for (auto& answer : *contents) {
      // Merged before the answer is stored: an XRS among these fields stores its own document
      // first, so when both name the same operation the outer answer is the one that stays.
      if (!answer.fields.empty()) mergeFields(answer.fields);
      // Replaces the operation's earlier answer as a whole, so no old job ID or data is left
      // beside a new result. If one document answers an operation twice, the later element stays.
      answers[answer.operation] = {answer.result, answer.jobID, document, std::move(answer.data),
                                   answer.more};
    }
  }

  void takeStatus(std::string_view input) {
    // Declared outside the loop because input views it during the next pass; the local string rest
    // is gone by then.
    std::string carried;  // what followed a document in the same piece
    while (!input.empty()) {
      // Once a document has begun, all input belongs to it, whatever it looks like, until the end
      // tag arrives.
      if (pendingDocument.empty() && !startsDocument(input)) {
        // One piece may complete several packets or none. Merging the bodies in the order returned
        // lets the newest value win.
        for (const auto& body : packets.feed(input)) mergeFields(body);
        return;
      }
      pendingDocument.append(input);
      // Tested before the end tag is looked for, so the limit counts everything gathered,
      // including bytes after the document. Clearing also leaves document mode, and the next call
      // judges its input afresh.
      if (pendingDocument.size() > kMaxPendingDocument) {
        pendingDocument.clear();
        return;
      }
      // Searched from the start on each call, so a tag cut between pieces, "</c" and then "md>",
      // is still found.
      const std::size_t end = pendingDocument.find("</cmd>");
      if (end == std::string::npos) return;
      // The end tag is 6 bytes long. For "<cmd></cmd>\n" end is 5, the document is the first 11
      // bytes and the rest is the line end.
      const std::string document = pendingDocument.substr(0, end + 6);
      const std::string rest = pendingDocument.substr(end + 6);
      // Must happen before the next pass, or the rest would be appended to the finished document.
      pendingDocument.clear();
      storeDocument(document);
      // Only the end of a line may follow a document within one piece.
      std::string_view after(rest);
      while (!after.empty() && (after.front() == '\n' || after.front() == '\r'))
        after.remove_prefix(1);
      if (after.empty()) return;
      // Something else follows in the same piece: take it as new input.
      carried = std::string(after);
      input = carried;
    }
  }
};

// The constructor is private and std::make_shared could not reach it, hence the plain new.
std::shared_ptr<Statuskit> Statuskit::initWithModelID(std::uint16_t modelID) {
  return std::shared_ptr<Statuskit>(new Statuskit(modelID));
}

Statuskit::Statuskit(std::uint16_t modelID)
    : modelID_(modelID), state_(std::make_unique<StatuskitState>()) {}

// Defined here, where StatuskitState is complete: unique_ptr cannot delete the type the header
// only declares.
Statuskit::~Statuskit() = default;

void Statuskit::setDeviceID(const std::uint8_t* bytes, std::size_t length) {
  if (!bytes) return;
  const std::string_view form(reinterpret_cast<const char*>(bytes), length);
  std::lock_guard lock(mutex_);
  // Replaces the pairs as a whole, so a key missing from the new ID does not keep its old value.
  state_->deviceId = simwire::parseDeviceId(simwire::deviceIdTextOfForm(form));
}

void Statuskit::setStatus(const std::uint8_t* bytes, std::size_t length) {
  if (!bytes || length == 0) return;
  std::lock_guard lock(mutex_);
  state_->takeStatus(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

void Statuskit::setJobType(std::uint16_t jobType) {
  std::lock_guard lock(mutex_);
  state_->jobType = jobType;
}

void Statuskit::setJobDescription(std::string description) {
  std::lock_guard lock(mutex_);
  state_->jobDescription = std::move(description);
}

void Statuskit::setUserName(std::string userName) {
  std::lock_guard lock(mutex_);
  state_->userName = std::move(userName);
}

void Statuskit::setComputerName(std::string computerName) {
  std::lock_guard lock(mutex_);
  state_->computerName = std::move(computerName);
}

bool Statuskit::isDeviceIDInfoAvailable() const {
  std::lock_guard lock(mutex_);
  return simwire::deviceIdValue(state_->deviceId, {"MFG", "MANUFACTURER"}) &&
         simwire::deviceIdValue(state_->deviceId, {"MDL", "MODEL"});
}

Value Statuskit::pdr() const {
  std::lock_guard lock(mutex_);
  const auto text = simwire::deviceIdValue(state_->deviceId, {"PDR"});
  const auto number = text ? numberOf(*text) : std::nullopt;
  return number ? Value(*number) : Value();
}

Value Statuskit::hri() const {
  std::lock_guard lock(mutex_);
  const auto text = simwire::deviceIdValue(state_->deviceId, {"HRI"});
  // More than three letters are refused rather than cut.
  if (!text || text->empty() || text->size() > 3) return Value();
  std::int64_t packed = 0;
  // "AB" gives 65 * 256 + 66 = 16706. The unsigned type keeps a byte above 127 from turning
  // negative and spoiling the higher bits.
  for (unsigned char c : *text) packed = (packed << 8) | c;
  return Value(packed);
}

Value Statuskit::printerSerialNumber() const {
  std::lock_guard lock(mutex_);
  const auto text = simwire::deviceIdValue(state_->deviceId, {"SN", "SERN", "SERIALNUMBER"});
  return text ? Value(*text) : Value();
}

Value Statuskit::soj() const {
  std::lock_guard lock(mutex_);
  platform::Array names;
  if (const auto text = simwire::deviceIdValue(state_->deviceId, {"SOJ"})) {
    for (auto& name : simwire::splitList(*text, ',')) names.emplace_back(std::move(name));
  }
  return Value(std::move(names));
}

Value Statuskit::jobState() const {
  std::lock_guard lock(mutex_);
  return state_->numberField("JST");
}

Value Statuskit::printerState() const {
  std::lock_guard lock(mutex_);
  return state_->numberField("STS");
}

bool Statuskit::printerHasJobQueue() const {
  std::lock_guard lock(mutex_);
  // An unreported field is an empty optional, which does not equal "1", so unknown counts as no
  // queue.
  return state_->field("QUE") == "1";
}

int Statuskit::isPrinterReadyForMode(int /*mode*/) const {
  std::lock_guard lock(mutex_);
  return state_->field("RDY") == "1" ? 1 : 0;
}

Value Statuskit::pageInfo() const {
  std::lock_guard lock(mutex_);
  const auto text = state_->field("PGI");
  if (!text) return Value();
  const auto parts = simwire::splitList(*text, ',');
  // "2,5" gives current 2 and completed 5; "2", "2,5,1" and "2,x" give null, not half an answer.
  if (parts.size() != 2 || !numberOf(parts[0]) || !numberOf(parts[1])) return Value();
  return Value(platform::Dictionary{{kStatuskitPageInfoCurrent, *numberOf(parts[0])},
                                    {kStatuskitPageInfoCompleted, *numberOf(parts[1])}});
}

Value Statuskit::regiRequest() const {
  std::lock_guard lock(mutex_);
  return state_->numberField("RGR");
}

bool Statuskit::isHddInfoAvailable() const {
  std::lock_guard lock(mutex_);
  const auto parts = simwire::splitList(state_->field("HDD").value_or(""), ',');
  return !parts.empty() && parts[0] == "1";
}

bool Statuskit::isHddAvailable() const {
  std::lock_guard lock(mutex_);
  const auto parts = simwire::splitList(state_->field("HDD").value_or(""), ',');
  // For "1,0" isHddInfoAvailable is true and this is false: the first part says the information
  // exists, the second that the disk does.
  return parts.size() >= 2 && parts[0] == "1" && parts[1] == "1";
}

Value Statuskit::inkInfo() const {
  std::lock_guard lock(mutex_);
  const auto text = state_->field("INK");
  return text ? inkInfoOfField(*text) : Value();
}

Value Statuskit::wasteInkInfo() const {
  std::lock_guard lock(mutex_);
  const auto text = state_->field("WST");
  return text ? wasteInkInfoOfField(*text) : Value();
}

Value Statuskit::maintenanceSettingInfo() const {
  std::lock_guard lock(mutex_);
  const auto text = state_->field("MST");
  return text ? settingInfoOfField(*text) : Value();
}

Value Statuskit::mediaInfo() const {
  std::lock_guard lock(mutex_);
  const auto text = state_->field("MED");
  return text ? mediaInfoOfField(*text) : Value();
}

Value Statuskit::batteryInfo() const {
  std::lock_guard lock(mutex_);
  const auto text = state_->field("BAT");
  return text ? batteryInfoOfField(*text) : Value();
}

Value Statuskit::errorInfo() const {
  std::lock_guard lock(mutex_);
  // Parts that are not numbers are skipped, so "x/3/1" answers for code 3. The printer's order
  // decides, not how serious the errors are.
  for (const auto& part : simwire::splitList(state_->field("ERR").value_or(""), '/')) {
    if (const auto code = numberOf(part)) return printerErrorInfo(*code);
  }
  return jobTypeInfo(state_->jobType);
}

// Takes no lock because it reads constant tables and none of the guarded state.
Value Statuskit::driverErrorInfoForCode(std::int32_t code) const { return driverErrorInfo(code); }

Value Statuskit::activeErrorCodes() const {
  std::lock_guard lock(mutex_);
  platform::Array codes;
  for (const auto& part : simwire::splitList(state_->field("ERR").value_or(""), '/')) {
    if (const auto code = numberOf(part)) codes.emplace_back(*code);
  }
  return Value(std::move(codes));
}

Value Statuskit::statusFields() const {
  std::lock_guard lock(mutex_);
  return Value(state_->snapshot);
}

Value Statuskit::responseForCommand(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->answers.find(operation);
  // Null means no answer is stored; an answer without a result element gives an empty string.
  return found == state_->answers.end() ? Value() : Value(found->second.result);
}

Value Statuskit::jobIDForCommand(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->answers.find(operation);
  // Unlike the result text, an empty job ID is answered as null, the same as a missing answer.
  if (found == state_->answers.end() || found->second.jobID.empty()) return Value();
  return Value(found->second.jobID);
}

Value Statuskit::xmlDataOfTolmResponse(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->answers.find(operation);
  if (found == state_->answers.end()) return Value();
  const std::string& document = found->second.document;
  // For an answer that came inside XRS this is the document after base64 decoding.
  return Value(platform::Data(document.begin(), document.end()));
}

Value Statuskit::contentsOfTolmReceiveDataResponse(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->answers.find(operation);
  if (found == state_->answers.end()) return Value();
  // Already decoded. Empty data can mean that the answer had none or that its base64 was
  // malformed; null means no answer is stored.
  const std::string& data = found->second.data;
  return Value(platform::Data(data.begin(), data.end()));
}

bool Statuskit::isMoreDataOfTolmReceiveDataResponse(std::string_view operation) const {
  std::lock_guard lock(mutex_);
  const auto found = state_->answers.find(operation);
  return found != state_->answers.end() && found->second.more;
}

void Statuskit::removeTolmResponseForCommand(std::string_view operation) {
  std::lock_guard lock(mutex_);
  // Erased through the iterator, since map::erase takes no string_view key before C++23.
  if (const auto found = state_->answers.find(operation); found != state_->answers.end())
    state_->answers.erase(found);
  // Happens even when no "GetStatus" answer was stored, because packets fill the snapshot without
  // one.
  if (operation == "GetStatus") state_->snapshot.clear();
}

void Statuskit::clearTolmResponse() {
  std::lock_guard lock(mutex_);
  // The snapshot and the remembered XRS sequence numbers stay, so a repeat of an earlier packet
  // does not refill the store.
  state_->answers.clear();
}

}  // namespace statuskit
