// The numeric combo box: filtering typed text, reading it as a whole
// number, clamping, and showing the value through its format.
#include "pagekit/number_combo_box.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/testing.h"

namespace pagekit {
namespace {

// The application object is shared by the whole process, so it is reset before and after each test
// to keep state from leaking. The box is made without a nib, hence the direct call of
// awakeFromNib.
class NumberComboBox : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::Application::shared().reset();
    box_->awakeFromNib();
  }
  void TearDown() override { platform::ui::Application::shared().reset(); }
  std::shared_ptr<ZEPPVNumberComboBox> box_ = std::make_shared<ZEPPVNumberComboBox>();
};

TEST_F(NumberComboBox, AsLoadedItShowsZeroInTheRangeZeroToAHundred) {
  EXPECT_EQ("0", box_->stringValue());
  EXPECT_EQ(0, box_->numberValue());
  EXPECT_EQ(0, box_->numberMin());
  EXPECT_EQ(100, box_->numberMax());
}

// Comma and point count as one kind of separator: in "1a2,5,3" the letter and the second comma go,
// leaving "12,53", and in ",5." the point goes. The function returns true only if nothing was
// removed, which includes empty text.
TEST_F(NumberComboBox, FilteringKeepsDigitsAndTheFirstSeparator) {
  const struct {
    const char* typed;
    const char* kept;
    bool unchanged;
  } cases[] = {
      {"1a2,5,3", "12,53", false}, {"12.5", "12.5", true},   {"1.2.3", "1.23", false},
      {"150%", "150", false},      {",5.", ",5", false},     {"", "", true},
      {"٣٤", "", false},  // Arabic-Indic digits are no digits here
  };
  for (const auto& c : cases) {
    std::string result;
    EXPECT_EQ(c.unchanged, ZEPPVNumberComboBox::checkNumber(c.typed, &result)) << c.typed;
    EXPECT_EQ(c.kept, result) << c.typed;
  }
}

// A comma reads as a decimal separator, so "12,53" is 12.53 and gives 13. Ties go to the even
// neighbour: 12.5 gives 12 but 13.5 gives 14. A percent sign is dropped even between digits, and
// text without a number reads as 0.
TEST_F(NumberComboBox, TheTextReadsAsTheNearestWholeNumberTiesToEven) {
  const std::pair<const char*, float> cases[] = {
      {"150%", 150}, {"12.5", 12}, {"13.5", 14}, {"12,53", 13}, {"12.49", 12},
      {"abc", 0},    {"", 0},      {"7%5", 75},  {"  42", 42},
  };
  for (const auto& [text, value] : cases) {
    box_->setStringValue(text);
    EXPECT_EQ(value, box_->customFloatValue()) << text;
  }
}

TEST_F(NumberComboBox, TypingLeavesOnlyTheKeptCharactersAndSetsTheValue) {
  // Clears the "0" the box starts with, so that only the typed characters are left to compare.
  box_->setStringValue("");
  EXPECT_TRUE(platform::ui::type(*box_, "1a2,5,3"));
  EXPECT_EQ("12,53", box_->stringValue());
  EXPECT_EQ(13, box_->numberValue());
  // Not reformatted while typing; leaving the field formats it.
  box_->setFormatString("%d%%");
  EXPECT_EQ("12,53", box_->stringValue());
  EXPECT_TRUE(box_->endEditing());
  EXPECT_EQ("13%", box_->stringValue());
}

TEST_F(NumberComboBox, ValuesAreClampedToTheRangeExceptOutOfRangeOnes) {
  box_->setFormatString("%d%%");
  // The maximum comes first in this call, then the minimum.
  box_->setNumberValueRange(400, 10);
  struct {
    const char* name;
    std::function<void()> act;
    float stored;
    // The cases run in order on one box and build on each other. Setting the range again clamps
    // the 500 stored by the case before it to 300, and that new limit then holds for the typed
    // 1234, whose text stays as typed while the stored value is 300.
    const char* shown;
  } cases[] = {
      {"500 lowered", [&] { box_->setNumberValue(500); }, 400, "400%"},
      {"5 raised", [&] { box_->setNumberValue(5); }, 10, "10%"},
      {"out of range kept", [&] { box_->setOutRangeValue(500); }, 500, "500%"},
      {"the range set again clamps", [&] { box_->setNumberValueRange(300, 10); }, 300, "300%"},
      {"no number reads as 0, raised", [&] { box_->setStringValue("abc"); box_->getNumberValue(); },
       10, "10%"},
      {"typed past the limit", [&] { box_->setStringValue(""); platform::ui::type(*box_, "1234"); },
       300, "1234"},
      {"a half shown rounded up", [&] { box_->setNumberValue(99.5f); }, 99.5f, "100%"},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(c.stored, box_->numberValue()) << c.name;
    EXPECT_EQ(c.shown, box_->stringValue()) << c.name;
  }
}

// Only the first number placeholder is filled, so "x%d y%d" gives "x42 y%d", and "%%" becomes a
// single percent sign. Other conversions such as "%s" and "%n" stay as plain text, since there is
// no argument behind them.
TEST_F(NumberComboBox, TheFormatPlacesOnlyTheNumberAndPercentSigns) {
  const std::pair<const char*, const char*> cases[] = {
      {"%d%%", "42%"}, {"%ld %%", "42 %"}, {"x%d y%d", "x42 y%d"}, {"%s %n %x", "%s %n %x"},
      {"%@", "42"},
  };
  for (const auto& [format, shown] : cases) {
    box_->setFormatString(format);
    box_->setNumberValue(42);
    EXPECT_EQ(shown, box_->stringValue()) << format;
  }
}

}  // namespace
}  // namespace pagekit
