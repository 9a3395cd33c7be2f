// The preferences window: its defaults, the unit switch, the decimal-comma
// locale, the frame style's enabling, clamping of typed values, the colour
// and line-style samples, and the actions reaching the window's owner.
#include <gtest/gtest.h>

#include <map>

#include "pagearranger/preferences/ZEPFLPreference.h"
#include "pagearranger/preferences/ZEPFLUnitUtility.h"
#include "pagekit/number_combo_box.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/testing.h"
#include "preferences_test_support.h"

namespace pagearranger::test {
namespace {

using namespace platform::ui;

// The document's side: the grid and layout the window shows, and the
// actions its controls send.
class PreferenceWindowTest : public PreferencesTest {
 protected:
  // The owner only counts the actions it receives, each under its own name. It does not answer
  // them as the document would, so a test that needs the answer calls changeTextFieldUnitMode or
  // setEnable itself.
  void SetUp() override {
    PreferencesTest::SetUp();
    for (const char* action : {"selectUnitMode:", "selectGridColor:", "clickDoPrint:",
                               "selectObjectFrame:", "selectOrder:"})
      owner_.addAction(action, [this, action](Object*) { ++received_[action]; });
  }
  // The window is handed the addresses of the fixture's owner, grid and layout. It is held in a
  // local of the test, so it is gone before they are.
  std::unique_ptr<ZEPFLPreference> makeWindow(std::int32_t unitMode = kUnitMillimeter) {
    return std::make_unique<ZEPFLPreference>(&owner_, &grid_, &layout_, unitMode);
  }

