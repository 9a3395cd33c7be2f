// The XML documents that open and close a print job on the printer: the
// print form of StartJob (job name, user and computer in CDATA sections, the
// host environment) and EndJob, both of service "print", as the command
// builder's framed-text creator writes them for every model.
#pragma once

#include <cups/cups.h>

#include <string>

namespace dotpress2s {

// What the StartJob document tells the printer about the job.
struct JobTicket {
  std::string jobName;       // the job's title
  std::string userName;      // who submitted it
  std::string computerName;  // job-originating-host-name, when the scheduler gives it
};

// The ticket of a CUPS filter's command line: argv[2] user, argv[3] title,
// argv[5] options (job-originating-host-name). Missing arguments read as
// empty. Texts are made fit for an XML document: invalid UTF-8 sequences and
// control characters become "?".
JobTicket ticketFromArguments(int argc, const char* const* argv);

std::string startJobDocument(const JobTicket& ticket);
std::string endJobDocument();

}  // namespace dotpress2s
