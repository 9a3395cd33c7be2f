// A print job's CUPS options from its print settings and page format, and
// its submission to a queue of the scheduler.
//
// Every print-settings entry becomes an option of the same name: strings as
// they are (marked PPD choices and custom values, without a "Custom."
// prefix), numbers in their shortest form, Booleans "true" or "false";
// dictionaries (the paper-information sub-ticket) are not sent. The printing
// system's own settings are mapped: the job name becomes the job's title,
// the duplex mode "sides", the page ranges (page_ranges.h) "page-ranges",
// the page format's orientation "orientation-requested" and its paper
// "PageSize". The paper is the mapped
// destination paper when the settings ask for one (mapping type 2, paper
// information not a suggestion); a paper that is no PPD size (a custom
// paper, or a mapped "Custom.W x H" name) goes as "PageSize=Custom.<W>x<H>"
// in points, which CUPS reads as a custom page size. Numbers are always
// written in the C locale.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/result.h"
#include "platform/printing/page_format.h"
#include "platform/printing/print_settings.h"

namespace platform {

inline constexpr const char* kPMPageToPaperMappingTypeKey =
    "com.apple.print.PageToPaperMappingType";
inline constexpr const char* kPMPageToPaperMappingMediaNameKey =
    "com.apple.print.PageToPaperMappingMediaName";
inline constexpr const char* kPMPaperInfoIsSuggestedKey = "PaperInfoIsSuggested";

using JobOptions = std::vector<std::pair<std::string, std::string>>;

// The options of the job, in print-settings order, mapped options last; a
// name appears once (a mapping replaces an entry of the same name).
JobOptions PMJobOptions(const PrintSettings& settings, const PageFormat* pageFormat);

// "Custom.<W>x<H>" of a size in points, numbers in shortest form.
std::string customPageSizeOption(double width, double height);

// Creates a job on the queue with those options and the job name as its
// title (the document's file name without one), and sends the document (of
// MIME type documentFormat) under the same name. Answers the job ID; a
// failure names what the scheduler refused.
Result<int> PMPrinterSubmitJob(std::string_view printerID, const PrintSettings& settings,
                               const PageFormat* pageFormat, const std::filesystem::path& document,
                               std::string_view documentFormat);

}  // namespace platform
