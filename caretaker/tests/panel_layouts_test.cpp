// The layout classes of the maintenance, ink and settings panels.
#include "caretaker/VQUtilityPanelLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_bundle.h"

namespace {

using caretaker::Names;
using caretaker::Rect;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Array;
using platform::Dictionary;
using platform::ui::makeRect;

// Builds a frame entry the way the lists store it, as two strings of comma-separated numbers:
// rect("20,100", "150,17") is expected back as makeRect(20, 100, 150, 17). The strings go in
// unparsed, so a test can also pass too many or too few components.
Dictionary rect(const char* origin, const char* size) {
  return Dictionary{{"Origin", origin}, {"Size", size}};
}

// Sections made here differ in the radio button's origin alone. That origin therefore tells which
// section answered, while the title, date picker and message frames are the same whichever section
// is read.
Dictionary silentSection(const char* radioOrigin) {
  return Dictionary{{"Radio", rect(radioOrigin, "200,40")},
                    {"Title", Array{rect("20,100", "150,17")}},
                    {"DatePicker", Dictionary{{"Start", rect("30,60", "80,24")}}},
                    {"Message", Dictionary{{"Note", rect("20,10", "300,34")}}}};
}

// The rule under test: the section with the greatest numeric key not above the feature level wins,
// and a level below all such keys gets "Default". "Button" sits beside the sections in the same
// dictionary and must not be taken for one.
TEST(SilentModeLayout, TheFeatureLevelChoosesTheSection) {
  ScratchBundle bundle({{"ZEPSilentModeInfo.plist",
                         plistText(Dictionary{{"Default", silentSection("1,1")},
                                              {"20113", silentSection("2,2")},
                                              {"20200", silentSection("3,3")},
                                              {"Button", Dictionary{{"Apply", rect("9,9", "80,24")}}}})}});
  // The layout takes no argument, so its list has to come from the bundle, which is declared first
  // and, as a local, is destroyed after it.
  const caretaker::VQUtilitySilentModeInformation layout;
  struct Case {
    std::int64_t featureLevel;
    const char* section;
    // Stands for x and y alike, because the origins above repeat one number ("2,2").
    double radioX;
  };
  // 20112 is one below the lowest key and 20113 is exactly on it. 20160 lies between 20113 and
  // 20200 and must fall back to the lower one, not to "Default" or the nearest above.
  const Case cases[] = {{20112, "Default", 1}, {-5, "Default", 1}, {20113, "20113", 2},
                        {20200, "20200", 3},   {20160, "20113", 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(layout.sectionForFeatureLevel(c.featureLevel), c.section) << c.featureLevel;
    EXPECT_EQ(layout.radioButtonRectWithFeatureLevel(c.featureLevel),
              makeRect(c.radioX, c.radioX, 200, 40))
        << c.featureLevel;
  }
  EXPECT_EQ(layout.titleRectAtIndex(0, 20113), makeRect(20, 100, 150, 17));
  EXPECT_EQ(layout.titleRectAtIndex(1, 20113), Rect{});  // one past the end
  // The names are the keys of the "DatePicker" dictionary. Level 20112 has no section of its own,
  // so they come from "Default".
  EXPECT_EQ(layout.datePickerArrayWithFeatureLevel(20112), (Names{{"Start"}}));
  EXPECT_EQ(layout.datePickerRect("Start", 20200), makeRect(30, 60, 80, 24));
  EXPECT_EQ(layout.messageRectWithFeatureLevel(20112, "Note"), makeRect(20, 10, 300, 34));
  EXPECT_EQ(layout.messageRectWithFeatureLevel(20112, "Other"), Rect{});
  // Buttons are shared by all levels: the "Button" dictionary is at the top of the list, so these
  // two calls take no feature level.
  EXPECT_EQ(layout.buttonNamesArray(), (Names{{"Apply"}}));
  EXPECT_EQ(layout.buttonRect("Apply"), makeRect(9, 9, 80, 24));
}

// The cleaning list mixes the stored forms on purpose: frames in an array, a frame with further
// frames nested in it, and a string where an array belongs.
TEST(PanelLayouts, RectanglesReadComponentsZeroAndOneAndAbsentEntriesReadZero) {
  ScratchBundle bundle(
      {{"ZEPCleaningInfo.plist",
        plistText(Dictionary{
            {"Button", Array{rect("12.5,30", "100,22"), rect("1,2,3", "4,5,6"), rect("7", "8")}},
            {"Image", Dictionary{{"Head", "CleaningHead"}}},
            {"Title", "not an array"},
            {"GroupBox", Dictionary{{"Origin", "5,6"}, {"Size", "70,80"},
                                    {"Group1", rect("10,20", "30,40")}}},
        })},
       {"ZEPInkInfo.plist",
        plistText(Dictionary{{"Image", Dictionary{{"Origin", "4,77"}}},
                             {"EIDNotSupport", Dictionary{{"Text", Array{rect("1,1", "2,2")}}}}})}});
  const caretaker::VQUtilityCleaningInformation cleaning;
  struct Case {
    std::size_t index;
    Rect frame;
  };
  // "1,2,3" with "4,5,6" gives (1, 2, 4, 5), and "7" with "8" gives (7, 0, 8, 0). The cast of -1
  // yields the largest std::size_t, for which a bounds check written as index + 1 would wrap to 0
  // and pass.
  const Case buttons[] = {
      {0, makeRect(12.5, 30, 100, 22)},
      {1, makeRect(1, 2, 4, 5)},  // component 1, whatever follows
      {2, makeRect(7, 0, 8, 0)},  // a missing component reads 0
      {3, Rect{}},                // the count itself is outside the array
      {1000000, Rect{}},
      {static_cast<std::size_t>(-1), Rect{}},
  };
  for (const auto& c : buttons)
    EXPECT_EQ(cleaning.functionButtonRectAtIndex(c.index), c.frame) << c.index;
  // "Title" is a string here and the list has no "Text" entry; both lookups must give the zero
  // rectangle instead of failing.
  EXPECT_EQ(cleaning.buttonTitleRectAtIndex(0), Rect{});
  EXPECT_EQ(cleaning.textRectAtIndex(0), Rect{});
  EXPECT_EQ(cleaning.buttonImage("Head"), "CleaningHead");
  // An absent image is nullopt, which a caller can tell from an empty name.
  EXPECT_EQ(cleaning.buttonImage("Other"), std::nullopt);
  // "GroupBox" has two roles: its own "Origin" and "Size" are the box's frame, and a further key
  // such as "Group1" holds the frame of something inside it.
  EXPECT_EQ(cleaning.cleaningGroupBoxRect(), makeRect(5, 6, 70, 80));
  EXPECT_EQ(cleaning.cleaningGroupButtonRect("Group1"), makeRect(10, 20, 30, 40));
  // "Group1" has a frame but no text frame; the group's own frame must not be handed out in its
  // place.
  EXPECT_EQ(cleaning.cleaningGroupTextRect("Group1"), Rect{});

  const caretaker::VQUtilityInkInformation ink;
  // The second component of "4,77". The entry has no "Size", which a point does not need.
  EXPECT_EQ(ink.inkTankPointY(), 77);
  EXPECT_EQ(ink.notEIDinkTankPointY(), 0);
  EXPECT_EQ(ink.eIDsheetSize(), caretaker::Size{});  // no "EID" section
  EXPECT_EQ(ink.eIDCheckBoxOrigin(), caretaker::Point{});
  // Without a "Button" entry the answer is nullopt, not an empty list of names.
  EXPECT_EQ(ink.buttonNamesArray(), std::nullopt);
  EXPECT_EQ(ink.textRectAtIndex(0), makeRect(1, 1, 2, 2));
  EXPECT_EQ(ink.textRectAtIndex(1), Rect{});

  // Lists that are not installed answer zero everywhere.
  const caretaker::VQUtilityCustomSettingInformation custom;
  EXPECT_EQ(custom.popuUpTitleRectAtIndex(0), Rect{});
  EXPECT_EQ(custom.sliderScaleTextRect(2), Rect{});
  EXPECT_EQ(custom.buttonNamesArray(), std::nullopt);
  EXPECT_EQ(caretaker::VQUtilityPaperSourceSettingInformation().buttonNamesArray(), std::nullopt);
  EXPECT_EQ(caretaker::VQUtilityInkCartridgeInformation().popUpButtonTextRect(), Rect{});
}

TEST(SupplyPanelLayouts, ButtonsSheetsAndPopUpsReadTheirEntriesOrZero) {
  ScratchBundle bundle(
      {{"ZEPICCProfileDLInfo.plist",
        plistText(Dictionary{{"Button", Array{rect("10,20", "90,24")}},
                             {"Image", Dictionary{{"ZEPUtilityDownloadICC", "ICCImage"}}},
                             {"Sheet", Dictionary{{"Size", "400,150"}}}})},
       {"ZEPPaperAllocationInfo.plist",
        plistText(Dictionary{
            {"Button", Dictionary{{"Apply", rect("1,2", "3,4")}}},
            {"Popup", Array{Dictionary{{"Origin", "5,6"}, {"Size", "7,8"},
                                       {"Text", Dictionary{{"Size", "60,17"}}}}}}})}});
  const caretaker::VQUtilityICCProfileDLInformation icc;
  // Buttons are an array addressed by index in this list, but a dictionary addressed by name in
  // the paper allocation list below.
  EXPECT_EQ(icc.functionButtonRectAtIndex(0), makeRect(10, 20, 90, 24));
  EXPECT_EQ(icc.functionButtonRectAtIndex(1), Rect{});  // the count of "Button" entries
  EXPECT_EQ(icc.buttonImage("ZEPUtilityDownloadICC"), "ICCImage");
  // The outer parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the comma inside the braces.
  EXPECT_EQ(icc.sheetSize(), (caretaker::Size{400, 150}));
  EXPECT_EQ(icc.checkBoxOrigin(), caretaker::Point{});  // a "Sheet" without "CheckBox"

  const caretaker::VQUtilityPaperAllocationInformation allocation;
  EXPECT_EQ(allocation.buttonNamesArray(), (Names{{"Apply"}}));
  EXPECT_EQ(allocation.buttonRect("Apply"), makeRect(1, 2, 3, 4));
  EXPECT_EQ(allocation.popUpButtonRectAtIndex(0), makeRect(5, 6, 7, 8));
  // The nested "Text" entry has no "Origin", so its position reads (0, 0); it does not inherit the
  // pop-up's own (5, 6).
  EXPECT_EQ(allocation.popUpButtonTextRectAtIndex(0), makeRect(0, 0, 60, 17));  // Size only
  EXPECT_EQ(allocation.popUpButtonTextRectAtIndex(1), Rect{});
  // The bundle holds no list for the three classes from here on: frames come back zero and names
  // come back nullopt.
  EXPECT_EQ(caretaker::VQUtilityBatteryLevelInformation().batteryImageRectAtIndex(0), Rect{});
  EXPECT_EQ(caretaker::VQUtilityInkUsageControlInformation().buttonNamesArray(), std::nullopt);
  EXPECT_EQ(caretaker::VQUtilityRemainingInkLevelSettingInformation().checkBoxRect(), Rect{});
}

}  // namespace
