// What a queue's PPD gives for maintenance command jobs: the filter line
// for the command format and the suite's keywords the utility reads.
#include <gtest/gtest.h>

#include "printercore/command_job_queue.h"
#include "suitetest/temp_root.h"
#include "test_support.h"

namespace {

using printercore::commandJobQueueKeywordsLacked;
using printercore::ppdNamesCommandFilter;

// The minimal PPD with these lines, opened from a file of its own in folder.
platform::ppd::File minimalPPDWith(const std::filesystem::path& folder, const std::string& lines) {
  static int written = 0;
  return printercoretest::openPPDText(folder, "p" + std::to_string(written++) + ".ppd",
                                      printercoretest::minimalPPD(lines));
}

TEST(CommandJobQueue, TheCommandFilterIsNamedOnAFilterLineForTheCommandFormat) {
  suitetest::TempRoot root;
  const struct {
    const char* lines;
    bool named;
  } cases[] = {
      {"*cupsFilter: \"application/vnd.cups-command 0 Orderpress2\"\n", true},
      {"*cupsFilter2: \"application/vnd.cups-command application/vnd.cups-command 0 "
       "Orderpress2\"\n",
       true},
      // Only the raster filter: the scheduler's own command filter would
      // take the job.
      {"*cupsFilter: \"application/vnd.cups-raster 0 Dotpress2S\"\n", false},
      {"*cupsFilter2: \"application/vnd.cups-raster application/vnd.cups-raster 0 X\"\n", false},
      // The format must be the source of the line, not a word in it.
      {"*cupsFilter: \"application/vnd.cups-raster 0 application/vnd.cups-command\"\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    auto ppd = minimalPPDWith(root.path(), c.lines);
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(ppdNamesCommandFilter(ppd.get()), c.named);
  }
  EXPECT_FALSE(ppdNamesCommandFilter(nullptr));
}

TEST(CommandJobQueue, TheKeywordsLackedAreThoseNeitherAnAttributeNorAnOption) {
  suitetest::TempRoot root;
  const std::string options =
      "*OpenUI *KLVQMediaType/Media Type: PickOne\n*DefaultKLVQMediaType: 0\n"
      "*KLVQMediaType 0/Plain: \"\"\n*CloseUI: *KLVQMediaType\n";
  const struct {
    std::string lines;
    std::vector<std::string> lacked;
  } cases[] = {
      {"*KLVQSNMPType: 1\n*KLVQOSVer: \"10.15.0\"\n*KLVQParamModuleType: 2\n*KLVQMediaSupply: 1\n" +
           options,
       {}},
      {options, {"KLVQSNMPType", "KLVQOSVer", "KLVQParamModuleType", "KLVQMediaSupply"}},
      {"*KLVQOSVer: \"10.15.0\"\n",
       {"KLVQSNMPType", "KLVQParamModuleType", "KLVQMediaType", "KLVQMediaSupply"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    auto ppd = minimalPPDWith(root.path(), c.lines);
    ASSERT_NE(ppd, nullptr);
    EXPECT_EQ(commandJobQueueKeywordsLacked(ppd.get()), c.lacked);
  }
  EXPECT_EQ(commandJobQueueKeywordsLacked(nullptr), printercore::commandJobQueueKeywords());
  EXPECT_EQ(printercore::joinedKeywords({"A", "B", "C"}), "A, B and C");
  EXPECT_EQ(printercore::joinedKeywords({"A"}), "A");
}

}  // namespace
