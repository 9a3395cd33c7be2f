// Events: the dictionaries sent to the callback and the lines the CUPS
// pipeline's callback writes for them.
#include <suite/vendor.h>

#include "printerio/TQKStatusNotification.h"
#include "status/status_lines.h"

namespace printerio {
namespace {

constexpr std::int16_t kStatusKeyError = 4;
constexpr std::int16_t kStatusKeyOther = 2;

// The reason keywords of an event joined by ","; keywords that may not stand
// in a reason are dropped. Empty when none is left.
std::string JoinedReasons(const platform::Value& reasons) {
  std::string joined;
  if (const auto* array = reasons.asArray()) {
    for (const auto& reason : *array) {
      const std::string* keyword = reason.asString();
      // Entries that are not strings are dropped as well.
      if (!keyword || !status::IsReasonKeyword(*keyword)) continue;
      if (!joined.empty()) joined += ',';
      joined += *keyword;
    }
  }
  return joined;
}

// An empty array counts as no reasons, so ReasonsOf then falls back to the information's own list.
bool HasReasons(const platform::Value& value) {
  const auto* array = value.asArray();
  return array && !array->empty();
}

// The reasons an error information sets: its standard ones, else its own.
// Clearing uses the same list, so no reason it set is left behind.
const platform::Value& ReasonsOf(const platform::Value& info) {
  const platform::Value& standard = info[kStatuskitErrorInfoStdReasons];
  return HasReasons(standard) ? standard : info[kStatuskitErrorInfoReasons];
}

}  // namespace

const std::string& ZEPErrorStatusKey() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::string key = std::string(SUITE_VENDOR_PREFIX) + ".printing.ErrorStatusKey";
  return key;
}

const std::string& ZEPErrorReasonKey() {
  static const std::string key = std::string(SUITE_VENDOR_PREFIX) + ".printing.ErrorReasonKey";
  return key;
}

