/*
 * Runs a single request against a Servicekit2 object and turns its status notifications into lines
 * of text and an exit status. runRequest settles the model, attaches an observer, starts the
 * request through the request table and waits on the main loop. The observer prints each
 * notification and, on a final code, sets the flag that the wait tests. Observer, notification
 * center and name have to be in place before the request starts, or its first notifications could
 * be missed. After a final code, printValues reads the results from the same object.
 */
#include "request_runner.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "platform/core/main_loop.h"
#include "platform/core/notification_center.h"
#include "queue_model.h"
#include "request_table.h"
#include "servicekit/Servicekit2.h"

namespace servicekit::tools {
namespace {

// The observer and the Servicekit2 object must use the same name; otherwise no notification
// reaches the callback and the wait runs to its timeout.
constexpr const char* kNotificationName = "ServicekitToolStatus";

const char* codeName(int code) {
  switch (code) {
    case kZEPPMStatusStarted:
      return "started";
    case kZEPPMStatusProgress:
      return "progress";
    case kZEPPMStatusEnded:
      return "ended";
    case kZEPPMStatusCancelled:
      return "cancelled";
    case kZEPPMStatusJobPending:
      return "pending";
    case kZEPPMStatusJobHeld:
      return "held";
    case kZEPPMStatusError:
      return "error";
    case kZEPPMStatusQueueInvalid:
      return "queue-invalid";
    default:
      return "unknown";
  }
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Quotes and backslashes get a backslash in front, and a line break becomes a backslash and an
    // n, so the text stays on one output line.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// What the request left to read.
void printValues(Servicekit2& kit, const RunOptions& options) {
  const auto print = [](const char* name, const std::string& text) {
    std::printf("%s: %s\n", name, text.c_str());
  };
  print("isPrinterDone", kit.isPrinterDone() ? "YES" : "NO");
  print("history", valueText(kit.printerHistoryActionAtIndex(0)
                                 ? platform::Value(*kit.printerHistoryActionAtIndex(0))
                                 : platform::Value()));
  // These names must match those in the request table. A request without a branch here prints just
  // the two lines above.
  if (options.request == "isInkLevelCheckAvailable") {
    print("isInkLevelCheckAvailable", kit.isInkLevelCheckAvailable() ? "YES" : "NO");
  } else if (options.request == "status" || options.request == "updatePrinterStatus") {
    print("isInkLevelCheckAvailable", kit.isInkLevelCheckAvailable() ? "YES" : "NO");
    print("inkLevels", valueText(kit.inkLevels()));
    print("wasteInkLevels", valueText(kit.wasteInkLevels()));
    print("maintenanceSettings", valueText(kit.maintenanceSettings()));
    print("mediaParametersArray", valueText(kit.mediaParametersArray()));
    print("serverPPDSettings", valueText(kit.serverPPDSettings()));
  } else if (options.request == "checkMediaUpdate") {
    print("isPopHeaderDifference", kit.isPopHeaderDifference() ? "YES" : "NO");
  } else if (options.request == "updateMedia") {
    print("updateMediaResult", std::to_string(kit.updateMediaResult()));
  } else if (options.request == "correctMedia") {
    print("correctMediaResult", std::to_string(kit.correctMediaResult()));
  }
  std::fflush(stdout);
}

}  // namespace

// Null, text, Booleans, data and containers are picked out first; what remains, such as a number,
// goes through stringValue. Containers recurse, so text inside them is quoted too, while
// dictionary keys are printed bare.
std::string valueText(const platform::Value& value) {
  if (value.isNull()) return "nil";
  if (value.isString()) return quoted(value.stringValue());
  if (value.isBool()) return value.boolValue() ? "YES" : "NO";
  if (value.isData()) return "<" + std::to_string(value.asData()->size()) + " bytes>";
  if (const platform::Array* array = value.asArray()) {
    std::string text = "[";
    for (std::size_t i = 0; i < array->size(); ++i)
      text += (i ? ", " : "") + valueText((*array)[i]);
    return text + "]";
  }
  if (const platform::Dictionary* dictionary = value.asDictionary()) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, entry] : *dictionary) {
      text += (first ? "" : ", ") + key + ": " + valueText(entry);
      first = false;
    }
    return text + "}";
  }
  return value.stringValue();
}

