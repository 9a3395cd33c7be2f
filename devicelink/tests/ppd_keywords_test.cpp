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

#include <algorithm>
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

// Each stored keyword keeps to its setting's kind: auto power off times in
// minutes (0 is off; a day at the most), switches 0 or 1 (the paper gap
// too), the drying level within the model's range (1 to 5 here), the silent
// mode 1, 2 or 3 with times hhmm, the cartridge table's types -2 to 6, a
// paper size ID of 16 bits and a media type ID of 31.
TEST_F(PPDKeywordsTest, StoredSettingsKeepToTheKindOfTheirSetting) {
  const SettingRange dryLevels{1, 5};
  struct Case {
    const char* keyword;
    const char* value;
    bool fits;
  };
  const Case cases[] = {
      {"KLVQUTILAutoPowerOff", "30", true},
      {"KLVQUTILAutoPowerOff", "0", true},
      {"KLVQUTILAutoPowerOff", "1440", true},
      {"KLVQUTILAutoPowerOff", "1441", false},
      {"KLVQUTILAutoPowerOff", "1,2,3:@+", false},
      {"KLVQUTILAutoPowerOff", "-5", false},
      {"KLVQUTILAutoPowerOff", "030", false},  // one spelling per number
      {"KLVQUTILAutoPowerOff", "+30", false},
      {"KLVQUTILAutoPowerOff", "", false},
      {"KLVQUTILAutoPowerOffBattery", "99999999999999999999999", false},
      {"KLVQUTILAutoPowerOn", "1", true},
      {"KLVQUTILAutoPowerOn", "2", false},
      {"KLVQUTILPaperGap", "0", true},
      {"KLVQUTILPaperGap", "2", false},
      {"KLVQUTILPreventDoubleFeed", "on", false},
      {"KLVQUTILDryLevel", "1", true},
      {"KLVQUTILDryLevel", "5", true},
      {"KLVQUTILDryLevel", "0", false},
      {"KLVQUTILDryLevel", "6", false},
      {"KLVQUTILDryLevel", "99999999999999999999999", false},
      {"KLVQUTILSilentMode", "3", true},
      {"KLVQUTILSilentMode", "0", false},
      {"KLVQUTILSilentStartTime", "0000", true},
      {"KLVQUTILSilentEndTime", "2359", true},
      {"KLVQUTILSilentEndTime", "2400", false},
      {"KLVQUTILSilentEndTime", "1260", false},
      {"KLVQUTILSilentEndTime", "930", false},
      {"KLVQUTILFirstRegi", "1", true},
      {"KLVQUTILPaperSourceSetting", "1", true},
      {"KLVQUTILLLMode", "0", true},
      {"KLVQUTILCartridgeSetting", "-2", true},
      {"KLVQUTILCartridgeSetting", "6", true},
      {"KLVQUTILCartridgeSetting", "7", false},
      {"KLVQUTILSIZE", "32767", true},
      {"KLVQUTILSIZE", "32768", false},
      {"KLVQUTILMEDIA", "2147483647", true},
      {"KLVQUTILMEDIA", "2147483648", false},
      {"KLVQUTILUnknown", "1", false},
      {"cupsFilter", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + "=" + c.value);
    EXPECT_EQ(isSettingValue(c.keyword, c.value, dryLevels), c.fits);
  }
  // Without the model's range no drying level can be checked: none fits.
  EXPECT_FALSE(isSettingValue("KLVQUTILDryLevel", "3", std::nullopt));

  const Dictionary save{
      {"KLVQUTILDryLevel", "9"}, {"KLVQUTILSilentMode", "2"}, {"KLVQUTILAutoPowerOff", "1,2,3:@+"}};
  const auto unfit = keywordsWithUnfitValues(save, dryLevels);
  EXPECT_EQ(unfit, (std::vector<std::string>{"KLVQUTILDryLevel", "KLVQUTILAutoPowerOff"}));
  EXPECT_EQ(unfitSettingsMessage(unfit),
            "Nothing was saved: the values of KLVQUTILDryLevel and KLVQUTILAutoPowerOff are not "
            "ones their settings take.");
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

// What the scheduler reads from a "STATE:" line: reasons split at blanks
// and commas. Each line written must hold one reason of the suite's own
// characters, whatever a stored value or a reason read back holds.
bool isOneSafeReasonLine(const std::string& line) {
  std::string_view reason = line;
  if (!reason.starts_with("STATE: +") && !reason.starts_with("STATE: -")) return false;
  reason.remove_prefix(8);
  return !reason.empty() && std::all_of(reason.begin(), reason.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
  });
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every byte a value or keyword could hold besides [A-Za-z0-9_-], in a
// stored setting and in a stale reason read back from the queue: no pair
// with it is written, and no line carries more than one reason.
TEST_F(PPDKeywordsTest, NoByteOfAStoredValueOrAReadBackReasonReachesAStateLine) {
  const std::string custom = std::string("org.kelvo") + kReasonKindCustom;
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (allowed) continue;
    SCOPED_TRACE("byte " + std::to_string(byte));
    const std::string odd(1, c);
    suitetest::StandardErrorCapture capture;
    writeStateReasons(kReasonKindCustom,
                      Dictionary{{"KLVQUTILDryLevel", "2" + odd + "media-jam-error"},
                                 {"KLVQUTIL" + odd + "X", "1"},
                                 {"KLVQUTILPaperGap", "1"}},
                      [&] {
                        return std::vector<std::string>{
                            custom + ".KLVQUTILDryLevel.2" + odd + "media-jam-error",
                            custom + ".KLVQUTILPaperGap.0"};
                      });
    const std::string written = capture.finish();
    // A stale reason is cleared only when made of reason characters (a dot
    // is one, between fields), and only the one safe pair is set.
    std::vector<std::string> expected;
    if (c == '.') expected.push_back("STATE: -" + custom + ".KLVQUTILDryLevel.2.media-jam-error");
    expected.push_back("STATE: -" + custom + ".KLVQUTILPaperGap.0");
    expected.push_back("STATE: +" + custom + ".KLVQUTILPaperGap.1");
    EXPECT_EQ(linesOf(written), expected) << written;
    for (const std::string& line : linesOf(written)) EXPECT_TRUE(isOneSafeReasonLine(line)) << line;
  }
}

