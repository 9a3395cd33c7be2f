// The CUPS pipeline transport's side-channel requests: resets, draining,
// the device ID, the network backend's status and session data, and SNMP
// values and tables.
#include <cups/sidechannel.h>
#include <platform/core/text_encoding.h>
#include <printerio/TZEPIOBackend.h>
#include <printerio/ZEPIOSideChannelAnswers.h>
#include <suite/vendor.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/core/sigpipe_block.h"

namespace printerio {

namespace {

// Seconds for one side-channel exchange; draining has its own limit.
constexpr double kSideChannelTimeout = 5.0;
constexpr std::size_t kSNMPValueArea = 65536;
constexpr std::size_t kDeviceIDArea = 1024;
constexpr std::size_t kSNMPDeviceIDArea = 1025;
// The largest side-channel message libcups reads (its 4-byte header and data).
constexpr std::size_t kSNMPAnswerArea = 65540;
constexpr int kSNMPRetries = 4;

void PauseBetweenAttempts() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// Bytes that cannot be decoded give an empty string, not an error.
std::string MacRomanText(const char* bytes, std::size_t length) {
  auto text = platform::decodeText(std::span(reinterpret_cast<const std::uint8_t*>(bytes), length),
                                   platform::TextEncoding::MacRoman);
  return text.ok() ? std::move(*text) : std::string();
}

// One request and its answer. A backend that has gone must not end this
// process: libcups writes the request with write(), so SIGPIPE is held off
// meanwhile (the failed write then comes back as a time-out).
cups_sc_status_t Exchange(cups_sc_command_t command, char* answer, int* length, double timeout) {
  platform::SigpipeBlock noSigpipe;
  // On entry *length is the room in answer, on return the bytes received. Callers hold
  // sideChannelMutex_, so that one request's answer is not read by another.
  return cupsSideChannelDoRequest(command, answer, length, timeout);
}

// How a request that asks for a value (device ID, state, session record)
// reads the side channel's status: OK carries the answer; no status at all
// is 1; a time-out, or a backend that does not know the request, gives no
// value and 0; any other status is the failure.
ZEPIOStatus ValueRequestStatus(cups_sc_status_t status, bool* answered) {
  *answered = status == CUPS_SC_STATUS_OK;
  // A result of kZEPIONoErr does not mean there is a value: callers must look at *answered as
  // well.
  switch (status) {
    case CUPS_SC_STATUS_OK:
    case CUPS_SC_STATUS_TIMEOUT:
    case CUPS_SC_STATUS_NOT_IMPLEMENTED:
      return kZEPIONoErr;
    case CUPS_SC_STATUS_NONE:
      return kZEPIOSideChannelNoStatus;
    default:
      return status;
  }
}

}  // namespace

std::string TZEPIOBackend::VendorObject(const char* tail) {
  return std::string(suite::kSnmpArc) + tail;
}

// Counts the bytes before the first 16-bit zero, in either byte order. For 41 00 42 00 00 00 with
// a maximum of 6 the count goes 0, 2, 4 and stops at the zero pair, giving 4. A pair is read only
// if both bytes lie below the maximum, so an odd last byte is not counted and a maximum of 0 reads
// nothing.
std::uint64_t TZEPIOBackend::GetLengthOfUTF16Bytes(const std::uint8_t* bytes,
                                                   std::uint64_t maximum) {
  std::uint64_t count = 0;
  while (count + 1 < maximum && (bytes[count] != 0 || bytes[count + 1] != 0)) count += 2;
  return std::min(count, maximum);
}

ZEPIOStatus TZEPIOBackend::SoftReset() {
  if (const ZEPIOStatus error = WriteError()) return error;
  std::lock_guard lock(sideChannelMutex_);
  int length = 0;
  const cups_sc_status_t status =
      Exchange(CUPS_SC_CMD_SOFT_RESET, nullptr, &length, kSideChannelTimeout);
  // A backend that does not know the reset counts as success, so callers need not treat it
  // specially.
  if (status == CUPS_SC_STATUS_OK || status == CUPS_SC_STATUS_NOT_IMPLEMENTED) return kZEPIONoErr;
  if (status == CUPS_SC_STATUS_NONE) return kZEPIOSideChannelNoStatus;
  return status;
}

ZEPIOStatus TZEPIOBackend::DrainOutput() {
  if (const ZEPIOStatus error = WriteError()) return error;
  std::lock_guard lock(sideChannelMutex_);
  int length = 0;
  // Bounded: a printer that never drains must not hold the session forever.
  const cups_sc_status_t status =
      Exchange(CUPS_SC_CMD_DRAIN_OUTPUT, nullptr, &length, kDrainTimeout);
  // Unlike SoftReset, a missing status passes as success here, and a backend that cannot drain is
  // reported as not supported.
  if (status == CUPS_SC_STATUS_NONE || status == CUPS_SC_STATUS_OK) return kZEPIONoErr;
  if (status == CUPS_SC_STATUS_NOT_IMPLEMENTED) return kZEPIONotSupported;
  return status;
}

// Sends one request and leaves in answer exactly the bytes received. Unless *answered is true,
// answer is empty, including after an earlier write error, when nothing is sent.
ZEPIOStatus TZEPIOBackend::RequestValue(int command, std::size_t capacity, platform::Data* answer,
                                        bool* answered) {
  *answered = false;
  answer->clear();
  if (const ZEPIOStatus error = WriteError()) return error;
  answer->resize(capacity);
  int length = static_cast<int>(capacity);
  cups_sc_status_t status;
  {
    // Held for the exchange alone; reading the status and trimming the answer touch no shared
    // state.
    std::lock_guard lock(sideChannelMutex_);
    status = Exchange(static_cast<cups_sc_command_t>(command),
                      reinterpret_cast<char*>(answer->data()), &length, kSideChannelTimeout);
  }
  const ZEPIOStatus result = ValueRequestStatus(status, answered);
  // A negative length would become a huge size in the cast, so it is raised to 0 first.
  answer->resize(*answered ? static_cast<std::size_t>(std::max(length, 0)) : 0);
  return result;
}

// Asks over SNMP or with the side channel's own device ID command, depending on the kind. An empty
// answer leaves *value null in both cases.
ZEPIOStatus TZEPIOBackend::CreateDeviceIDCFString(platform::Value* value) {
  *value = nullptr;
  if (CommunicationKind() == kZEPIOCommIPPSNMP) {
    std::vector<char> buffer(kSNMPDeviceIDArea);
    std::uint64_t length = buffer.size();
    // A failed or cancelled SNMP request is not passed on: the caller sees kZEPIONoErr with a null
    // value.
    if (SNMPGetWithRetries(kDeviceIDObject, buffer, &length) == kSNMPGotValue && length > 0) {
      *value = MacRomanText(buffer.data(), length);
    }
    return kZEPIONoErr;
  }
  platform::Data answer;
  bool answered = false;
  const ZEPIOStatus status = RequestValue(CUPS_SC_CMD_GET_DEVICE_ID, kDeviceIDArea, &answer,
                                          &answered);
  if (answered && !answer.empty()) {
    *value = MacRomanText(reinterpret_cast<const char*>(answer.data()), answer.size());
  }
  return status;
}

// Makes the same request as the CFData variant below; only the flag given to ZEPIOReadStateAnswer
// differs.
ZEPIOStatus TZEPIOBackend::CreateVSTCCFStringWhenUsedByAnotherHost(platform::Value* value) {
  *value = nullptr;
  platform::Data answer;
  bool answered = false;
  const ZEPIOStatus status = RequestValue(CUPS_SC_CMD_GET_STATE, kStatusAnswerSize, &answer,
                                          &answered);
  // A time-out or an unknown command gives kZEPIONoErr with no answer, so both are tested before
  // the bytes are read.
  if (status != kZEPIONoErr || !answered) return status;
  return ZEPIOReadStateAnswer(answer.data(), answer.size(), true, value);
}

ZEPIOStatus TZEPIOBackend::CreateVSTCCFDataWhenUsedByAnotherHost(platform::Value* value) {
  *value = nullptr;
  platform::Data answer;
  bool answered = false;
  const ZEPIOStatus status = RequestValue(CUPS_SC_CMD_GET_STATE, kStatusAnswerSize, &answer,
                                          &answered);
  if (status != kZEPIONoErr || !answered) return status;
  return ZEPIOReadStateAnswer(answer.data(), answer.size(), false, value);
}

ZEPIOStatus TZEPIOBackend::CreateSessionInfoDictionary(platform::Value* value) {
  *value = nullptr;
  platform::Data record;
  bool answered = false;
  const ZEPIOStatus status = RequestValue(CUPS_SC_CMD_GET_BIDI, kSessionRecordSize, &record,
                                          &answered);
  // A record shorter than its fields gives no value.
  if (answered && record.size() >= kSessionRecordSize) {
    *value = ZEPIOReadSessionRecord(record.data(), record.size());
  }
  return status;
}

// Makes a single attempt, with the write and the read as separate steps so that a cancel can be
// noticed between them. The caller must hold sideChannelMutex_ over both. On entry *length is the
// size of buffer, which must be at least 2.
ZEPIOStatus TZEPIOBackend::IOBackendSNMPGet(const char* identifier, char* buffer,
                                            std::uint64_t* length, double timeout) {
  if (!identifier || !*identifier || !buffer || !length || *length <= 1) return kSNMPBadMessage;
  buffer[0] = '\0';
  if (CheckCancelFlag()) return kSNMPCancelled;
  {
    platform::SigpipeBlock noSigpipe;  // the backend may have gone (see Exchange)
    // The length sent includes the identifier's closing zero byte.
    if (cupsSideChannelWrite(CUPS_SC_CMD_SNMP_GET, CUPS_SC_STATUS_NONE, identifier,
                             static_cast<int>(std::strlen(identifier) + 1), timeout) != 0) {
      return kSNMPNoExchange;
    }
  }
  // Leaving here, or timing out below, can leave the backend's answer unread in the channel. A
  // later request may then meet it, which is why SNMPGetWithRetries handles stale answers.
  if (CheckCancelFlag()) return kSNMPCancelled;

  std::vector<char> answer(kSNMPAnswerArea);
  int answerLength = static_cast<int>(answer.size());
  cups_sc_command_t command = CUPS_SC_CMD_NONE;
  cups_sc_status_t status = CUPS_SC_STATUS_NONE;
  if (cupsSideChannelRead(&command, &status, answer.data(), &answerLength, timeout) != 0)
    return kSNMPNoExchange;
  // An answer to some other command is rejected before its status or data is used.
  if (command != CUPS_SC_CMD_SNMP_GET) return kSNMPBadMessage;
  if (status != CUPS_SC_STATUS_OK) return status;
  return ZEPIOReadSNMPAnswer(reinterpret_cast<const std::uint8_t*>(answer.data()),
                             static_cast<std::size_t>(std::max(answerLength, 0)), identifier,
                             buffer, length);
}

// Repeats IOBackendSNMPGet until it gives a value, is cancelled or fails for good. *length is set
// only together with kSNMPGotValue.
ZEPIOStatus TZEPIOBackend::SNMPGetWithRetries(const std::string& identifier,
                                              std::vector<char>& buffer, std::uint64_t* length) {
  int failures = 0;
  for (;;) {
    // Set again for each attempt, because the call may have changed it and needs the full buffer
    // size.
    std::uint64_t got = buffer.size();
    ZEPIOStatus result;
    {
      // Released before the pause, so other side-channel requests can get in between attempts.
      std::lock_guard lock(sideChannelMutex_);
      result = IOBackendSNMPGet(identifier.c_str(), buffer.data(), &got, kSideChannelTimeout);
    }
    switch (result) {
      case kSNMPGotValue:
        *length = got;
        return kSNMPGotValue;
      case kSNMPCancelled:
        // Callers of this method know a cancel by the table code, the same one GetSNMPData returns
        // itself.
        return kSNMPTableCancelled;
      case kSNMPStaleAnswer:
        // The backend did reply, so only failed exchanges in a row count towards the limit.
        failures = 0;  // an answer to an earlier request: ask again
        break;
      case kSNMPNoExchange:
        // The count is compared before it is raised: failures one to four find 0 to 3 and try
        // again, the fifth finds 4 and gives up. Five reads that each use up the 5-second limit
        // take about 25 seconds.
        if (failures++ == kSNMPRetries) return kSNMPNoExchange;
        break;
      default:
        return result;
    }
    PauseBetweenAttempts();
  }
}

// Reads a table row by row, asking for the identifier plus ".1.1", ".1.2" and so on, and appends
// to rows without clearing it. kSNMPTableEnd is the good result; after any other, rows may hold
// the start of the table.
ZEPIOStatus TZEPIOBackend::GetSNMPData(const std::string& identifier,
                                       std::vector<platform::Data>* rows) {
  if (CheckCancelFlag()) return kSNMPTableCancelled;
  // One buffer serves every row; each row is copied out at its real length.
  std::vector<char> buffer(kSNMPValueArea);
  std::size_t held = 0;
  for (std::size_t row = 1; row <= kMaxTableRows; ++row) {
    const std::string rowIdentifier = identifier + ".1." + std::to_string(row);
    std::uint64_t length = 0;
    const ZEPIOStatus result = SNMPGetWithRetries(rowIdentifier, buffer, &length);
    if (result != kSNMPGotValue) return result;
    // An empty value marks the end of the table and is not stored as a row.
    if (length == 0) return kSNMPTableEnd;
    rows->emplace_back(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
    held += length;
    // Looked at after each row, so a cancel ends a long table without another request.
    if (CheckCancelFlag()) return kSNMPTableCancelled;
    // A table that never ends is cut where it stops being usable.
    if (held >= kMaxCapabilityText) return kSNMPTableEnd;
  }
  return kSNMPTableEnd;
}

// Joins the rows of the capability table into one text. If the table was not read to its end,
// *value stays null and the result is still kZEPIONoErr, so callers must test the value.
ZEPIOStatus TZEPIOBackend::GetCapability(const platform::Value&, platform::Value* value) {
  *value = nullptr;
  std::vector<platform::Data> rows;
  if (GetSNMPData(VendorObject(kCapabilityTable), &rows) != kSNMPTableEnd) return kZEPIONoErr;
  std::string joined;
  for (const platform::Data& row : rows) {
    // The last row may take the total past the limit, since GetSNMPData checks only after adding
    // it. Each append is cut to the room left, so joined never exceeds the limit and this
    // subtraction cannot wrap.
    const std::size_t room = kMaxCapabilityText - joined.size();
    joined.append(reinterpret_cast<const char*>(row.data()), std::min(room, row.size()));
  }
  *value = MacRomanText(joined.data(), joined.size());
  return kZEPIONoErr;
}

}  // namespace printerio
