// Page ranges as a person types them, and as the job sends them.
#include "platform/printing/page_ranges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"

namespace {

using namespace platform;

// Page ranges are followed from typed text to the "page-ranges" option of a job. parsePageRanges
// turns text into first and last pairs and pageRangesText writes them back in their shortest form,
// while the setters and getters keep them in the print settings that PMJobOptions reads. Pages
// start at 1 and end at 2147483647, and an empty list stands for all pages. A job may also carry
// its own "page-ranges" entry, which counts when no ranges are stored.
TEST(PageRanges, TypedRangesAreReadAndWrittenBack) {
  struct Case {
    const char* typed;
    std::vector<PageRange> ranges;
    const char* written;
  };
  const Case cases[] = {
      {"", {}, ""},
      {"   ", {}, ""},
      {"5", {{5, 5}}, "5"},
      {"1-3,5", {{1, 3}, {5, 5}}, "1-3,5"},
      {" 2 - 3 , 7 ", {{2, 3}, {7, 7}}, "2-3,7"},
      {"4-4", {{4, 4}}, "4"},
      {"2147483647", {{2147483647, 2147483647}}, "2147483647"},
  };
  for (const auto& c : cases) {
    const auto parsed = parsePageRanges(c.typed);
    ASSERT_TRUE(parsed.ok()) << c.typed << ": " << parsed.message();
    EXPECT_EQ(*parsed, c.ranges) << c.typed;
    EXPECT_EQ(pageRangesText(*parsed), c.written) << c.typed;
  }
}

TEST(PageRanges, WhatIsNoPageOrRangeIsRefusedNamingTheEntry) {
  struct Case {
    std::string typed;
    const char* named;
  };
  std::string thousandAndOne;
  // Builds "1,2,3" and so on up to 1001, one entry more than a job may have.
  for (int page = 1; page <= 1001; ++page)
    thousandAndOne += (page > 1 ? "," : "") + std::to_string(page);
  // The message must quote the faulty entry, not the whole text: "1,,2" names the empty entry
  // between the commas. 2147483648 is one more than the greatest page number.
  const Case cases[] = {
      {"0", "\"0\""},
      {"3-1", "\"3-1\""},
      {"a", "\"a\""},
      {"1,,2", "\"\""},
      {"1-", "\"1-\""},
      {"-2", "\"-2\""},
      {"+2", "\"+2\""},
      {"1-2-3", "\"1-2-3\""},
      {"2147483648", "\"2147483648\""},
      {"1.5", "\"1.5\""},
      {thousandAndOne, "more than 1000 page ranges"},
  };
  for (const auto& c : cases) {
    const auto parsed = parsePageRanges(c.typed);
    ASSERT_FALSE(parsed.ok()) << c.typed;
    EXPECT_NE(parsed.message().find(c.named), std::string::npos)
        << c.typed.substr(0, 40) << ": " << parsed.message();
  }
  // A thousand ranges are still a job's.
  const auto thousand = parsePageRanges(thousandAndOne.substr(0, thousandAndOne.rfind(',')));
  // Cutting the text at its last comma drops "1001" and leaves exactly 1000 entries, the most that
  // are accepted.
  ASSERT_TRUE(thousand.ok()) << thousand.message();
  EXPECT_EQ(thousand->size(), kMostPageRanges);
}

TEST(PageRanges, StoredRangesGoAsPageRangesAndAllPagesSendsNone) {
  PrintSettings settings;
  ASSERT_EQ(PMSetPageRanges(settings, {{2, 3}, {5, 5}}), kPMNoError);
  EXPECT_EQ(PMGetPageRanges(settings), (std::vector<PageRange>{{2, 3}, {5, 5}}));
  JobOptions options = PMJobOptions(settings, nullptr);
  // The whole list is compared, so the key under which the ranges are stored must not be sent as
  // an option of its own.
  EXPECT_EQ(options, (JobOptions{{"page-ranges", "2-3,5"}}));

  // Setting an empty list takes back the ranges stored above, and the job then has no options at
  // all.
  ASSERT_EQ(PMSetPageRanges(settings, {}), kPMNoError);
  EXPECT_TRUE(PMGetPageRanges(settings).empty());
  EXPECT_TRUE(PMJobOptions(settings, nullptr).empty());
}

TEST(PageRanges, FirstAndLastPageAreReadFromTheRangesOrAJobsPageRangesOption) {
  struct Case {
    const char* what;
    const char* stored;     // under kPMPageRangesKey, or null
    const char* jobOption;  // a plain "page-ranges" entry, or null
    std::uint32_t first;
    std::uint32_t last;
  };
  // The first page comes from the first range and the last page from the last one, so "3-5,8"
  // gives 3 and 8. Text that is no range counts as all pages, and an end of 2147483647 is reported
  // as kPMPrintAllPages.
  const Case cases[] = {
      {"all pages", nullptr, nullptr, 1, kPMPrintAllPages},
      {"stored ranges", "3-5,8", nullptr, 3, 8},
      {"a job's option", nullptr, "4-9", 4, 9},
      {"stored ranges before the job's option", "2", "4-9", 2, 2},
      {"a job's option that is no range", nullptr, "abc", 1, kPMPrintAllPages},
      {"a range to the greatest page number", "3-2147483647", nullptr, 3, kPMPrintAllPages},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSettings settings;
    if (c.stored) {
      ASSERT_EQ(PMPrintSettingsSetValue(settings, kPMPageRangesKey, Value(c.stored)), kPMNoError);
    }
    if (c.jobOption) {
      ASSERT_EQ(PMPrintSettingsSetValue(settings, "page-ranges", Value(c.jobOption)), kPMNoError);
    }
    // No row expects 0, so a getter that returned success without writing its result would be
    // noticed.
    std::uint32_t first = 0, last = 0;
    ASSERT_EQ(PMGetFirstPage(settings, &first), kPMNoError);
    ASSERT_EQ(PMGetLastPage(settings, &last), kPMNoError);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

TEST(PageRanges, FirstAndLastPageAreSentAsOneRange) {
  struct Case {
    const char* what;
    const char* jobOption;  // the job's own "page-ranges", or null
    std::uint32_t first;    // 0: not set
    std::uint32_t last;     // 0: not set
    PMStatus status;
    const char* sent;  // "page-ranges" of the job, or null for none
  };
  // Each setter changes one end and keeps the other: "2-6" with first page 3 becomes "3-6". First
  // page 7 would lie after 6, so it is refused and "2-6" stays. 0x80000000 is 2147483648, just
  // past the greatest page.
  const Case cases[] = {
      {"from page 3 to the end", nullptr, 3, 0, kPMNoError, "3-2147483647"},
      {"from page 3 to page 7", nullptr, 3, 7, kPMNoError, "3-7"},
      {"to page 4", nullptr, 0, 4, kPMNoError, "1-4"},
      {"a job's range replaced from its first page", "2-6", 3, 0, kPMNoError, "3-6"},
      {"from page 1 to the end sends no range", "2-6", 1, kPMPrintAllPages, kPMNoError, nullptr},
      {"a first page after the last", "2-6", 7, 0, kPMValueOutOfRange, "2-6"},
      {"a page beyond the greatest page number", nullptr, 0x80000000u, 0, kPMValueOutOfRange,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSettings settings;
    if (c.jobOption) {
      ASSERT_EQ(PMPrintSettingsSetValue(settings, "page-ranges", Value(c.jobOption)), kPMNoError);
    }
    PMStatus status = kPMNoError;
    if (c.first != 0) status = PMSetFirstPage(settings, c.first);
    // The last page is set only if the first was accepted, so the status of a refused first page
    // is not overwritten.
    if (status == kPMNoError && c.last != 0) status = PMSetLastPage(settings, c.last);
    EXPECT_EQ(status, c.status);
    // The optional tells a job without the option from one whose option is empty.
    std::optional<std::string> sent;
    for (const auto& [name, value] : PMJobOptions(settings, nullptr))
      if (name == "page-ranges") sent = value;
    if (c.sent) {
      EXPECT_EQ(sent, std::optional<std::string>(c.sent));
    } else {
      EXPECT_EQ(sent, std::nullopt);
    }
  }
  PrintSettings settings;
  // In the table 0 means that a setter is not called, so its refusal of page 0 is checked here.
  EXPECT_EQ(PMSetFirstPage(settings, 0), kPMValueOutOfRange);
  EXPECT_EQ(PMSetLastPage(settings, 0), kPMValueOutOfRange);
}

}  // namespace