// The same from the queue's PPD, as a status refresh publishes it: a value
// holding a blank (the PPD quotes it) sets no reason of its own.
TEST_F(PPDKeywordsTest, AStoredPPDValueWithABlankStaysOffTheStateLines) {
  suitetest::TempRoot root;
  const auto ppd = root.path() / "queue.ppd";
  suitetest::writeTextFile(ppd,
                           "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                           "*PCFileName: \"QUEUE.PPD\"\n*Manufacturer: \"Kelvo\"\n"
                           "*Product: \"(Queue)\"\n*ModelName: \"Queue\"\n*NickName: \"Queue\"\n"
                           "*ShortNickName: \"Queue\"\n"
                           "*KLVQUTILDryLevel: \"2 media-jam-error\"\n"
                           "*KLVQUTILPaperGap: \"1,media-empty-error\"\n"
                           "*KLVQUTILMediaSense: 1\n");
  suitetest::ScopedEnvironment queuePPD("PPD", ppd.string());
  const auto keywords = zepPrinterPPDParamForUtility(3);
  ASSERT_TRUE(keywords);
  suitetest::StandardErrorCapture capture;
  writeStateReasons(kReasonKindCustom, *keywords, {});
  const std::string written = capture.finish();
  EXPECT_EQ(written,
            std::string("STATE: +org.kelvo") + kReasonKindCustom + ".KLVQUTILMediaSense.1\n");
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

  EXPECT_TRUE(deleteFormFiles(model, platform::Array{first, "../../keep.txt", second}));
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder / second)));
  EXPECT_EQ(ZEPUtilCreateFormDictionary(model), Dictionary{});
  EXPECT_FALSE(deleteFormFiles(model, platform::Array{}));
}

}  // namespace
}  // namespace devicelink
