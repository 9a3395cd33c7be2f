// The printer information's ink, cartridge, ink-detection, battery, power and
// custom-setting answers over small model lists, and the status marks and
// tank images it finds in the bundle.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "platform/ui/image.h"
#include "test_bundle.h"

namespace {

using caretaker::Colour;
using caretaker::VQPrinterInformation;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using Names = std::optional<std::vector<std::string>>;

// Answers about inks, cartridges, batteries and power settings are checked against a small model
// list that the tests write themselves. suppliesList() is turned into plist text and stored in a
// scratch bundle as "611ZEPPrinterInfo.plist", and this helper builds a record holding only the
// number 611, which ties the information object to that list. The bundle has to be in place before
// the information is built, so the fixture and the stand-alone custom-setting test both create it
// first. The status marks need no model list: they are static lookups in the installed bundle.
VQPrinterInformation suppliesInformation() {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  return VQPrinterInformation(record);
}

// A TIFF of the installed bundle (a status mark, 16 by 16 pixels).
std::string installedTiff(const char* name) {
  // Binary mode keeps the image bytes as they are. A file that can't be opened isn't reported
  // here: the read then yields an empty string.
  std::ifstream in(std::string(CARETAKER_BUNDLE_DIR) + "/Contents/Resources/" + name + ".tiff",
                   std::ios::binary);
  // The default-constructed iterator marks the end of the stream, so the whole file is copied.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The expected numbers in the fixture's tests come from these entries, so a change here has to be
// followed there. Numbers are given both as numbers and as text ("13", "60", "-2"), and some
// entries are left empty or lack keys to bring out the fallback answers.
Dictionary suppliesList() {
  return Dictionary{
      {"InkLevel",
       Dictionary{{"SupportInk",
                   Dictionary{{"Cyan", Dictionary{{"Name", "C"},
                                                  {"Type", "Tall"},
                                                  {"Image", "Tank"},
                                                  {"Color", Array{"0,255,0,9", "51"}},
                                                  {"Space", 4}}},
                              {"Black", Dictionary{{"Color", Array{}}, {"Image", "NoFile"}}}}},
                  {"SupportWasteInk",
                   Dictionary{{"Box", Dictionary{{"Name", "Waste"},
                                                 {"Color", Array{"0,0,0", "255,255"}}}},
                              {"Bare", Dictionary{}}}},
                  {"Magnification", 0.5},
                  {"Gradation", true},
                  {"ZEPUtilityAboutInkHide", true}}},
      {"InkCartridge",
       Dictionary{{"ZEPUtilitySupportFunction", Array{"ZEPUtilitySetInkCartridge"}},
                  {"ZEPUtilitySetInkCartridge", Dictionary{{"Default", 2}}},
                  {"ZEPInkCartridgeType",
                   Dictionary{{"index0", 10}, {"index2", 12}, {"index3", "13"}, {"other", 14}}}}},
      {"RemainingInkLevelSetting",
       Dictionary{{"ZEPUtilitySupportFunction", Array{"ZEPUtilityResetInkCounter"}},
                  {"ZEPUtilityResetInkCounter",
                   Dictionary{{"Type", "CheckBox"}, {"IsInterlocking", true}, {"SupportSimplex", true}}},
                  {"ZEPUtilitySetInkDetection",
                   Dictionary{{"Default", 1},
                              {"SupportSimplex", true},
                              {"Type", "Radio"},
                              {"Radio", Array{"On", "Off"}}}}}},
      {"BatteryLevel",
       Dictionary{{"SupportBattery", Dictionary{{"Full", Dictionary{{"Image", "Tank"}}}}}}},
      {"PowerSetting",
       Dictionary{{"ZEPUtilitySupportFunction", Array{"ZEPUtilityAutoPowerOff"}},
                  {"ZEPUtilityAutoPower",
                   Dictionary{{"ZEPUtilityAutoPowerOff",
                               Dictionary{{"Popup", Array{0, 30, "60", 30}}, {"Default", 2}}},
                              {"ZEPUtilityAutoPowerOffBattery",
                               Dictionary{{"Popup", Array{5, 15}}}}}}}},
      {"CustomSetting",
       Dictionary{
           {"ZEPUtilitySupportFunction",
            Array{"ZEPUtilitySetQuiet", "ZEPUtilitySetDrying", "ZEPUtilitySetBeep"}},
           {"ZEPUtilitySetQuiet", Dictionary{{"Type", "CheckBox"}, {"Default", 1}}},
           {"ZEPUtilitySetDrying", Dictionary{{"Type", "Popup"},
                                              {"Default", 3},
                                              {"Maximum", 9},
                                              {"Minimum", "-2"},
                                              {"Invisible", true}}},
           {"ZEPUtilitySetBeep", Dictionary{{"Type", "checkbox"}}},
           {"ZEPUtilitySetAutoPower",
            Dictionary{{"autoPowerOff", true},
                       {"Default", 4},
                       {"ZEPUtilitySetAutoPowerOff",
                        Dictionary{{"Default", 6}, {"Invisible", true}, {"Popup", Array{15, 30}}}},
                       {"ZEPUtilitySetAutoPowerOn", Dictionary{{"Default", 7}}}}},
           {"ZEPUtilitySetAutoPowerOffBattery", Dictionary{{"Popup", Array{1, 2, 3}}}},
           {"ZEPUtilityCustomInformation", Dictionary{{"pmSave", true}}}}}};
}

// GoogleTest builds a new fixture object for each test, so every test gets its own bundle and
// information object.
class SuppliesInformation : public ::testing::Test {
 protected:
  // The tank pictures borrow the bytes of two status marks but are stored under new base names and
  // with the extension "tif". A check on an image's name therefore shows which file was found, not
  // which picture it holds.
  ScratchBundle bundle_{{{"611ZEPPrinterInfo.plist", plistText(suppliesList())},
                         {"Tank.tif", installedTiff("Caution")},
                         {"TankGlass.tif", installedTiff("Stop")}}};
  // Must stay declared after bundle_: members are initialised in declaration order, and this one
  // needs the scratch list in place.
  VQPrinterInformation info_ = suppliesInformation();
};

// Colour components go from 0-255 to 0-1 with alpha fixed at 1. "0,255,0,9" gives {0, 1, 0, 1},
// its fourth number being ignored, and "51" gives 51/255 = 0.2 for red, then zeros.
TEST_F(SuppliesInformation, InksTheirTanksAndColours) {
  auto names = info_.inkLevelSupportInkNames();
  ASSERT_TRUE(names.has_value());
  // Sorted so that the check doesn't depend on the order in which the names come back.
  std::sort(names->begin(), names->end());
  EXPECT_EQ(names, (Names{{"Black", "Cyan"}}));
  EXPECT_EQ(info_.inkDisplayNameWithColorName("Cyan"), "C");
  EXPECT_EQ(info_.inkTankImageTypeWithColorName("Cyan"), "Tall");
  EXPECT_EQ(info_.inkSpaceFromPreviousInktankWithColorName("Cyan"), 4);
  // An ink that isn't in the list has no gap before its tank, rather than the general spacing of
  // 10 checked below.
  EXPECT_EQ(info_.inkSpaceFromPreviousInktankWithColorName("Magenta"), 0);
  // The first three components of every text; a missing one reads 0.
  EXPECT_EQ(info_.inkColorArrayWithColorName("Cyan"),
            (std::vector<Colour>{{0, 1, 0, 1}, {0.2, 0, 0, 1}}));
  // An empty "Color" array gives an empty list of colours, while an ink without an entry gives no
  // list at all.
  EXPECT_EQ(info_.inkColorArrayWithColorName("Black"), std::vector<Colour>{});
  EXPECT_EQ(info_.inkColorArrayWithColorName("Magenta"), std::nullopt);
  EXPECT_EQ(info_.inkMagnification(), 0.5);
  // The 4 under Cyan belongs to that tank alone and doesn't stand in for the missing value of the
  // whole panel.
  EXPECT_EQ(info_.inkSpace(), 10);  // no "Space"
  EXPECT_TRUE(info_.inkGradation());
  EXPECT_TRUE(info_.aboutInkBtnHide());

  // Tank images: the "tif" resource, one point per pixel; "Glass" after the
  // base name for the glass.
  const auto tank = info_.inkTankImageWithColorName("Cyan");
  // Stops the test here on a null image, because the lines below dereference it.
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->size(), (caretaker::Size{16, 16}));
  ASSERT_NE(info_.inkTankGlassImageWithColorName("Cyan"), nullptr);
  EXPECT_EQ(tank->name(), "Tank");
  EXPECT_EQ(info_.inkTankGlassImageWithColorName("Cyan")->name(), "TankGlass");
  EXPECT_EQ(info_.inkTankImageWithColorName("Black"), nullptr);  // no such file
  // Black has an entry whose image file is missing; Magenta has no entry. Both end in a null
  // image.
  EXPECT_EQ(info_.inkTankImageWithColorName("Magenta"), nullptr);
  // The battery level names the same "Tank" resource as Cyan, so this image is found through the
  // battery entry but comes from the same file.
  ASSERT_NE(info_.batteryImageWithLevel("Full"), nullptr);
  EXPECT_EQ(info_.batteryImageWithLevel("Empty"), nullptr);
  EXPECT_NE(info_.supportBatteryLevel("Full"), nullptr);
}

// Unlike ink colours, a waste ink text with too few components is dropped instead of being filled
// with zeros: of "0,0,0" and "255,255" only the first survives, as {0, 0, 0, 1}.
TEST_F(SuppliesInformation, WasteInkKeepsOnlyThreeComponentColours) {
  ASSERT_NE(info_.inkLevelSupportWasteInks(), nullptr);
  EXPECT_EQ(info_.wasteInkDisplayNameWithName("Box"), "Waste");
  EXPECT_EQ(info_.wasteInkColorArrayWithName("Box"), (std::vector<Colour>{{0, 0, 0, 1}}));
  // A box that exists without a "Color" key gives an empty list; the unknown and absent names
  // below give nullopt.
  EXPECT_EQ(info_.wasteInkColorArrayWithName("Bare"), std::vector<Colour>{});
  EXPECT_EQ(info_.wasteInkColorArrayWithName("Other"), std::nullopt);
  EXPECT_EQ(info_.wasteInkColorArrayWithName(std::nullopt), std::nullopt);
  EXPECT_EQ(info_.wasteInkDicWithName(std::nullopt), nullptr);
}

// Cartridge types are stored under "index0", "index2" and so on, and are looked up in both
// directions: from index to type and from type back to index.
TEST_F(SuppliesInformation, CartridgesAndInkDetection) {
  ASSERT_NE(info_.inkCartridgeSupportFunctions(), nullptr);
  EXPECT_EQ(info_.inkCartridgeDefault("ZEPUtilitySetInkCartridge"), 2);
  struct Case {
    std::int64_t index;
    std::int32_t type;
  };
  // Index 1 has no key, and 4 and -1 lie outside the stored ones, so all three give 0. Index 3 is
  // stored as the text "13" and still reads as 13.
  for (const Case c : {Case{0, 10}, Case{1, 0}, Case{2, 12}, Case{3, 13}, Case{4, 0}, Case{-1, 0}})
    EXPECT_EQ(info_.inkCartridgeType("ZEPInkCartridgeType", c.index), c.type) << c.index;
  struct Position {
    std::int64_t type;
    std::int64_t position;
  };
  // Position 0 has two meanings: type 10 really sits at "index0", while 99 is unknown and falls
  // back to 0. Type 14 is in the dictionary, but under "other", which is no index key, so it falls
  // back too.
  for (const Position p : {Position{10, 0}, Position{12, 2}, Position{13, 3}, Position{14, 0},
                           Position{99, 0}})
    EXPECT_EQ(info_.popUpIndexWithInkCartridgeType(p.type), p.position) << p.type;

  EXPECT_EQ(info_.resetInkCounterSheetType(), "CheckBox");
  EXPECT_TRUE(info_.resetInkCounterIsInterlocking());
  EXPECT_TRUE(info_.resetInkCounterIsSupportSimplex());
  // The support list of this panel names only the counter reset, so this answer can't rest on that
  // list.
  EXPECT_TRUE(info_.supportSetInkDetection());
  EXPECT_EQ(info_.setInkDetectionDefault(), 1);
  EXPECT_TRUE(info_.inkDetectionIsSupportSimplex());
  EXPECT_EQ(info_.inkDetectionType(), "Radio");
  // Guards the dereference in the size check.
  ASSERT_NE(info_.inkDetectionRadioItems(), nullptr);
  EXPECT_EQ(info_.inkDetectionRadioItems()->size(), 2u);
}

// The pop-up under test holds {0, 30, "60", 30}: one entry is text and one value occurs twice.
TEST_F(SuppliesInformation, PowerPanelPopUps) {
  ASSERT_NE(info_.powerSettingSupportFunctions(), nullptr);
  EXPECT_TRUE(info_.autoPowerSettingIsSupportFunctions("ZEPUtilityAutoPowerOff"));
  EXPECT_FALSE(info_.autoPowerSettingIsSupportFunctions("ZEPUtilityAutoPowerOn"));
  // The default is a position in the pop-up, not a number of minutes: 2 selects "60". Without a
  // function name the position is 0.
  EXPECT_EQ(info_.autoPowerSettingDefaultIndexPowerPanelWithFunction("ZEPUtilityAutoPowerOff"),
            2u);
  EXPECT_EQ(info_.autoPowerSettingDefaultIndexPowerPanelWithFunction(std::nullopt), 0u);
  // Both loops share this type. The first looks up index from minutes, the second minutes from
  // index.
  struct Case {
    std::int64_t minutes;
    std::int64_t index;  // the first match; 0 for none
  };
  // 30 stands at positions 1 and 3, and the first wins. 0 is a true match at position 0, whereas
  // 45 isn't in the list and gets the same 0, so a caller can't tell the two apart.
  for (const Case c : {Case{30, 1}, Case{60, 2}, Case{0, 0}, Case{45, 0}})
    EXPECT_EQ(info_.autoPowerSettingPopupIndexWithMinutes(c.minutes, "ZEPUtilityAutoPowerOff"),
              c.index)
        << c.minutes;
  // Position 3 gives 30, but looking up 30 gives 1, so the two directions aren't exact inverses.
  // Position 4 is one past the end and -1 lies before the start; both give 0 minutes.
  for (const Case c : {Case{60, 2}, Case{30, 3}, Case{0, 4}, Case{0, -1}})
    EXPECT_EQ(info_.autoPowerSettingsPopUpMinutesWithIndex(c.index, "ZEPUtilityAutoPowerOff"),
              c.minutes)
        << c.index;
  EXPECT_EQ(info_.autoPowerSettingPopupItemsWithFunction(std::nullopt), nullptr);
}

// Settings are read from three places: directly under "CustomSetting", nested in
// "ZEPUtilitySetAutoPower", and in the pop-ups of "PowerSetting".
TEST_F(SuppliesInformation, CustomSettings) {
  EXPECT_NE(info_.customSettingFunctions(), nullptr);
  // Exactly "CheckBox", in the list's order.
  EXPECT_EQ(info_.customSettingSupportCheckBoxes(), (Names{{"ZEPUtilitySetQuiet"}}));
  EXPECT_TRUE(info_.customSettingSupportFunc("ZEPUtilitySetDrying"));
  // This function isn't in the support list and appears only inside "ZEPUtilitySetAutoPower", yet
  // it counts as supported.
  EXPECT_TRUE(info_.customSettingSupportFunc("ZEPUtilitySetAutoPowerOn"));
  EXPECT_FALSE(info_.customSettingSupportFunc("ZEPUtilitySetOther"));
  EXPECT_EQ(info_.customSettingDefault("ZEPUtilitySetDrying"), 3);
  // With "autoPowerOff" set, the automatic power-off default is SAP's own.
  EXPECT_EQ(info_.customSettingDefault("ZEPUtilitySetAutoPowerOff"), 4);
  // The outer default of 4 applies to power-off only; power-on keeps its nested 7.
  EXPECT_EQ(info_.customSettingDefault("ZEPUtilitySetAutoPowerOn"), 7);
  EXPECT_EQ(info_.customSettingMax("ZEPUtilitySetDrying"), 9);
  // Stored as the text "-2", so the sign has to survive the conversion.
  EXPECT_EQ(info_.customSettingMin("ZEPUtilitySetDrying"), -2);
  EXPECT_TRUE(info_.customSettingInvisible("ZEPUtilitySetDrying"));
  // Read from the nested power-off dictionary; power-on has no such key and is therefore visible.
  EXPECT_TRUE(info_.customSettingInvisible("ZEPUtilitySetAutoPowerOff"));
  EXPECT_FALSE(info_.customSettingInvisible("ZEPUtilitySetAutoPowerOn"));
  EXPECT_TRUE(info_.customSettingPmSave());
  // "pmSave" doesn't decide this answer. It is false for the functions listed here and true in the
  // next test, whose list names "ZEPUtilitySetEdgeDetection".
  EXPECT_FALSE(info_.isSupportPMSettingFunction());
  EXPECT_TRUE(info_.supportAutoPowerOff());

  // The table name chooses the pop-up to read, and may be absent.
  struct Table {
    std::optional<std::string_view> table;
    std::int64_t index;
    std::int64_t minutes;
  };
  // "CustomSetting" reads {15, 30}, "ZEPUtilityAutoPowerOff" {0, 30, "60", 30} and
  // "ZEPUtilityAutoPowerOffBattery" {5, 15}. The name is matched with its case, and a wrong or
  // absent name gives 0 just as an index outside the pop-up does.
  const Table tables[] = {{"CustomSetting", 1, 30},
                          {"ZEPUtilityAutoPowerOff", 2, 60},
                          {"ZEPUtilityAutoPowerOffBattery", 1, 15},
                          {"ZEPUtilityAutoPowerOn", 0, 0},
                          {"customsetting", 1, 0},
                          {std::nullopt, 0, 0},
                          {"CustomSetting", -1, 0},
                          {"CustomSetting", 2, 0}};
  for (const auto& t : tables)
    EXPECT_EQ(info_.autoPowerPopUpMinutesWithIndex(t.index, t.table), t.minutes)
        << t.table.value_or("(none)") << " " << t.index;
  EXPECT_EQ(info_.autoPowerPopUpIndexWithMinutes(30, "CustomSetting"), 1);
  // 45 isn't offered, and the fallback 0 is also the position of 15 minutes.
  EXPECT_EQ(info_.autoPowerPopUpIndexWithMinutes(45, "CustomSetting"), 0);
  EXPECT_EQ(info_.autoPowerPopUpIndexWithMinutes(15, "ZEPUtilityAutoPowerOffBattery"), 1);
  // These battery lookups use the {1, 2, 3} under "CustomSetting", not the {5, 15} of the power
  // panel: index 2 gives 3 minutes and index 3 is past the end.
  EXPECT_EQ(info_.autoPowerOffBatteryPopUpMinutesWithIndex(2), 3);
  EXPECT_EQ(info_.autoPowerOffBatteryPopUpMinutesWithIndex(3), 0);
  EXPECT_EQ(info_.autoPowerOffBatteryPopUpIndexWithMinutes(3), 2);
  EXPECT_EQ(info_.autoPowerOffBatteryPopUpIndexWithMinutes(4), 0);
}

// The list has both an outer default of 4 and a nested one of 6 but no "autoPowerOff", so the
// nested 6 is taken.
TEST(SuppliesCustomSetting, WithoutTheSinglePopUpTheNestedDefault) {
  ScratchBundle bundle(
      {{"611ZEPPrinterInfo.plist",
        plistText(Dictionary{
            {"CustomSetting",
             Dictionary{{"ZEPUtilitySupportFunction", Array{"ZEPUtilitySetEdgeDetection"}},
                        {"ZEPUtilitySetAutoPower",
                         Dictionary{{"Default", 4},
                                    {"ZEPUtilitySetAutoPowerOff", Dictionary{{"Default", 6}}}}}}}})}});
  const auto info = suppliesInformation();
  EXPECT_FALSE(info.supportAutoPowerOff());
  EXPECT_EQ(info.customSettingDefault("ZEPUtilitySetAutoPowerOff"), 6);
  EXPECT_TRUE(info.isSupportPMSettingFunction());
  // No "InkLevel": the defaults.
  EXPECT_EQ(info.inkSpace(), 10);
  EXPECT_EQ(info.inkMagnification(), 1.0);
  // The result is present but empty: the panel exists, and its one listed function has no
  // "CheckBox" entry.
  EXPECT_EQ(info.customSettingSupportCheckBoxes(), (Names{std::vector<std::string>{}}));
}

// Status 1, 2 and 3 have marks; 0 and 4 test the values just outside that range.
TEST(SuppliesStatusMarks, TheNamedImagesOfTheApplication) {
  caretakertest::useInstalledBundle();
  struct Case {
    std::int64_t status;
    const char* name;  // nullptr: none
  };
  const Case cases[] = {{0, nullptr}, {1, "Caution"}, {2, "Question"}, {3, "Stop"}, {4, nullptr}};
  for (const auto& c : cases) {
    const Value status(c.status);
    // The two icon lookups take a pointer to a stored value and the third takes the plain number,
    // and they must agree for every status.
    for (const auto& image : {VQPrinterInformation::inkIconWithIconStatus(&status),
                              VQPrinterInformation::wasteInkIconWithIconStatus(&status),
                              VQPrinterInformation::wasteInkStatusImageWithStatus(c.status)}) {
      if (c.name == nullptr) {
        EXPECT_EQ(image, nullptr) << c.status;
      } else {
        ASSERT_NE(image, nullptr) << c.status;
        EXPECT_EQ(image->name(), c.name);
      }
    }
  }
  EXPECT_EQ(VQPrinterInformation::inkIconWithIconStatus(nullptr), nullptr);
  // The texts are matched with their case: "LOW" gives a mark and "low" gives none.
  ASSERT_NE(VQPrinterInformation::batteryStatusImageWithStatusString("LOW"), nullptr);
  EXPECT_EQ(VQPrinterInformation::batteryStatusImageWithStatusString("LOW")->name(), "Caution");
  EXPECT_EQ(VQPrinterInformation::batteryStatusImageWithStatusString("OUT")->name(), "Stop");
  EXPECT_EQ(VQPrinterInformation::batteryStatusImageWithStatusString("low"), nullptr);
  EXPECT_EQ(VQPrinterInformation::batteryStatusImageWithStatusString(std::nullopt), nullptr);
}

}  // namespace