  Responder owner_;
  std::map<std::string, int> received_;
  ZEPFLGridManager grid_;
  ZEPFLLayoutData layout_{Size{1000, 1000}};
};

// Nothing is loaded through openWindow here, so these values are the ones the window has straight
// after construction.
TEST_F(PreferenceWindowTest, ANewWindowShowsTheDefaultsWithLabelsAndRanges) {
  const auto window = makeWindow();
  ASSERT_NE(window->window(), nullptr);
  EXPECT_EQ(window->window()->title(), "Preferences");
  EXPECT_EQ(window->gridLineLabel_->stringValue(), "Grid lines:");
  EXPECT_EQ(window->gridCountRange_->stringValue(), "(1 - 10)");
  EXPECT_EQ(window->gridLineText_->stringValue(), "50.0");
  EXPECT_EQ(window->gridCountText_->stringValue(), "4");
  EXPECT_EQ(window->autoLayoutIntervalsText_->stringValue(), "0.0");
  EXPECT_EQ(window->gridLineRange_->stringValue(), "(10.0 - 200.0 mm)");
  EXPECT_EQ(window->autoLayoutIntervalsRange_->stringValue(), "(0.0 - 100.0 mm)");
  EXPECT_EQ(window->unitMode(), kUnitMillimeter);
  // The field shows millimetres while the getter answers points: 50 mm is about 141.73.
  EXPECT_NEAR(window->gridLine(), 50 / 25.4 * 72, 1e-3);
  EXPECT_EQ(window->gridCount(), 4);
  EXPECT_EQ(window->gridColor(), 1);
  // Whether frames are printed and which style they have are two separate values; style 0 is a
  // real style, not "off".
  EXPECT_EQ(window->doPrint(), 1);
  EXPECT_EQ(window->frameTypes(), 0);
  EXPECT_EQ(window->order(), 0);
  EXPECT_EQ(window->autoLayoutIntervals(), 0);
  EXPECT_EQ(window->gridColorPopup_->numberOfItems(), 7);
  EXPECT_EQ(window->objectFrameTypePopup_->numberOfItems(), 3);
  EXPECT_EQ(window->orderPopup_->itemTitles(),
            (std::vector<std::string>{"From the upper right", "From the upper left"}));
  // A length or count field and its stepper carry different tags: the count field has 20000 and
  // its stepper 20001. Change announcements use the stepper's tag.
  EXPECT_EQ(window->gridLineText_->linkControl()->tag(), 10001);
  EXPECT_EQ(window->gridCountText_->tag(), 20000);
  EXPECT_EQ(window->autoLayoutIntervalsText_->linkControl()->tag(), 30001);
}

TEST_F(PreferenceWindowTest, SwitchingToInchesShowsTheSameLengthsInInchRanges) {
  const auto window = makeWindow();
  // 12.7 mm is exactly half an inch, so the converted text must read 0.50.
  window->setAutoLayoutInterval(ZEPFLUnitUtility::millimeterToPoint(12.7f));
  // The click selects inches and sends the action, but the fields are converted only by
  // changeTextFieldUnitMode below.
  ASSERT_TRUE(click(*window->unitMatrix_, 0, 1));
  EXPECT_EQ(received_["selectUnitMode:"], 1);
  window->changeTextFieldUnitMode();  // as the document does on the action
  EXPECT_EQ(window->unitMode(), kUnitInch);
  EXPECT_EQ(window->gridLineText_->stringValue(), "1.97");  // 50 mm
  EXPECT_EQ(window->autoLayoutIntervalsText_->stringValue(), "0.50");
  // The limits are the millimetre ones converted and rounded to two places: 10 mm is 0.3937 inch
  // and 200 mm is 7.874; the 100 mm below is 3.937.
  EXPECT_EQ(window->gridLineRange_->stringValue(), "(0.39 - 7.87 inch)");
  EXPECT_EQ(window->autoLayoutIntervalsRange_->stringValue(), "(0.00 - 3.94 inch)");
  struct Range {
    ZEPFLMultiUnitTextField* field;
    double minimum, maximum, increment;
  };
  // The division count is no length, so it keeps 1 to 10 in steps of 1 whatever the unit; the two
  // lengths step by 0.01 inch.
  for (const Range& r : {Range{window->gridLineText_, 0.39, 7.87, 0.01},
                         Range{window->autoLayoutIntervalsText_, 0, 3.94, 0.01},
                         Range{window->gridCountText_, 1, 10, 1}}) {
    EXPECT_NEAR(r.field->linkControl()->minValue(), r.minimum, 1e-6) << r.field->identifier();
    EXPECT_NEAR(r.field->linkControl()->maxValue(), r.maximum, 1e-6) << r.field->identifier();
    EXPECT_NEAR(r.field->linkControl()->increment(), r.increment, 1e-6) << r.field->identifier();
  }
  EXPECT_EQ(window->gridCountText_->getMode(), kUnitNumber);
  // The length is now read from the rounded text: 1.97 inches is 141.84 points, where the exact 50
  // mm was 141.73. The tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(window->gridLine(), 1.97 * 72, 1e-3);
}

TEST_F(PreferenceWindowTest, ACommaLocaleWritesTheRangeTextsAndLengthsWithCommas) {
  // The locale has to change before the window is built, because the range and length texts are
  // already written at construction.
  useCommaLocale();
  const auto window = makeWindow();
  EXPECT_EQ(window->gridLineRange_->stringValue(), "(10,0 - 200,0 mm)");
  EXPECT_EQ(window->autoLayoutIntervalsRange_->stringValue(), "(0,0 - 100,0 mm)");
  EXPECT_EQ(window->gridLineText_->stringValue(), "50,0");
  // Selects the unit without a click, so no action is sent; the conversion is still a separate
  // call.
  window->setUnitMode(kUnitInch);
  window->changeTextFieldUnitMode();
  EXPECT_EQ(window->gridLineRange_->stringValue(), "(0,39 - 7,87 inch)");
  EXPECT_EQ(window->autoLayoutIntervalsRange_->stringValue(), "(0,00 - 3,94 inch)");
  EXPECT_EQ(window->gridLineText_->stringValue(), "1,97");
  // Reading must accept the comma as well as writing it: "1,97" has to come back as 1.97, not as
  // 1.
  EXPECT_NEAR(window->gridLine(), 1.97 * 72, 1e-3);
}

TEST_F(PreferenceWindowTest, OpeningWithFramesNotPrintedDisablesTheFrameStyle) {
  const auto window = makeWindow();
  // These differ from the defaults the window was built with, so the checks below pass only if
  // openWindow carries them over.
  grid_.setGridInterval(ZEPFLUnitUtility::millimeterToPoint(20));
  grid_.setGridCount(8);
  grid_.setGridColor(5);
  layout_.setArrangementInterval(ZEPFLUnitUtility::millimeterToPoint(3));
  layout_.setLayoutDirection(1);
  // The last two arguments are whether frames are printed and the frame style.
  window->openWindow(grid_, layout_, kUnitMillimeter, false, 2);
  EXPECT_TRUE(window->window()->isVisible());
  EXPECT_TRUE(window->window()->isKeyWindow());
  EXPECT_FALSE(window->objectFrameTypePopup_->isEnabled());
  EXPECT_EQ(window->objectFrameKindLabel_->textColor(), Color::disabledControlTextColor());
  EXPECT_EQ(window->doPrint(), 0);
  // The style stays readable while its pop-up is disabled, so turning frames on again brings back
  // the earlier choice.
  EXPECT_EQ(window->frameTypes(), 2);
  EXPECT_EQ(window->gridLineText_->stringValue(), "20.0");
  EXPECT_EQ(window->gridCount(), 8);
  EXPECT_EQ(window->gridColor(), 5);
  EXPECT_EQ(window->autoLayoutIntervalsText_->stringValue(), "3.0");
  EXPECT_EQ(window->order(), 1);

  // The user turns frame printing on: the document hears it and enables the style.
  ASSERT_TRUE(click(*window->doPrint_));
  EXPECT_EQ(received_["clickDoPrint:"], 1);
  // The window does not enable the style by itself; the test does here what the owner does on
  // hearing the action.
  window->setEnable(window->doPrint() == 1);
  EXPECT_TRUE(window->objectFrameTypePopup_->isEnabled());
  EXPECT_EQ(window->objectFrameKindLabel_->textColor(), Color::controlTextColor());
}

// Clamping happens at two moments: when editing ends, which also rewrites the text shown, and when
// a getter reads a value that was set without editing.
TEST_F(PreferenceWindowTest, TypedValuesAreClampedToTheirRangesWhenRead) {
  const auto window = makeWindow();
  struct Case {
    ZEPFLMultiUnitTextField* field;
    const char* typed;
    const char* shown;
  };
  // The order matters: 300 is the last grid value typed, so the field is left at 200.0 mm for the
  // getter check after the loop.
  const Case cases[] = {
      {window->gridLineText_, "5", "10.0"},  // 5 mm: at least 10
      {window->gridLineText_, "300", "200.0"},
      {window->gridCountText_, "12", "10"},
      {window->autoLayoutIntervalsText_, "150", "100.0"},
  };
  for (const Case& c : cases) {
    // Clears the text left by the default or by the case before, so the typed digits stand alone.
    c.field->setStringValue("");
    type(*c.field, c.typed);
    EXPECT_TRUE(c.field->endEditing());
    EXPECT_EQ(c.field->stringValue(), c.shown) << c.typed;
  }
  EXPECT_NEAR(window->gridLine(), 200 / 25.4 * 72, 1e-3);
  // Set directly, the 5 goes through no end of editing and stays unclamped until gridLine reads it
  // as 10 mm, about 28.35 points.
  window->gridLineText_->setStringValue("5");
  EXPECT_NEAR(window->gridLine(), 10 / 25.4 * 72, 1e-3);  // the getter checks first
  EXPECT_EQ(window->gridCount(), 10);
  EXPECT_NEAR(window->autoLayoutIntervals(), 100 / 25.4 * 72, 1e-3);
}

// A stepper click both changes its field and announces the change. The count goes from its default
// 4 to 5, the interval from 0 to 0.1 mm, about 0.28 points.
TEST_F(PreferenceWindowTest, StepperClicksAnnounceTheirControlsTags) {
  const auto window = makeWindow();
  ASSERT_TRUE(window->gridCountText_->linkControl()->clickUp());
  ASSERT_TRUE(window->autoLayoutIntervalsText_->linkControl()->clickUp());
  // Stepper tags in the order of the clicks, not the tags of the fields.
  EXPECT_EQ(changedControls_, (std::vector<long>{20001, 30001}));
  EXPECT_EQ(window->gridCount(), 5);
  EXPECT_NEAR(window->autoLayoutIntervals(), 0.1 / 25.4 * 72, 1e-3);
}

TEST_F(PreferenceWindowTest, PopUpsSendTheirActionsToTheOwner) {
  const auto window = makeWindow();
  struct Case {
    PopUpButton* popup;
    long index;
    const char* action;
  };
  // Each index differs from the default of its pop-up, so the values read back at the end can come
  // only from these choices.
  for (const Case& c : {Case{window->gridColorPopup_, 3, "selectGridColor:"},
                        Case{window->objectFrameTypePopup_, 2, "selectObjectFrame:"},
                        Case{window->orderPopup_, 1, "selectOrder:"}}) {
    ASSERT_TRUE(choose(*c.popup, *c.popup->itemAtIndex(c.index))) << c.action;
    // Looking up an action that never arrived creates a count of 0, so a missing one fails here as
    // plainly as a repeated one.
    EXPECT_EQ(received_[c.action], 1) << c.action;
  }
  EXPECT_EQ(window->gridColor(), 3);
  EXPECT_EQ(window->frameTypes(), 2);
  EXPECT_EQ(window->order(), 1);
}

// What an image draws, recorded.
DrawList drawnCommands(const Image& image) {
  // Recording the drawing instead of rasterising it lets the tests compare exact rectangles,
  // colours and dashes. The image is drawn at its own size from the origin, so the coordinates are
  // not scaled.
  DrawListRecorder recorder;
  image.drawInRect(recorder, Rect{{0, 0}, image.size()});
  return recorder.takeDrawList();
}

TEST_F(PreferenceWindowTest, ColourSwatchesFillTheirImageWithTheGridColour) {
  const auto window = makeWindow();
  // Listed in the pop-up's order, which is also the value gridColor answers; index 1, the default,
  // is the mid grey.
  const RGBAColour colours[] = {{0, 0, 0, 1},   {0.5, 0.5, 0.5, 1}, {1, 0.9375, 0, 1},
                                {0, 0, 1, 1},   {1, 0, 0, 1},       {0.5, 0, 0.5, 1},
                                {0, 0.5, 0, 1}};
  for (long i = 0; i < 7; ++i) {
    const std::shared_ptr<Image>& image = window->gridColorPopup_->itemAtIndex(i)->image();
    ASSERT_NE(image, nullptr) << i;
    EXPECT_EQ(image->size(), (Size{110, 11})) << i;
    const DrawList list = drawnCommands(*image);
    // A single command means the swatch is the fill alone, with no border or background.
    ASSERT_EQ(list.size(), 1u) << i;
    const auto* fill = std::get_if<FillRect>(&list[0].primitive);
    ASSERT_NE(fill, nullptr) << i;
    EXPECT_EQ(fill->rect, (Rect{{0, 0}, {110, 11}})) << i;
    EXPECT_EQ(fill->colour, colours[i]) << i;
  }
}

TEST_F(PreferenceWindowTest, FrameStyleSamplesAreALineOfWidthTwoAcrossTheMiddle) {
  const auto window = makeWindow();
  // Indexed by frame style: an empty pattern is a solid line, the others give the lengths drawn
  // and skipped in turn, such as 14 on and 6 off.
  const std::vector<double> dashes[] = {{}, {3.2, 3.2}, {14, 6}};
  for (long i = 0; i < 3; ++i) {
    const std::shared_ptr<Image>& image = window->objectFrameTypePopup_->itemAtIndex(i)->image();
    ASSERT_NE(image, nullptr) << i;
    EXPECT_EQ(image->size(), (Size{110, 16})) << i;
    const DrawList list = drawnCommands(*image);
    ASSERT_EQ(list.size(), 1u) << i;
    const auto* stroke = std::get_if<StrokePath>(&list[0].primitive);
    ASSERT_NE(stroke, nullptr) << i;
    // Half of the 16 point height is 8, so a line of width 2 covers 7 to 9.
    EXPECT_EQ(stroke->path, BezierPath::line({0, 8}, {110, 8})) << i;
    EXPECT_EQ(stroke->width, 2) << i;
    EXPECT_EQ(stroke->dash, dashes[i]) << i;
    EXPECT_EQ(stroke->phase, 0) << i;
  }
}

// The window takes its direction while it is being built. The shared setting is put back straight
// afterwards, so later tests are not affected, and the checks show that the window keeps what it
// took on.
TEST_F(PreferenceWindowTest, RightToLeftAlignsLabelsLeftAndPutsButtonImagesOnTheRight) {
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::RightToLeft);
  const auto window = makeWindow();
  Application::shared().setUserInterfaceLayoutDirection(LayoutDirection::LeftToRight);
  EXPECT_EQ(window->orderLabel_->alignment(), TextAlignment::Left);
  EXPECT_EQ(window->gridLineRange_->alignment(), TextAlignment::Right);
  EXPECT_EQ(window->doPrint_->imagePosition(), CellImagePosition::ImageRight);
  EXPECT_EQ(window->unitMatrix_->cellWithTag(1)->imagePosition(), CellImagePosition::ImageRight);
  EXPECT_EQ(window->orderPopup_->cell().userInterfaceLayoutDirection(),
            LayoutDirection::RightToLeft);
}

}  // namespace
}  // namespace pagearranger::test

