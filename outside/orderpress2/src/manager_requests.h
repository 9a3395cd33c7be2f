// What the command filter asks of the printer manager for one command line:
// the manager's request method and its argument.
//
//   keyword (ZEPUtility dropped)            request
//   Cleaning ... ResetInkCounter            the same-named request, fields as dictionary
//   HeadAlignment, PthPattern, SetSilentMode,
//   SetCustomSettings, SetAutoPowerSettings,
//   SetPlainPaperFeeder, SetInkDetection    wrapped: {ZEPCommandParam: fields,
//                                           ZEPUtilitySavePPDKeywords: field = 1}
//   SetHeadAlignment / PowerOff             setHeadAlignment (fields) / powerOff
//   UpdatePrinterStatus, UpdateSetting      updatePrinterStatus
//   UpdateInkLevel, ReportLevels            updateInkLevel
//   PrintSelfTestPage                       nozzleCheck with no fields
//   SavePPDKeywords / SaveAccountID         savePPDKeywords / saveAccountID (IDs split at ",")
//   DeleteFile / UpdatePPD / Maintenance    deleteFile (file UUIDs split at ",") / updatePPD /
//                                           updateDriverSetting
//
// The silent mode's "ZEPUtilitySetSilentSetting=1" and "=0" become
// ZEPUtilitySettingOn and ZEPUtilitySettingOff, the values the manager and
// the command builder compare with. An account-ID save is refused unless the
// user it names is the job's own user, so one user cannot store IDs for
// another.
#pragma once

#include <platform/core/value.h>

#include <optional>
#include <string>

#include "command_file.h"

namespace orderpress2 {

struct ManagerRequest {
  std::string method;        // the manager's request method, e.g. "cleaning"
  platform::Value argument;  // null for the methods without one
};

struct RequestOrError {
  std::optional<ManagerRequest> request;
  std::string error;  // why the line was refused, when request is empty
};

RequestOrError managerRequestFor(const CommandLine& command, std::string_view jobUser);

}  // namespace orderpress2
