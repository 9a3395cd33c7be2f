// What the cleaning view's headless tests share: the installed bundle in
// English, a main window, the printer information of an installed model
// (with changes a test makes to its list), and a maintenance object over a
// scripted scheduler whose jobs end as the test says, so each request's
// command line and job title can be read back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "caretaker/VQPrinterInformation.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/maintenance/CleaningViewController.h"
#include "platform/ui/window.h"
#include "servicekit/Servicekit2.h"
#include "servicekit_test/notification_log.h"
#include "servicekit_test/scripted_printing_system.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace cleaningtest {

// One request as the scheduler received it: its command line and title.
struct SentRequest {
  std::string line;
  std::string title;
  bool operator==(const SentRequest&) const = default;
};
void PrintTo(const SentRequest& request, std::ostream* out);

// The facts of a queue the tests make up.
struct ModelFacts {
  std::int64_t model = 611;
  std::string controlType = "PrinterControlTypeCommandFilter";
  bool simplex = false;
  // Applied to the model list after it is read.
  std::function<void(platform::Dictionary& list)> change = {};
};

class CleaningTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The printer information of the installed model list, changed as asked.
  static std::shared_ptr<caretaker::VQPrinterInformation> printerInformation(
      const ModelFacts& facts);
  // A cleaning view of the model on the main window, with the maintenance
  // object of the scripted queue.
  std::unique_ptr<caretaker::CleaningViewController> makeView(const ModelFacts& facts);

  // The sheet the view shows now (null when none).
  caretaker::GuidanceSheetController* sheet(caretaker::CleaningViewController& view) const;
  template <class Sheet>
  Sheet* sheetAs(caretaker::CleaningViewController& view) const {
    return dynamic_cast<Sheet*>(sheet(view));
  }
  // Clicks OK (it must be enabled) or Cancel of the view's sheet.
  void clickOK(caretaker::CleaningViewController& view);
  void clickCancel(caretaker::CleaningViewController& view);
  // Waits for the next request's job to end and returns all sent so far.
  std::vector<SentRequest> waitForRequests(std::size_t count);
  std::vector<SentRequest> sentRequests() const;
  // The status notification of the ended request, as the director hands
  // it to the view.
  platform::Notification endedNotification() const;

  suitetest::ScopedEnvironment language_{"LANGUAGE", "en"};
  suitetest::TempRoot root_{"cleaning-view"};
  std::shared_ptr<servicekit::test::ScriptedPrintingSystem> system_ =
      std::make_shared<servicekit::test::ScriptedPrintingSystem>();
  std::optional<servicekit::test::ScopedPrintingSystem> installed_;
  servicekit::test::NotificationLog log_;
  std::shared_ptr<servicekit::Servicekit2> kit_;
  std::shared_ptr<platform::ui::Window> mainWindow_ =
      std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480});
  // The anchors the help opener was asked for.
  std::vector<std::optional<std::string>> helpAnchors_;
};

}  // namespace cleaningtest
