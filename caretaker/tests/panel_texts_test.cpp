// The localisation classes of the maintenance, ink and settings panels.
#include "caretaker/VQUtilityPanelTexts.h"

#include <gtest/gtest.h>

#include "test_bundle.h"

namespace {

using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using Texts = std::vector<std::string>;

// Wraps a value as a text entry whose one variant is "DEFAULT", so the model number given to a
// text class does not affect the result. The value may be a string, an array or a dictionary,
// which gives a single text, a list or texts keyed by item.
Dictionary key(platform::Value k) { return Dictionary{{"LocalizeKey", Dictionary{{"DEFAULT", k}}}}; }

// With a page and an item, the path is function, page number as a string, text key, variant, item:
// "ZEPUtilityCleaning", "2", "GuideMsg", "DEFAULT", "Rear" ends at "rear". Without a page the text
// key is looked up directly under the function.
TEST(PanelTexts, PagesAreDecimalKeysWithTheItemAsSubKey) {
  ScratchBundle bundle(
      {{"ZEPLocalizeCleaningInfo.plist",
        plistText(Dictionary{
            {"ZEPUtilityCleaning",
             Dictionary{{"Title", key("t")},
                        {"GuideMsg", key("page-less")},
                        {"2", Dictionary{{"GuideMsg", key(Dictionary{{"Rear", "rear"}})},
                                         {"GuideExtra", key(Array{"a", "b"})},
                                         {"GuideBtnOK", key("ok2")}}}}},
            {"ZEPUtilityRollerCleaning", Dictionary{{"Radio", key(Array{"r1", "r2"})}}},
        })},
       // The shared list is not read by a panel class.
       {"ZEPLocalizeInfo.plist",
        plistText(Dictionary{{"ZEPUtilityCleaning", Dictionary{{"Text", key("shared")}}}})}});
  const caretaker::VQUtilityLocalizeCleaning texts(611);
  EXPECT_EQ(texts.buttonTitle("ZEPUtilityCleaning"), "t");
  // "Text" for this function exists in the shared list alone, so nullopt proves that list was not
  // consulted.
  EXPECT_EQ(texts.buttonText("ZEPUtilityCleaning"), std::nullopt);
  EXPECT_EQ(texts.guideMessage("ZEPUtilityCleaning"), "page-less");
  EXPECT_EQ(texts.guideMessage("ZEPUtilityCleaning", 2, "Rear"), "rear");
  // Page 2 exists but has no "Front" item.
  EXPECT_EQ(texts.guideMessage("ZEPUtilityCleaning", 2, "Front"), std::nullopt);
  // There is no "1" page. The function's own "page-less" message must not stand in for a missing
  // page.
  EXPECT_EQ(texts.guideMessage("ZEPUtilityCleaning", 1, "Rear"), std::nullopt);
  EXPECT_EQ(texts.guideExplanations("ZEPUtilityCleaning", 2), (Texts{"a", "b"}));
  EXPECT_EQ(texts.guideOKButtonText("ZEPUtilityCleaning", 2), "ok2");
  // No function is passed: the radio titles come from the "ZEPUtilityRollerCleaning" entry.
  EXPECT_EQ(texts.radioTitles(), (Texts{"r1", "r2"}));
}

TEST(PanelTexts, TheRearTrayGuideTitleStandsInForAMissingFunction) {
  ScratchBundle bundle(
      {{"ZEPLocalizeCustomSettingInfo.plist",
        plistText(Dictionary{
            {"ZEPUtilitySetGuideRearTrayPrint", Dictionary{{"Title", key("rear tray")}}},
            {"ZEPUtilitySetPaperFeed", Dictionary{{"Title", key("feed")}}},
            {"ZEPUtilitySetCustomSettings", Dictionary{{"BtnOK", key("apply")}}}})}});
  const caretaker::VQUtilityLocalizeCustomSetting texts(611);
  // A missing function name is a valid argument here and selects the rear tray entry, while a name
  // that is given selects its own title.
  EXPECT_EQ(texts.guideMessageTitleWithFunctionName(std::nullopt), "rear tray");
  EXPECT_EQ(texts.guideMessageTitleWithFunctionName("ZEPUtilitySetPaperFeed"), "feed");
  EXPECT_EQ(texts.guideMessageRearTrayTitle(), "rear tray");
  EXPECT_EQ(texts.okButtonText(), "apply");
  // List getters answer an absent entry with an empty vector, whereas single-text getters answer
  // nullopt.
  EXPECT_EQ(texts.dryLevelScaleTexts(), Texts{});
}

TEST(PanelTexts, TwoModelsReadTheirOwnVariantsOfOneList) {
  // "LocalizeType" assigns models to a variant and "LocalizeKey" holds the texts of each variant.
  // Model 611 is listed under "Quiet" and gets three titles; 650 is listed nowhere and gets the
  // two of "DEFAULT".
  const Dictionary radio{{"LocalizeType", Dictionary{{"Quiet", "611"}}},
                         {"LocalizeKey", Dictionary{{"DEFAULT", Array{"off", "on"}},
                                                    {"Quiet", Array{"off", "on", "night"}}}}};
  ScratchBundle bundle({{"ZEPLocalizeSilentModeInfo.plist",
                         plistText(Dictionary{{"ZEPUtilitySetSilentMode",
                                               Dictionary{{"Radio", radio}}}})}});
  EXPECT_EQ(caretaker::VQUtilityLocalizeSilentMode(611).radioTitles(),
            (Texts{"off", "on", "night"}));
  EXPECT_EQ(caretaker::VQUtilityLocalizeSilentMode(650).radioTitles(), (Texts{"off", "on"}));
  // The list has no start time text, and falling back to "DEFAULT" cannot supply one.
  EXPECT_EQ(caretaker::VQUtilityLocalizeSilentMode(650).startTimeText(), std::nullopt);
}

// The getter has to match the stored form. A string is not wrapped into a list of one, and a list
// is not reduced to its first text; a mismatch reads as absent.
TEST(SupplyPanelTexts, OneKeyServesASingleTextOrAListByWhatItsVariantHolds) {
  ScratchBundle bundle(
      {{"ZEPLocalizeRemainingInkLevelSettingInfo.plist",
        plistText(Dictionary{{"ZEPUtilitySetRemainInk",
                              Dictionary{{"GuideMsg", key("one")},
                                         {"GuideBtnOK", key(Array{"ok", "later"})},
                                         {"CheckBox", key("check")}}}})},
       {"ZEPLocalizeInkUsageControlInfo.plist",
        plistText(Dictionary{
            {"ZEPUtilitySaveBlackInk", Dictionary{{"Title", key("save")}}},
            {"ZEPUtilitySetInkUsageControl", Dictionary{{"BtnOK", key("apply")}}}})},
       {"ZEPLocalizeBatteryLevelInfo.plist",
        plistText(Dictionary{{"BatteryLevel", Dictionary{{"BtnUpdate", key("update")}}}})}});
  const caretaker::VQUtilityLocalizeRemainingInkLevelSetting remaining(462);
  // "GuideMsg" holds the string "one", so the singular getter finds it and the plural one returns
  // an empty vector.
  EXPECT_EQ(remaining.guideMessage("ZEPUtilitySetRemainInk"), "one");
  EXPECT_EQ(remaining.guideMessages("ZEPUtilitySetRemainInk"), Texts{});  // not a list
  EXPECT_EQ(remaining.guideOKButtonTexts("ZEPUtilitySetRemainInk"), (Texts{"ok", "later"}));
  EXPECT_EQ(remaining.guideOKButtonText("ZEPUtilitySetRemainInk"), std::nullopt);  // a list
  EXPECT_EQ(remaining.checkBoxTitle("ZEPUtilitySetRemainInk"), "check");
  // One class draws on two functions of its list: the title is under "ZEPUtilitySaveBlackInk" and
  // the button text under "ZEPUtilitySetInkUsageControl".
  const caretaker::VQUtilityLocalizeInkUsageControl usage(352);
  EXPECT_EQ(usage.saveBlackInkTitle(), "save");
  EXPECT_EQ(usage.okButtonText(), "apply");
  EXPECT_EQ(usage.useCompositeBlackText(), std::nullopt);
  EXPECT_EQ(caretaker::VQUtilityLocalizeBatteryLevel(462).updateButtonTitle(), "update");
  // The bundle has no paper allocation list, so the text is absent; constructing the object must
  // still work.
  EXPECT_EQ(caretaker::VQUtilityLocalizePaperAllocation(462).errMessage(), std::nullopt);
}

}  // namespace
