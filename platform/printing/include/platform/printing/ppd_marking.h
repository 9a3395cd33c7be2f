// How the dialog host marks a PPD option choice for its extension and keeps
// it in the job's print settings, from where it becomes a job option.
//
//   - an option of the PPD with a listed choice: the choice is marked and
//     stored under the option keyword;
//   - an option that takes custom values ("*Custom<keyword> True") with
//     another value: marked as "Custom.<value>" (so conflicts are checked),
//     stored as given;
//   - any other value of a PPD option, or no value at all: refused, nothing
//     changes;
//   - a keyword the PPD does not have (the driver's own keys such as
//     KLVQDocumentHeight): stored as given.
// Conflicts between marked choices are not refused here. A mark that
// changes while the stored value stays as it was still takes the settings a
// new change number, so that the number stands for the marks as well.
#pragma once

#include <optional>
#include <string_view>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/print_settings.h"

namespace platform {

// True when the choice was taken (marked and stored, or stored).
bool markPPDOptionChoice(ppd_file_t* ppd, PrintSettings& settings, std::string_view keyword,
                         std::optional<std::string_view> choice);

}  // namespace platform
