// Queues, jobs and attributes, through libcups on the scheduler's socket.
//
// Every call opens its own connection, so calls from several threads do not
// share libcups's per-thread default connection or server setting.
#include <cups/cups.h>

#include <cstring>
#include <memory>

#include "ipp_client.h"
#include "scheduler_events.h"
#include "suitetest/private_cupsd.h"

namespace suitetest {
namespace fs = std::filesystem;
using platform::Result;
using platform::Status;
using namespace ipp;

namespace {

// Turns each value into text by the attribute's tag, which all its values share. Callers can then
// compare keywords, numbers and enums alike as strings.
std::vector<std::string> valuesOf(ipp_attribute_t* attribute) {
  std::vector<std::string> values;
  const char* name = ippGetName(attribute);
  const int count = ippGetCount(attribute);
  for (int i = 0; i < count; ++i) {
    switch (ippGetValueTag(attribute)) {
      case IPP_TAG_INTEGER:
        values.push_back(std::to_string(ippGetInteger(attribute, i)));
        break;
      case IPP_TAG_ENUM:
        // Enum keywords depend on the attribute's name: 9 under job-state becomes "completed",
        // which jobStateOf() turns back into 9.
        values.push_back(ippEnumString(name, ippGetInteger(attribute, i)));
        break;
      case IPP_TAG_BOOLEAN:
        values.push_back(ippGetBoolean(attribute, i) ? "true" : "false");
        break;
      case IPP_TAG_TEXT:
      case IPP_TAG_NAME:
      case IPP_TAG_KEYWORD:
      case IPP_TAG_URI:
      case IPP_TAG_URISCHEME:
      case IPP_TAG_CHARSET:
      case IPP_TAG_LANGUAGE:
      case IPP_TAG_MIMETYPE:
      case IPP_TAG_TEXTLANG:
      case IPP_TAG_NAMELANG:
        values.push_back(ippGetString(attribute, i, nullptr));
        break;
      default: {
        // Dates, ranges, resolutions, collections: libcups's own rendering, once.
        char text[4096];
        // Renders the whole set at once, so this returns on the first pass with a single entry,
        // however many values there are; text beyond the buffer is cut off.
        ippAttributeString(attribute, text, sizeof text);
        return {text};
      }
    }
  }
  return values;
}

// The walk uses the response's own cursor, so nothing called inside the loop may iterate over the
// same response.
IppAttributes attributesOf(ipp_t* response, ipp_tag_t group) {
  IppAttributes result;
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    // Skips the operation attributes that precede the wanted group (such as attributes-charset)
    // and the nameless separators libcups puts between groups.
    if (ippGetGroupTag(a) != group || !ippGetName(a)) continue;
    result[ippGetName(a)] = valuesOf(a);
  }
  return result;
}

// Used for failure messages: the values "a" and "b" give "a,b", and a missing attribute gives an
// empty text instead of an error.
std::string joined(const IppAttributes& attributes, std::string_view name) {
  auto it = attributes.find(name);
  std::string text;
  if (it == attributes.end()) return text;
  for (const auto& value : it->second) text += (text.empty() ? "" : ",") + value;
  return text;
}

ipp_jstate_t jobStateOf(const IppAttributes& attributes) {
  auto it = attributes.find("job-state");
  // IPP job states start at 3, so 0 equals no real state: waitForJobState() takes it as neither
  // wanted nor settled and goes on waiting.
  if (it == attributes.end() || it->second.empty()) return static_cast<ipp_jstate_t>(0);
  return static_cast<ipp_jstate_t>(ippEnumValue("job-state", it->second.front().c_str()));
}

}  // namespace

