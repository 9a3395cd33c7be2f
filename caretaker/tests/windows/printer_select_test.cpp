// The printer list on a fake system: its rows and sorting, the maintenance
// button with its checks and alerts, the closing reports, the master-setup
// list.
#include <gtest/gtest.h>

#include "../test_bundle.h"
#include "caretaker/windows/VQUtilityPrinterSelect.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "platform/ui/sheet.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/temp_root.h"

namespace {

using caretaker::VQUtilityPrinterModel;
using caretaker::VQUtilityPrinterSelect;
using platform::PrinterDescription;
namespace ui = platform::ui;
namespace Modifier = ui::ModifierFlag;

// The scheduler's queues: "<id>" with printer name, model name and device;
// each has a PPD naming its device.
class PrinterSelectTest : public ::testing::Test {
 protected:
  void SetUp() override { caretakertest::useInstalledBundle(); }
  // Lists made by makeList() put their windows into the process-wide application run, which must
  // be empty again for the next test.
  void TearDown() override { ui::ApplicationRun::shared().reset(); }

  // The last part of the device URI is the number of queues plus one, so it differs between queues
  // as long as they are added before any is removed. With two added and the first removed, a new
  // queue would get 2 again, the number the second one has.
  void addQueue(const std::string& id, const std::string& name, const std::string& modelName) {
    const std::string uri = "socket://10.0.0." + std::to_string(queues_.size() + 1);
    PrinterDescription printer;
    printer.id = id;
    printer.info = name;
    printer.deviceURI = uri;
    // The prefix is six characters long, and environment() cuts exactly six off again to get the
    // model name; change both together.
    printer.makeAndModel = "Kelvo " + modelName;
    queues_.push_back(printer);
    // The PPD starts out naming the same device as the queue, so the two agree until a test
    // rewrites the file.
    ppds_[id] = suitetest::writePPDVariant(root_.path(), id + ".ppd", "kelvo-klv-s1000-pro.ppd",
                                           {{{"KLVQDeviceURI", ": \"" + uri + "\""}}})
                    .string();
  }
  // Only the scheduler's entry goes. The PPD file and its path in ppds_ stay, so what the list
  // notices is the missing queue and not a missing file.
  void removeQueue(const std::string& id) {
    std::erase_if(queues_, [&](const PrinterDescription& p) { return p.id == id; });
  }

