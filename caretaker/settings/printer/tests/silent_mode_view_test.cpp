// The quiet mode panel, headless: the time texts, UTC and local times, the
// rows the model's default, the stored PPD values, the printer and a server
// select, and the layouts the model's type builds.
#include <gtest/gtest.h>

#include <ctime>

#include "caretaker/VQUtilityViewCreator.h"
#include "platform/ui/application.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/matrix.h"
#include "platform/ui/text_field.h"
#include "printer_settings/SilentModeViewController.h"
#include "printer_settings/register_views.h"
#include "settings_test_support.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "test_bundle.h"

namespace {
namespace silent_mode_view {

using caretaker::settings::hourAndMinuteOfTimeText;
using caretaker::settings::localTimeOfUTC;
using caretaker::settings::SilentModeViewController;
using caretakertest::plistText;
using caretakertest::ScratchBundle;
using platform::Dictionary;
using printersettingstest::printerOfModel;
using printersettingstest::writePPD;

// Two hours east of UTC, without daylight saving (POSIX names the offset
// west of UTC).
class TwoHoursEast {
 public:
  // Members are initialised before the constructor body runs, so TZ is already set when tzset()
  // reads it.
  TwoHoursEast() { tzset(); }
  ~TwoHoursEast() {
    // Restores TZ by hand before tzset(). Left to the member's own destructor, that would happen
    // after this body, and the C library would keep the test's zone.
    timeZone_.reset();
    tzset();
  }

 private:
  std::optional<suitetest::ScopedEnvironment> timeZone_{std::in_place, "TZ", "UTC-2"};
};

class SilentModeView : public ::testing::Test {
 protected:
  void SetUp() override {
    caretakertest::useInstalledBundle();
    // The shared application outlives a single test, so it is reset both before and after, and no
    // test depends on what ran earlier.
    platform::ui::Application::shared().reset();
    caretaker::registerPrinterSettingViews();
  }
  void TearDown() override { platform::ui::Application::shared().reset(); }

  // Gives null both when the creator makes no controller and when it makes one of another class,
  // so tests assert on the result before using it.
  std::shared_ptr<SilentModeViewController> panelOf(
      std::shared_ptr<caretaker::VQPrinterInformation> printer) {
    return std::dynamic_pointer_cast<SilentModeViewController>(
        caretaker::VQUtilityViewCreator::viewControllerWithPanel(
            "SilentMode",
            caretaker::VQUtilityViewCreator::viewInformationWithPanel("SilentMode", ""), printer,
            nullptr,
            caretaker::VQUtilityViewCreator::localizeInformationWithPanel("SilentMode",
                                                                          printer->modelID()),
            mainView_.get()));
  }
  // A model 611 list of the layout type and quiet-mode default.
  static std::string modelList(std::optional<std::string> type, int defaultValue) {
    Dictionary silent{{"ZEPUtilitySetSilentMode", Dictionary{{"Default", defaultValue}}}};
    if (type) silent.set("Type", *type);
    // The ID has to agree with the number in the file name the tests store this list under, and
    // with the model they ask for.
    return plistText(Dictionary{{"ID", 611},
                                {caretaker::VQPrinterInformation::kFeatureLevelKey, 20143},
                                {"SilentMode", silent}});
  }
  static std::string times(const SilentModeViewController& view) {
    return view.zep_startTimePicker()->timeText() + "-" + view.zep_endTimePicker()->timeText();
  }

