// The unit fields, their steppers, the conversions and the layout's
// numeric combo box.
#include <gtest/gtest.h>

#include "pagearranger/preferences/ZEPFLMultiUnitTextField.h"
#include "pagearranger/preferences/ZEPFLNumberComboBox.h"
#include "pagearranger/preferences/ZEPFLUnitUtility.h"
#include "platform/ui/application.h"
#include "platform/ui/event.h"
#include "platform/ui/testing.h"
#include "preferences_test_support.h"

namespace pagearranger::test {
namespace {

using platform::ui::Rect;

TEST(UnitUtility, ConversionsRoundMillimetresToOneDecimalAndInchesToTwo) {
  struct Case {
    const char* conversion;
    // A plain function pointer can hold these conversions because they are static members and need
    // no object.
    float (*convert)(float);
    float in;
    float out;
  };
  const Case cases[] = {
      {"mm to pt", ZEPFLUnitUtility::millimeterToPoint, 25.4f, 72.0f},
      {"mm to pt, not rounded", ZEPFLUnitUtility::millimeterToPoint, 12.3f, 12.3f / 25.4f * 72},
      {"mm to in", ZEPFLUnitUtility::millimeterToInch, 12.3f, 0.48f},    // 0.4843
      {"mm to in", ZEPFLUnitUtility::millimeterToInch, 200, 7.87f},      // 7.874
      {"mm to in, half up", ZEPFLUnitUtility::millimeterToInch, 10, 0.39f},  // 0.3937
      {"pt to mm", ZEPFLUnitUtility::pointToMillimeter, 72, 25.4f},
      {"pt to mm", ZEPFLUnitUtility::pointToMillimeter, 141.73228f, 50.0f},
      {"pt to in", ZEPFLUnitUtility::pointToInch, 100, 1.39f},  // 1.3889
      {"in to mm", ZEPFLUnitUtility::inchToMillimeter, 0.48f, 12.2f},  // 12.192
      {"in to pt, not rounded", ZEPFLUnitUtility::inchToPoint, 0.505f, 36.36f},
  };
  // The tolerance must stay well below the rounding step: an unrounded 0.4843 in differs from 0.48
  // by 0.0043 and has to fail.
  for (const Case& c : cases) EXPECT_NEAR(c.convert(c.in), c.out, 1e-4) << c.conversion << " " << c.in;
}

// A field linked to its stepper as the nib makes them, with the preferences
// window's grid interval ranges.
class UnitFieldTest : public PreferencesTest {
 protected:
  // The base set-up runs first, so the observer that fills changedControls_ is in place before the
  // controls exist. The two controls are then linked in both directions before either one wakes.
  void SetUp() override {
    PreferencesTest::SetUp();
    field_ = std::make_shared<ZEPFLMultiUnitTextField>(Rect{{0, 0}, {64, 22}});
    stepper_ = std::make_shared<ZEPFLMultiUnitStepper>(Rect{{66, 0}, {19, 27}});
    // The links are raw pointers, so the fixture's shared pointers keep both controls alive for
    // the test.
    field_->setLinkControl(stepper_.get());
    stepper_->setLinkControl(field_.get());
    field_->awakeFromNib();
    stepper_->awakeFromNib();
    // Different tags let changedControls_ tell which of the two controls made an announcement.
    field_->setTag(10000);
    stepper_->setTag(10001);
    // The arguments are maximum, minimum and step, in that order.
    field_->setMillimeterValueRange(200, 10, 0.1f);
    // The same span as in millimetres, rounded to two decimals: 200 mm is 7.874 in and 10 mm is
    // 0.3937 in.
    field_->setInchValueRange(7.87f, 0.39f, 0.01f);
    field_->setNumberValueRange(400, 25, 1);
  }

