// The printer information over small lists and over the installed model
// lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "test_bundle.h"

namespace {

using caretaker::VQPrinterInformation;
using caretaker::VQUtilityPrinterModel;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;

// Model records are turned into printer information and checked against the lists of the installed
// bundle and against one small scratch list. The record's number selects the list, as in
// "1234ZEPPrinterInfo.plist", and the answers are read from its keys or fall back to defaults. The
// other fields filled in here are fixed sample values that the identity test reads back. A bundle
// has to be chosen before an information object is built: the stand-alone tests call
// useInstalledBundle() first, and the fixture declares its scratch bundle ahead of the object.
VQUtilityPrinterModel recordFor(std::int64_t modelNumber) {
  VQUtilityPrinterModel model;
  model.zep_modelNumber = modelNumber;
  model.zep_queName = "Queue";
  model.zep_modelName = "KLV-S1000 Pro";
  model.zep_printerURI = "usb://Kelvo/S1000";
  model.zep_interfaceName = "usb";
  model.zep_controlType = std::string(caretaker::kPrinterControlTypeCommandFilter);
  model.zep_ppdFilePath = "/tmp/Queue.ppd";
  model.zep_isRemote = true;
  return model;
}

TEST(PrinterInformation, AModelWithoutAListGetsEveryAbsentAnswer) {
  caretakertest::useInstalledBundle();
  // Numbers for which the installed bundle has no list, including zero and a negative one.
  for (std::int64_t number : {0, 9999, -1}) {
    VQPrinterInformation info(recordFor(number));
    EXPECT_FALSE(info.information().has_value()) << number;
    EXPECT_EQ(info.supportPanels(), nullptr);
    for (std::string_view panel : caretaker::kKnownPanels)
      EXPECT_FALSE(info.isSupportFunction(panel));
    // The number of accounts falls back to 1, not to 0 like the other numbers here.
    EXPECT_EQ(info.numberOfAccountID(), 1);
    EXPECT_EQ(info.printerFeatureLevel(), 0);
    // The ID isn't copied from the record: even for 9999 it is 0 when there is no list.
    EXPECT_EQ(info.modelID(), 0);
    EXPECT_FALSE(info.isSupportCommandFileFilter());
    EXPECT_FALSE(info.helpTopPageAnchor().has_value());
    EXPECT_FALSE(info.quietModeLayoutType().has_value());
    EXPECT_EQ(info.quietModeDefault("ZEPUtilitySetSilentMode"), 0);
    EXPECT_EQ(info.mediaSettigFunctions(), nullptr);
  }
}

TEST(PrinterInformation, IdentityComesFromTheRecordOrTheGivenValues) {
  caretakertest::useInstalledBundle();
  VQPrinterInformation fromRecord(recordFor(611));
  EXPECT_EQ(fromRecord.cueName(), "Queue");
  EXPECT_EQ(fromRecord.deviceURI(), "usb://Kelvo/S1000");
  EXPECT_EQ(fromRecord.interface(), "usb");
  EXPECT_EQ(fromRecord.ppdFilePath(), "/tmp/Queue.ppd");
  EXPECT_TRUE(fromRecord.isRemote());
  // recordFor() leaves this flag alone, so the record's own default shows through.
  EXPECT_FALSE(fromRecord.isSimplex());
  EXPECT_EQ(fromRecord.modelID(), 611);

  // The model ID comes from the model name; there is no PPD path.
  VQPrinterInformation fromName("KLV-L6200", "Q2", "socket://10.0.0.1", "socket",
                                caretaker::kPrinterControlTypeCommandFilter, true, false);
  // "KLV-L6200" is looked up and yields 352, although no number was passed in.
  EXPECT_EQ(fromName.modelID(), 352);
  EXPECT_FALSE(fromName.ppdFilePath().has_value());
  // Of the two flags at the end of the constructor call, the first is the simplex one.
  EXPECT_TRUE(fromName.isSimplex());
  // A name that can't be resolved leaves the object usable but without a list. No control type was
  // passed, so that is absent too.
  VQPrinterInformation unknown("No Such Model", "Q3", std::nullopt, std::nullopt);
  EXPECT_FALSE(unknown.information().has_value());
  EXPECT_FALSE(unknown.controlType().has_value());
}

// Serves one hand-written list as model 1234. The tests only read from it.
class SmallList : public ::testing::Test {
 protected:
  // Uses no member, so it can run while bundle_ is being initialised. Several values have an
  // unexpected kind on purpose, such as the 7 among the panel names, to fix how each reader
  // converts or rejects them.
  static Dictionary list() {
    Dictionary help{{"TopPageAnchor", "Top"},
                    {"AboutInkJPAnchor", "JP"},
                    {"AboutInkOTHAnchor", "OTH"},
                    {"AboutInkRGXT7_LATINAnchor", "Latin"}};
    return Dictionary{
        {"ID", "1234"},  // a numeric string
        {caretaker::VQPrinterInformation::kFeatureLevelKey, 20113.0},
        {"ZEPUtilitySupportPanel", Array{"Cleaning", "paperSourceSetting", 7}},
        {"SupportCF", "Yes"},
        {"ZEPUtilityHelp", help},
        {"SilentMode", Dictionary{{"Type", "Silent20113"},
                                  {"ZEPUtilitySetSilentMode", Dictionary{{"Default", 2}}}}},
        {"InkUsageControl", Dictionary{{"ZEPUtilitySaveBlackInk", Dictionary{{"Default", "1"}}},
                                       {"ZEPUtilityUseCompositeBlack", "not a dictionary"}}},
        {"AccountSetting", Dictionary{{"ZEPUtilityNumberOfAccounting", 3}}},
        {"MediaSetting",
         Dictionary{
             {"ZEPUtilitySupportFunction", Array{"ZEPUtilityUpdateMediaSetting"}},
             {"ZEPUtilityUpdateMediaSetting",
              Dictionary{{"Preset", true}, {"LocalizedENMedia", 0}, {"GeneralPreset", "t"}}}}},
        {"PaperAllocation", Dictionary{{"ZEPUtilitySupportFunction", "not an array"}}},
    };
  }
  // The number in the file name must match the one given to recordFor() below, or the list isn't
  // found.
  ScratchBundle bundle_{{{"1234ZEPPrinterInfo.plist", plistText(list())}}};
  // Declared after bundle_ because it is initialised after it and needs the file to be there.
  VQPrinterInformation info_{recordFor(1234)};
};

TEST_F(SmallList, TopLevelKeysReadWithTheirValueKinds) {
  EXPECT_EQ(info_.modelID(), 1234);
  // The level is stored as the real number 20113.0 and comes back as an integer.
  EXPECT_EQ(info_.printerFeatureLevel(), 20113);
  ASSERT_NE(info_.supportPanels(), nullptr);
  // The array is handed out unfiltered, so the 7 that is no panel name is counted too.
  EXPECT_EQ(info_.supportPanels()->size(), 3u);
  EXPECT_TRUE(info_.isSupportCommandFileFilter());
  // Panels are found ignoring case, but the paper source check is exact.
  EXPECT_TRUE(info_.isSupportFunction("cleaning"));
  // The list writes "paperSourceSetting" with a small p. The general lookup accepts it, while the
  // dedicated check on the next line doesn't.
  EXPECT_TRUE(info_.isSupportFunction("PaperSourceSetting"));
  EXPECT_FALSE(info_.supportPaperSourceSetting());
  EXPECT_FALSE(info_.isSupportFunction(std::nullopt));
}

TEST_F(SmallList, HelpAnchorsReadTheirKeysAndMissingOnesAreAbsent) {
  EXPECT_EQ(info_.helpTopPageAnchor(), "Top");
  EXPECT_EQ(info_.aboutInkAnchor("Japan"), "JP");
  EXPECT_EQ(info_.aboutInkAnchor("Other"), "OTH");
  EXPECT_EQ(info_.aboutInkAnchor("RGXT7_LATIN"), "Latin");
  // The region is a known one, but this list has no key for it, so the anchor is absent rather
  // than an empty text.
  EXPECT_FALSE(info_.aboutInkAnchor("ASIA_NoCK").has_value());
  EXPECT_FALSE(info_.correctMediaAnchor().has_value());
  // The one key that writes its region in mixed case.
  EXPECT_EQ(VQPrinterInformation::aboutInkAnchorKey("ASIA_NoCK"), "AboutInkAsia_NoCKAnchor");
  // Other regions are put in capitals: "Asia" becomes "ASIA" between "AboutInk" and "Anchor".
  EXPECT_EQ(VQPrinterInformation::aboutInkAnchorKey("Asia"), "AboutInkASIAAnchor");
  EXPECT_EQ(VQPrinterInformation::aboutInkRegions().size(), 26u);
}

TEST_F(SmallList, SmallSettingsPanelsAnswerTheirPathsOrTheirDefaults) {
  EXPECT_EQ(info_.quietModeLayoutType(), "Silent20113");
  EXPECT_EQ(info_.quietModeDefault("ZEPUtilitySetSilentMode"), 2);
  EXPECT_EQ(info_.quietModeDefault("ZEPUtilityOther"), 0);
  EXPECT_EQ(info_.paperSourceDefault("ZEPUtilitySetPlainPaperFeeder"), 0);
  // The default is the text "1", which reads as true.
  EXPECT_TRUE(info_.inkUsageDefault("ZEPUtilitySaveBlackInk"));
  // The entry is a text where a dictionary is expected, and the answer falls back to false.
  EXPECT_FALSE(info_.inkUsageDefault("ZEPUtilityUseCompositeBlack"));
  EXPECT_EQ(info_.numberOfAccountID(), 3);
  EXPECT_EQ(info_.paperAllocationSupportFunctions(), nullptr);  // not an array
  EXPECT_EQ(info_.changeInkTankSupportFunctions(), nullptr);
  EXPECT_TRUE(info_.isSupportMediaUpdateFunction("ZEPUtilityUpdateMediaSetting"));
  // Differs from the listed function only in the case of its first letter, which is enough to
  // fail.
  EXPECT_FALSE(info_.isSupportMediaUpdateFunction("zepUtilityUpdateMediaSetting"));
  EXPECT_FALSE(info_.isSupportMediaUpdateFunction(std::nullopt));
  EXPECT_TRUE(info_.isSupportPresetWithFunction("ZEPUtilityUpdateMediaSetting"));
  EXPECT_FALSE(info_.isSupportPresetWithFunction(std::nullopt));
  // The key is present but holds 0, which reads as false; the "t" of "GeneralPreset" below reads
  // as true.
  EXPECT_FALSE(info_.isSupportLocalizedENMedia("ZEPUtilityUpdateMediaSetting"));
  EXPECT_TRUE(info_.isSupportGeneralPresetWithFunction("ZEPUtilityUpdateMediaSetting"));
}

// The installed lists: the rows chosen for the views' branches.
TEST(InstalledModelLists, NameKnownPanelsWithTheirFeatureLevels) {
  caretakertest::useInstalledBundle();
  struct Row {
    std::int64_t model;
    std::int64_t featureLevel;
    std::vector<std::string> panels;
  };
  // The panels stand in the order of the installed lists, since the final comparison takes order
  // into account.
  const Row rows[] = {
      {611,
       20143,
       {"Cleaning", "TestPrint", "InkLevel", "MediaInformation", "CustomSetting", "SilentMode",
        "PowerSetting", "MediaSetting", "ICCProfileDL", "AccountSetting"}},
      {650,
       20160,
       {"Cleaning", "TestPrint", "InkLevel", "MediaInformation", "ChangeQKCartridge",
        "CustomSetting", "SilentMode", "MediaSetting", "AccountSetting"}},
      {352,
       20100,
       {"Cleaning", "TestPrint", "InkLevel", "InkCartridge", "RemainingInkLevelSetting",
        "PaperSourceSetting", "InkUsageControl", "SilentMode"}},
      {462,
       20112,
       {"Cleaning", "TestPrint", "InkLevel", "BatteryLevel", "ChangeInkTank",
        "RemainingInkLevelSetting", "PowerSetting", "PaperAllocation"}},
  };
  const std::vector<std::string_view> known(std::begin(caretaker::kKnownPanels),
                                            std::end(caretaker::kKnownPanels));
  // Adding or removing a known panel means updating this count.
  EXPECT_EQ(known.size(), 18u);
  for (const auto& row : rows) {
    // Every row gets the same model name from recordFor(), so only the number can lead to the
    // right list.
    VQPrinterInformation info(recordFor(row.model));
    EXPECT_EQ(info.modelID(), row.model);
    EXPECT_EQ(info.printerFeatureLevel(), row.featureLevel) << row.model;
    ASSERT_NE(info.supportPanels(), nullptr) << row.model;
    std::vector<std::string> panels;
    for (const auto& panel : *info.supportPanels()) {
      // Must come before the dereferences below, which need the entry to be a text.
      ASSERT_TRUE(panel.isString()) << row.model;
      panels.push_back(*panel.asString());
      EXPECT_NE(std::find(known.begin(), known.end(), *panel.asString()), known.end())
          << row.model << " " << *panel.asString();
    }
    // Compares whole vectors, so a missing, extra or moved panel fails.
    EXPECT_EQ(panels, row.panels) << row.model;
  }
}

}  // namespace
