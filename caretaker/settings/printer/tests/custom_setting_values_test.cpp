// The custom settings panel's value side without any control: the key
// vocabulary, the current values from the model's defaults, the queue's PPD
// and the user's settings, and what the legacy store keeps after an apply.
#include <gtest/gtest.h>

#include "platform/core/system.h"
#include "printer_settings/CustomSettingViewController.h"
#include "printer_settings/custom_setting_keys.h"
#include "printercore/settings.h"
#include "settings_test_support.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace custom_setting_values {

using caretaker::settings::CustomSettingViewController;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using printersettingstest::customSettingList;
using printersettingstest::printerOfModel;
using printersettingstest::writePPD;

// The value side alone: no control is built.
std::unique_ptr<CustomSettingViewController> valuesOf(
    std::shared_ptr<caretaker::VQPrinterInformation> printer) {
  // Only the printer is handed over. The other pointers are null and the last argument is false,
  // so a test can read and save values without a window or a main view.
  return std::make_unique<CustomSettingViewController>(nullptr, std::move(printer), nullptr,
                                                       nullptr, false);
}

class CustomSettingValues : public ::testing::Test {
 protected:
  // Each test starts from the installed bundle; a test that needs another model list puts a
  // ScratchBundle in its place.
  void SetUp() override { caretakertest::useInstalledBundle(); }
  // The legacy test sets the system version for the whole process. Without this reset the tests
  // after it would read the old store instead of the PPD.
  void TearDown() override { platform::resetOSVersion(); }
  suitetest::TempRoot root_{"custom-values"};
};

TEST(CustomSettingKeys, ConversionsBetweenPrinterFunctionAndStoredKeys) {
  using caretaker::settings::zepReadWriteKeyWithSettingFunctionKey;
  using caretaker::settings::zepSettingFunctionKeyWithFunctionKey;
  struct Case {
    const char* printerKey;
    std::optional<std::string> function;
  };
  const Case cases[] = {
      {"ZEPUtilityDryLevel", "ZEPUtilitySetDryLevel"},
      {"ZEPUtilityAutoPowerOff", "ZEPUtilitySetAutoPowerOff"},
      // The text after the first "ZEPUtility".
      {"xZEPUtilityPaperGapZEPUtility", "ZEPUtilitySetPaperGapZEPUtility"},
      {"DryLevel", std::nullopt},
      {"", std::nullopt},
  };
  // In the third case the leading "x" is dropped and the second "ZEPUtility" stays part of the
  // name, so the search has to stop at the first match. A key without that text has no function.
  for (const Case& c : cases)
    EXPECT_EQ(zepSettingFunctionKeyWithFunctionKey(c.printerKey), c.function) << c.printerKey;

  // The stored key is what remains after "ZEPUtilitySet". No function gives no key, not an empty
  // one.
  EXPECT_EQ(zepReadWriteKeyWithSettingFunctionKey("ZEPUtilitySetDryLevel"), "DryLevel");
  EXPECT_EQ(zepReadWriteKeyWithSettingFunctionKey("ZEPUtilitySetAlignHeadsManually"),
            "AlignHeadsManually");
  EXPECT_EQ(zepReadWriteKeyWithSettingFunctionKey(std::nullopt), std::nullopt);

  // Keywords whose names differ from their functions'.
  EXPECT_EQ(caretaker::settings::ppdKeywordOfFunction("ZEPUtilitySetHeadAlignmentManual"),
            "KLVQUTILAlignHeadsManually");
  // The extra P shows why a table is needed: swapping the prefix would give
  // "KLVQUTILEdgeDetection".
  EXPECT_EQ(caretaker::settings::ppdKeywordOfFunction("ZEPUtilitySetEdgeDetection"),
            "KLVQUTILPEdgeDetection");
  // A keyword of the matching name exists but belongs to ZEPUtilitySetHeadAlignmentManual, as
  // shown above. The manual alignment switch has none, and the PPD test below relies on that.
  EXPECT_EQ(caretaker::settings::ppdKeywordOfFunction("ZEPUtilitySetAlignHeadsManually"),
            std::nullopt);
  EXPECT_EQ(caretaker::settings::functionOfPPDKeyword("KLVQUTILPaperWidthDetection"),
            "ZEPUtilitySetPaperWidthDetectionOffPC");
}

