// What the command filter writes back to the queue: the keyword builders,
// the keyword save limited to the utility's own keywords, the stored-setting
// reasons (only safe characters, split below the scheduler's 254 bytes),
// and the deletion of saved-form files.
#include <devicelink/PPDKeywords.h>
#include <gtest/gtest.h>
#include <platform/core/system.h>
#include <printercore/forms.h>
#include <suitetest/fixture_files.h>
#include <suitetest/scoped_environment.h>
#include <suitetest/stderr_capture.h>
#include <suitetest/temp_root.h>

#include <filesystem>
#include <sstream>

namespace devicelink {
namespace {

using platform::Dictionary;

class PPDKeywordsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::resetOSVersion();
    tzset();  // the zone of the environment again
  }
};

TEST_F(PPDKeywordsTest, SilentModeTimesAreStoredInUniversalTime) {
  {
    suitetest::ScopedEnvironment zone("TZ", "JST-9");
    tzset();
    const auto keywords = zepPrinterPPDParamForSilentMode(
        Dictionary{{"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingTime"},
                   {"ZEPUtilitySilentStartTime", "2200"},
                   {"ZEPUtilitySilentEndTime", 600},
                   {"Other", "1"}});
    EXPECT_EQ(keywords, (Dictionary{{"KLVQUTILSilentMode", "3"},
                                    {"KLVQUTILSilentStartTime", "1300"},
                                    {"KLVQUTILSilentEndTime", "2100"}}));
  }
  suitetest::ScopedEnvironment zone("TZ", "UTC0");
  tzset();
  EXPECT_EQ(zepPrinterPPDParamForSilentMode(
                Dictionary{{"ZEPUtilitySetSilentSetting", "ZEPUtilitySettingOn"},
                           {"ZEPUtilitySilentStartTime", "0"},
                           {"ZEPUtilitySilentEndTime", "2460"}}),
            (Dictionary{{"KLVQUTILSilentMode", "2"}, {"KLVQUTILSilentStartTime", "0000"}}));
  // An unknown setting is not stored.
  EXPECT_EQ(zepPrinterPPDParamForSilentMode(Dictionary{{"ZEPUtilitySetSilentSetting", "1"}}),
            Dictionary{});
  platform::setOSVersion({10, 5, 8});
  EXPECT_EQ(zepPrinterPPDParamForSilentMode(Dictionary{}), std::nullopt);
}

TEST_F(PPDKeywordsTest, SettingRequestsBecomeUtilityKeywords) {
  EXPECT_EQ(zepPrinterPPDParamForCustomSettings(
                Dictionary{{"ZEPUtilityUnknown", "5"}, {"ZEPUtilitySetDryLevel", "2"}}),
            (Dictionary{{"KLVQUTILDryLevel", "2"}}));
  EXPECT_EQ(zepPrinterPPDParamForPlainPaperFeeder(
                Dictionary{{"ZEPUtilitySetPlainPaperFeeder", "ZEPUtilityFeeder_Bin2"}}),
            (Dictionary{{"KLVQUTILPaperSourceSetting", "1"}}));
  EXPECT_EQ(
      zepPrinterPPDParamForPlainPaperFeeder(Dictionary{{"ZEPUtilitySetPlainPaperFeeder", "Bin3"}}),
      Dictionary{});
  EXPECT_EQ(zepPrinterPPDParamForHeadAlignment({}), (Dictionary{{"KLVQUTILFirstRegi", "1"}}));
  EXPECT_EQ(reasonKindForKeywordSave(Dictionary{{"KLVQUTILMEDIA", "1"}, {"KLVQUTILLLMode", "1"}}),
            kReasonKindInkControl);
  EXPECT_EQ(reasonKindForKeywordSave(Dictionary{{"KLVQUTILSilentMode", "1"}}), std::nullopt);
}

TEST_F(PPDKeywordsTest, AKeywordSaveWritesOnlyTheUtilitysOwnKeywords) {
  const Dictionary request{{"KLVQUTILSilentMode", "2"},
                           {"KLVQDEVPDRInfo", "3"},
                           {"cupsFilter", "x"},
                           {"KLVQUTILSilentModeX", "1"},
                           {"KLVQUTILSIZE", "A4"}};
  const Dictionary kept = utilityPPDKeywordsOnly(request);
  EXPECT_EQ(kept, (Dictionary{{"KLVQUTILSilentMode", "2"}, {"KLVQUTILSIZE", "A4"}}));
  suitetest::StandardErrorCapture capture;
  EXPECT_TRUE(zepPrinterSaveParamToPPD(kept));
  EXPECT_EQ(capture.finish(), "PPD: KLVQUTILSilentMode=2\nPPD: KLVQUTILSIZE=A4\n");

  platform::setOSVersion({10, 5, 8});
  suitetest::StandardErrorCapture old;
  EXPECT_FALSE(zepPrinterSaveParamToPPD(kept));
  EXPECT_EQ(old.finish(), "");
}

