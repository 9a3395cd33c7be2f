// The shell's helpers: the numbered texts' filler, the trace lines, the
// numeric formatter, the tick-mark slider, the greying label and the
// alerts.
#include <gtest/gtest.h>

#include "dialogpane/shared_controls.h"
#include "dialogpane/shell_helpers.h"
#include "dialogpane/text_format.h"
#include "platform/ui/application.h"
#include "platform/ui/presenter.h"
#include "platform/ui/testing.h"

namespace {

using namespace platform::ui;

// Application is one object shared by the whole process, so it is reset on both sides of each
// test: beep counts and opened URLs start from nothing, and neither the scripted presenter nor a
// test's leftovers reach the next test. The presenter stands in for a person and gives alerts the
// answers a test has queued.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::shared().reset();
    Application::shared().setPresenter(script_);
  }
  void TearDown() override { Application::shared().reset(); }
  std::shared_ptr<ScriptedPresenter> script_ = std::make_shared<ScriptedPresenter>();
};

// The descriptions hold format marks of their own (%@, %s, %n) that must come out untouched, so
// arguments may fill the message only. A percent sign inside an argument, as in 50%, is plain text
// too.
TEST(TraceHelpers, FillTheMessageFirstAndPutTheDescriptionInVerbatim) {
  EXPECT_EQ(_PDEProlog("<Panel %@ %s>", "show %@", {"media"}), "BEGIN self(<Panel %@ %s>) show media");
  EXPECT_EQ(_PDEEpilog("p", "done"), "END   self(p) done");
  EXPECT_EQ(_PDELog("p%n", "%1$@=%2$@", {"k", "50%"}), "      LOG self(p%n): k=50%");
}

TEST_F(Shell, TheNumericFormatterFollowsItsRules) {
  struct Case {
    bool isFloat, isNegative;
    int maxLength;
    const char* text;
    bool valid;
  };
  // The minus sign counts towards the length: -50 just fits in 3, -500 does not. The point needs a
  // digit before it and may occur once; 1.5.2 is 5 long, so its second point is what refuses it,
  // not its length. Empty text passes, so a field can be cleared.
  const Case cases[] = {
      {false, true, 3, "-50", true},
      {false, true, 3, "-500", false},
      {false, true, 3, "\xE2\x80\x8F-50", true},  // a leading right-to-left mark is not counted
      {false, true, 3, "5-0", false},
      {false, false, 3, "-5", false},
      {false, true, 3, "1.5", false},
      {true, true, 5, "1.5", true},
      {true, true, 5, ".5", false},
      {true, true, 5, "1.5.2", false},
      {false, false, 4, "\xD9\xA1\xD9\xA2", true},  // Arabic-Indic digits
      {false, false, 4, "12a", false},
      {false, false, 4, "", true},
  };
  int refusals = 0;
  for (const auto& c : cases) {
    // The last argument turns the beep on. Seven of the cases are refused, so seven beeps are
    // expected.
    auto formatter = ZEPNumberFieldFormatter2::initWithFormat(c.isFloat, c.isNegative, c.maxLength, true);
    EXPECT_EQ(formatter->isPartialStringValid(c.text), c.valid) << c.text;
    if (!c.valid) ++refusals;
  }
  EXPECT_EQ(Application::shared().beepCount(), refusals);
  // With the beep off, three digits against a limit of 2 are still refused, but the count stays
  // where it was.
  auto quiet = ZEPNumberFieldFormatter2::initWithFormat(false, false, 2, false);
  EXPECT_FALSE(quiet->isPartialStringValid("123"));
  EXPECT_EQ(Application::shared().beepCount(), refusals);
}

class Refusing : public ZEPSliderCellDelegate {
 public:
  bool willChangeSliderValue(long value) override { return value != 3; }
};

TEST_F(Shell, TheSliderCarriesOneObjectPerTickAndARefusedMoveReturnsToTheValueShown) {
  ZEPSlider2 slider(makeRect(0, 0, 217, 25));
  slider.sliderCell().setMaxValue(4);
  slider.sliderCell().setNumberOfTickMarks(5);
  slider.sliderCell().setAllowsTickMarkValuesOnly(true);
  // Called by hand because no nib loads this slider; the five tick marks must be set before it, as
  // each then carries "0".
  slider.awakeFromNib();
  ASSERT_NE(slider.zepCell(), nullptr);
  for (int position = 0; position < 5; ++position)
    EXPECT_EQ(slider.repObjectAtTickMarkPosition(position), platform::Value("0"));
  // Positions run from 0 to 4; reading outside them gives a null value.
  EXPECT_TRUE(slider.repObjectAtTickMarkPosition(5).isNull());
  EXPECT_TRUE(slider.repObjectAtTickMarkPosition(-1).isNull());
  slider.setRepObject(platform::Value("Fine"), 4);
  slider.setRepObject(platform::Value("x"), 5);  // ignored
  EXPECT_EQ(slider.repObjectAtTickMarkPosition(4), platform::Value("Fine"));

  Refusing refusing;
  slider.zepCell()->setDelegate(&refusing);
  // Set before the drag so that the refused move to 3 has a 2 to go back to.
  slider.setIntegerValue(2);  // the program's value counts as accepted
  ASSERT_TRUE(drag(slider, 3));
  EXPECT_EQ(slider.value(), 2);  // back to the value shown, never 0
  ASSERT_TRUE(drag(slider, 4));
  EXPECT_EQ(slider.value(), 4);
  // The accepted move becomes the new value to fall back on.
  EXPECT_EQ(slider.zepCell()->preValue(), 4);
}

TEST_F(Shell, LabelsGreyWhenDisabledAndGrowToFitTheirText) {
  ZEPTextField2 label(makeRect(186, 82, 355, 124));
  label.setBezeled(false);
  label.setFont(Font::systemFont(11));
  label.setStringValue("one\ntwo\nthree");
  label.sizeToFitVertically();
  // Three lines of 14 make the height 42, down from 124.
  EXPECT_EQ(label.frame(), makeRect(186, 82, 355, 3 * 14));  // origin and width kept
  label.setEnabled(false);
  EXPECT_EQ(label.textColor(), Color::disabledControlTextColor());
  label.setEnabled(true);
  EXPECT_EQ(label.textColor(), Color::controlTextColor());
}

TEST_F(Shell, AlertsAnswerTheirButtonsInOrderAndHelpOpensTheManualPage) {
  // The answer must be queued before the alert runs. Buttons answer from 1000 upwards, so 1002 is
  // the third, "C".
  script_->expectAlert().answer(1002);
  EXPECT_EQ(ZEPRunAlertPanel("m", std::nullopt, "A", "B", "C"), 1002);
  EXPECT_EQ(script_->history().back().buttons, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(script_->history().back().informative, "");
  // Help opens the page without ending the alert, which still returns the first button's 1000.
  script_->expectAlert().pressHelp().answer(1000);
  EXPECT_EQ(ZEPRunAlertPanelWithHelp("m", "i", "OK", std::nullopt, std::nullopt,
                                     "https://manual.example/page"),
            1000);
  EXPECT_EQ(Application::shared().openedURLs(),
            (std::vector<std::string>{"https://manual.example/page"}));
  // No address for an unknown model: -1, nothing opened.
  EXPECT_EQ(openWebManualPage(9999, "PDG_QUA_MED", "q", "en"), -1);
  // The one URL is still that of the help button above.
  EXPECT_EQ(Application::shared().openedURLs().size(), 1u);
}

}  // namespace
