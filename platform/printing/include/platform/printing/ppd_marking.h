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
// new change number, so that the number stands for the marks as well; every
// marking libcups does takes the settings a new related change number, so
// that it stands for the marks alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/printing/cups_ppd.h"
#include "platform/printing/print_settings.h"

namespace platform {

// The options and listed choices of one open PPD by the exact keywords and
// choices asked. libcups finds each by a case-insensitive search over the
// PPD, and the dialog marks the same few dozen options over and over; the
// options and their choices stay where they are while the PPD is open, so
// the index holds no marks, only where things are. It must not outlive the
// PPD it was used with, nor be used with another.
class PPDOptionIndex {
 public:
  ppd_option_t* option(ppd_file_t* ppd, const std::string& keyword);
  ppd_choice_t* choice(ppd_option_t* option, const std::string& keyword, const std::string& choice);

 private:
  std::unordered_map<std::string, ppd_option_t*> options_;
  // Listed choices, keyed by keyword, a line feed (which no keyword holds)
  // and the choice.
  std::unordered_map<std::string, ppd_choice_t*> choices_;
};

// True when the choice was taken (marked and stored, or stored). An index
// kept for ppd saves the searches of options and choices asked before.
bool markPPDOptionChoice(ppd_file_t* ppd, PrintSettings& settings, std::string_view keyword,
                         std::optional<std::string_view> choice, PPDOptionIndex* index = nullptr);

}  // namespace platform
