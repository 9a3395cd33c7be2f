// The layout's print-panel accessory against a private scheduler: queues of
// a model the layout supports ("layout": a hardware bottom margin of 14.17,
// 1000 points wide), one it does not ("other") and a model of the table
// ("t1000": at least 576 points long, no hardware margins). The printer and
// menu notifications come as the print panel sends them: the pop-ups' own
// notifications from a real choice, the printer change once the print info
// has the new printer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pagearranger/print/ZEPFLPrintpanelAccessoryViewController.h"
#include "platform/core/notification_center.h"
#include "platform/printdialog/pde_interface.h"
#include "platform/printing/print_settings_values.h"
#include "platform/ui/bindings.h"
#include "platform/ui/popup_button.h"
#include "platform/ui/testing.h"
#include "print_queues.h"
#include "suitetest/fixture_files.h"

namespace {

using namespace pagearranger;
using platform::Value;

class AccessoryQueues : public test::PrintQueues {
 protected:
  static void SetUpTestSuite() {
    PrintQueues::SetUpTestSuite();
    if (HasFatalFailure()) return;
    const auto ppd =
        suitetest::sourceRoot() / "testing/fixtures/ppd/foreign-kelvo-klv-t1000-pro.ppd";
    ASSERT_TRUE(cupsd_->addQueue("t1000", ppd, "file:///dev/null").ok());
  }
};

// A paper of the size whose bottom margin is bottom.
std::shared_ptr<platform::PageFormat> pageFormatOf(double width, double height, double bottom) {
  platform::PMPaper paper;
  paper.paperID = paper.name = "Custom";
  paper.width = width;
  paper.height = height;
  paper.margins = {8.5, 8.5, bottom, 8.5};
  return platform::PMCreatePageFormatWithPMPaper(paper);
}

// The panel's pop-ups: the printers by name, and the panes with this
// application's first.
struct PanelMenus {
  platform::ui::PopUpButton printers;
  platform::ui::PopUpButton panes;
  PanelMenus() {
    printers.addItemsWithTitles({"layout", "other", "t1000"});
    panes.addItemsWithTitles({kApplicationDisplayName, "Layout", "Printer Options"});
  }
};

// What the panel does: choose an item of one of its pop-ups, change the
// printer, the destination paper or the orientation.
using PanelStep = std::function<void(PanelMenus&, platform::PrintInfo&)>;

PanelStep choosePrinter(const std::string& queue) {
  return [queue](PanelMenus& menus, platform::PrintInfo& info) {
    platform::ui::MenuItem* item =
        menus.printers.itemAtIndex(menus.printers.menu()->indexOfItemWithTitle(queue));
    ASSERT_NE(item, nullptr);
    // The pop-up's will-send-action comes before its action changes the
    // printer, then the panel says the printer changed.
    ASSERT_TRUE(platform::ui::choose(menus.printers, *item));
    ASSERT_EQ(info.setPrinter(queue), platform::kPMNoError);
    platform::NotificationCenter::defaultCenter().post(platform::kPMPrinterChangedNotification);
  };
}

PanelStep choosePane(long index) {
  return [index](PanelMenus& menus, platform::PrintInfo&) {
    ASSERT_TRUE(platform::ui::choose(menus.panes, *menus.panes.itemAtIndex(index)));
  };
}

PanelStep changeDestinationPaper() {
  return [](PanelMenus&, platform::PrintInfo&) {
    platform::NotificationCenter::defaultCenter().post(
        platform::kPMPrintDestinationPaperDidChangeNotification);
  };
}

PanelStep setting(const char* key, std::optional<std::string> value) {
  return [key, value](PanelMenus&, platform::PrintInfo& info) {
    if (value)
      info.printSettings().setValue(key, Value(*value));
    else
      platform::PMPrintSettingsRemoveValue(info.printSettings(), key);
  };
}

constexpr const char* kMapped = "com.apple.print.PageToPaperMappingMediaName";

struct AccessoryCase {
  const char* name;
  const char* startPrinter;
  bool startEnabled;
  double fullWidth;    // the full-size paper (height 1000)
  double cutHeight;    // the cut-size paper (width 500)
  double cutBottom;    // its bottom margin
  std::vector<PanelStep> steps;
  bool enabled;        // the document reads it at the end
  bool boxEnabled;
};

TEST_F(AccessoryQueues, NotificationsReEvaluateTheChosenPrinter) {
  suitetest::TempRoot home("kelvo-accessory");
  const AccessoryCase cases[] = {
      {"an unsupported printer greys it out",
       "layout", true, 600, 800, 14.17, {setting(kMapped, "A4"), choosePrinter("other")},
       false, false},
      {"a supported printer afterwards enables it again",
       "layout", true, 600, 800, 14.17,
       {setting(kMapped, "A4"), choosePrinter("other"), choosePrinter("layout")}, true, true},
      {"started disabled, no notification enables it",
       "layout", false, 600, 800, 14.17,
       {setting(kMapped, "A4"), choosePrinter("layout"), changeDestinationPaper(), choosePane(0),
        choosePane(1)},
       false, false},
      {"the menu change after a paper change is ignored once",
       "layout", true, 600, 800, 14.17,
       {setting(kMapped, "A4"), setting("KLVQOutputType", "1"), changeDestinationPaper(),
        choosePane(0)},
       true, true},
      {"the next pane change re-evaluates: sheet output forbids the option",
       "layout", true, 600, 800, 14.17,
       {setting(kMapped, "A4"), setting("KLVQOutputType", "1"), changeDestinationPaper(),
        choosePane(0), choosePane(0)},
       false, false},
      {"fit to roll 3 on a supported printer with a plain mapping",
       "layout", true, 600, 800, 14.17,
       {setting(kMapped, "A4"), setting("KLVQFitRollPaperWidth", "3"), choosePrinter("layout")},
       false, false},
      {"a full-bleed mapped paper at a printer change: enabled kept",
       "layout", true, 600, 800, 14.17,
       {setting(kMapped, "A2.FullBleed"), choosePrinter("layout")}, true, false},
      {"a sheet mapped paper at a printer change: both off",
       "layout", true, 600, 800, 14.17,
       {setting(kMapped, "A3.Sheet"), choosePrinter("layout")}, false, false},
      {"no mapped paper at a printer change: both off",
       "layout", true, 600, 800, 14.17, {setting(kMapped, std::nullopt), choosePrinter("layout")},
       false, false},
      // The t1000 prints at least 576 long and has no hardware bottom
      // margin: 500 + (0 - 0) < 576.
      {"a cut paper shorter than the printer's shortest print",
       "layout", true, 600, 500, 0, {setting(kMapped, "A4"), choosePrinter("t1000")}, false, false},
      {"a sheet wider than the printer prints",
       "layout", true, 1200, 800, 14.17, {setting(kMapped, "A4"), choosePrinter("layout")},
       false, false},
      {"a paper change on a supported printer follows the mapping",
       "layout", true, 600, 800, 14.17, {setting(kMapped, "A3.Sheet"), changeDestinationPaper()},
       false, false},
  };
  for (const AccessoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::UserDefaults defaults("com.kelvo.test.accessory");
    auto info = std::make_shared<platform::PrintInfo>();
    ASSERT_EQ(info->setPrinter(c.startPrinter), platform::kPMNoError);
    PanelMenus menus;
    ZEPFLPrintpanelAccessoryViewController accessory(defaults);
    accessory.setRepresentedPrintInfo(info);
    accessory.setEnabled(c.startEnabled);
    accessory.setPageFormat(pageFormatOf(c.fullWidth, 1000, 8.5),
                            pageFormatOf(500, c.cutHeight, c.cutBottom));
    accessory.setStartUp();
    accessory.cutMarginCheckBox();  // the panel shows the pane
    for (const PanelStep& step : c.steps) step(menus, *info);
    EXPECT_EQ(accessory.enabled(), c.enabled);
    EXPECT_EQ(accessory.cutMarginCheckBox().isEnabled(), c.boxEnabled);
    accessory.removeObserver();
  }
}

TEST_F(AccessoryQueues, TheLatchesHoldUntilAPrinterFits) {
  suitetest::TempRoot home("kelvo-accessory");
  platform::UserDefaults defaults("com.kelvo.test.accessory");
  auto info = std::make_shared<platform::PrintInfo>();
  ASSERT_EQ(info->setPrinter("layout"), platform::kPMNoError);
  info->printSettings().setValue(kMapped, Value("A4"));
  ZEPFLPrintpanelAccessoryViewController accessory(defaults);
  accessory.setRepresentedPrintInfo(info);
  accessory.setEnabled(true);
  accessory.setPageFormat(pageFormatOf(600, 1000, 8.5), pageFormatOf(500, 800, 14.17));
  accessory.setStartUp();
  PanelMenus menus;
  choosePrinter("other")(menus, *info);
  EXPECT_FALSE(accessory.isSupportPrinter());
  // A paper change or a pane change does not lift the latch.
  changeDestinationPaper()(menus, *info);
  choosePane(0)(menus, *info);
  EXPECT_FALSE(accessory.enabled());
  // The pane menu's action names this pane: the next change of its item
  // re-evaluates.
  choosePrinter("layout")(menus, *info);
  EXPECT_TRUE(accessory.isSupportPrinter());
  EXPECT_TRUE(accessory.isSupportSize());
  EXPECT_TRUE(accessory.enabled());
  choosePane(0)(menus, *info);
  EXPECT_FALSE(accessory.moveFLPanel()) << "re-evaluated, the pane move is done";
}

TEST_F(AccessoryQueues, OrientationChangesTurnBothPageFormats) {
  suitetest::TempRoot home("kelvo-accessory");
  platform::UserDefaults defaults("com.kelvo.test.accessory");
  auto info = std::make_shared<platform::PrintInfo>();
  ASSERT_EQ(info->setPrinter("layout"), platform::kPMNoError);
  auto full = pageFormatOf(600, 1000, 8.5), cut = pageFormatOf(500, 800, 14.17);
  ZEPFLPrintpanelAccessoryViewController accessory(defaults);
  accessory.setRepresentedPrintInfo(info);
  accessory.setPageFormat(full, cut);
  platform::PMCopyPageFormat(*full, info->pageFormat());
  platform::PMSetOrientation(info->pageFormat(), platform::kPMLandscape);
  auto& centre = platform::NotificationCenter::defaultCenter();
  // A change of another preset key leaves the formats alone.
  centre.post(platform::kNSPrintInfoDidChangeNotification, nullptr,
              {{"com.apple.print.preset.Scaling", Value(100)}});
  EXPECT_EQ(full->orientation, platform::kPMPortrait);
  centre.post(platform::kNSPrintInfoDidChangeNotification, nullptr,
              {{platform::kPrintPresetOrientationKey, Value(2)}});
  EXPECT_EQ(full->orientation, platform::kPMLandscape);
  EXPECT_EQ(cut->orientation, platform::kPMLandscape);
  EXPECT_EQ(info->orientation(), platform::kPMLandscape);
}

TEST_F(AccessoryQueues, TheCheckBoxIsRememberedForTheNextRun) {
  suitetest::TempRoot home("kelvo-accessory");
  platform::UserDefaults defaults("com.kelvo.test.accessory");
  {
    ZEPFLPrintpanelAccessoryViewController first(defaults);
    EXPECT_TRUE(first.noPrint()) << "no default yet: checked";
    first.setRepresentedPrintInfo(std::make_shared<platform::PrintInfo>());
    first.setEnabled(true);
    platform::ui::Button& box = first.cutMarginCheckBox();
    EXPECT_EQ(box.state(), 1);
    EXPECT_EQ(box.title(), printAccessoryText("PA_TITLE"));
    ASSERT_TRUE(platform::ui::click(box));
    EXPECT_FALSE(first.noPrint());
    const auto summary = first.localizedSummaryItems();
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].description, printAccessoryText("PA_TXT_SUMMARY_OFF"));
  }
  ZEPFLPrintpanelAccessoryViewController next(defaults);
  EXPECT_FALSE(next.noPrint());
  EXPECT_FALSE(defaults.boolean(kAutoCutWhenPrintingKey));
}

}  // namespace