Status PrivateCupsd::addQueue(std::string_view queue, const fs::path& ppd,
                              std::string_view deviceUri) {
  // Refused before a connection is opened, so a bad name changes nothing in the scheduler.
  if (!isSafeQueueName(queue))
    return Status::failure("unusable queue name \"" + std::string(queue) + "\"");
  Connection http = connectTo(socketPath());
  if (!http) return Status::failure("cannot connect to " + socketPath().string());
  // What lpadmin -p QUEUE -E -v URI -P PPD sends.
  Message request = newRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, printerUri(queue));
  // Printer attributes must follow the operation attributes that newRequest() added, since IPP
  // sends the groups in order. libcups copies the string, so the temporary may end with this
  // statement.
  ippAddString(request.get(), IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
               std::string(deviceUri).c_str());
  ippAddBoolean(request.get(), IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  // Setting the state to idle is what enables the queue; accepting jobs is the separate flag
  // above, and a job needs both to be taken in and printed.
  ippAddInteger(request.get(), IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  // The PPD travels as the request's document, so the scheduler stores its own copy and later
  // edits to the file at `ppd` do not reach the queue.
  auto response = send(http.get(), std::move(request), "/admin/",
                       "adding queue " + std::string(queue), ppd.c_str());
  return response.status();
}

// The operation code alone says what happens; no printer attributes go along. A failure is named
// after it, for example "Pause-Printer on q: ...".
Status PrivateCupsd::queueOperation(ipp_op_t operation, std::string_view queue) {
  Connection http = connectTo(socketPath());
  if (!http) return Status::failure("cannot connect to " + socketPath().string());
  auto response = send(http.get(), newRequest(operation, printerUri(queue)), "/admin/",
                       std::string(ippOpString(operation)) + " on " + std::string(queue));
  return response.status();
}

// Create-Job, Send-Document, the data and the finish must run in this order on the one connection,
// as each step continues the exchange begun by the one before.
Result<int> PrivateCupsd::submitCommandJob(std::string_view queue, std::string_view commands,
                                           std::string_view title) {
  Connection http = connectTo(socketPath());
  if (!http) return Result<int>::failure("cannot connect to " + socketPath().string());
  const std::string name(queue);
  int jobId = cupsCreateJob(http.get(), name.c_str(), std::string(title).c_str(), 0, nullptr);
  if (jobId <= 0) return Result<int>::failure(lastError("Create-Job on " + name));
  // The final 1 marks this as the job's last document, so the scheduler need not wait for more
  // before it processes the job. HTTP_STATUS_CONTINUE means it is ready for the data.
  if (cupsStartDocument(http.get(), name.c_str(), jobId, "command", CUPS_FORMAT_COMMAND, 1) !=
      HTTP_STATUS_CONTINUE) {
    return Result<int>::failure(lastError("Send-Document for job " + std::to_string(jobId)));
  }
  std::string document = "#CUPS-COMMAND\n" + std::string(commands);
  // Ends the last command line if the caller did not: "Clean" is sent as "#CUPS-COMMAND\nClean\n",
  // the same as "Clean\n".
  if (!document.ends_with('\n')) document += '\n';
  if (cupsWriteRequestData(http.get(), document.data(), document.size()) != HTTP_STATUS_CONTINUE) {
    return Result<int>::failure(lastError("writing job " + std::to_string(jobId)));
  }
  // Only here does the scheduler's answer to Send-Document arrive, so a refusal of the document
  // shows up now and not while writing.
  if (cupsFinishDocument(http.get(), name.c_str()) > IPP_STATUS_OK_CONFLICTING) {
    return Result<int>::failure(lastError("finishing job " + std::to_string(jobId)));
  }
  return jobId;
}

Result<IppAttributes> PrivateCupsd::jobAttributes(int jobId) {
  Connection http = connectTo(socketPath());
  if (!http) return Result<IppAttributes>::failure("cannot connect to " + socketPath().string());
  // The URI names no queue, because the job-id added next identifies the job by itself.
  Message request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, "ipp://localhost/");
  ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  auto response =
      send(http.get(), std::move(request), "/", "Get-Job-Attributes " + std::to_string(jobId));
  if (!response) return response.status();
  return attributesOf(response->get(), IPP_TAG_JOB);
}