  // Held by the fixture because panelOf() hands it on as a plain pointer; this way it outlasts the
  // panels a test makes.
  std::shared_ptr<platform::ui::View> mainView_ =
      platform::ui::View::make(platform::ui::makeRect(0, 0, 520, 300));
  suitetest::TempRoot root_{"silent-view"};
};

TEST(SilentModeTimes, FourDigitTextsAndUTCToLocal) {
  struct Case {
    const char* text;
    std::optional<std::pair<int, int>> time;
  };
  // Four digits are hour and minute, two digits a full hour, so "21" gives 21:00. "2561" fails on
  // hour 25 and "2360" on minute 60; other lengths, letters and a colon give no time at all.
  const Case cases[] = {
      {"2100", std::pair{21, 0}}, {"0715", std::pair{7, 15}}, {"21", std::pair{21, 0}},
      {"2561", std::nullopt},     {"2360", std::nullopt},     {"1", std::nullopt},
      {"", std::nullopt},         {"2a00", std::nullopt},     {"22:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(hourAndMinuteOfTimeText(c.text), c.time) << c.text;

  TwoHoursEast east;
  EXPECT_EQ(localTimeOfUTC(21, 0), (std::pair{23, 0}));
  // 23:30 plus two hours is 25:30, which wraps past midnight to 1:30; the change of day is not
  // reported.
  EXPECT_EQ(localTimeOfUTC(23, 30), (std::pair{1, 30}));
}

TEST_F(SilentModeView, TheModelsDefaultOpensItsRowAndTheDefaultTimes) {
  struct Case {
    int defaultValue;
    int mode;
    bool pickersEnabled;
  };
  // Defaults count from 0 and modes from 1, so default 1 gives mode 2. A default of 7, beyond the
  // last row, still opens the time row as mode 3.
  for (const Case c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 3, true}, Case{7, 3, true}}) {
    // A new list for each pass. It has to exist before panelOf() and stay until the checks are
    // done.
    ScratchBundle bundle({{"611ZEPPrinterInfo.plist", modelList("Silent20121", c.defaultValue)}});
    auto view = panelOf(printerOfModel(611));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->zep_radioButton(), nullptr);
    EXPECT_EQ(view->zep_mSilentModeValue(), c.mode) << c.defaultValue;
    EXPECT_EQ(view->zep_radioButton()->selectedRow(), c.mode - 1);
    // The list carries no times, so these are the panel's own, the same for each default and also
    // shown while the pickers are disabled.
    EXPECT_EQ(times(*view), "21:00-07:00");
    EXPECT_EQ(view->zep_startTimePicker()->isEnabled(), c.pickersEnabled) << c.defaultValue;
    EXPECT_EQ(view->zep_endTimePicker()->isEnabled(), c.pickersEnabled) << c.defaultValue;
  }
}

TEST_F(SilentModeView, StoredUTCTimesShowInLocalTime) {
  TwoHoursEast east;
  // The model's default of 0 alone would give mode 1, so the mode 3 expected below can only come
  // from the PPD.
  ScratchBundle bundle({{"611ZEPPrinterInfo.plist", modelList("Silent20121", 0)}});
  const auto ppd = writePPD(root_.path(),
                            "*KLVQUTILSilentMode: 3\n*KLVQUTILSilentStartTime: 2100\n"
                            "*KLVQUTILSilentEndTime: 0615\n");
  auto view = panelOf(printerOfModel(611, "q611", "usb://x", ppd.string()));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->zep_mSilentModeValue(), 3);
  // Both ends are moved by two hours: 2100 becomes 23:00 and 0615 becomes 08:15.
  EXPECT_EQ(times(*view), "23:00-08:15");
}

