// The documents that open and close a print job on the printer, for a print
// queue's raster filter: the print form of StartJob and EndJob, both of
// service "print", as the framed-text creator writes them for every model
// (they need no command table, and the model does not change them).
//
// The request names the job by the ZEPUtility... keys of
// ZEPUtilityCommandKeys.h (ZEPUtilityJobName, ZEPUtilityUserName,
// ZEPUtilityComputerName, ZEPUtilityHost), each a string the caller has made
// fit for an XML document.
#pragma once

#include <platform/core/value.h>

#include <string>

namespace commandforge {

std::string printJobStartDocument(const platform::Dictionary& request);
std::string printJobEndDocument();

}  // namespace commandforge