Result<IppAttributes> PrivateCupsd::printerAttributes(std::string_view queue) {
  Connection http = connectTo(socketPath());
  if (!http) return Result<IppAttributes>::failure("cannot connect to " + socketPath().string());
  Message request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printerUri(queue));
  auto response =
      send(http.get(), std::move(request), "/", "Get-Printer-Attributes " + std::string(queue));
  if (!response) return response.status();
  return attributesOf(response->get(), IPP_TAG_PRINTER);
}

Result<std::vector<std::string>> PrivateCupsd::printerStateReasons(std::string_view queue) {
  auto attributes = printerAttributes(queue);
  if (!attributes) return attributes.status();
  auto it = attributes->find("printer-state-reasons");
  // A missing attribute is an empty list, not a failure. A queue with nothing to report normally
  // gives the single keyword "none", so callers should not test for emptiness alone.
  if (it == attributes->end()) return std::vector<std::string>{};
  return it->second;
}

Result<IppAttributes> PrivateCupsd::waitForPrinterAttributes(
    std::string_view queue, const std::function<bool(const IppAttributes&)>& holds,
    std::chrono::milliseconds timeLimit) {
  // Fixed once, so a stream of events that do not satisfy `holds` cannot stretch the wait.
  const Deadline deadline = deadlineIn(timeLimit);
  // Subscribed before the first look, so no change between the look and
  // the wait goes unseen. Every event of the queue (its state, reasons,
  // markers, configuration and its jobs) may change what `holds` reads.
  auto events =
      SchedulerEvents::subscribe(socketPath(), root_ / "events", printerUri(queue), {"all"});
  if (!events) return events.status();
  for (;;) {
    auto attributes = printerAttributes(queue);
    if (!attributes) return attributes.status();
    // Tested before the deadline, so a look made just after time runs out can still succeed, and a
    // limit of zero still gives one look.
    if (holds(*attributes)) return attributes;
    if (std::chrono::steady_clock::now() >= deadline) {
      return Result<IppAttributes>::failure("queue " + std::string(queue) +
                                            " timed out with the reasons " +
                                            joined(*attributes, "printer-state-reasons"));
    }
    // An event, or the deadline: either way one more look.
    (*events)->waitForEvent(deadline);
  }
}

Result<ipp_jstate_t> PrivateCupsd::waitForJobState(int jobId,
                                                   std::initializer_list<ipp_jstate_t> states,
                                                   std::chrono::milliseconds timeLimit) {
  const Deadline deadline = deadlineIn(timeLimit);
  // Builds both failure texts, for example "job 7 timed out in state processing (reasons ...;
  // message "...")".
  auto describe = [&](const IppAttributes& a, const std::string& what) {
    return "job " + std::to_string(jobId) + " " + what + " in state " + joined(a, "job-state") +
           " (reasons " + joined(a, "job-state-reasons") + "; message \"" +
           joined(a, "job-printer-state-message") + "\")";
  };
  // The job's state changes, of every queue's jobs (a job ID names no
  // queue), subscribed to before the first look.
  auto events = SchedulerEvents::subscribe(socketPath(), root_ / "events", "ipp://localhost/",
                                           {"job-state-changed", "job-completed", "job-stopped"});
  if (!events) return events.status();
  for (;;) {
    auto attributes = jobAttributes(jobId);
    // A failed read ends the wait at once; it is not retried until the deadline.
    if (!attributes) return attributes.status();
    ipp_jstate_t state = jobStateOf(*attributes);
    // Wanted states are compared before the settled ones below, so a caller can wait for canceled,
    // aborted or stopped and have it count as success.
    for (ipp_jstate_t wanted : states) {
      if (state == wanted) return state;
    }
    // A job that has settled elsewhere will not get there; say so now.
    if (state == IPP_JSTATE_COMPLETED || state == IPP_JSTATE_CANCELED ||
        state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_STOPPED) {
      return Result<ipp_jstate_t>::failure(describe(*attributes, "settled"));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return Result<ipp_jstate_t>::failure(describe(*attributes, "timed out"));
    }
    (*events)->waitForEvent(deadline);
  }
}

}  // namespace suitetest
