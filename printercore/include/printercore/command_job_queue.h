// What a queue's PPD must give for maintenance command jobs: a filter of its
// own for the command format (without one the scheduler hands the command
// file to its PostScript command filter, which fails the job and leaves it
// stopped in the queue), and the suite's keywords that the utility reads to
// tell whether the printer's status and media can be read.
#pragma once

#include <string>
#include <vector>

#include "platform/printing/cups_ppd.h"

namespace printercore {

// The document format of maintenance command jobs.
inline constexpr const char* kCommandJobFormat = "application/vnd.cups-command";

// True when the PPD names a filter for the command format, on a *cupsFilter
// or a *cupsFilter2 line.
bool ppdNamesCommandFilter(ppd_file_t* ppd);

// The suite's keywords the queue setup tool writes for every model and the
// utility reads on the command-job path, in this order: KLVQSNMPType and
// KLVQOSVer (whether a network printer's status can be read), KLVQParamModuleType
// (which media list to read), KLVQMediaType and KLVQMediaSupply (the media
// and feeder names).
const std::vector<std::string>& commandJobQueueKeywords();

// Those of commandJobQueueKeywords() the PPD has neither as an attribute nor
// as an option; all of them for a missing PPD.
std::vector<std::string> commandJobQueueKeywordsLacked(ppd_file_t* ppd);

// "A, B and C" (the keywords as they stand).
std::string joinedKeywords(const std::vector<std::string>& keywords);

}  // namespace printercore