TEST_F(PPDKeywordsTest, ReasonsHoldOnlySafePairsSplitBelowTheSchedulersLimit) {
  const std::string kind = std::string("org.kelvo") + kReasonKindCustom;
  // A comma would add a reason of the submitter's choosing; a dot would
  // shift the fields.
  EXPECT_EQ(
      stateReasonKeywords(kReasonKindCustom, Dictionary{{"KLVQUTILDryLevel", "2"},
                                                        {"KLVQUTILPaperGap", "1,org.kelvo.evil"},
                                                        {"KLVQ.X", "1"},
                                                        {"KLVQUTILMediaSense", ""}}),
      (std::vector<std::string>{kind + ".KLVQUTILDryLevel.2"}));
  EXPECT_EQ(stateReasonKeywords(kReasonKindSilent, {}),
            (std::vector<std::string>{std::string("org.kelvo") + kReasonKindSilent}));

  Dictionary many;
  std::string allPairs;
  for (int i = 0; i < 40; ++i) {
    const std::string keyword = "KLVQUTILSetting" + std::to_string(i);
    many.set(keyword, "value-" + std::to_string(i * 7));
    allPairs += "." + keyword + ".value-" + std::to_string(i * 7);
  }
  many.set("KLVQUTILHuge", std::string(300, 'x'));  // fits no keyword: dropped
  const auto keywords = stateReasonKeywords(kReasonKindCustom, many);
  ASSERT_GT(keywords.size(), 1u);
  std::string joined;
  for (const std::string& keyword : keywords) {
    EXPECT_LE(keyword.size(), 254u);
    ASSERT_EQ(keyword.rfind(kind + ".", 0), 0u) << keyword;
    joined += keyword.substr(kind.size());
  }
  EXPECT_EQ(joined, allPairs);
}

TEST_F(PPDKeywordsTest, StaleReasonsOfTheKindAreClearedBeforeTheNewOnes) {
  const std::string silent = std::string("org.kelvo") + kReasonKindSilent;
  suitetest::StandardErrorCapture capture;
  writeStateReasons(kReasonKindSilent, Dictionary{{"KLVQUTILSilentMode", "2"}}, [&] {
    return std::vector<std::string>{silent + ".KLVQUTILSilentMode.1",
                                    silent + ".KLVQUTILSilentStartTime.2200",
                                    "org.kelvo.vqpd.custom.KLVQUTILDryLevel.2", "media-low"};
  });
  EXPECT_EQ(capture.finish(), "STATE: -" + silent + ".KLVQUTILSilentMode.1\nSTATE: -" + silent +
                                  ".KLVQUTILSilentStartTime.2200\nSTATE: +" + silent +
                                  ".KLVQUTILSilentMode.2\n");
}

TEST_F(PPDKeywordsTest, FormFilesAreDeletedByUUIDInsideTheFormsFolderOnly) {
  suitetest::TempRoot root;
  constexpr std::int16_t model = 611;
  ASSERT_EQ(ZEPUtilCreateFormFileFolder(model), 0);
  const std::filesystem::path folder = *ZEPUtilCreateFormFileFolderPath(model);
  const std::string first = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
  const std::string second = "0E984725-C51C-4BF4-9960-E1C80E27ABA0";
  const Dictionary entry{{"FormName", "poster"}, {"PaperSize", 13}, {"Borderless", false}};
  ASSERT_EQ(ZEPUtilSaveFormItem(model, first, &entry), 0);
  ASSERT_EQ(ZEPUtilSaveFormItem(model, second, &entry), 0);
  // The first file is missing; the second is a link to a file outside.
  const auto outside = root.path() / "keep.txt";
  suitetest::writeTextFile(outside, "keep");
  std::filesystem::create_symlink(outside, folder / second);

  EXPECT_FALSE(isFormFileUUID("../../keep.txt"));
  EXPECT_TRUE(deleteFormFiles(model, platform::Array{first, "../../keep.txt", second}));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / second)));
  EXPECT_EQ(ZEPUtilCreateFormDictionary(model), Dictionary{});
  EXPECT_FALSE(deleteFormFiles(model, platform::Array{}));
}

}  // namespace
}  // namespace devicelink