TEST(CustomSettingKeys, PrinterOnlyFunctionsInTheirOrder) {
  const std::vector<std::string> expected = {
      "ZEPUtilitySetAutoPowerOff",      "ZEPUtilitySetAutoPowerOffBattery",
      "ZEPUtilitySetAutoPowerOn",       "ZEPUtilitySetDryLevel",
      "ZEPUtilitySetPreventPaperJam",   "ZEPUtilitySetPaperGap",
      "ZEPUtilitySetPreventDoubleFeed", "ZEPUtilitySetPaperSizeDetection",
      "ZEPUtilitySetAutoAgitation"};
  // Comparing vectors also checks the order, so a function moved within the list fails here as
  // well as one added or lost.
  EXPECT_EQ(caretaker::settings::informationFromPrinter(), expected);
}

TEST_F(CustomSettingValues, DefaultsOfTheTwoAutoPowerLayoutsAndTheBattery) {
  struct Case {
    const char* name;
    bool acLayout;
    int autoPowerOffDefault;
    std::int64_t expectedMinutes;
  };
  // AC pop-up [0, 15, 30, 60, 120]: the default is an index. Check box
  // [15, 30, 60, 120] with the minutes pop-up's default index 3: 0 is off,
  // 1 the pop-up's default minutes, anything else itself.
  const Case cases[] = {
      {"AC index 0", true, 0, 0},
      {"AC index 2", true, 2, 30},
      {"AC index out of the list", true, 9, 0},
      {"check box off", false, 0, 0},
      {"check box on", false, 1, 120},
      {"check box other value", false, 45, 45},
  };
  // For instance, AC with default 2 picks the third entry, 30, while the check box with default 1
  // goes through index 3 of the shorter list to 120. Index 9 is past the end of the AC list and
  // gives 0.
  for (const Case& c : cases) {
    // The list has to be in place before the printer is made and the values are loaded, and it is
    // replaced for each case.
    ScratchBundle bundle({{"611ZEPPrinterInfo.plist",
                           plistText(customSettingList(
                               c.acLayout, c.autoPowerOffDefault,
                               Array{"ZEPUtilitySetAutoPowerOff", "ZEPUtilitySetAutoPowerOffBattery",
                                     "ZEPUtilitySetAutoPowerOn", "ZEPUtilitySetPaperGap"}))}});
    const Dictionary values = valuesOf(printerOfModel(611))->loadCustomSettingDictionary();
    // Only the first value changes with the case. The whole dictionary is compared, so a function
    // that is not supported must not appear either.
    const Dictionary expected{{"ZEPUtilitySetAutoPowerOff", c.expectedMinutes},
                              {"ZEPUtilitySetAutoPowerOffBattery", 30},
                              {"ZEPUtilitySetAutoPowerOn", 1},
                              // No entry in the list: 0.
                              {"ZEPUtilitySetPaperGap", 0}};
    EXPECT_EQ(values, expected) << c.name;
  }
}

TEST_F(CustomSettingValues, NoSupportedFunctionGivesAnEmptyDictionary) {
  // The list still carries an auto power off default, 2, so this shows that the supported
  // functions decide which keys appear, not the defaults present.
  ScratchBundle bundle({{"611ZEPPrinterInfo.plist", plistText(customSettingList(true, 2, Array{}))}});
  EXPECT_TRUE(valuesOf(printerOfModel(611))->loadCustomSettingDictionary().empty());
}

