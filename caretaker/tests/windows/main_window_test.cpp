// The main window headless with model 611's installed list: the offered
// panels and the pop-up, switching and its guards, the not-supported sheet,
// the check file of debug mode 2, the closing report.
#include <gtest/gtest.h>

#include <fstream>

#include "../test_bundle.h"
#include "caretaker/windows/VQUtilityWindowController.h"
#include "platform/ui/application_run.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using caretaker::VQUtilityPrinterModel;
using caretaker::VQUtilityWindowController;
namespace ui = platform::ui;
using Panels = std::vector<std::string>;

// A director that records what the window asks of it.
class RecordingFunctions : public caretaker::MainWindowFunctions {
 public:
  // The log is borrowed from the fixture, not owned, so the asks stay readable whatever becomes of
  // this object.
  explicit RecordingFunctions(std::vector<std::string>& asks) : asks_(asks) {}
  // Only the number of panels is logged: a list of eight gives "prepare 8". The names themselves
  // are checked through popUpFunctions().
  void prepareViews(ui::View&, const Panels& panels) override {
    asks_.push_back("prepare " + std::to_string(panels.size()));
  }
  void changePanel(ui::View&, const std::string& panel) override { asks_.push_back("show " + panel); }
  bool isPrinterWorking() const override { return working; }
  void startMediaUpdate(bool isNew) override { asks_.push_back(isNew ? "media new" : "media"); }
  void startAutoPowerSetting() override { asks_.push_back("power"); }
  void startMasterSetUpAlignment(int f) override { asks_.push_back("master " + std::to_string(f)); }
  // Public, so that a test can make the printer busy or idle in the middle of its run through the
  // fixture's functions_.
  bool working = false;

 private:
  std::vector<std::string>& asks_;
};

// The director's asks and the closing reports go into the one log asks_, so a test can check their
// order as well as their content.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { caretakertest::useInstalledBundle(); }
  // The application run is shared by the whole process, so the windows that make() added must not
  // stay in it for the next test.
  void TearDown() override { ui::ApplicationRun::shared().reset(); }

  // The number 611 decides which installed panel list the window offers; a test that needs another
  // list changes zep_modelNumber in its copy before calling make().
  static VQUtilityPrinterModel model611() {
    VQUtilityPrinterModel model;
    model.zep_queName = "q611";
    model.zep_printerName = "Studio 611";
    model.zep_modelName = "KLV-S1000";
    model.zep_printerURI = "usb://Kelvo/S1000";
    model.zep_modelNumber = 611;
    return model;
  }
  std::unique_ptr<VQUtilityWindowController> make(VQUtilityPrinterModel model,
                                                  std::optional<std::string> start = std::nullopt,
                                                  int debugMode = 0) {
    auto controller = std::make_unique<VQUtilityWindowController>(
        std::move(model), std::move(start), debugMode,
        [this](const VQUtilityPrinterModel&, ui::Window&, int) {
          auto functions = std::make_unique<RecordingFunctions>(asks_);
          // The plain pointer is taken before the return gives up ownership. After a second make()
          // it points at the newer window's director, and it may be used only while that director
          // exists.
          functions_ = functions.get();
          return functions;
        },
        [this](const std::string& queue, const std::string& modelName) {
          asks_.push_back("closed " + queue + " " + modelName);
        });
    ui::ApplicationRun::shared().addWindow(controller->window());
    return controller;
  }

  suitetest::TempRoot root_{"caretaker-main-window"};
  std::vector<std::string> asks_;
  RecordingFunctions* functions_ = nullptr;
};

TEST_F(MainWindowTest, ALocalPrinterOffersItsListLessPDRAndMediaPanels) {
  auto controller = make(model611());
  // No PDR in a PPD, no media updates, no developer folder.
  EXPECT_EQ(controller->popUpFunctions(),
            (Panels{"Cleaning", "TestPrint", "InkLevel", "MediaInformation", "CustomSetting",
                    "SilentMode", "PowerSetting", "AccountSetting"}));
  EXPECT_EQ(controller->window()->title(), "Studio 611");
  EXPECT_EQ(controller->popUpButton().titleOfSelectedItem(), "Cleaning");
  // Exact equality also shows that the views are prepared once, before the first panel is shown,
  // and that opening the window asks for nothing more.
  EXPECT_EQ(asks_, (std::vector<std::string>{"prepare 8", "show Cleaning"}));
  // The pop-up pinned 36 from the leading edge, 6 from the top, never
  // narrower than the nib's 180.
  const ui::Rect popUp = controller->popUpButton().frame();
  EXPECT_EQ(popUp.minX(), 36);
  // The y axis runs upwards, so maxY() is the pop-up's top edge and the gap above it is the
  // content height less that value.
  EXPECT_EQ(controller->window()->contentSize().height - popUp.maxY(), 6);
  // The widest fitted width of its titles, one at a time, or the nib's 180.
  double widest = 180;
  // Each title is measured alone in a fresh button, so the expected width does not depend on which
  // title is selected. Starting from 180 keeps the lower limit when the titles are all shorter.
  for (const std::string& title : controller->popUpButton().itemTitles()) {
    ui::PopUpButton single(ui::Rect{{0, 0}, {180, 26}});
    single.addItemWithTitle(title);
    single.sizeToFit();
    widest = std::max(widest, single.frame().size.width);
  }
  EXPECT_EQ(popUp.size.width, widest);
  // Tags must equal indexes, because the tests below compare currentPopUpTag() with a place in the
  // list.
  for (long i = 0; i < controller->popUpButton().numberOfItems(); ++i)
    EXPECT_EQ(controller->popUpButton().itemAtIndex(i)->tag(), i);
}

