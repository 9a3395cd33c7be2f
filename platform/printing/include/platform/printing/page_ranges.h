// The pages a job prints: all, or ranges of page numbers as a person types
// them ("1-3,5"). The print settings keep the ranges as that text under
// kPMPageRangesKey; job submission sends them as the IPP option
// "page-ranges".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printing/pm_status.h"
#include "platform/printing/print_settings.h"

namespace platform {

inline constexpr const char* kPMPageRangesKey = "com.apple.print.PrintSettings.PMPageRanges";

// More ranges than a job may carry: the scheduler's request would grow
// without need.
inline constexpr std::size_t kMostPageRanges = 1000;

struct PageRange {
  int first = 1;
  int last = 1;
  bool operator==(const PageRange&) const = default;
};

// The ranges of text: entries separated by commas, each a page number or
// "first-last" (blanks around numbers allowed). Pages count from 1 and a
// range may not run backwards. An empty text (or only blanks) is no range:
// all pages. A failure names the entry that is wrong, or the count when
// there are more than kMostPageRanges.
Result<std::vector<PageRange>> parsePageRanges(std::string_view text);

// "1-3,5": the ranges as the option "page-ranges" and the parser take them.
std::string pageRangesText(const std::vector<PageRange>& ranges);

// Stores the ranges in the print settings; no ranges removes them (all
// pages).
PMStatus PMSetPageRanges(PrintSettings& settings, const std::vector<PageRange>& ranges);
// The ranges stored; an empty list for all pages.
std::vector<PageRange> PMGetPageRanges(const PrintSettings& settings);

}  // namespace platform