TEST_F(CustomSettingValues, PPDValuesOverDefaultsAndTheUsersAlignmentChoice) {
  // The installed 611 list: auto power off (AC, default 30 minutes), auto
  // power on, dry level, paper gap, prevent paper jam and the manual
  // alignment switch.
  const auto ppd = writePPD(root_.path(),
                            "*KLVQUTILAutoPowerOff: 60\n*KLVQUTILDryLevel: 4\n"
                            "*KLVQUTILPaperGap: x\n"
                            // The keyword of another function: never read
                            // for the manual alignment switch.
                            "*KLVQUTILAlignHeadsManually: 1\n");
  auto printer = printerOfModel(611, "q611", "usb://Kelvo/S1000?serial=1", ppd.string());
  auto values = valuesOf(printer);
  // This step returns only what the PPD holds, under the short stored keys; the defaults are
  // merged in later by loadCustomSettingDictionary().
  const auto stored = values->zepLoadCustomSettingsFromPPDAndContainer();
  ASSERT_TRUE(stored);
  // "x" is not a number and counts as 0 but still as present. The alignment line is left out
  // because its keyword belongs to another function.
  EXPECT_EQ(*stored, (Dictionary{{"AutoPowerOff", 60}, {"DryLevel", 4}, {"PaperGap", 0}}));

  // The same values under their function names, with the functions the PPD does not mention filled
  // in. The PPD's 60 replaces the default of 30 minutes.
  Dictionary expected{{"ZEPUtilitySetAutoPowerOff", 60}, {"ZEPUtilitySetAutoPowerOn", 0},
                      {"ZEPUtilitySetDryLevel", 4},       {"ZEPUtilitySetPaperGap", 0},
                      {"ZEPUtilitySetPreventPaperJam", 0}, {"ZEPUtilitySetAlignHeadsManually", 0}};
  EXPECT_EQ(values->loadCustomSettingDictionary(), expected);

  // The applied dictionary keeps the manual alignment for this user and
  // queue only.
  values->zepSaveSettingsToContainerWithSettingDictionary(
      Dictionary{{"ZEPUtilitySetAlignHeadsManually", 1}, {"ZEPUtilitySetDryLevel", 2}},
      "ZEPUtilitySetAlignHeadsManually");
  // Only the alignment switch changes. The dry level of 2 in the same dictionary is not taken
  // over, and the PPD's 4 stays.
  expected.set("ZEPUtilitySetAlignHeadsManually", 1);
  EXPECT_EQ(values->loadCustomSettingDictionary(), expected);
  Value dryLevel;
  // The second argument above names the one function to keep, so nothing may be stored for the dry
  // level.
  EXPECT_FALSE(VQUtilsCopyUtilityCurrentUserSettingsWithPrinterQueue(611, "q611", "DryLevel",
                                                                     &dryLevel));
  // Same model and same PPD but another queue and URI: the 1 saved for q611 must not show up here.
  EXPECT_EQ(valuesOf(printerOfModel(611, "other611", "usb://x", ppd.string()))
                ->loadCustomSettingDictionary()
                .get("ZEPUtilitySetAlignHeadsManually"),
            Value(0));
}

TEST_F(CustomSettingValues, LegacyStoreKeepsTheSharedObjectAndTheGuideAnswers) {
  // Set before the first load, since the version decides which store is read. TearDown() puts it
  // back.
  platform::setOSVersion({10, 6, 8});
  // Two plain settings and two guide switches, because an apply keeps the two kinds in different
  // places.
  const Array supported{"ZEPUtilitySetDryLevel", "ZEPUtilitySetGuideRearTrayPrint",
                        "ZEPUtilitySetHagakiPrint", "ZEPUtilitySetMediaDetection"};
  const Dictionary functions{
      {"ZEPUtilitySetDryLevel", Dictionary{{"Default", 3}}},
      {"ZEPUtilitySetGuideRearTrayPrint", Dictionary{{"Type", "CheckBox"}, {"Default", 1}}},
      {"ZEPUtilitySetHagakiPrint", Dictionary{{"Type", "CheckBox"}, {"Default", 1}}},
      {"ZEPUtilitySetMediaDetection", Dictionary{{"Type", "CheckBox"}, {"Default", 0}}},
      {"ZEPUtilityCustomInformation", Dictionary{{"pmSave", true}}}};
  ScratchBundle bundle(
      {{"611ZEPPrinterInfo.plist", plistText(customSettingList(true, 0, supported, functions))}});
  // The PPD is not read on a legacy system.
  const auto ppd = writePPD(root_.path(), "*KLVQUTILDryLevel: 5\n");
  // The legacy values are looked up by model and URI, so this serial differs from the one in the
  // next test to keep their stored answers apart.
  const std::string uri = "usb://Kelvo/S1000?serial=7";
  auto values = valuesOf(printerOfModel(611, "q611", uri, ppd.string()));
  // Nothing is stored yet, so these are the model's defaults. The dry level is 3 and not the PPD's
  // 5, which shows that the PPD was left out.
  EXPECT_EQ(values->loadCustomSettingDictionary(),
            (Dictionary{{"ZEPUtilitySetDryLevel", 3},
                        {"ZEPUtilitySetGuideRearTrayPrint", 1},
                        {"ZEPUtilitySetHagakiPrint", 1},
                        {"ZEPUtilitySetMediaDetection", 0}}));

  values->saveCustomSettings(Dictionary{{"ZEPUtilitySetDryLevel", 5},
                                        {"ZEPUtilitySetGuideRearTrayPrint", 0},
                                        {"ZEPUtilitySetHagakiPrint", 1},
                                        {"ZEPUtilitySetMediaDetection", 1}});
  // The shared object gets the short keys with the numbers written as strings. The two guide
  // switches are absent, as they are kept as the user's own answers.
  EXPECT_EQ(QKUtilsCopyAppSettingsObjectWithPrinterSpecifier(611, uri, "CustomSetting"),
            Value(Dictionary{{"DryLevel", "5"}, {"MediaDetection", "1"}}));
  Value disabled;
  // The answer is stored the other way round: the switch was applied as 0, so the guide is
  // disabled with "Yes". DisableGuide02 below stands for the switch applied as 1 and holds "No".
  ASSERT_TRUE(VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(611, uri.c_str(),
                                                                 "DisableGuide01", &disabled));
  EXPECT_EQ(disabled, Value("Yes"));
  ASSERT_TRUE(VQUtilsCopyUtilityCurrentUserSettingsWithDeviceURI(611, uri.c_str(),
                                                                 "DisableGuide02", &disabled));
  EXPECT_EQ(disabled, Value("No"));
  // Starting at -1 shows that the calls really write their result, as 0 is a valid answer for the
  // paper level.
  std::int64_t mediaDetection = -1, paperLevel = -1;
  ASSERT_TRUE(VQUtilsGetMediaDetectionSettingsWithDeviceURI(611, uri.c_str(), &mediaDetection));
  EXPECT_EQ(mediaDetection, 1);
  // A function the model does not list: 0.
  ASSERT_TRUE(VQUtilsGetPaperLevelSettingsWithDeviceURI(611, uri.c_str(), &paperLevel));
  EXPECT_EQ(paperLevel, 0);

  // Read back: the stored strings, and the guide answers ("yes" in any
  // case disables).
  VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(611, uri.c_str(), "DisableGuide02",
                                                    Value("YES"));
  // The string "5" comes back as the number 5. The second guide switch was applied as 1 but now
  // reads 0, because "YES" was written over its "No".
  EXPECT_EQ(values->loadCustomSettingDictionary(),
            (Dictionary{{"ZEPUtilitySetDryLevel", 5},
                        {"ZEPUtilitySetGuideRearTrayPrint", 0},
                        {"ZEPUtilitySetHagakiPrint", 0},
                        {"ZEPUtilitySetMediaDetection", 1}}));
}