namespace pagearranger::test {
namespace {

// A text equal to its key counts as missing. The list is kept by hand, so a new key is covered
// only once it is entered here.
TEST_F(PreferencesTest, EveryKeyOfThePreferencesAndFormattingHasAnEnglishText) {
  const char* const keys[] = {
      "TITLE_COLON", "PR_TITLE", "PR_TXT_UNIT", "PR_OPT_MM", "PR_OPT_INCH", "PR_TXT_GRID_LINES",
      "PR_TXT_DIVISIONS", "PR_TXT_SECTIONS", "PX_TXT_GRID_COLOR", "PR_TXT_OBJECT_FRAME",
      "PR_CHK_PRINT_FRAME", "PR_TXT_FRAME_STYLE", "PR_TXT_ARRANGE_SPACE", "PR_TXT_LAYOUT_ORDER",
      "PR_LST_UPPER_RIGHT", "PR_LST_UPPER_LEFT", "PR_TXT_GRID_INTERVAL_MM",
      "PR_TXT_GRID_INTERVAL_IN", "PR_TXT_LAYOUT_INTERVAL_MM", "PR_TXT_LAYOUT_INTERVAL_IN",
      "SCALING_FORMAT_LNG", "SCALING_FORMAT_STR", "SCALING_FORMAT_INT", "FM_TITLE",
      "FM_CHK_ROTATE", "FM_OPT_ROTATE_RIGHT", "FM_OPT_ROTATE_LEFT", "FM_TXT_SCALING",
      "FM_TXT_RANGE", "FM_TXT_OBJSIZE", "FM_TXT_HEIGHT", "FM_TXT_WIDTH", "FM_UNIT_MM",
      "FM_UNIT_IN", "FM_BTN_CANCEL", "FM_BTN_OK"};
  for (const char* key : keys) EXPECT_NE(preferenceText(key), key) << key;
  // The three scaling formats each take one whole number.
  for (const char* key : {"SCALING_FORMAT_LNG", "SCALING_FORMAT_STR", "SCALING_FORMAT_INT"})
    EXPECT_EQ(pagekit::applyFormat(preferenceText(key), "150"), "150%") << key;
}

}  // namespace
}  // namespace pagearranger::test
