// The scheduler as the helper uses it: a queue's make-and-model (none when
// there is no such queue), and installing a queue's PPD with
// CUPS-Add-Modify-Printer, as lpadmin -P does.
//
// cupsd drops a queue's print-color-mode default when it loads a new PPD
// and sets "monochrome" again for a PPD whose default ColorModel is not
// named "RGB" or "CMYK" (the suite's colour models say "RGB16"); the
// helper gives the queue back the default it had, so that a colour queue
// stays colour for the desktop's dialogs after a media update.
#include <cups/cups.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "helper_requests.h"
#include "platform/printing/printers.h"

namespace privhelper {
namespace {

std::string queueURI(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  return uri;
}

ipp_t* newQueueRequest(ipp_op_t operation, const std::string& queue) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               queueURI(queue).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// The queue's print-color-mode default as the scheduler reports it; empty
// when it reports none.
std::string colourModeDefault(http_t* http, const std::string& queue) {
  ipp_t* request = newQueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "print-color-mode-default");
  ipp_t* answer = cupsDoRequest(http, request, "/");
  std::string mode;
  if (ipp_attribute_t* attribute =
          ippFindAttribute(answer, "print-color-mode-default", IPP_TAG_KEYWORD)) {
    if (const char* value = ippGetString(attribute, 0, nullptr)) mode = value;
  }
  ippDelete(answer);
  return mode;
}

void setColourModeDefault(http_t* http, const std::string& queue, const std::string& mode) {
  ipp_t* request = newQueueRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, queue);
  ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-color-mode-default", nullptr,
               mode.c_str());
  ippDelete(cupsDoRequest(http, request, "/admin/"));
}

class CupsScheduler final : public QueueScheduler {
 public:
  std::optional<std::string> makeAndModel(const std::string& queue) override {
    auto printer = platform::lookupPrinter(queue);
    if (!printer) return std::nullopt;
    return printer->makeAndModel;
  }

  platform::Status installPPD(const std::string& queue, const platform::Data& ppd) override {
    // The PPD goes to the scheduler from memory: nothing is written to a
    // path another user could have prepared.
    const int file = ::memfd_create("queue.ppd", MFD_CLOEXEC);
    if (file < 0) return platform::Status::failure("cannot hold the PPD");
    std::size_t written = 0;
    while (written < ppd.size()) {
      const ssize_t n = ::write(file, ppd.data() + written, ppd.size() - written);
      if (n <= 0) {
        ::close(file);
        return platform::Status::failure("cannot hold the PPD");
      }
      written += static_cast<std::size_t>(n);
    }
    ::lseek(file, 0, SEEK_SET);

    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                30000, nullptr);
    if (http == nullptr) {
      ::close(file);
      return platform::Status::failure("cannot reach the scheduler");
    }
    const std::string colourMode = colourModeDefault(http, queue);
    ipp_t* request = newQueueRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER, queue);
    ippDelete(cupsDoIORequest(http, request, "/admin/", file, -1));
    const ipp_status_t status = cupsLastError();
    ::close(file);
    if (status > IPP_STATUS_OK_CONFLICTING) {
      const std::string reason = cupsLastErrorString();
      httpClose(http);
      return platform::Status::failure("the scheduler refused the PPD: " + reason);
    }
    if (!colourMode.empty() && colourModeDefault(http, queue) != colourMode)
      setColourModeDefault(http, queue, colourMode);
    httpClose(http);
    return {};
  }
};

}  // namespace

std::shared_ptr<QueueScheduler> cupsScheduler() { return std::make_shared<CupsScheduler>(); }

}  // namespace privhelper
