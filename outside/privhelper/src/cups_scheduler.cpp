// The scheduler as the helper uses it: a queue's make-and-model (none when
// there is no such queue), and installing a queue's PPD with
// CUPS-Add-Modify-Printer, as lpadmin -P does.
#include <cups/cups.h>
#include <sys/mman.h>
#include <unistd.h>

#include "helper_requests.h"
#include "platform/printing/printers.h"

namespace privhelper {
namespace {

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
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippDelete(cupsDoIORequest(http, request, "/admin/", file, -1));
    const ipp_status_t status = cupsLastError();
    httpClose(http);
    ::close(file);
    if (status > IPP_STATUS_OK_CONFLICTING)
      return platform::Status::failure(std::string("the scheduler refused the PPD: ") +
                                       cupsLastErrorString());
    return {};
  }
};

}  // namespace

std::shared_ptr<QueueScheduler> cupsScheduler() { return std::make_shared<CupsScheduler>(); }

}  // namespace privhelper
