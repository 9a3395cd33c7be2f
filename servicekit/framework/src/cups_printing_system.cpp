// The print system over libcups: queues through the printing manager
// (platform/printing), command jobs and attributes through IPP requests to
// the scheduler libcups talks to.
#include <cups/cups.h>
#include <unistd.h>

#include <iterator>
#include <mutex>

#include "platform/printing/printers.h"
#include "printercore/ppd.h"
#include "servicekit/framework/printing_system.h"

namespace servicekit {
namespace {

// Owns an IPP message.
struct IppDeleter {
  // Replies that never came are null pointers, for which unique_ptr skips this call, so the
  // methods can return early without cleaning up.
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// The queue's URI as the framework names it: "ipp://localhost:<port>/printers/<queue>".
std::string printerURI(std::string_view queue) {
  char uri[HTTP_MAX_URI];
  const std::string name(queue);
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  return uri;
}

// A missing attribute and one of another type both give none, while an empty text is still a
// value.
std::optional<std::string> stringOf(ipp_t* answer, const char* name, ipp_tag_t tag) {
  ipp_attribute_t* attribute = ippFindAttribute(answer, name, tag);
  if (attribute == nullptr) return std::nullopt;
  const char* text = ippGetString(attribute, 0, nullptr);
  return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// The operation attributes every request starts with.
Ipp newRequest(ipp_op_t operation, std::string_view queue) {
  Ipp request(ippNewRequest(operation));
  // ippNewRequest has already added charset and language, which IPP wants first, with the target
  // URI next; callers therefore add their own attributes after this.
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printerURI(queue).c_str());
  return request;
}

// Owns one connection and sends one request at a time over it, waiting for the reply. libcups
// keeps its last status per thread, so it must be read on the calling thread before another
// request.
class CupsSession final : public SchedulerSession {
 public:
  explicit CupsSession(http_t* http) : http_(http) {}
  ~CupsSession() override { httpClose(http_); }

  // Sends the document through a temporary file, because cupsDoFileRequest takes a file name. A
  // refusal by the scheduler still counts as answered: for an unknown queue the result is answered
  // true, jobID 0 and ippStatus 0x0406.
  CommandSubmission printCommandJob(std::string_view queue, const std::string& document,
                                    std::string_view title, int clearInkMode) override {
    CommandSubmission result;
    char path[1024];
    cups_file_t* file = cupsTempFile2(path, sizeof path);
    if (file == nullptr) {
      result.ippStatus = cupsLastError();
      return result;
    }
    const bool written = cupsFileWrite(file, document.data(), document.size()) ==
                         static_cast<ssize_t>(document.size());
    cupsFileClose(file);
    // Nothing was sent, so cupsLastError() would describe some earlier request; the status is set
    // by hand and the file removed before leaving.
    if (!written) {
      ::unlink(path);
      result.ippStatus = IPP_STATUS_ERROR_INTERNAL;
      return result;
    }
    Ipp request = newRequest(IPP_OP_PRINT_JOB, queue);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "application/vnd.cups-command");
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                 std::string(title).c_str());
    // 0 means the attribute is left out altogether, not sent with the value 0.
    if (clearInkMode != 0)
      ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "KLVQClearInkMode",
                    clearInkMode);
    const std::string resource = "/printers/" + std::string(queue);
    // libcups frees the request it is given, hence release(); keeping ownership here would free it
    // twice. The other requests do the same.
    Ipp answer(cupsDoFileRequest(http_, request.release(), resource.c_str(), path));
    ::unlink(path);
    result.ippStatus = cupsLastError();
    if (answer) {
      result.answered = true;
      if (ipp_attribute_t* id = ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER))
        result.jobID = ippGetInteger(id, 0);
    }
    return result;
  }

  void cancelJob(std::string_view queue, int jobID) override {
    Ipp request = newRequest(IPP_OP_CANCEL_JOB, queue);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobID);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // The reply is kept only so that it gets freed.
    Ipp answer(cupsDoRequest(http_, request.release(), "/jobs/"));
  }

  void purgeJob(std::string_view queue, int jobID) override {
    Ipp request = newRequest(IPP_OP_CANCEL_JOB, queue);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobID);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    // This flag is the one difference from cancelJob(). Without it the scheduler refuses to cancel
    // a job that has already finished.
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "purge-job", 1);
    Ipp answer(cupsDoRequest(http_, request.release(), "/jobs/"));
  }

  std::optional<CommandJobAttributes> jobAttributes(std::string_view queue, int jobID) override {
    Ipp request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobID);
    static const char* const kRequested[] = {"job-state", "job-printer-state-message"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                  nullptr, kRequested);
    Ipp answer(cupsDoRequest(http_, request.release(), "/"));
    // Only a missing reply gives none. An error reply, say for a job no longer known, is still a
    // message and yields attributes with both fields empty.
    if (!answer) return std::nullopt;
    CommandJobAttributes attributes;
    if (ipp_attribute_t* state = ippFindAttribute(answer.get(), "job-state", IPP_TAG_ENUM))
      attributes.jobState = ippGetInteger(state, 0);
    attributes.printerMessage = stringOf(answer.get(), "job-printer-state-message", IPP_TAG_TEXT);
    return attributes;
  }

  std::optional<QueueAttributes> queueAttributes(std::string_view queue) override {
    Ipp request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    static const char* const kRequested[] = {
        "printer-state",         "printer-state-reasons",
        "printer-state-message", "com.apple.print.recoverable-message",
        "marker-names",          "marker-levels"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  std::size(kRequested), nullptr, kRequested);
    Ipp answer(cupsDoRequest(http_, request.release(), "/"));
    if (!answer) return std::nullopt;
    QueueAttributes attributes;
    if (ipp_attribute_t* state = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM))
      attributes.printerState = ippGetInteger(state, 0);
    if (ipp_attribute_t* reasons =
            ippFindAttribute(answer.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
      // IPP reports a printer without problems by the keyword "none", which is stored here like
      // the others, so an empty list is not the usual sign of "no reasons".
      for (int i = 0; i < ippGetCount(reasons); ++i)
        if (const char* reason = ippGetString(reasons, i, nullptr))
          attributes.reasons.emplace_back(reason);
    }
    attributes.stateMessage = stringOf(answer.get(), "printer-state-message", IPP_TAG_TEXT);
    // IPP_TAG_ZERO accepts the attribute whatever its type; values that are not strings come back
    // null and are skipped.
    if (ipp_attribute_t* messages =
            ippFindAttribute(answer.get(), "com.apple.print.recoverable-message", IPP_TAG_ZERO)) {
      for (int i = 0; i < ippGetCount(messages); ++i)
        if (const char* message = ippGetString(messages, i, nullptr))
          attributes.recoverableMessages.emplace_back(message);
    }
    if (ipp_attribute_t* names = ippFindAttribute(answer.get(), "marker-names", IPP_TAG_NAME)) {
      // Unlike the loops above, a null name becomes an empty entry, so positions still match the
      // markers: "Black", null, "Cyan" keeps "Cyan" at index 2.
      for (int i = 0; i < ippGetCount(names); ++i) {
        const char* name = ippGetString(names, i, nullptr);
        attributes.markerNames.emplace_back(name != nullptr ? name : "");
      }
    }
    return attributes;
  }

  std::optional<int> activeJobCount() override {
    cups_job_t* jobs = nullptr;
    // The null name and the 0 ask for the jobs of all queues and all users.
    const int count = cupsGetJobs2(http_, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    // Freed before the checks so that no return leaks the list; libcups ignores a count of 0 or
    // below.
    cupsFreeJobs(count, jobs);
    if (count < 0) return std::nullopt;
    // An empty list and a failed request both give 0 jobs; only the IPP
    // status tells them apart.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
    return count;
  }

  std::optional<bool> hasMarkerAttributes(std::string_view queue) override {
    Ipp request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
    static const char* const kRequested[] = {"marker-colors", "marker-levels", "marker-names",
                                             "marker-types"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4,
                  nullptr, kRequested);
    Ipp answer(cupsDoRequest(http_, request.release(), "/"));
    if (!answer) return std::nullopt;
    // One attribute of the expected type is enough; its values are not looked at. An error reply
    // carries none of them and so gives false, not none.
    return ippFindAttribute(answer.get(), "marker-colors", IPP_TAG_NAME) != nullptr ||
           ippFindAttribute(answer.get(), "marker-levels", IPP_TAG_INTEGER) != nullptr ||
           ippFindAttribute(answer.get(), "marker-names", IPP_TAG_NAME) != nullptr ||
           ippFindAttribute(answer.get(), "marker-types", IPP_TAG_KEYWORD) != nullptr;
  }

 private:
  http_t* http_;
};

