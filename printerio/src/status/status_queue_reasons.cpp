// The queue's printer-state-reasons, read back from the scheduler so that a
// category's old keywords can be cleared.
#include <cups/cups.h>

#include <cstdlib>
#include <memory>

#include "printerio/TQKStatusNotification.h"

namespace printerio {
namespace {

// Asks the scheduler for the state reasons of the queue named in PRINTER and returns them as
// strings. The two deleters let unique_ptr close the connection and free the response on each way
// out. A missing queue name, a failed connection or a missing response gives an empty list, so a
// caller cannot tell these from a queue without reasons.
struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

constexpr int kConnectTimeoutMs = 30000;

}  // namespace

std::vector<std::string> ZEPReadQueueStateReasons() {
  std::vector<std::string> reasons;
  const char* queue = std::getenv("PRINTER");
  if (!queue || !*queue) return reasons;
  // cupsServer() may name a local socket; httpConnect2 takes both forms.
  std::unique_ptr<http_t, HttpCloser> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                        cupsEncryption(), 1, kConnectTimeoutMs,
                                                        nullptr));
  if (!http) return reasons;
  char uri[HTTP_MAX_URI];
  // Characters such as a space in the queue name are percent-encoded; a URI too long for the array
  // ends the read.
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost",
                       ippPort(), "/printers/%s", queue) != HTTP_URI_STATUS_OK)
    return reasons;
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-state-reasons");
  // cupsDoRequest frees the request itself, so only the response gets an owner.
  std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http.get(), request, "/"));
  if (!response) return reasons;
  ipp_attribute_t* attribute =
      ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD);
  for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
    if (const char* keyword = ippGetString(attribute, i, nullptr)) reasons.emplace_back(keyword);
  }
  return reasons;
}

}  // namespace printerio
