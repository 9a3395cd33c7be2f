// The libcups plumbing every request to the private scheduler shares: a
// connection of its own on the scheduler's socket, a request with the usual
// operation attributes, and sending it with its status checked.
#pragma once

#include <cups/cups.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace suitetest::ipp {

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Message = std::unique_ptr<ipp_t, IppDeleter>;

// A new connection, so calls from several threads do not share libcups's
// per-thread default connection or server setting.
Connection connectTo(const std::filesystem::path& socket);

// ipp://localhost/printers/<queue>
std::string printerUri(std::string_view queue);

// A request with printer-uri and requesting-user-name.
Message newRequest(ipp_op_t operation, const std::string& uri);

// "what: <status> (<message>)" for the last request of this thread.
std::string lastError(const std::string& what);

// Sends the request (with `file` as its document, if given) and checks the
// status; `what` names the request in the failure.
platform::Result<Message> send(http_t* http, Message request, const char* resource,
                               const std::string& what, const char* file = nullptr);

}  // namespace suitetest::ipp
