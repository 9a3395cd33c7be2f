// The pages a job prints: all, or ranges of page numbers as a person types
// them ("1-3,5"). The print settings keep the ranges as that text under
// kPMPageRangesKey; job submission sends them as the IPP option
// "page-ranges".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/printing/pm_status.h"
#include "platform/printing/print_settings.h"

namespace platform {

inline constexpr const char* kPMPageRangesKey = "com.apple.print.PrintSettings.PMPageRanges";
// The IPP option the ranges travel as; a job's options put into print
// settings as they came from the scheduler may carry it as a plain entry.
inline constexpr const char* kPageRangesOption = "page-ranges";
// The last page of a job that prints to its end.
inline constexpr std::uint32_t kPMPrintAllPages = 0xFFFFFFFF;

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

// The job's first and last page: the first page of its first range and the
// last page of its last range, read from the stored ranges or, without
// them, from a "page-ranges" entry; 1 and kPMPrintAllPages for a job of all
// pages (also when the text there is no page range).
PMStatus PMGetFirstPage(const PrintSettings& settings, std::uint32_t* first);
PMStatus PMGetLastPage(const PrintSettings& settings, std::uint32_t* last);
// Make the job print from `first` to its last page, or from its first page
// to `last` (kPMPrintAllPages: to the end), stored as one range and so sent
// as "page-ranges"; pages 1 to the end remove the ranges. A page 0, a page
// beyond the page numbers a range holds, or a first page after the last
// answers kPMValueOutOfRange with nothing changed.
PMStatus PMSetFirstPage(PrintSettings& settings, std::uint32_t first);
PMStatus PMSetLastPage(PrintSettings& settings, std::uint32_t last);

}  // namespace platform