TEST_F(MainWindowTest, TheStartFunctionIsExactButChangeFunctionIgnoresCase) {
  auto exact = make(model611(), "SilentMode");
  EXPECT_EQ(exact->currentPopUpTag(), 5);
  EXPECT_EQ(asks_.back(), "show SilentMode");
  asks_.clear();
  // The wrong case matches no panel at the start, so the window falls back to the first one, tag
  // 0. The same text given to changeFunction() below finds "SilentMode", the sixth panel, tag 5.
  auto other = make(model611(), "silentmode");
  EXPECT_EQ(other->currentPopUpTag(), 0);
  EXPECT_EQ(asks_.back(), "show Cleaning");
  other->changeFunction("silentmode");
  EXPECT_EQ(other->currentPopUpTag(), 5);
  EXPECT_EQ(other->popUpButton().indexOfSelectedItem(), 5);
  EXPECT_EQ(asks_.back(), "show SilentMode");
  // A panel not offered leaves the current one.
  other->changeFunction("MediaSetting");
  EXPECT_EQ(other->currentPopUpTag(), 5);
}

TEST_F(MainWindowTest, RequestsWaitForNoSheetAndAnIdlePrinter) {
  auto controller = make(model611());
  asks_.clear();
  // Requests made while the printer works are dropped, not queued. The log at the end holds
  // "media" from the later call but no "media new" from this one.
  functions_->working = true;
  controller->changeFunction("InkLevel");
  controller->startMediaUpdateWithIsNewLaunch(true);
  controller->startAutoPowerSetting();
  controller->startMasterSetUpAlignmentWithFunction(2);  // no guard
  EXPECT_EQ(asks_, std::vector<std::string>{"master 2"});
  functions_->working = false;
  // The printer is idle again by now, so only the open sheet can be what refuses the next change
  // of panel.
  auto sheet = std::make_shared<ui::Alert>();
  sheet->addButtonWithTitle("OK");
  ASSERT_TRUE(ui::beginSheetModalForWindow(sheet, *controller->window(), [](long) {}));
  controller->changeFunction("InkLevel");
  EXPECT_EQ(controller->currentPopUpTag(), 0);
  ui::endSheet(*controller->window(), 1000);
  controller->changeFunction("InkLevel");
  controller->startMediaUpdateWithIsNewLaunch(false);
  controller->startAutoPowerSetting();
  // "show InkLevel" appears once although the change was asked for three times: the first was
  // refused for the busy printer, the second for the sheet.
  EXPECT_EQ(asks_, (std::vector<std::string>{"master 2", "show InkLevel", "media", "power"}));
}

TEST_F(MainWindowTest, NoPanelShowsTheNotSupportedSheetWhichClosesTheWindow) {
  VQUtilityPrinterModel model = model611();
  model.zep_modelNumber = 999;  // no model list: no panel
  auto controller = make(model);
  EXPECT_TRUE(controller->isNotSupportPrinterFunctions());
  controller->showWindow();
  ui::Window* sheet = controller->window()->attachedSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(ui::find<ui::TextField>(*sheet->contentView(), "alertMessage")->stringValue(),
            "This utility offers no function for the printer on this connection.");
  // The button's click ends the sheet and then closes the window. The controller is still held
  // here, so its window can be asked whether it is visible.
  ASSERT_TRUE(ui::click(*ui::find<ui::Button>(*sheet->contentView(), "alertButton1000")));
  EXPECT_FALSE(controller->window()->isVisible());
  // The report carries the queue's name and the model name, not the printer name "Studio 611" of
  // the title.
  EXPECT_EQ(asks_.back(), "closed q611 KLV-S1000");
}

TEST_F(MainWindowTest, TheCheckFileMakesTheModelSimplexOnlyWithANonZeroValue) {
  // This version together with the developer folder brings "MediaSetting" into the lists below;
  // the first test has neither and does not see it.
  suitetest::ScopedEnvironment version("KELVO_OS_VERSION", "10.7.0");
  const std::filesystem::path folder = caretaker::developerFolderPath();
  std::filesystem::create_directories(folder);
  // Simplex takes away "TestPrint", "InkLevel" and "MediaInformation", which leaves six of the
  // nine panels.
  const Panels simplex = {"Cleaning", "CustomSetting", "SilentMode", "PowerSetting", "MediaSetting",
                          "AccountSetting"};
  const Panels notSimplex = {"Cleaning", "TestPrint", "InkLevel", "MediaInformation", "CustomSetting",
                             "SilentMode", "PowerSetting", "MediaSetting", "AccountSetting"};
  // The third text shows that blanks and a line break before a key are skipped and that ";"
  // separates entries. The fourth shows that the whole key must match, since "NotSimplex" also
  // ends in "Simplex".
  const std::tuple<std::string, int, Panels> cases[] = {
      {"IsSimplex=0", 2, notSimplex},
      {"IsSimplex=1", 2, simplex},
      {"\n IsSimplex=1;PrinterNumber=611", 2, simplex},
      {"NotSimplex=1", 2, notSimplex},
      {"IsSimplex=1", 0, notSimplex},  // only in the interface check mode
  };
  for (const auto& [text, mode, panels] : cases) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // controller below reads it. Opening it again replaces the previous case's text.
    std::ofstream(folder / "ZEPUICheck.txt") << text;
    EXPECT_EQ(make(model611(), std::nullopt, mode)->popUpFunctions(), panels) << text << " " << mode;
  }
  // "PrinterNumber" names another model's list.
  std::ofstream(folder / "ZEPUICheck.txt") << "PrinterNumber=999";
  // The file's number wins over the model's own 611, with the same result as a model numbered 999:
  // no panel to offer.
  EXPECT_TRUE(make(model611(), std::nullopt, 2)->isNotSupportPrinterFunctions());
}

}  // namespace
