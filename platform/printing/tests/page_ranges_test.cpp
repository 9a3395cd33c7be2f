// Page ranges as a person types them, and as the job sends them.
#include "platform/printing/page_ranges.h"

#include <gtest/gtest.h>

#include "platform/printing/job_submission.h"

namespace {

using namespace platform;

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
  for (int page = 1; page <= 1001; ++page)
    thousandAndOne += (page > 1 ? "," : "") + std::to_string(page);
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
  ASSERT_TRUE(thousand.ok()) << thousand.message();
  EXPECT_EQ(thousand->size(), kMostPageRanges);
}

TEST(PageRanges, StoredRangesGoAsPageRangesAndAllPagesSendsNone) {
  PrintSettings settings;
  ASSERT_EQ(PMSetPageRanges(settings, {{2, 3}, {5, 5}}), kPMNoError);
  EXPECT_EQ(PMGetPageRanges(settings), (std::vector<PageRange>{{2, 3}, {5, 5}}));
  JobOptions options = PMJobOptions(settings, nullptr);
  EXPECT_EQ(options, (JobOptions{{"page-ranges", "2-3,5"}}));

  ASSERT_EQ(PMSetPageRanges(settings, {}), kPMNoError);
  EXPECT_TRUE(PMGetPageRanges(settings).empty());
  EXPECT_TRUE(PMJobOptions(settings, nullptr).empty());
}

}  // namespace
