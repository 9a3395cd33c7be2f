// The device-mode printer information over a session's queue: what it reads
// of the PPD (numbers by the key's rules, attributes, profile paths), the
// framework's option names, and following the session's printer.
#include <gtest/gtest.h>

#include "device_mode_queues.h"
#include "printinfo/print_info.h"

namespace {

using optionhubtest::Job;
using optionhubtest::kCutSheetModel;
using optionhubtest::kRollModel;
using printmodel::Number;

std::vector<std::int64_t> numbers(const printmodel::NumberList& list) {
  std::vector<std::int64_t> out;
  if (list) {
    for (const auto& n : *list) out.push_back(n.intValue());
  }
  return out;
}

class PrintInfo : public optionhubtest::DeviceModeTest {};

TEST_F(PrintInfo, ReadsThePPDByEachKeysRules) {
  // Two profiles under one name: the first one's path is given.
  addQueue("roll", kRollModel,
           {{},
            "*cupsICCProfile RGB16.9./Twin: \"/profiles/first.icc\"\n"
            "*cupsICCProfile RGB16.10./Twin: \"/profiles/second.icc\"\n"});
  Job job("roll");
  auto info = OptionhubPrintInfo_LSfw2::initWithPMPrintSession(job.session);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->ppd(), nullptr);
  EXPECT_EQ(info->printerID(), "roll");
  EXPECT_EQ(info->modelID().intValue(), 611);
  // The spot colour's Boolean choices False and True are 1 and 2, in the
  // PPD's order; media IDs are unsigned 32-bit; other choices 16-bit.
  EXPECT_EQ(numbers(info->choicesForKey("KLVQFluorescenceSpotColor")),
            (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(info->ppdOptionDefChoiceForKey("KLVQFluorescentSpotColorFF00FF").intValue(), 2)
      << "the tool's default True";
  EXPECT_EQ(numbers(info->choicesForKey("KLVQMediaSupply")),
            (std::vector<std::int64_t>{70, 71, 72, 73}));
  EXPECT_FALSE(info->choicesForKey("KLVQNoSuchOption"));
  // Attributes as 16-bit numbers: "*KLVQProductType: 2"; none when absent.
  EXPECT_EQ(info->ppdAttrForKey("KLVQProductType").intValue(), 2);
  EXPECT_TRUE(info->ppdAttrForKey("KLVQNoSuchAttribute").isNull());
  // An option's default first, else the attribute of that name.
  EXPECT_EQ(info->defChoiceForKey("KLVQMediaSupply").intValue(), 71);
  EXPECT_EQ(info->defChoiceForKey("KLVQExtDDISwitch").intValue(), 1);
  EXPECT_EQ(info->profilePathWithName("Twin"), "/profiles/first.icc");
  EXPECT_EQ(info->profilePathWithName("Nobody"), std::nullopt);
  EXPECT_EQ(info->pageToPaperScaleToFit().intValue(), 1);
  EXPECT_TRUE(info->suggestedPaper().boolValue());
  // What this printer information leaves to the base: none.
  EXPECT_EQ(info->deviceURI(), std::nullopt);
  EXPECT_EQ(info->queueName(), std::nullopt);
}

TEST_F(PrintInfo, OptionNamesUseTheFirstFortyRowsOfTheTitleTable) {
  struct Case {
    const char* key;
    std::optional<std::int16_t> number;
  };
  const Case cases[] = {
      {"KLVQMediaType", 12},
      {"klvqmediatype", 12},  // any case
      {"KLVQPrintQuality", 16},
      {"KLVQPQualitySlider", 16},  // shared titles
      {"KLVQPZMonotone", 49},
      {"KLVQMonotoneCheckBox", 49},
      {"KLVQClearFormName", 72},             // row 40, the last
      {"KLVQDryingTimePage", std::nullopt},  // row 41 of the dialog's table
      {"PageSize", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(optionhub::optionNameNumber(c.key), c.number) << c.key;
}

TEST_F(PrintInfo, FollowsTheSessionsPrinterAndItsPPD) {
  addQueue("roll", kRollModel);
  addQueue("cut", kCutSheetModel);
  // A PPD written within the second of a fetch is fetched again (the
  // scheduler's time stamps are whole seconds, see printer_ppd_copy.h): the
  // stored PPD gets an older time, so that only a real change counts.
  const auto stored = cupsd_->storedPpdPath("roll");
  std::filesystem::last_write_time(
      stored, std::filesystem::last_write_time(stored) - std::chrono::hours(1));
  Job job("roll");
  auto info = OptionhubPrintInfo_LSfw2::initWithPMPrintSession(job.session);
  ASSERT_NE(info, nullptr);
  const auto openings = info->ppdOpenings();
  // Nothing changed: the same open PPD.
  info->updatePrintInfo();
  EXPECT_EQ(info->ppdOpenings(), openings);
  ASSERT_EQ(PMSessionSetCurrentPrinter(job.session, "cut"), kPMNoError);
  info->updatePrintInfo();
  EXPECT_GT(info->ppdOpenings(), openings);
  EXPECT_EQ(info->printerID(), "cut");
  EXPECT_EQ(info->modelID().intValue(), 352);
  deleteQueue("cut");
  info->updatePrintInfo();
  EXPECT_EQ(info->ppd(), nullptr) << "a deleted queue has no PPD";

  PMPrintSession noPrinter = nullptr;
  ASSERT_EQ(PMCreateSession(&noPrinter), kPMNoError);
  EXPECT_EQ(OptionhubPrintInfo_LSfw2::initWithPMPrintSession(noPrinter), nullptr);
  EXPECT_EQ(OptionhubPrintInfo_LSfw2::initWithPMPrintSession(nullptr), nullptr);
  PMRelease(noPrinter);
}

}  // namespace