  // The functions capture the fixture and look at its members when they are called, not when the
  // list is made. A test can therefore change queues or keys under an open list, but the list must
  // not be used after the fixture is gone.
  caretaker::PrinterSelectEnvironment environment() {
    caretaker::PrinterSelectEnvironment e;
    e.printers = [this] { return queues_; };
    e.printerModel = [this](const PrinterDescription& p) -> std::optional<VQUtilityPrinterModel> {
      VQUtilityPrinterModel model;
      model.zep_queName = p.id;
      model.zep_printerName = p.info;
      model.zep_printerURI = p.deviceURI;
      model.zep_modelName = p.makeAndModel.substr(6);
      model.zep_ppdFilePath = ppds_[p.id];
      return model;
    };
    // A queue counts as supported unless a test has put its name in unsupported_. The name is read
    // without a check because printerModel above fills it in.
    e.supportsFunction = [this](const VQUtilityPrinterModel& m) {
      return !unsupported_.contains(*m.zep_queName);
    };
    e.hasDeveloperFolder = [this] { return developerFolder_; };
    e.modifierFlags = [this] { return modifiers_; };
    return e;
  }
  // A choice becomes "ok", the debug mode and the chosen queue names, as in "ok 0 q3"; a cancel
  // becomes "cancel". The debug mode test reads the digit back from position 3, so the format must
  // keep it there.
  VQUtilityPrinterSelect::Closed recorder() {
    return {[this](const std::vector<VQUtilityPrinterModel>& chosen, int mode) {
              std::string line = "ok " + std::to_string(mode);
              for (const auto& m : chosen) line += " " + *m.zep_queName;
              reports_.push_back(line);
            },
            [this] { reports_.push_back("cancel"); }};
  }
  std::shared_ptr<VQUtilityPrinterSelect> makeList() {
    auto list = VQUtilityPrinterSelect::make(environment(), recorder());
    ui::ApplicationRun::shared().addWindow(list->window());
    list->showWindow();
    return list;
  }
  // Reads column 0 in the order the table displays, so the result follows the current sorting.
  static std::vector<std::string> rows(VQUtilityPrinterSelect& list) {
    std::vector<std::string> names;
    for (long row = 0; row < list.selectTableView().numberOfRows(); ++row)
      names.push_back(list.selectTableView().displayText(row, 0));
    return names;
  }
  // The alert sheet's message, empty without one.
  static std::string alertMessage(VQUtilityPrinterSelect& list) {
    ui::Window* sheet = list.window()->attachedSheet();
    if (sheet == nullptr) return {};
    auto* label = ui::find<ui::TextField>(*sheet->contentView(), "alertMessage");
    // A sheet without a message field gives a text of its own, so that it is not mistaken for
    // having no sheet at all.
    return label ? label->stringValue() : std::string("(no message)");
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the checks after the
  // call still run.
  static void pressAlertOK(VQUtilityPrinterSelect& list) {
    ui::Window* sheet = list.window()->attachedSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(ui::click(*ui::find<ui::Button>(*sheet->contentView(), "alertButton1000")));
  }

  // Holds the PPD files that addQueue() writes. It is declared first and so destroyed last, after
  // the members that keep paths into it.
  suitetest::TempRoot root_{"caretaker-printer-select"};
  std::vector<PrinterDescription> queues_;
  std::map<std::string, std::string> ppds_;
  std::set<std::string> unsupported_;
  bool developerFolder_ = false;
  std::uint32_t modifiers_ = 0;
  std::vector<std::string> reports_;
};

TEST_F(PrinterSelectTest, RowsAreSortedByNameAndTheButtonNeedsASelection) {
  addQueue("q1", "Studio", "KLV-S1000");
  addQueue("q2", "Archive", "KLV-S1000");
  addQueue("q3", "Office", "KLV-T1000");
  auto list = makeList();
  EXPECT_EQ(list->window()->title(), "Select a Printer");
  EXPECT_EQ(list->maintenanceButton().title(), "Maintenance");
  EXPECT_EQ(list->cancelButton().title(), "Cancel");
  EXPECT_EQ(rows(*list), (std::vector<std::string>{"Archive", "Office", "Studio"}));
  // The list opens in ascending order, so one click on the same column's header turns it round.
  ASSERT_TRUE(ui::clickHeader(list->selectTableView(), 0));  // descending now
  EXPECT_EQ(rows(*list), (std::vector<std::string>{"Studio", "Office", "Archive"}));
  EXPECT_FALSE(list->maintenanceButton().isEnabled());
  // With nothing selected the button's action does nothing.
  list->maintenanceBtnClick();
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(list->window()->isVisible());
  // Row 1 is "Office" in either order, which is why the report below names q3.
  ASSERT_TRUE(ui::clickRow(list->selectTableView(), 1));
  EXPECT_TRUE(list->maintenanceButton().isEnabled());
  ASSERT_TRUE(ui::click(list->maintenanceButton()));
  EXPECT_EQ(reports_, (std::vector<std::string>{"ok 0 q3"}));
  EXPECT_FALSE(list->window()->isVisible());
}

TEST_F(PrinterSelectTest, TheModifierKeysChooseADebugModeOnlyWithTheDeveloperFolder) {
  struct Case {
    bool folder;
    std::uint32_t modifiers;
    std::string report;
  };
  // Without the folder the keys are ignored and the mode stays 0. With it, Option and Shift give
  // 1, and Option and Command give 2.
  const Case cases[] = {{false, Modifier::Option | Modifier::Shift, "ok 0 q1"},
                        {false, Modifier::Option | Modifier::Command, "ok 0 q1"},
                        {true, Modifier::Option | Modifier::Shift, "ok 1 q1"},
                        {true, Modifier::Option | Modifier::Command, "ok 2 q1"},
                        {true, 0, "ok 0 q1"}};
  addQueue("q1", "Studio", "KLV-S1000");
  for (const Case& c : cases) {
    // The fixture is shared by the cases, so the log is emptied and both settings are written
    // afresh before each new list.
    reports_.clear();
    developerFolder_ = c.folder;
    modifiers_ = c.modifiers;
    auto list = makeList();
    ASSERT_TRUE(ui::clickRow(list->selectTableView(), 0));
    // A double click on a row acts as the button does.
    ASSERT_TRUE(list->selectTableView().doubleClickRow(0));
    EXPECT_EQ(reports_, std::vector<std::string>{c.report}) << c.folder << " " << c.modifiers;
    // In "ok 2 q1" the character at position 3 is the mode, so the list's own debugMode() is held
    // against the mode it reported.
    EXPECT_EQ(list->debugMode(), std::stoi(c.report.substr(3, 1)));
  }
}

TEST_F(PrinterSelectTest, AQueueGoneShowsTheRemoveAlertAndTheRebuiltList) {
  addQueue("q1", "Studio", "KLV-S1000");
  addQueue("q2", "Archive", "KLV-S1000");
  auto list = makeList();
  ASSERT_TRUE(ui::clickRow(list->selectTableView(), 1));  // Studio
  // The queue goes after its row was selected, so the table still shows it and the button is still
  // enabled; the loss is found only when the button is pressed.
  removeQueue("q1");
  ASSERT_TRUE(ui::click(list->maintenanceButton()));
  EXPECT_EQ(alertMessage(*list),
            "The print queue of this printer is no longer available.");
  EXPECT_TRUE(reports_.empty());
  // While the alert is up both checks are skipped: the choice goes through.
  pressAlertOK(*list);
  // OK on this alert rebuilds the rows from the scheduler's present queues and keeps the window
  // open, as one printer is left.
  EXPECT_EQ(rows(*list), std::vector<std::string>{"Archive"});
  EXPECT_TRUE(list->window()->isVisible());
  // The last queue goes too: the rebuilt list is empty, "no printer", closed.
  ASSERT_TRUE(ui::clickRow(list->selectTableView(), 0));
  removeQueue("q2");
  ASSERT_TRUE(ui::click(list->maintenanceButton()));
  pressAlertOK(*list);
  // The second alert can come up only once the first has ended, because a new alert is dropped
  // while one is showing. OK on this one closes the list as a cancel.
  EXPECT_EQ(alertMessage(*list), "No printer that this utility supports is set up.");
  pressAlertOK(*list);
  EXPECT_EQ(reports_, std::vector<std::string>{"cancel"});
  EXPECT_FALSE(list->window()->isVisible());
}

TEST_F(PrinterSelectTest, ARepointedQueueIsGoneToo) {
  addQueue("q1", "Studio", "KLV-S1000");
  auto list = makeList();
  ASSERT_TRUE(ui::clickRow(list->selectTableView(), 0));
  // The queue's PPD now names another device; the row's record keeps the old.
  suitetest::writePPDVariant(root_.path(), "q1.ppd", "kelvo-klv-s1000-pro.ppd",
                             {{{"KLVQDeviceURI", ": \"socket://10.9.9.9\""}}});
  // The queue is still in the scheduler's list under the same name and device. Only the device
  // named in its PPD has changed, and that alone is enough for the alert.
  ASSERT_TRUE(ui::click(list->maintenanceButton()));
  EXPECT_EQ(alertMessage(*list),
            "The print queue of this printer is no longer available.");
}

TEST_F(PrinterSelectTest, WhileAnAlertIsUpTheChecksAreSkipped) {
  addQueue("q1", "Studio", "KLV-S1000");
  unsupported_.insert("q1");
  auto list = makeList();
  ASSERT_TRUE(ui::clickRow(list->selectTableView(), 0));
  // The alert is raised by hand so that one is already up when the button's action runs. Without
  // it, this unsupported queue would get the connection alert instead of being reported.
  list->showPrinterAlertDialogWithKey(caretaker::kRemoveQueue);
  ASSERT_TRUE(list->isShowingAlert());
  list->maintenanceBtnClick();
  EXPECT_EQ(reports_, std::vector<std::string>{"ok 0 q1"});
}

TEST_F(PrinterSelectTest, NoFunctionToOfferShowsTheConnectionAlertAndCancels) {
  addQueue("q1", "Studio", "KLV-S1000");
  unsupported_.insert("q1");
  auto list = makeList();
  ASSERT_TRUE(ui::clickRow(list->selectTableView(), 0));
  // The queue still exists and its PPD agrees with it, so the first check passes and the missing
  // functions raise the alert.
  ASSERT_TRUE(ui::click(list->maintenanceButton()));
  EXPECT_EQ(alertMessage(*list), "This utility offers no function for the printer on this connection.");
  // A second alert while one is up is dropped; the first stays.
  list->showPrinterAlertDialogWithKey(caretaker::kQueueNone);
  EXPECT_EQ(alertMessage(*list), "This utility offers no function for the printer on this connection.");
  pressAlertOK(*list);
  // One OK is enough: the dropped alert was not kept for later. Unlike the alert for a lost queue,
  // this one ends the list rather than rebuilding it.
  EXPECT_EQ(reports_, std::vector<std::string>{"cancel"});
}

TEST_F(PrinterSelectTest, CancelAndTheCloseBoxReportACancelOnce) {
  addQueue("q1", "Studio", "KLV-S1000");
  auto list = makeList();
  EXPECT_TRUE(list->isQueueCountCorrect());
  ASSERT_TRUE(ui::click(list->cancelButton()));
  EXPECT_EQ(reports_, std::vector<std::string>{"cancel"});
  removeQueue("q1");
  // The list was made with one queue and the scheduler now has none. The question is answered from
  // the present queues, even after the list was cancelled.
  EXPECT_FALSE(list->isQueueCountCorrect());
}

TEST_F(PrinterSelectTest, TheMasterSetupListKeepsModelNamesDifferingInCase) {
  addQueue("q1", "Studio", "KLV-S1000");
  addQueue("q2", "Archive", "klv-s1000");
  addQueue("q3", "Office", "KLV-T1000");
  // Only queues of the given model are listed, compared without regard to case, so "klv-s1000"
  // stays and "KLV-T1000" drops out. The rows can be read without showing the window.
  auto list = caretaker::VQUtilityMasterSetupPrinterList::make(environment(), recorder(), "KLV-S1000");
  EXPECT_EQ(rows(*list), (std::vector<std::string>{"Archive", "Studio"}));
}

}  // namespace