  // The user replaces the field's text with typed keys and leaves it.
  void typeAndLeave(const std::string& text) {
    // Emptied first, so that the keys form the whole text and aren't added to what an earlier case
    // left.
    field_->setStringValue("");
    platform::ui::type(*field_, text);
    // Leaving the field is what checks the text. Until then a typed 5 stays 5, below the minimum
    // of 10.
    field_->endEditing();
  }

  std::shared_ptr<ZEPFLMultiUnitTextField> field_;
  std::shared_ptr<ZEPFLMultiUnitStepper> stepper_;
};

// Points follow the unit being edited, not the rounded millimetres: 1.23 in gives 1.23 * 72 =
// 88.56 pt, while going through 31.2 mm would give 88.44.
TEST_F(UnitFieldTest, TypedLengthsAreFilteredRoundedAndClampedWhenChecked) {
  struct Case {
    std::int32_t mode;
    const char* typed;
    const char* shown;
    float millimeters;
    float points;
    float inches;
  };
  const Case cases[] = {
      // A comma in the C locale too; 12.3 mm = 34.87 pt = 0.48 in.
      {kUnitMillimeter, "12,34", "12.3", 12.3f, 34.8661f, 0.48f},
      {kUnitMillimeter, "1a2.3.4", "12.3", 12.3f, 34.8661f, 0.48f},
      {kUnitMillimeter, "5", "10.0", 10, 28.3465f, 0.39f},
      {kUnitMillimeter, "250", "200.0", 200, 566.929f, 7.87f},
      {kUnitMillimeter, "-20", "20.0", 20, 56.6929f, 0.79f},  // "-" cannot be typed
      {kUnitInch, "1,234", "1.23", 31.2f, 88.56f, 1.23f},
      {kUnitInch, "9", "7.87", 199.9f, 566.64f, 7.87f},  // 7.87 in = 199.898 mm
  };
  for (const Case& c : cases) {
    field_->setMode(c.mode);
    typeAndLeave(c.typed);
    EXPECT_EQ(field_->stringValue(), c.shown) << c.typed;
    EXPECT_NEAR(field_->getMillimeterValue(), c.millimeters, 1e-3) << c.typed;
    EXPECT_NEAR(field_->getPointValue(), c.points, 1e-2) << c.typed;
    EXPECT_NEAR(field_->getInchValue(), c.inches, 1e-4) << c.typed;
  }
}

TEST_F(UnitFieldTest, TypingFollowsTheTextUnclampedUntilTheFieldIsChecked) {
  field_->setMode(kUnitMillimeter);
  field_->setStringValue("");
  platform::ui::type(*field_, "5");
  // millimeterValue() only reads the value, but getMillimeterValue() checks it first and raises 5
  // to 10. The plain reads must therefore come before the checked one.
  EXPECT_FLOAT_EQ(field_->millimeterValue(), 5);
  EXPECT_TRUE(field_->isBeingEdited());
  EXPECT_FLOAT_EQ(field_->getMillimeterValue(), 10);
}

TEST_F(UnitFieldTest, SetValuesClampToMaximaAndMillimetresKeepValuesBelowTheMinimum) {
  field_->setMillimeterValue(250);
  EXPECT_FLOAT_EQ(field_->millimeterValue(), 200);
  EXPECT_FLOAT_EQ(field_->inchValue(), 7.87f);  // 9.84 in lowered to its maximum

  field_->setMillimeterValue(5);
  EXPECT_FLOAT_EQ(field_->millimeterValue(), 5);
  // 5 mm is 0.197 in, which rounds to 0.2 and stays below the inch minimum of 0.39.
  EXPECT_FLOAT_EQ(field_->inchValue(), 0.2f);  // no minimum applied
  field_->setMode(kUnitMillimeter);
  EXPECT_EQ(field_->stringValue(), "5.0");
  EXPECT_FLOAT_EQ(field_->getMillimeterValue(), 10);  // checked: raised to the minimum
  // The checking getter has rewritten the text as well as the value, so "5.0" could only be seen
  // before that call.
  EXPECT_EQ(field_->stringValue(), "10.0");

  // Inches and points also raise to the minima; the point value itself stays.
  field_->setInchValue(0.1f);
  EXPECT_FLOAT_EQ(field_->inchValue(), 0.39f);
  // 0.1 in is only 2.54 mm, so the millimetre value ends at its own minimum too.
  EXPECT_FLOAT_EQ(field_->millimeterValue(), 10);
  field_->setPointValue(1000);
  EXPECT_FLOAT_EQ(field_->pointValue(), 1000);
  // 1000 pt is about 352.8 mm, so the millimetres stop at 200 while the points keep the value that
  // was set.
  EXPECT_FLOAT_EQ(field_->millimeterValue(), 200);

  // Without a stepper nothing is clamped.
  ZEPFLMultiUnitTextField alone;
  alone.awakeFromNib();
  alone.setMillimeterValue(250);
  EXPECT_FLOAT_EQ(alone.millimeterValue(), 250);
  alone.setMode(kUnitMillimeter);
  // Even the checking getter leaves 250 alone here, as this field has no linked stepper.
  EXPECT_FLOAT_EQ(alone.getMillimeterValue(), 250);
}

// The text may hold either separator. A click writes "12.4" with a point, and the next check reads
// that as 12.4 and writes it back with the locale's comma.
TEST_F(UnitFieldTest, ACommaLocaleShowsCheckedLengthsWithACommaAndStepsWithAPoint) {
  useCommaLocale();
  field_->setMode(kUnitMillimeter);
  typeAndLeave("12.34");
  EXPECT_EQ(field_->stringValue(), "12,3");
  EXPECT_TRUE(stepper_->clickUp());
  EXPECT_EQ(field_->stringValue(), "12.4");
  // This call is needed between the two text checks, since it is what turns the point into a
  // comma.
  EXPECT_FLOAT_EQ(field_->getMillimeterValue(), 12.4f);
  EXPECT_EQ(field_->stringValue(), "12,4");
}

TEST_F(UnitFieldTest, StepperClicksShowTheValueInTheFieldsModeAndAnnounceTheChange) {
  struct Case {
    std::int32_t mode;
    const char* start;
    const char* shownAfterUp;
    const char* checked;
  };
  const Case cases[] = {
      {kUnitMillimeter, "50", "50.1", "50.1"},
      {kUnitInch, "1.97", "1.98", "1.98"},
      {kUnitNumber, "150", "151", "151"},
      {kUnitPercentage, "150", "151%", "151%"},
  };
  for (const Case& c : cases) {
    field_->setMode(c.mode);
    typeAndLeave(c.start);
    // Cleared after typing, so that the list holds only what the click announces.
    changedControls_.clear();
    EXPECT_TRUE(stepper_->clickUp());
    EXPECT_EQ(field_->stringValue(), c.shownAfterUp) << c.start;
    // One click gives exactly one announcement, with the stepper's tag and not the field's 10000.
    EXPECT_EQ(changedControls_, std::vector<long>{10001}) << c.start;
    field_->fieldCheck();
    EXPECT_EQ(field_->stringValue(), c.checked) << c.start;
  }
  // The last case was a percentage: 151% is held as the whole number 151, not as 1.51.
  EXPECT_EQ(field_->numberValue(), 151);
}

platform::ui::Event returnKey() {
  return platform::ui::keyEvent(platform::ui::EventType::KeyDown, platform::ui::FunctionKey::Return,
                                platform::ui::KeyCode::Return);
}

TEST_F(UnitFieldTest, ArrowKeysOnAFocusedStepperStepLikeClicksAndAnnounceTheChange) {
  field_->setMode(kUnitMillimeter);
  typeAndLeave("50");
  struct Case {
    unsigned short keyCode;
    char32_t character;
    const char* shown;
  };
  // The order matters because the value carries over: down takes 50 to 49.9, then up brings it
  // back to 50.0.
  const Case cases[] = {
      {platform::ui::KeyCode::DownArrow, platform::ui::FunctionKey::DownArrow, "49.9"},
      {platform::ui::KeyCode::UpArrow, platform::ui::FunctionKey::UpArrow, "50.0"},
  };
  for (const Case& c : cases) {
    changedControls_.clear();
    platform::ui::deliverEvent(*stepper_,
                               platform::ui::keyEvent(platform::ui::EventType::KeyDown,
                                                      c.character, c.keyCode));
    EXPECT_EQ(field_->stringValue(), c.shown) << c.keyCode;
    EXPECT_EQ(changedControls_, std::vector<long>{10001}) << c.keyCode;
  }
  EXPECT_FLOAT_EQ(field_->millimeterValue(), 50);
}

TEST_F(UnitFieldTest, ReturnAnnouncesTheFieldWithATagAndMovesTheStepper) {
  field_->setMode(kUnitMillimeter);
  field_->setStringValue("");
  platform::ui::type(*field_, "60");
  // Return, unlike leaving the field, is sent as a key event. It announces the field's tag and
  // passes the typed 60 on to the stepper.
  platform::ui::deliverEvent(*field_, returnKey());
  EXPECT_EQ(changedControls_, std::vector<long>{10000});
  EXPECT_DOUBLE_EQ(stepper_->stepperDoubleValue(), 60);

  changedControls_.clear();
  // A tag of 0 silences the field: the same key now announces nothing.
  field_->setTag(0);
  platform::ui::deliverEvent(*field_, returnKey());
  EXPECT_TRUE(changedControls_.empty());
}

TEST_F(UnitFieldTest, PercentagesShowThroughTheScalingFormatsAndClampToTheNumberRange) {
  field_->setNumberValue(150);
  // Changing the mode rewrites the text from the number already held, so 150 shows as "150%"
  // without any typing.
  field_->setMode(kUnitPercentage);
  EXPECT_EQ(field_->stringValue(), "150%");
  // In percentage mode the stepper takes the limits of the number range, 25 to 400, not those of a
  // length.
  EXPECT_DOUBLE_EQ(stepper_->minValue(), 25);
  EXPECT_DOUBLE_EQ(stepper_->maxValue(), 400);
  struct Case {
    const char* typed;
    const char* shown;
    std::int64_t number;
  };
  // A fraction is cut off, not rounded: 99.9 becomes 99, not 100.
  const Case cases[] = {{"500", "400%", 400}, {"10", "25%", 25}, {"99.9", "99%", 99}};
  for (const Case& c : cases) {
    typeAndLeave(c.typed);
    EXPECT_EQ(field_->stringValue(), c.shown) << c.typed;
    EXPECT_EQ(field_->numberValue(), c.number) << c.typed;
  }
  // Disabling the field disables its stepper.
  field_->setEnabled(false);
  EXPECT_FALSE(stepper_->isEnabled());
}

TEST_F(PreferencesTest, TheLayoutComboBoxStartsWithoutARangeAndShowsWholeNumbers) {
  ZEPFLNumberComboBox box;
  box.awakeFromNib();
  EXPECT_EQ(box.stringValue(), "0");
  box.setNumberValue(150);
  EXPECT_EQ(box.numberValue(), 0);  // no range yet
  box.setNumberValueRange(400, 10);
  // Setting the range applies it at once and lifts the 0 held so far to the minimum of 10.
  EXPECT_EQ(box.numberValue(), 10);
  box.setNumberValue(150);
  EXPECT_EQ(box.stringValue(), "150");
  // This setter goes past the range: 5 is shown although the minimum is 10.
  box.setOutRangeValue(5);
  EXPECT_EQ(box.stringValue(), "5");
  EXPECT_EQ(ZEPFLNumberComboBox::replaceDecimalPoint(37.4f), "37");
}

}  // namespace
}  // namespace pagearranger::test