std::string notificationLine(const platform::Dictionary& status) {
  const int code = status.get(ZEPPMStatusCodeKey).int32Value();
  char head[64];
  // Padded to at least four hex digits: 18 prints as 0x0012.
  std::snprintf(head, sizeof head, "0x%04x", code);
  std::string line = std::string(head) + " " + codeName(code) +
                     " event=" + status.get(ZEPUtilityEventCode).stringValue() +
                     " status=" + status.get(ZEPUtilityStatusCode).stringValue();
  const platform::Value& custom = status.get(ZEPPMStatusCustomInfo);
  if (!custom.isNull()) {
    char progress[32];
    std::snprintf(progress, sizeof progress, " progress=%.1f",
                  custom[ZEPPMStatusCustomInfo_Progress].doubleValue());
    line += progress;
  }
  // Looked up with find, so a notification without a message adds nothing to the line instead of
  // an empty pair of quotes.
  if (const platform::Value* message = status.find(ZEPUtilityStatusMessage))
    line += " " + quoted(message->stringValue());
  return line;
}

int usageError(const char* help) {
  std::fputs(help, stderr);
  return 2;
}

int printHelperRunning() {
  std::printf("%s\n", Servicekit2::isRunningHelperTool() ? "YES" : "NO");
  return 0;
}

int runRequest(const RunOptions& options) {
  std::int16_t modelID = 0;
  if (options.modelID) {
    modelID = *options.modelID;
  } else {
    const auto found = queueModelID(options.queue);
    if (!found) {
      std::fprintf(stderr, "kelvo-servicekit: %s: %s; name the model with --model\n",
                   options.queue.c_str(), found.message().c_str());
      return 1;
    }
    modelID = *found;
  }
  platform::MainLoop& loop = platform::MainLoop::main();
  auto kit = Servicekit2::initWithQueName(options.queue, modelID, options.debugMode);
  // Written by the observer and read by the wait below; being atomic, they allow the two to run on
  // different threads.
  std::atomic<int> lastCode{0};
  std::atomic<bool> ended{false};
  auto& center = platform::NotificationCenter::defaultCenter();
  // Declared after the object and the two flags, so on every return below it is destroyed before
  // them and before what its callback captures by reference.
  const platform::ScopedObserver observer(
      center,
      center.addObserver(kNotificationName, kit.get(), [&](const platform::Notification& n) {
        const int code = n.userInfo.get(ZEPPMStatusCodeKey).int32Value();
        std::printf("%s\n", notificationLine(n.userInfo).c_str());
        std::fflush(stdout);
        // Other codes, among them held and error, are printed and the request is followed further.
        if (code == kZEPPMStatusEnded || code == kZEPPMStatusCancelled ||
            code == kZEPPMStatusQueueInvalid) {
          // The code is stored before the flag, so whoever sees the flag set also reads the final
          // code.
          lastCode.store(code);
          ended.store(true);
        }
        loop.post([] {});  // the main loop looks at `ended` again
      }));
  kit->setNotificationCenter(&center);
  kit->setNotificationName(kNotificationName);
  if (options.title) kit->setJobTitle(*options.title);

  const ToolRequest* request = findToolRequest(options.request);
  if (request == nullptr) {
    std::fprintf(stderr, "kelvo-servicekit: unknown request %s\n", options.request.c_str());
    return 2;
  }
  const RequestArguments arguments = RequestArguments::parse(options.arguments, options.toPPD);
  const platform::Value answer = request->run(*kit, arguments);
  if (request->kind == ToolRequest::Kind::Answered) {
    std::printf("%s: %s\n", request->name, valueText(answer).c_str());
    if (options.request == "terminateHelperTool") {
      // Its reply is not used; it needs the main loop to be sent and taken.
      loop.runFor(std::chrono::seconds(1));
    }
    return 0;
  }
  // FollowedWhateverItAnswers does not enter here, so a false answer from such a request does not
  // stop it from being followed.
  if (request->kind == ToolRequest::Kind::Followed && !answer.boolValue()) {
    std::printf("refused\n");
    return 1;
  }
  if (options.cancelAfter) {
    // An end within this time skips the cancel, and the wait below then finds the flag already
    // set. Otherwise that wait starts with the full timeout: with 10 and 300 seconds the two may
    // last 310 together.
    const auto early = loop.runUntil([&] { return ended.load(); }, *options.cancelAfter);
    if (early != platform::MainLoop::RunResult::ConditionMet) {
      std::printf("cancelling\n");
      kit->cancelJob();
    }
  }
  const auto run = loop.runUntil([&] { return ended.load(); }, options.timeout);
  if (run != platform::MainLoop::RunResult::ConditionMet) {
    std::printf("timed out; cancelling\n");
    kit->cancelJob();
    return 1;
  }
  printValues(*kit, options);
  // A cancelled request gives 1, also when --cancel-after asked for the cancel.
  return lastCode.load() == kZEPPMStatusEnded ? 0 : 1;
}

}  // namespace servicekit::tools
