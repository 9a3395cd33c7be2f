// The list loading and the geometry texts shared by every information class.
#include "caretaker/VQUtilityInformation.h"

#include <gtest/gtest.h>

#include "test_bundle.h"

namespace {

using caretaker::Colour;
using caretaker::Point;
using caretaker::Rect;
using caretaker::Size;
using caretaker::VQUtilityViewInformation;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Dictionary;

TEST(GeometryText, PointsAndSizesReadComponentZeroAndTheLastLaterComponent) {
  struct Case {
    std::optional<std::string_view> text;
    Point point;
  };
  const Case cases[] = {
      {"12.5,30", {12.5, 30}},
      {"7", {7, 0}},
      {"1,2,3", {1, 3}},  // the last later component wins
      {"", {0, 0}},
      {std::nullopt, {0, 0}},
      {"a,b", {0, 0}},
      {" 4,  5", {4, 5}},        // leading blanks are skipped
      {"3px,8pt", {3, 8}},       // the number ends where it cannot continue
      {"0.1,1", {double(0.1f), 1}},  // single precision, then widened
      {",9", {0, 9}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VQUtilityViewInformation::zepPointWithPointString(c.text), c.point)
        << c.text.value_or("(none)");
    const Size size = VQUtilityViewInformation::zepSizeWithSizeString(c.text);
    EXPECT_EQ(size, (Size{c.point.x, c.point.y})) << c.text.value_or("(none)");
  }
}

TEST(GeometryText, ColoursAreThreeComponentsOutOf255) {
  EXPECT_EQ(caretaker::colourFromString("255,0,51"), (Colour{1.0, 0.0, 0.2, 1.0}));
  EXPECT_EQ(caretaker::colourFromString("255"), (Colour{1.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(caretaker::colourFromString(std::nullopt), (Colour{0, 0, 0, 1.0}));
}

Dictionary rectNode(const char* origin, const char* size) {
  Dictionary node;
  if (origin) node.set("Origin", origin);
  if (size) node.set("Size", size);
  return node;
}

class FrameWalk : public ::testing::Test {
 protected:
  // {"Button": {"Apply": rect, "Label": "text"}, "TableView": rect without
  //  Origin, "Box": {"Box": {"Origin": "1,1"}, "Origin": "9,9", "Size": "5,5"}}
  ScratchBundle bundle_{{{"ZEPLayoutInfo.plist",
                          plistText(Dictionary{
                              {"Button", Dictionary{{"Apply", rectNode("20,30", "80,24")},
                                                    {"Label", "not a dictionary"}}},
                              {"TableView", rectNode(nullptr, "300,200")},
                              {"Box", Dictionary{{"Box", rectNode("1,1", nullptr)},
                                                 {"Origin", "9,9"},
                                                 {"Size", "5,5"}}},
                          })}}};
  VQUtilityViewInformation layout_{"ZEPLayoutInfo"};
};

TEST_F(FrameWalk, FollowsNestedDictionariesToTheirOriginAndSize) {
  using Keys = std::vector<std::string>;
  struct Case {
    std::optional<Keys> keys;
    Rect frame;
  };
  const Case cases[] = {
      {Keys{"Button", "Apply"}, platform::ui::makeRect(20, 30, 80, 24)},
      {Keys{"TableView"}, platform::ui::makeRect(0, 0, 300, 200)},  // Size without Origin
      {Keys{"Button", "Label"}, Rect{}},      // a string where a dictionary is expected
      {Keys{"Button", "Label", "x"}, Rect{}},
      {Keys{"Missing", "Apply"}, Rect{}},
      {Keys{}, Rect{}},
      {std::nullopt, Rect{}},
      // An earlier key with the last key's text reads its node too; the
      // deepest one read wins for each half.
      {Keys{"Box", "Box"}, platform::ui::makeRect(1, 1, 5, 5)},
  };
  ASSERT_TRUE(layout_.path().has_value());
  for (const auto& c : cases)
    EXPECT_EQ(layout_.frameWithObjectKeyArray(c.keys), c.frame)
        << (c.keys && !c.keys->empty() ? c.keys->front() : "(none)");
}

TEST(ListLoading, MissingUnreadableAndNonDictionaryListsAnswerAbsent) {
  ScratchBundle bundle({{"ZEPArrayInfo.plist", plistText(platform::Array{"a", "b"})},
                        {"ZEPGarbageInfo.plist", "<plist><dict><key>x</key"},
                        {"ZEPEmptyInfo.plist", ""}});
  for (const char* name : {"ZEPArrayInfo", "ZEPGarbageInfo", "ZEPEmptyInfo", "ZEPNoSuchInfo"}) {
    VQUtilityViewInformation layout(name);
    EXPECT_FALSE(layout.path().has_value()) << name;
    EXPECT_FALSE(layout.information().has_value()) << name;
    EXPECT_EQ(layout.frameWithObjectKeyArray(std::vector<std::string>{"Button", "Apply"}),
              Rect{})
        << name;
  }
}

}  // namespace
