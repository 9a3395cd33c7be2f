// The hand-over of finished requests between the cleaning and the test
// print views: a cleaning may ask for a nozzle check, a nozzle check for a
// cleaning, and a request finished while the other view was shown goes to
// the view it belongs to.
#include "caretaker/VQUtilityDirector.h"
#include "servicekit/servicekit_keys.h"

namespace caretaker {

namespace {

constexpr std::string_view kCleaningPanel = "Cleaning";
constexpr std::string_view kTestPrintPanel = "TestPrint";
constexpr const char* kRequestKey = "ZEPJUtilityRequest";

bool isCleaningAction(std::string_view action) {
  return action == servicekit::ZEPUtilityCleaning || action == servicekit::ZEPUtilityDeepCleaning ||
         action == servicekit::ZEPUtilitySystemCleaning;
}

}  // namespace

void VQUtilityDirector::notify(const platform::Notification* event, ViewController& sender) {
  ViewController* cleaning = viewControllerOf(kCleaningPanel);
  ViewController* testPrint = viewControllerOf(kTestPrintPanel);
  // A request of its own, made by the director for the other view.
  auto request = [this](const char* action) {
    return platform::Notification{ncName_, this, platform::Dictionary{{kRequestKey, action}}};
  };

  if (event == nullptr) {
    // The test print view's result sheet asked for a cleaning.
    if (&sender == testPrint && cleaning != nullptr) cleaning->zepHandleEvent(nullptr);
    return;
  }
  const Text action = parts_.latestAction();
  if (!action) return;

  if (isCleaningAction(*action)) {
    if (&sender == cleaning) {
      if (testPrint != nullptr && printerInfo_->cleaningNeedNozzleCheck(action)) {
        const auto nozzleCheck = request(servicekit::ZEPUtilityNozzleCheck);
        testPrint->zepHandleEvent(&nozzleCheck);
      }
    } else if (cleaning != nullptr) {
      cleaning->zepHandleEvent(event);
    }
  } else if (*action == servicekit::ZEPUtilityNozzleCheck) {
    if (&sender == testPrint) {
      if (cleaning != nullptr && printerInfo_->testPrintNeedCleaning(action)) {
        const auto cleaningRequest = request(servicekit::ZEPUtilityCleaning);
        cleaning->zepHandleEvent(&cleaningRequest);
      }
    } else if (testPrint != nullptr) {
      testPrint->zepHandleEvent(event);
    }
  } else if (*action == servicekit::ZEPUtilityUpdatePrinterStatus) {
    if (current_ != nullptr && current_ == cleaning && testPrint != nullptr)
      testPrint->update(*event);
  }
}

}  // namespace caretaker
