/*
 * Builds requests to the scheduler and sends them over its Unix socket. A message from
 * newRequest() is given up to send(), and lastError() words the status libcups keeps for the
 * calling thread, so it must run before that thread's next request.
 */
#include "ipp_client.h"

namespace suitetest::ipp {

Connection connectTo(const std::filesystem::path& socket) {
  // libcups takes a host beginning with "/" as a socket path, so port 631 plays no part; a failed
  // connection gives a null Connection.
  return Connection(httpConnect2(socket.c_str(), 631, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                 30000, nullptr));
}

std::string printerUri(std::string_view queue) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", std::string(queue).c_str());
  return uri;
}

Message newRequest(ipp_op_t operation, const std::string& uri) {
  Message request(ippNewRequest(operation));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

std::string lastError(const std::string& what) {
  return what + ": " + ippErrorString(cupsLastError()) + " (" + cupsLastErrorString() + ")";
}

platform::Result<Message> send(http_t* http, Message request, const char* resource,
                               const std::string& what, const char* file) {
  // Released because both libcups calls free the request themselves, even on failure.
  Message response(file ? cupsDoFileRequest(http, request.release(), resource, file)
                        : cupsDoRequest(http, request.release(), resource));
  // Statuses 0 to 2 (IPP_STATUS_OK_CONFLICTING) count as success.
  if (!response || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    return platform::Result<Message>::failure(lastError(what));
  }
  return response;
}

}  // namespace suitetest::ipp
