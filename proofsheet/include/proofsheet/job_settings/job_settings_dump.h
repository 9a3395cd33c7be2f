// What the preview read of a job, for `Proofsheet --dump jobsettings`:
// the job's name, its print settings (the job's options with what the
// intake wrote), the values read from them and the printer, and the
// geometry; as "name: value" lines or as one JSON object.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "proofsheet/job_settings/cups_option.h"

namespace proofsheet {

// The dump as a dictionary (the JSON form's object).
platform::Value jobSettingsDumpValue(const ZEPPVCupsOption& settings, std::string_view jobName);
// The dump as text ("name: value" lines, groups indented) or JSON, ending
// with a line end.
std::string dumpJobSettings(const ZEPPVCupsOption& settings, std::string_view jobName, bool json);

}  // namespace proofsheet