class CupsPrintingSystem final : public PrintingSystem {
 public:
  std::optional<std::string> deviceURI(std::string_view queue) override {
    const auto printer = platform::lookupPrinter(queue);
    if (!printer || printer->deviceURI.empty()) return std::nullopt;
    return printer->deviceURI;
  }

  bool isDriverQueue(std::string_view queue) override { return VQUtilsIsCUPSQueue(queue); }

  platform::ppd::File queuePPD(std::string_view queue) override {
    const auto path = platform::copyPrinterPPDPath(queue);
    if (!path) return nullptr;
    return platform::ppd::open(path->c_str());
  }

  std::unique_ptr<SchedulerSession> connect() override {
    // Server, port and encryption are read anew on each call. The connection is blocking (1), and
    // the attempt may hold the calling thread for up to 30000 ms.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (http == nullptr) return nullptr;
    return std::make_unique<CupsSession>(http);
  }

  std::shared_ptr<const platform::Clock> clock() override { return platform::steadyClock(); }
};

// A static inside a function is made on first use, so the lock is ready even for callers running
// during program start-up.
std::mutex& systemLock() {
  static std::mutex lock;
  return lock;
}

// Callers must hold systemLock(), as the reference gives direct access to the shared pointer. The
// first call installs the CUPS system, whose getter takes no lock and so cannot deadlock here.
std::shared_ptr<PrintingSystem>& currentSystem() {
  static std::shared_ptr<PrintingSystem> system = cupsPrintingSystem();
  return system;
}

}  // namespace

std::shared_ptr<PrintingSystem> cupsPrintingSystem() {
  static const std::shared_ptr<PrintingSystem> system = std::make_shared<CupsPrintingSystem>();
  return system;
}

// Returns a counted copy made under the lock, so a later replacement does not destroy the system a
// caller is still using.
std::shared_ptr<PrintingSystem> printingSystem() {
  std::lock_guard lock(systemLock());
  return currentSystem();
}

void setPrintingSystem(std::shared_ptr<PrintingSystem> system) {
  std::lock_guard lock(systemLock());
  // Null puts the CUPS system back. The replaced system may be destroyed right here with the lock
  // held, so its destructor must not call printingSystem().
  currentSystem() = system ? std::move(system) : cupsPrintingSystem();
}

}  // namespace servicekit
