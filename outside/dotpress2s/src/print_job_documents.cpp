/*
 * Builds the texts around a print job. The filter's arguments become a JobTicket of cleaned
 * strings, and that ticket fills the request from which the command builder writes the opening
 * document; the closing one needs no data.
 */
#include "print_job_documents.h"

#include <commandforge/ZEPUtilityCommandKeys.h>
#include <commandforge/print_job_documents.h>
#include <platform/core/text_encoding.h>

namespace dotpress2s {
namespace {

// A job title or user name comes from any client: a byte string that need not
// be UTF-8 and may hold control characters, which an XML document cannot carry.
std::string xmlSafeText(std::string_view text) {
  const platform::Data utf8 = platform::encodeTextLossy(text, platform::TextEncoding::Utf8);
  std::string safe(utf8.begin(), utf8.end());
  for (char& c : safe) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // non-ASCII letter would become "?". Tabs and line breaks are replaced too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return safe;
}

}  // namespace

JobTicket ticketFromArguments(int argc, const char* const* argv) {
  auto argument = [&](int index) -> std::string_view {
    return index < argc && argv[index] ? argv[index] : "";
  };
  JobTicket ticket;
  ticket.userName = xmlSafeText(argument(2));
  ticket.jobName = xmlSafeText(argument(3));
  cups_option_t* options = nullptr;
  const std::string optionText(argument(5));
  const int count = cupsParseOptions(optionText.c_str(), 0, &options);
  if (const char* host = cupsGetOption("job-originating-host-name", count, options))
    ticket.computerName = xmlSafeText(host);
  // The host text belongs to the options, so it is copied into the ticket before they are freed.
  cupsFreeOptions(count, options);
  return ticket;
}

std::string startJobDocument(const JobTicket& ticket) {
  const platform::Dictionary request{{ZEPUtilityJobName, ticket.jobName},
                                     {ZEPUtilityUserName, ticket.userName},
                                     {ZEPUtilityComputerName, ticket.computerName},
                                     {ZEPUtilityHost, "linux"}};
  return commandforge::printJobStartDocument(request);
}

std::string endJobDocument() { return commandforge::printJobEndDocument(); }

}  // namespace dotpress2s