TEST_F(SilentModeView, ThePrinterAndAServerSelectTheirRows) {
  auto view = panelOf(printerOfModel(611));
  ASSERT_NE(view, nullptr);
  struct Case {
    const char* name;
    std::optional<Dictionary> server;
    std::optional<Dictionary> printer;
    int row;
    const char* times;
  };
  TwoHoursEast east;
  // The cases run on one panel and build on each other, so their order matters: "printer bad time"
  // and "server off" expect the 22:30-06:15 that "printer range" left behind. The sources also
  // number the modes differently: off is 0 from the printer but 1 from the server, while 2 selects
  // the time row from either.
  const Case cases[] = {
      {"printer off", std::nullopt, Dictionary{{"ZEPUtilitySilentMode", 0}}, 0, "21:00-07:00"},
      {"printer on", std::nullopt, Dictionary{{"ZEPUtilitySilentMode", 1}}, 1, "21:00-07:00"},
      // The printer's own times, without conversion.
      {"printer range", std::nullopt,
       Dictionary{{"ZEPUtilitySilentMode", 2},
                  {"ZEPUtilitySilentStartTime", "2230"},
                  {"ZEPUtilitySilentEndTime", "0615"}},
       2, "22:30-06:15"},
      // Out of range: the pickers keep their times.
      {"printer bad time", std::nullopt,
       Dictionary{{"ZEPUtilitySilentMode", 2},
                  {"ZEPUtilitySilentStartTime", "2561"},
                  {"ZEPUtilitySilentEndTime", "0615"}},
       2, "22:30-06:15"},
      {"server off", Dictionary{{"KLVQUTILSilentMode", 1}}, std::nullopt, 0, "22:30-06:15"},
      // UTC times from the server.
      {"server range",
       Dictionary{{"KLVQUTILSilentMode", 2},
                  {"KLVQUTILSilentStartTime", "2100"},
                  {"KLVQUTILSilentEndTime", "0500"}},
       std::nullopt, 2, "23:00-07:00"},
  };
  for (const Case& c : cases) {
    // A null pointer stands for a source that has no answer; each case supplies just one of the
    // two. The pointers lead into the case array, which outlives the call.
    view->zepApplyStatusSettings(c.server ? &*c.server : nullptr,
                                 c.printer ? &*c.printer : nullptr);
    EXPECT_EQ(view->zep_radioButton()->selectedRow(), c.row) << c.name;
    EXPECT_EQ(view->zep_mSilentModeValue(), c.row + 1) << c.name;
    EXPECT_EQ(times(*view), c.times) << c.name;
    EXPECT_EQ(view->zep_startTimePicker()->isEnabled(), c.row == 2) << c.name;
  }

  // Default: the model's row (0, off) and 21:00 to 07:00.
  view->defaultsButtonClick();
  // The last case left row 2 and 23:00, so both must change back. 21:00 appears although the zone
  // is two hours east, which shows that default times are not converted from UTC.
  EXPECT_EQ(view->zep_radioButton()->selectedRow(), 0);
  EXPECT_EQ(times(*view), "21:00-07:00");
}

TEST_F(SilentModeView, ClickingTheTimeRowEnablesBothPickers) {
  auto view = panelOf(printerOfModel(611));
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->zep_startTimePicker()->isEnabled());
  // Goes through the matrix as a user's click would, so the controller's action runs, not just the
  // selection. Row 2 is the time row, mode 3.
  ASSERT_TRUE(view->zep_radioButton()->clickCell(2, 0));
  EXPECT_EQ(view->zep_mSilentModeValue(), 3);
  EXPECT_TRUE(view->zep_startTimePicker()->isEnabled());
  EXPECT_TRUE(view->zep_endTimePicker()->isEnabled());
  // Leaving the time row has to disable the pickers again, so the state follows the row in both
  // directions.
  ASSERT_TRUE(view->zep_radioButton()->clickCell(1, 0));
  EXPECT_FALSE(view->zep_endTimePicker()->isEnabled());
}

TEST_F(SilentModeView, TheLayoutTypeChoosesTheControls) {
  {
    // Model 650: the message layout.
    auto view = panelOf(printerOfModel(650));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->zep_topMessage(), nullptr);
    ASSERT_NE(view->zep_bottomMessage(), nullptr);
    EXPECT_EQ(view->zep_topMessage()->stringValue(),
              "In quiet mode the printer works more quietly and more slowly.");
    // With y growing upward, a lower edge beyond the matrix's upper edge puts the message above it
    // without overlap.
    EXPECT_GT(view->zep_topMessage()->frame().minY(), view->zep_radioButton()->frame().maxY());
  }
  {
    // Model 352: no type, the standard layout without messages.
    auto view = panelOf(printerOfModel(352));
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->zep_radioButton(), nullptr);
    // Message fields stay null in a layout without them, so code that uses them must check first.
    EXPECT_EQ(view->zep_topMessage(), nullptr);
  }
  {
    // An unknown type still yields a controller, but one with an empty function view and a null
    // radio button. setupView() has to cope with that, which the last call tries.
    ScratchBundle bundle({{"611ZEPPrinterInfo.plist", modelList("Silent99999", 0)}});
    auto view = panelOf(printerOfModel(611));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zep_radioButton(), nullptr);
    EXPECT_TRUE(view->zep_functionView()->subviews().empty());
    view->setupView();  // nothing is sent, nothing breaks
  }
}

}  // namespace silent_mode_view
}  // namespace