// Turns one event into at most one status line. An event without an integer code, or with a code
// not listed below, writes nothing, and the result is 0 in each case. The reply is set to a null
// value.
int ZEPNotificationProc(void* /*context*/, const platform::Value& event, platform::Value* reply) {
  if (reply) *reply = platform::Value();
  const auto* code = event[kZEPEventCodeKey].asInteger();
  if (!code) return 0;
  const std::string* text = event[kZEPErrorTextKey].asString();
  const platform::Value& reasons = event[ZEPErrorReasonKey()];
  const bool withReasons = reasons.isArray();
  using status::kMaxEventLabelAndText;
  switch (code->asSigned()) {
    case kZEPEventInformation:
      if (text) status::WriteStatusLine("INFO: ", *text, kMaxEventLabelAndText);
      break;
    case kZEPEventError:
      if (text) status::WriteStatusLine("ERROR: ", *text, kMaxEventLabelAndText);
      break;
    case kZEPEventSetReasons:
    case kZEPEventClearReasons: {
      const bool set = code->asSigned() == kZEPEventSetReasons;
      // A reasons array takes precedence over the text. If none of its keywords may be used,
      // nothing is written, even when the event has a text. Setting two accepted keywords "a" and
      // "b" writes "a,b" after "STATE: +"; clearing them writes the same list after "STATE: -".
      if (withReasons) {
        const std::string joined = JoinedReasons(reasons);
        if (!joined.empty())
          status::WriteStatusLine(set ? "STATE: +" : "STATE: -", joined, kMaxEventLabelAndText);
      } else if (text) {
        status::WriteStatusLine(set ? "WARNING: recoverable: " : "WARNING: recovered: ", *text,
                                kMaxEventLabelAndText);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

TQKStatusNotification::TQKStatusNotification() : readQueueReasons_(ZEPReadQueueStateReasons) {}

TQKStatusNotification::~TQKStatusNotification() = default;

int TQKStatusNotification::Initialize(std::int16_t modelID, std::string_view printer, void* context,
                                      ZEPNotificationProcPtr callback) {
  return Initialize(modelID, printer, nullptr, context, callback);
}

int TQKStatusNotification::Initialize(std::int16_t modelID, std::string_view printer,
                                      statuskit::Statuskit* statusInterpreter, void* context,
                                      ZEPNotificationProcPtr callback) {
  modelID_ = modelID;
  printer_ = std::string(printer);
  statusInterpreter_ = statusInterpreter;
  context_ = context;
  callback_ = callback;
  for (int i = 0; i < 2; ++i) {
    // A second Initialize replaces the settings above but keeps the timers already made.
    if (timers_[i]) continue;
    timers_[i] = std::make_unique<TQKStatusTimer>(clock_);
    timers_[i]->SetTimerWithNano(timerPeriods_[i]);
    // Already expired: the first check reports at once.
    timers_[i]->StartTimerWithNano(timerPeriods_[i] + 1'000'000'000ULL);
  }
  return 0;
}

platform::Value TQKStatusNotification::CreateEventDict(std::int32_t code, std::int32_t errorCode,
                                                       std::int16_t statusKey) const {
  platform::Dictionary event;
  event.set(kZEPEventCodeKey, code);
  // A code of 0 means no error, and the key is then left out altogether.
  if (errorCode != 0) event.set(kZEPErrorCodeKey, errorCode);
  event.set(ZEPErrorStatusKey(), statusKey);
  return event;
}

// Builds one event and passes it to the callback. An error is sent as a set-reasons event, and
// only the status key, 4 instead of 2, still tells it from a warning.
int TQKStatusNotification::NotifyStatus(std::int32_t code, std::int32_t state,
                                        const platform::Value& message,
                                        const platform::Value& reasons, std::int16_t* statusKey) {
  const std::int16_t key = code == kZEPEventError ? kStatusKeyError : kStatusKeyOther;
  if (statusKey) *statusKey = key;
  const std::int32_t eventCode = code == kZEPEventError ? kZEPEventSetReasons : code;
  // The state is sent as the error code only when something is being set. An error with state 7
  // carries 7 both as error code and as context; clearing it carries 7 as context only.
  const bool carriesState = code == kZEPEventError || code == kZEPEventSetReasons;
  platform::Value event = CreateEventDict(eventCode, carriesState ? state : 0, key);
  auto* dictionary = event.asDictionary();
  if (eventCode == kZEPEventSetReasons || eventCode == kZEPEventClearReasons) {
    // Unlike the error code, the context is set even when the state is 0.
    dictionary->set(kZEPEventContextKey, state);
    if (reasons.isArray()) dictionary->set(ZEPErrorReasonKey(), reasons);
  }
  if (message.isString()) dictionary->set(kZEPErrorTextKey, message);
  if (callback_) {
    // The reply and the callback's result are not used. Without a callback the event is built and
    // dropped, and the result is still 0.
    platform::Value reply;
    callback_(context_, event, &reply);
  }
  return 0;
}

// Reports one information and remembers it, first clearing the reasons of the one before if it
// differs. Going from an error to a plain notice sends a clear event for the old reasons and then
// an information event. The same information again is sent again, with no clear event in between.
// Anything but a dictionary is refused and changes nothing.
bool TQKStatusNotification::NotifyStatuskitInfo(const platform::Value& info) {
  if (!info.isDictionary()) return false;
  // The reasons of an error the printer no longer reports go, as those of a
  // warning do: left in place they would show a cleared error until the
  // next job's clearing (standard reasons such as media-jam-error never).
  const std::int64_t lastEventCode =
      lastErrorInfo_.isDictionary() ? lastErrorInfo_[kStatuskitErrorInfoEventCode].intValue() : 0;
  // Codes 1 and 2 are the ones sent as set-reasons events, so only they leave reasons to clear.
  if (!(lastErrorInfo_ == info) && (lastEventCode == 1 || lastEventCode == 2)) {
    NotifyStatus(kZEPEventClearReasons, lastErrorInfo_[kStatuskitErrorInfoState].int32Value(),
                 lastErrorInfo_[kStatuskitErrorInfoMessage], ReasonsOf(lastErrorInfo_), nullptr);
  }
  const std::int64_t eventCode = info[kStatuskitErrorInfoEventCode].intValue();
  const std::int32_t code = eventCode == 1   ? kZEPEventError
                            : eventCode == 2 ? kZEPEventSetReasons
                                             : kZEPEventInformation;
  NotifyStatus(code, info[kStatuskitErrorInfoState].int32Value(), info[kStatuskitErrorInfoMessage],
               ReasonsOf(info), nullptr);
  // Stored last, because the clear event above is built from the previous information.
  if (!(lastErrorInfo_ == info)) lastErrorInfo_ = info;
  return true;
}

int TQKStatusNotification::NotifyLastStatus(std::int32_t /*state*/) {
  // Passes the stored information itself, so the comparisons find no difference: no clear event
  // goes out and nothing is reassigned. Before any information is stored, nothing is sent.
  NotifyStatuskitInfo(lastErrorInfo_);
  return 0;
}

// Withdraws the reasons of the last error or warning, using the same list that set them. The
// stored information stays, so NotifyLastStatus can still send it again. With nothing stored, or
// only a plain notice, there is nothing to withdraw and the timer is left alone.
int TQKStatusNotification::ClearLastStatus() {
  if (!lastErrorInfo_.isDictionary()) return 0;
  const std::int64_t eventCode = lastErrorInfo_[kStatuskitErrorInfoEventCode].intValue();
  if (eventCode != 1 && eventCode != 2) return 0;
  const int result =
      NotifyStatus(kZEPEventClearReasons, lastErrorInfo_[kStatuskitErrorInfoState].int32Value(),
                   lastErrorInfo_[kStatuskitErrorInfoMessage], ReasonsOf(lastErrorInfo_), nullptr);
  // The timers are made in Initialize, so there may be none yet.
  if (timers_[0]) {
    timers_[0]->ResetTimer();
    timers_[0]->StartTimer();
  }
  return result;
}

}  // namespace printerio
