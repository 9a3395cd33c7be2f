// The printer information's cleaning, test-print and head-alignment answers
// over small model lists.
#include <gtest/gtest.h>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPrinterModel.h"
#include "test_bundle.h"

namespace {

using caretaker::Colour;
using caretaker::Rect;
using caretaker::Size;
using caretaker::VQPrinterInformation;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::ui::ControlSize;
using platform::ui::makeRect;
using Names = std::optional<std::vector<std::string>>;

// The two alignment kinds serve both as keys of the lists built below and as arguments of the
// queries, so sharing the constants keeps the two sides in step.
constexpr const char* kManual = "ZEPUtilityHeadAlignment_Manual";
constexpr const char* kAuto = "ZEPUtilityHeadAlignment_Auto";

// Sets the model number alone. 611 is also the prefix of "611ZEPPrinterInfo.plist", the list the
// tests install, so the two must change together. Call this once the bundle exists.
VQPrinterInformation modelListInformation() {
  caretaker::VQUtilityPrinterModel record;
  record.zep_modelNumber = 611;
  return VQPrinterInformation(record);
}

// Keeps the strings as given, so a page can carry malformed frames such as "1,2,3" or a size of
// "7".
Dictionary rectEntry(const char* origin, const char* size) {
  return Dictionary{{"Origin", origin}, {"Size", size}};
}

// Flags are written in three forms, true, "YES" and 1, and all are expected to read as true.
// "Default" also has two forms: a group name for one function and a dictionary of flags by group
// for the other. The roller entry holds a page and number of its own next to those of the manual
// feeder, whose number is the string "9".
Dictionary cleaningSection() {
  return Dictionary{
      {"ZEPUtilitySupportFunction", Array{"ZEPUtilityCleaning", "ZEPUtilityDeepCleaning"}},
      {"ZEPUtilityCleaning",
       Dictionary{{"ZEPUtilityCleaningGroup", Array{"ZEPUtilityCleaning_All", "Black"}},
                  {"Default", "ZEPUtilityCleaning_All"},
                  {"Type", "Radio"},
                  {"TextField", true},
                  {"ZEPUtilityNozzleCheck", "YES"},
                  {"ZEPUtilityCleaningExtraBtnHide", 1}}},
      {"ZEPUtilityDeepCleaning",
       Dictionary{{"Default", Dictionary{{"Black", true}, {"Colour", false}}},
                  {"Type", "CheckBox"},
                  {"RemainingInkLevelSetting", true}}},
      {"ZEPUtilityPlatenCleaning", Dictionary{{"Image", "Platen"}}},
      {"ZEPUtilitySheetCleaning", Dictionary{{"Image", "Sheet"}}},
      {"ZEPUtilityRollerCleaning",
       Dictionary{{"Type", "ZEPUtilitySelectFeeder"},
                  {"Page", 3},
                  {"Number", 7},
                  {"SelectFeederRollerCleaning",
                   Dictionary{{"Radio", Array{"Cassette", "Rear"}}, {"Default", "Rear"}}},
                  {"ManualFeederRollerCleaning",
                   Dictionary{{"Feeder", "Manual"}, {"Page", 1}, {"Number", "9"}}}}}};
}

// Page 1 of the manual alignment's "Normal" list: every geometry form.
Dictionary manualPage() {
  // "Set" names the columns, and those names are keys of the same page: "A" fills every column
  // field the geometry test reads, while "B" is empty to show the absent answers. "Bottom" is
  // named as a line but has no entry. "Maximum" is a string and "Minimum" a number, so both forms
  // get read.
  return Dictionary{
      {"Size", "600,400,999"},  // components 0 and 1 only
      {"Set", "A,B"},
      {"ControlSize", "small"},
      {"HorizontalLine", "Top,Bottom"},
      {"Top", rectEntry("1,2,3", "100,1")},
      {"Caption", Array{rectEntry("10,20", "30,40")}},
      {"Border", rectEntry("5,6", "7")},  // a size with one component: height 0
      {"ZEPUtilityBandRegiCancelBtnHide", false},
      {"A", Dictionary{{"SliderType", 2},
                       {"Color", "255,0,51"},
                       {"Slider", rectEntry("12.5,30", "200,20")},
                       {"TextField", rectEntry("220,30", "40,22")},
                       {"Default", -3},
                       {"Maximum", "5"},
                       {"Minimum", -5},
                       {"Character", true},
                       {"CenterLine", 4},
                       {"HeightMagnification", 1.5},
                       {"AlphaPattern", 2},
                       {"Hidden", true}}},
      {"B", Dictionary{}}};
}

// Several gaps are deliberate: the "Photo" pattern has no "NG" image, the manual kind has no media
// sheet and no "Radio" list for its feeder sheet, and "ZEPUtilityHeadAlignment_Empty" has neither
// a "Normal" nor a "Photo" list. Filling one of them breaks the tests that expect an absent answer
// there.
Dictionary testPrintSection() {
  return Dictionary{
      {"ZEPUtilitySupportFunction", Array{"ZEPUtilityNozzleCheck", "ZEPUtilityHeadAlignment"}},
      {"ZEPUtilityNozzleCheck",
       Dictionary{{"Type", "ImageLess"},
                  {"ZEPUtilityCleaning", true},
                  {"HideWhenSimplex", true},
                  {"ZEPUtilityUpdatePrintNumber", true},
                  {"SelectFeederSheet",
                   Dictionary{{"Radio", Array{"Rear", "Cassette"}}, {"Default", "Cassette"}}},
                  {"SelectInkCartridgeSheet",
                   Dictionary{{"Radio", Array{"Black", "Colour"}}, {"Default", "Black"}}},
                  {"SelectMediaSheet", Dictionary{{"Kind", "Nozzle"}}},
                  {"ZEPUtilityCheckNozzleCheckPattern",
                   Dictionary{{"Normal", Dictionary{{"OK", Dictionary{{"Image", "NormalOK"}}},
                                                    {"NG", Dictionary{{"Image", "NormalNG"}}}}},
                              {"Photo", Dictionary{{"OK", Dictionary{{"Image", "PhotoOK"}}}}}}}}},
      {"ZEPUtilityHeadAlignment",
       Dictionary{
           {"ZEPUtilityHeadAlignmentType", Array{kAuto, kManual}},
           {"ZEPUtilityHeadAlignmentCancelBtnHide", true},
           {"ZEPUtilityHeadAlignmentPTHInvalidShiftKey", true},
           {"ZEPUtilityFirstRegi", true},
           {"ZEPUtilityHeadAlignmentCheck", Dictionary{{"ZEPUtilityFeederGuidance", true}}},
           {kAuto, Dictionary{{"ZEPUtilityHeadAlignment_SemiAuto", true},
                              {"ZEPUtilityHeadAlignment_FroDType", "AllowsAlignment"},
                              {"SelectMediaSheet", Dictionary{{"Kind", "Auto"}}},
                              {"Normal", Array{Dictionary{{"Size", "10,10"}}}}}},
           {kManual, Dictionary{{"Type", "Band"},
                                {"RegiRequestSupportType", "Request2"},
                                {"ZEPUtilityHeadAlignmentExtraBtnHide", true},
                                {"SelectFeederSheet", Dictionary{{"Default", "Rear"}}},
                                {"Normal", Array{manualPage(),
                                                 Dictionary{{"ZEPUtilityBandRegiCancelBtnHide",
                                                             true}}}},
                                {"Photo", Array{Dictionary{{"Size", "1,1"}}}}}},
           {"ZEPUtilityHeadAlignment_SimpleAuto",
            Dictionary{{"SelectMediaSheet", Dictionary{{"Kind", "Simple"}}}}},
           {"ZEPUtilityHeadAlignment_Empty", Dictionary{}}}}};
}

// The test framework builds a new fixture object for each test, so no test sees state left by
// another.
class MaintenanceInformation : public ::testing::Test {
 protected:
  // Must stay declared above info_: members are initialised in declaration order, and the list has
  // to be installed before the printer information is created.
  ScratchBundle bundle_{{{"611ZEPPrinterInfo.plist",
                          plistText(Dictionary{{"ID", 611},
                                               {"Cleaning", cleaningSection()},
                                               {"TestPrint", testPrintSection()}})}}};
  VQPrinterInformation info_ = modelListInformation();
};

TEST_F(MaintenanceInformation, CleaningAnswersFromItsFunctionsAndRoller) {
  // ASSERT leaves the test at once on a null pointer, which protects the dereferences that follow;
  // EXPECT would carry on into them.
  ASSERT_NE(info_.cleaningSupportFunctions(), nullptr);
  EXPECT_EQ(info_.cleaningSupportFunctions()->size(), 2u);
  ASSERT_NE(info_.cleaningGroups("ZEPUtilityCleaning"), nullptr);
  EXPECT_EQ((*info_.cleaningGroups("ZEPUtilityCleaning"))[1].stringValue(), "Black");
  // Compared as a whole Value because "Default" may be a string or a dictionary; the caller has to
  // look at its kind.
  EXPECT_EQ(*info_.cleaningGroupDefaultWithFunction("ZEPUtilityCleaning"),
            Value("ZEPUtilityCleaning_All"));
  // The answer is the flag stored under the group's name in "Default": "Black" is true and
  // "Colour" is false for the deep cleaning.
  EXPECT_TRUE(info_.isDefaultCleaningRadioTypeWithFunction("ZEPUtilityDeepCleaning", "Black"));
  EXPECT_FALSE(info_.isDefaultCleaningRadioTypeWithFunction("ZEPUtilityDeepCleaning", "Colour"));
  // A "Default" that is a group name holds no flags.
  EXPECT_FALSE(info_.isDefaultCleaningRadioTypeWithFunction("ZEPUtilityCleaning", "Black"));
  EXPECT_EQ(info_.cleaningSheetTypeWithFunction("ZEPUtilityDeepCleaning"), "CheckBox");
  EXPECT_TRUE(info_.cleaningHasCustomTextWithFunction("ZEPUtilityCleaning"));
  // The flag is the string "YES" here. The deep cleaning has no such entry, and a missing flag
  // reads false.
  EXPECT_TRUE(info_.cleaningNeedNozzleCheck("ZEPUtilityCleaning"));
  EXPECT_FALSE(info_.cleaningNeedNozzleCheck("ZEPUtilityDeepCleaning"));
  EXPECT_TRUE(info_.cleaningInterlockingRemainingInklevelWithFunction("ZEPUtilityDeepCleaning"));
  EXPECT_TRUE(info_.cleaningExtraBtnHideWithType("ZEPUtilityCleaning"));
  EXPECT_EQ(info_.platenCleaningBMP(), "Platen");
  EXPECT_EQ(info_.sheetCleaningBMP(), "Sheet");
  EXPECT_EQ(info_.rollerCleaningType(), "ZEPUtilitySelectFeeder");
  // The manual feeder's own page and number, not the roller dictionary's.
  EXPECT_EQ(info_.rollerCleaningSheetCountWithOption(std::nullopt), 3);
  // The option names a nested dictionary to read from. Without one the roller's own page 3 and
  // number 7 are used; with the manual feeder they are 1 and 9, the latter converted from the
  // string "9".
  EXPECT_EQ(info_.rollerCleaningSheetCountWithOption("ManualFeederRollerCleaning"), 1);
  EXPECT_EQ(info_.rollerCleaningQKLNumberWithOption(std::nullopt), 7);
  EXPECT_EQ(info_.rollerCleaningQKLNumberWithOption("ManualFeederRollerCleaning"), 9);
  ASSERT_NE(info_.rollerCleaningSelectFeederRadioArray(), nullptr);
  EXPECT_EQ(info_.rollerCleaningSelectFeederRadioArray()->size(), 2u);
  // The radio list and the default both come from the nested "SelectFeederRollerCleaning" entry,
  // while the manual feeder's name below comes from "ManualFeederRollerCleaning".
  EXPECT_EQ(info_.rollerCleaningDefaultFeeder(), "Rear");
  EXPECT_EQ(info_.rollerCleaningManualFeeder(), "Manual");
  // A function the list does not hold and no function.
  for (std::optional<std::string_view> function : {std::optional<std::string_view>("Other"),
                                                   std::optional<std::string_view>()}) {
    // An unknown function and a missing one must be indistinguishable to the caller: null for
    // pointers, nullopt for strings and false for flags.
    EXPECT_EQ(info_.cleaningGroups(function), nullptr);
    EXPECT_EQ(info_.cleaningGroupDefaultWithFunction(function), nullptr);
    EXPECT_FALSE(info_.cleaningSheetTypeWithFunction(function).has_value());
    EXPECT_FALSE(info_.cleaningNeedNozzleCheck(function));
  }
}

TEST_F(MaintenanceInformation, TestPrintSheetsComeFromTheFunctionsNode) {
  EXPECT_TRUE(info_.testPrintNeedCleaning("ZEPUtilityNozzleCheck"));
  EXPECT_TRUE(info_.testPrintIsHiddenWhenSimplexWithFunction("ZEPUtilityNozzleCheck"));
  // No function means nothing to hide, so the answer is false rather than an error.
  EXPECT_FALSE(info_.testPrintIsHiddenWhenSimplexWithFunction(std::nullopt));
  EXPECT_EQ(info_.nozzleCheckPatternType(), "ImageLess");
  EXPECT_TRUE(info_.updatePrintNumber());
  // The cartridge type's pattern page when the list has one, else "Normal".
  EXPECT_EQ(info_.nozzleCheckPatternBMP("OK", "Photo"), "PhotoOK");
  // The fallback works by cartridge type, not by image. "Photo" has a pattern page, so its missing
  // "NG" image stays absent even though "Normal" has one.
  EXPECT_EQ(info_.nozzleCheckPatternBMP("NG", "Photo"), std::nullopt);
  // "Matte" has no pattern page at all, so "Normal" supplies the image.
  EXPECT_EQ(info_.nozzleCheckPatternBMP("NG", "Matte"), "NormalNG");
  EXPECT_EQ(info_.nozzleCheckPatternBMP("OK", std::nullopt), "NormalOK");

  // The nozzle check's own node; an alignment kind's node under the head
  // alignment.
  ASSERT_NE(info_.testPrintFeederSheetDefaultFeederWithFunction("ZEPUtilityNozzleCheck"),
            nullptr);
  EXPECT_EQ(*info_.testPrintFeederSheetDefaultFeederWithFunction("ZEPUtilityNozzleCheck"),
            Value("Cassette"));
  // An alignment kind is not a direct child of the test print section; its node is found one level
  // down, inside "ZEPUtilityHeadAlignment".
  ASSERT_NE(info_.testPrintFeederSheetDefaultFeederWithFunction(kManual), nullptr);
  EXPECT_EQ(*info_.testPrintFeederSheetDefaultFeederWithFunction(kManual), Value("Rear"));
  EXPECT_EQ(info_.testPrintFeederSheetDefaultFeederWithFunction(std::nullopt), nullptr);
  ASSERT_NE(info_.testPrintFeederSheetSelectableFeederArrayWithFunction("ZEPUtilityNozzleCheck"),
            nullptr);
  // The manual kind's feeder sheet has a default but no "Radio" array. The two parts are read
  // independently, so one can be null while the other is not.
  EXPECT_EQ(info_.testPrintFeederSheetSelectableFeederArrayWithFunction(kManual), nullptr);
  ASSERT_NE(info_.testPrintInkCartridgeSheetSelectableCartridgeArrayWithFunction(
                "ZEPUtilityNozzleCheck"),
            nullptr);
  EXPECT_EQ(*info_.testPrintInkCartridgeSheetDefaultCartridgeWithFunction("ZEPUtilityNozzleCheck"),
            Value("Black"));

  // The media sheet only for the nozzle check and the automatic and manual
  // alignments.
  struct Case {
    // The function or alignment kind that is asked about.
    const char* function;
    const char* kind;  // nullptr: none
  };
  // The last row is the telling one: the simple automatic kind does have a "SelectMediaSheet" in
  // the list, yet null is expected, so the function's name decides as well as the data. The manual
  // kind has no such sheet in this list, so its row is null on the data alone.
  const Case cases[] = {{"ZEPUtilityNozzleCheck", "Nozzle"},
                        {kAuto, "Auto"},
                        {kManual, nullptr},  // the manual kind has no media sheet
                        {"ZEPUtilityHeadAlignment_SimpleAuto", nullptr}};
  for (const auto& c : cases) {
    const auto* sheet = info_.testPrintSelectMediaSheetInfoWithFunction(c.function);
    if (c.kind == nullptr) {
      EXPECT_EQ(sheet, nullptr) << c.function;
    } else {
      // A null sheet ends the whole test, not just this round, because the next line dereferences
      // it.
      ASSERT_NE(sheet, nullptr) << c.function;
      EXPECT_EQ(sheet->get("Kind"), Value(c.kind)) << c.function;
    }
  }
}

// Flags sit at three depths of the list: on the head alignment node, on the node of one kind, and
// in the nested check dictionary. The arguments of a call do not always show which depth it reads.
TEST_F(MaintenanceInformation, HeadAlignmentFlagsAndKinds) {
  ASSERT_NE(info_.headAlignmentSupportFunctions(), nullptr);
  EXPECT_EQ(info_.headAlignmentSupportFunctions()->size(), 2u);
  EXPECT_TRUE(info_.headAlignmentFunctionType(kManual));
  // This kind is neither in the type array nor a key of the head alignment node.
  EXPECT_FALSE(info_.headAlignmentFunctionType("ZEPUtilityHeadAlignment_Other"));
  EXPECT_EQ(info_.headAlignmentCustomTypeWithFunctionType(kManual), "Band");
  EXPECT_EQ(info_.regiRequestSupportTypeWithFunction(kManual), "Request2");
  EXPECT_TRUE(info_.headAlignmentManualExtraBtnHideWithAlignmentType(kManual));
  // The flag belongs to a kind. Only the manual node carries it, so the automatic kind answers
  // false.
  EXPECT_FALSE(info_.headAlignmentManualExtraBtnHideWithAlignmentType(kAuto));
  // This flag and the two below it are on the head alignment node itself and hold for all kinds,
  // hence no kind argument.
  EXPECT_TRUE(info_.headAlignmentManualCancelBtnHide());
  EXPECT_TRUE(info_.headAlignmentPTHInvalidShiftKey());
  EXPECT_TRUE(info_.firstRegiFlag());
  // Read from the automatic kind's node although no kind is passed; the same goes for the type
  // string on the next line.
  EXPECT_TRUE(info_.headAlignmentSemiAuto());
  EXPECT_EQ(info_.testPrintFroDType(), "AllowsAlignment");
  // Nested one level deeper, in "ZEPUtilityHeadAlignmentCheck".
  EXPECT_TRUE(info_.feederGuidance());
}

// The cartridge type picks the list first, falling back to "Normal", and the page number is then
// checked against that list. A page valid for one cartridge can be out of range for another:
// "Normal" has two pages here and "Photo" has one.
TEST_F(MaintenanceInformation, PagesRunFromOneToTheCountOfTheChosenList) {
  struct Case {
    const char* kind;
    // An empty optional stands for no cartridge type, which selects "Normal".
    std::optional<std::string_view> cartridge;
    std::int64_t count;
  };
  // The last two rows differ in cause but not in answer: one kind exists with no page list and the
  // other does not exist at all; both count 0 pages.
  const Case counts[] = {{kManual, std::nullopt, 2},
                         {kManual, "Photo", 1},
                         {kManual, "Matte", 2},  // no "Matte" list: "Normal"
                         {"ZEPUtilityHeadAlignment_Empty", std::nullopt, 0},
                         {"ZEPUtilityHeadAlignment_Other", std::nullopt, 0}};
  for (const auto& c : counts)
    EXPECT_EQ(info_.headAlignmentManualSheetCountWithAlignmentType(c.kind, c.cartridge), c.count)
        << c.kind << " " << c.cartridge.value_or("-");

  // Page 0 and count + 1 are no page.
  for (std::int64_t page : {0, 3, -1}) {
    // Pages count from 1, so page 1 is element 0 of the array. With two entries, 0, 3 and -1 all
    // miss.
    EXPECT_EQ(info_.headAlignmentPageDictionaryWithPage(page, kManual, std::nullopt), nullptr)
        << page;
    // Unlike the other flags, this one reads true when the page is missing, so the button is
    // hidden unless a page says otherwise. It takes no kind and reads the manual one's pages.
    EXPECT_TRUE(info_.bandRegiCancelBtnHideWithPage(page)) << page;
    EXPECT_EQ(info_.headAlignmentSheetSize(page, kManual, std::nullopt), Size{}) << page;
    // The absent magnification is 1.0, not 0, so that multiplying by it leaves a height unchanged.
    EXPECT_EQ(info_.headAlignmentSheetHeightMagnification(page, "A", kManual, std::nullopt), 1.0);
    EXPECT_EQ(info_.headAlignmentSheetColumnsWithPage(page, kManual, std::nullopt), std::nullopt);
  }
  EXPECT_FALSE(info_.bandRegiCancelBtnHideWithPage(1));
  // The second page consists of this flag alone, so true here is a stored value and not the
  // missing-page answer.
  EXPECT_TRUE(info_.bandRegiCancelBtnHideWithPage(2));
  // Page 1 again, but from the "Photo" list, whose size is "1,1" and not the 600 by 400 of
  // "Normal".
  EXPECT_EQ(info_.headAlignmentSheetSize(1, kManual, "Photo"), (Size{1, 1}));
  // A kind with neither list: every page question gets its absent answer.
  EXPECT_EQ(info_.headAlignmentPageDictionaryWithPage(1, "ZEPUtilityHeadAlignment_Empty",
                                                      std::nullopt),
            nullptr);
}

TEST_F(MaintenanceInformation, PageGeometryReadsComponentsZeroAndOne) {
  // A default-constructed optional is empty, so the queries below read the "Normal" list.
  const std::optional<std::string_view> normal;
  // The list says "600,400,999"; the third number is ignored.
  EXPECT_EQ(info_.headAlignmentSheetSize(1, kManual, normal), (Size{600, 400}));
  // "A,B" is split at the comma and the order is kept. The names are the column keys the calls
  // further down pass in.
  EXPECT_EQ(info_.headAlignmentSheetColumnsWithPage(1, kManual, normal), (Names{{"A", "B"}}));
  EXPECT_EQ(info_.headAlignmentSheetArrayWithHorizontalLine(1, kManual, normal),
            (Names{{"Top", "Bottom"}}));
  // "1,2,3" is (1, 2) here, where the generic layout reader reads (1, 3).
  EXPECT_EQ(info_.headAlignmentSheetHorizontalLineRectWithLineName("Top", 1, kManual, normal),
            makeRect(1, 2, 100, 1));
  // Being named in "HorizontalLine" does not guarantee an entry: "Bottom" is listed but has no
  // frame, so a caller walking the names must expect a zero rectangle.
  EXPECT_EQ(info_.headAlignmentSheetHorizontalLineRectWithLineName("Bottom", 1, kManual, normal),
            Rect{});
  // The two integers are counted differently: the page starts at 1 and the caption index at 0.
  EXPECT_EQ(info_.headAlignmentSheetCaptionRect(1, 0, kManual, normal), makeRect(10, 20, 30, 40));
  // An index equal to the number of captions.
  EXPECT_EQ(info_.headAlignmentSheetCaptionRect(1, 1, kManual, normal), Rect{});
  EXPECT_EQ(info_.headAlignmentSheetCaptionRect(1, -1, kManual, normal), Rect{});
  EXPECT_EQ(info_.headAlignmentSheetBorderRect(1, kManual, normal), makeRect(5, 6, 7, 0));

  EXPECT_EQ(info_.headAlignmentSheetSliderType(1, "A", kManual, normal), 2);
  // Each component of "255,0,51" is divided by 255, giving 1.0, 0.0 and 51 / 255 = 0.2. The list
  // has no alpha, so the colour is opaque.
  EXPECT_EQ(info_.headAlignmentSheetColor(1, "A", kManual, normal),
            (Colour{1.0, 0.0, 0.2, 1.0}));
  EXPECT_EQ(info_.headAlignmentSheetSliderRect(1, "A", kManual, normal),
            makeRect(12.5, 30, 200, 20));
  EXPECT_EQ(info_.headAlignmentSheetTextFieldRect(1, "A", kManual, normal),
            makeRect(220, 30, 40, 22));
  // The default, maximum and minimum may be negative. The maximum is stored as the string "5" and
  // the minimum as the number -5, and both come back as integers.
  EXPECT_EQ(info_.headAlignmentSheetSettingDefault(1, "A", kManual, normal), -3);
  EXPECT_EQ(info_.headAlignmentSheetSettingMax(1, "A", kManual, normal), 5);
  EXPECT_EQ(info_.headAlignmentSheetSettingMin(1, "A", kManual, normal), -5);
  EXPECT_TRUE(info_.headAlignmentSheetNeedScaleCharacter(1, "A", kManual, normal));
  EXPECT_EQ(info_.headAlignmentSheetRectCenterLine(1, "A", kManual, normal), 4);
  // Stored as 1.5, so the fraction must survive the reading; an integer conversion would give 1.
  EXPECT_EQ(info_.headAlignmentSheetHeightMagnification(1, "A", kManual, normal), 1.5);
  EXPECT_EQ(info_.headAlignmentSheetAlphaPattern(1, "A", kManual, normal), 2);
  EXPECT_TRUE(info_.simpleHeadAlignmentPatternHide(1, "A", kManual, normal));

  // An empty column: the absent answers.
  EXPECT_EQ(info_.headAlignmentSheetSliderType(1, "B", kManual, normal), 0);
  // No colour is nullopt, which keeps it apart from black, a valid colour with all components 0.
  EXPECT_EQ(info_.headAlignmentSheetColor(1, "B", kManual, normal), std::nullopt);
  EXPECT_EQ(info_.headAlignmentSheetSliderRect(1, "B", kManual, normal), Rect{});
  // The column exists but has no magnification, which gives the same neutral 1.0 as a missing
  // page.
  EXPECT_EQ(info_.headAlignmentSheetHeightMagnification(1, "B", kManual, normal), 1.0);
  EXPECT_FALSE(info_.headAlignmentSheetNeedScaleCharacter(1, "B", kManual, normal));
  // The same page number under another kind reads that kind's own "Normal" list, here a page
  // holding just a size.
  EXPECT_EQ(info_.headAlignmentSheetSize(1, kAuto, normal), (Size{10, 10}));
  EXPECT_EQ(info_.headAlignmentSheetSize(1, kAuto, normal), (Size{10, 10}));
}

TEST(MaintenanceControlSize, TheTwoNamesIgnoringCaseElseRegular) {
  struct Case {
    // Empty means that the page gets no "ControlSize" key at all.
    std::optional<const char*> written;
    ControlSize expected;
  };
  // The small size is written "Small" and the mini size "Minimum", in either case. "Mini" is not a
  // recognised spelling despite the enumerator's name, and like other unknown words it gives
  // Regular.
  const Case cases[] = {{"Small", ControlSize::Small},   {"small", ControlSize::Small},
                        {"MINIMUM", ControlSize::Mini},  {"Minimum", ControlSize::Mini},
                        {"Mini", ControlSize::Regular},  {"Regular", ControlSize::Regular},
                        {std::nullopt, ControlSize::Regular}};
  for (const auto& c : cases) {
    Dictionary page{{"Set", "A"}};
    // The key is left out for the empty case, so that a missing entry is tested and not an empty
    // string.
    if (c.written) page.set("ControlSize", *c.written);
    // Scoped to one round of the loop: the bundle is destroyed before the next round installs a
    // different list under the same file name.
    ScratchBundle bundle(
        {{"611ZEPPrinterInfo.plist",
          plistText(Dictionary{
              {"TestPrint",
               Dictionary{{"ZEPUtilityHeadAlignment",
                           Dictionary{{kManual, Dictionary{{"Normal", Array{page}}}}}}}}})}});
    // Created anew in each round, after the bundle, so that it reads this round's list.
    const auto info = modelListInformation();
    EXPECT_EQ(info.headAlignmentSheetControlSizeWithPage(1, kManual, std::nullopt), c.expected)
        << c.written.value_or("(none)");
  }
}

TEST(MaintenanceBadLists, WrongKindsGiveTheAbsentAnswers) {
  // Sections, functions and pages of the wrong kinds.
  ScratchBundle bundle(
      {{"611ZEPPrinterInfo.plist",
        plistText(Dictionary{
            {"Cleaning", Array{"ZEPUtilityCleaning"}},
            {"TestPrint",
             Dictionary{{"ZEPUtilityNozzleCheck", "ImageLess"},
                        {"ZEPUtilityHeadAlignment",
                         Dictionary{{kManual, Dictionary{{"Normal", Array{"page", 7}}}},
                                    {kAuto, Dictionary{{"Normal", "page"}}}}}}}})}});
  const auto info = modelListInformation();
  // "Cleaning" is an array that contains a function's name, but a section has to be a dictionary,
  // so nothing is found in it.
  EXPECT_EQ(info.cleaningSupportFunctions(), nullptr);
  EXPECT_EQ(info.rollerCleaningSheetCountWithOption(std::nullopt), 0);
  // The nozzle check entry is the bare string "ImageLess". It equals a valid type but is not a
  // dictionary with a "Type", so it must not be accepted as one.
  EXPECT_EQ(info.nozzleCheckPatternType(), std::nullopt);
  EXPECT_EQ(info.nozzleCheckPatternBMP("OK", std::nullopt), std::nullopt);
  // The count is the length of the array, whatever its elements are: "page" and 7 make 2. A page
  // number within the count can therefore still have no dictionary, and callers must check for
  // null.
  EXPECT_EQ(info.headAlignmentManualSheetCountWithAlignmentType(kManual, std::nullopt), 2);
  EXPECT_EQ(info.headAlignmentPageDictionaryWithPage(1, kManual, std::nullopt), nullptr);
  // Page 2 is the number 7, which has no size to read.
  EXPECT_EQ(info.headAlignmentSheetSize(2, kManual, std::nullopt), Size{});
  // "Normal" is a string here; its length must not be mistaken for a number of pages.
  EXPECT_EQ(info.headAlignmentManualSheetCountWithAlignmentType(kAuto, std::nullopt), 0);
  // The largest page number must be refused by the range check without adding to it, since signed
  // overflow is undefined.
  EXPECT_EQ(info.headAlignmentPageDictionaryWithPage(INT64_MAX, kManual, std::nullopt), nullptr);
  // Page 1 is within the count but is no dictionary, so it is treated like a missing page and the
  // button is hidden.
  EXPECT_TRUE(info.bandRegiCancelBtnHideWithPage(1));
}

}  // namespace