TEST_F(CustomSettingValues, FromTenSevenTheGuideAnswersAreNotRead) {
  const Array supported{"ZEPUtilitySetGuideRearTrayPrint"};
  const Dictionary functions{
      {"ZEPUtilitySetGuideRearTrayPrint", Dictionary{{"Type", "CheckBox"}, {"Default", 1}}}};
  ScratchBundle bundle(
      {{"611ZEPPrinterInfo.plist", plistText(customSettingList(true, 0, supported, functions))}});
  const std::string uri = "usb://Kelvo/S1000?serial=8";
  // On the legacy system this answer would turn the switch to 0, as the test above shows.
  VQUtilsSetUtilityCurrentUserSettingsWithDeviceURI(611, uri.c_str(), "DisableGuide01",
                                                    Value("Yes"));
  // The default of 1 stands although the stored answer says "Yes". The printer has no PPD path
  // here, so no PPD value can explain the result.
  EXPECT_EQ(valuesOf(printerOfModel(611, "q611", uri))->loadCustomSettingDictionary(),
            (Dictionary{{"ZEPUtilitySetGuideRearTrayPrint", 1}}));
}

TEST_F(CustomSettingValues, KeywordTableAndItsInverse) {
  auto values = valuesOf(printerOfModel(611));
  // A reference into the controller, so values has to stay alive while the table is read.
  const Dictionary& table = values->zepPreparePPDKeyDictionary();
  EXPECT_EQ(table.size(), 22u);
  EXPECT_EQ(table.get("ZEPUtilitySetPaperLevel"), Value("KLVQUTILPlainPaperLevel"));
  const Dictionary inverse = values->zepSettingFunctionKeyDictionary();
  // Equal sizes show that no two functions share a keyword; a shared one would collapse to a
  // single entry when the table is turned round.
  EXPECT_EQ(inverse.size(), 22u);
  EXPECT_EQ(inverse.get("KLVQUTILForcePMDetection"), Value("ZEPUtilitySetMismatchDetectionOffPC"));
}

}  // namespace custom_setting_values
}  // namespace
