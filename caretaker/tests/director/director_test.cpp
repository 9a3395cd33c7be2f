// The director with a window controller and function views of the tests'
// own, on a private main loop with a manual clock: which notifications it
// hears, what it hands to the status sheet and the current view and in
// which order, the panel switch, the hand-over between the cleaning and
// test print views and the window's close while a job runs.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

#include "../sheets/sheet_test_support.h"
#include "caretaker/VQUtilityDirector.h"
#include "caretaker/VQUtilityPanelLayouts.h"
#include "caretaker/VQUtilityPanelTexts.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "caretaker/request_wait.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"

namespace caretakertest {
namespace {

using namespace std::chrono_literals;
using caretaker::ViewController;
using caretaker::VQUtilityDirector;
using caretaker::VQUtilityPrinterModel;
using platform::Dictionary;
using platform::Notification;

constexpr const char* kWaiting = "Waiting for the printer\u2026";

// What the views were told, in order; onUpdate runs after a view recorded
// an update (a view that starts its next request there).
struct Log {
  std::vector<std::string> entries;
  std::function<void()> onUpdate;
};

// A function view of the tests' own: records its hooks, and whether the
// window's status sheet was up when it heard a status.
class RecordingView : public ViewController {
 public:
  RecordingView(std::string name, Log& log, platform::ui::View* mainView)
      : ViewController(nullptr, nullptr, nullptr, mainView), name_(std::move(name)), log_(log) {
    setZep_functionView(
        platform::ui::View::make(mainView != nullptr ? mainView->bounds() : platform::ui::Rect{}));
  }
  void setupView() override { log_.entries.push_back(name_ + " setup"); }
  void update(const Notification& n) override {
    ViewController::update(n);
    log_.entries.push_back(
        name_ + " update " +
        std::to_string(n.userInfo.get(servicekit::ZEPPMStatusCodeKey).intValue()));
    if (log_.onUpdate) log_.onUpdate();
  }
  void zepHandleEvent(const Notification* event) override {
    std::string what = event == nullptr ? std::string("none")
                                        : event->userInfo.get("ZEPJUtilityRequest").stringValue();
    log_.entries.push_back(name_ + " handle " + what);
  }

 private:
  std::string name_;
  Log& log_;
};

class FakeWindowController : public caretaker::DirectedWindowController {
 public:
  explicit FakeWindowController(platform::ui::Window* window) : window_(window) {}
  platform::ui::Window* directorWindow() const override { return window_; }

 private:
  platform::ui::Window* window_;
};

VQUtilityPrinterModel modelFor(const std::string& queue) {
  VQUtilityPrinterModel model;
  model.zep_queName = queue;
  model.zep_modelName = "611";
  model.zep_modelNumber = 611;
  model.zep_controlType = "PrinterControlTypeCommandFilter";
  return model;
}

class Director : public SheetTest {
 protected:
  std::shared_ptr<VQUtilityDirector> makeDirector(const std::string& queue, Log& log) {
    VQUtilityDirector::Parts parts;
    parts.viewController = [&log](std::string_view panel, auto, auto, auto, auto,
                                  platform::ui::View* mainView) -> std::shared_ptr<ViewController> {
      return std::make_shared<RecordingView>(std::string(panel), log, mainView);
    };
    parts.latestAction = [this] { return latestAction; };
    auto director =
        VQUtilityDirector::make(modelFor(queue), &windowController, 0, parts, loop, center);
    director->prepareViews(mainView(), {"Cleaning", "TestPrint", "NoSuchPanel"});
    director->prepareNotifier();
    director->changePanel(mainView(), "Cleaning");
    return director;
  }
  platform::ui::View* mainView() { return mainWindow->contentView(); }
  static Dictionary status(int bits, const char* message = "Cleaning") {
    return {{servicekit::ZEPPMStatusCodeKey, bits},
            {servicekit::ZEPUtilityEventCode, 0},
            {servicekit::ZEPUtilityStatusMessage, message}};
  }
  // Posts as the maintenance framework does: from a thread of its own.
  void postFromWorker(const VQUtilityDirector& director, Dictionary info) {
    std::thread worker(
        [&] { center.post(director.zep_ncName(), director.zep_printerMaintenance().get(), info); });
    worker.join();
  }
  // Shows "First", then has a worker post the end and returns once the
  // worker waits in the notifier's stop loop, which waits on the clock that
  // nobody moves.
  std::thread workerWaitingInTheStopLoop(const VQUtilityDirector& director) {
    auto* kit = director.zep_printerMaintenance().get();
    const std::string name = director.zep_ncName();
    center.post(name, kit, status(servicekit::kZEPPMStatusStarted, "First"));
    loop.runPending();
    const auto notifier = director.zep_printerNotifier();
    std::thread worker(
        [this, name, kit] { center.post(name, kit, status(servicekit::kZEPPMStatusEnded)); });
    while (notifier->notifierState() != caretaker::VQPrinterNotifier::kStopped)
      std::this_thread::yield();
    return worker;
  }
  std::string shownMessage(const VQUtilityDirector& director) {
    auto& sheet = director.zep_printerNotifier()->zep_sheetController();
    return sheet.zep_isShown() ? sheet.zep_messageField()->stringValue() : "(hidden)";
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  platform::MainLoop loop{clock};
  platform::NotificationCenter center;
  FakeWindowController windowController{mainWindow.get()};
  std::optional<std::string> latestAction;
};

TEST_F(Director, TheViewCreatorKnowsEveryPanelByItsExactName) {
  using caretaker::VQUtilityViewCreator;
  const char* panels[] = {"Cleaning",
                          "TestPrint",
                          "InkLevel",
                          "InkCartridge",
                          "SilentMode",
                          "CustomSetting",
                          "PaperSourceSetting",
                          "PaperAllocation",
                          "ChangeInkTank",
                          "ChangeQKCartridge",
                          "RemainingInkLevelSetting",
                          "BatteryLevel",
                          "InkUsageControl",
                          "PowerSetting",
                          "ICCProfileDL",
                          "MediaSetting",
                          "AccountSetting",
                          "MediaInformation"};
  for (const char* panel : panels) {
    SCOPED_TRACE(panel);
    EXPECT_NE(VQUtilityViewCreator::viewInformationWithPanel(panel, "611"), nullptr);
    EXPECT_NE(VQUtilityViewCreator::localizeInformationWithPanel(panel, 611), nullptr);
  }
  for (const char* other : {"cleaning", "Cleaning ", "", "Maintenance"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(VQUtilityViewCreator::viewInformationWithPanel(other, "611"), nullptr);
    EXPECT_EQ(VQUtilityViewCreator::localizeInformationWithPanel(other, 611), nullptr);
  }
  // A panel with classes of its own gets them, not the generic ones.
  EXPECT_NE(dynamic_cast<caretaker::VQUtilityLocalizeCleaning*>(
                VQUtilityViewCreator::localizeInformationWithPanel("Cleaning", 611).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<caretaker::VQUtilityCleaningInformation*>(
                VQUtilityViewCreator::viewInformationWithPanel("Cleaning", "611").get()),
            nullptr);
}

// Function view libraries register their makers; the creator hands each
// maker what the director gave it and answers nothing for other panels.
TEST_F(Director, TheViewCreatorMakesOnlyRegisteredFunctionViews) {
  using caretaker::VQUtilityViewCreator;
  platform::ui::View mainView;
  const auto localize = VQUtilityViewCreator::localizeInformationWithPanel("Cleaning", 611);
  platform::ui::View* seenMainView = nullptr;
  std::shared_ptr<caretaker::VQUtilityLocalize> seenLocalize;
  VQUtilityViewCreator::registerViewController(
      "Cleaning", [&](auto, auto, auto, std::shared_ptr<caretaker::VQUtilityLocalize> texts,
                      platform::ui::View* view) {
        seenLocalize = texts;
        seenMainView = view;
        return std::shared_ptr<caretaker::ViewController>();
      });
  VQUtilityViewCreator::viewControllerWithPanel("Cleaning", nullptr, nullptr, nullptr, localize,
                                                &mainView);
  EXPECT_EQ(seenMainView, &mainView);
  EXPECT_EQ(seenLocalize, localize);
  seenMainView = nullptr;
  VQUtilityViewCreator::viewControllerWithPanel("TestPrint", nullptr, nullptr, nullptr, localize,
                                                &mainView);
  EXPECT_EQ(seenMainView, nullptr) << "an unregistered panel reached another panel's maker";
  VQUtilityViewCreator::registerViewController("Cleaning", nullptr);
  VQUtilityViewCreator::viewControllerWithPanel("Cleaning", nullptr, nullptr, nullptr, localize,
                                                &mainView);
  EXPECT_EQ(seenMainView, nullptr) << "a removed maker was still used";
}

TEST_F(Director, TheNotificationNameIsThePrefixAndTheQueueAndTheViewsAreMadePerPanel) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  EXPECT_EQ(director->zep_ncName(), "ZEPUtilityWindowUpdatekelvo611");
  EXPECT_EQ(director->zep_printerMaintenance()->notificationName(),
            std::optional<std::string>("ZEPUtilityWindowUpdatekelvo611"));
  EXPECT_EQ(director->zep_printerMaintenance()->notificationCenter(), &center);
  EXPECT_EQ(director->zep_viewControllerDic().size(), 2u) << "no view for an unknown panel";
  EXPECT_EQ(director->zep_localizeInformationDic().count("NoSuchPanel"), 0u);
  const auto& cleaning = director->zep_viewControllerDic().at("Cleaning");
  EXPECT_EQ(cleaning->zep_director(), director.get());
  EXPECT_EQ(cleaning->zep_window(), mainWindow.get());
  EXPECT_EQ(cleaning->zep_printerMaintenance(), director->zep_printerMaintenance());
  EXPECT_EQ(director->modelID(), 611);
}

TEST_F(Director, SwitchingShowsOneFunctionViewAndSetsItUpEveryTime) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  auto* cleaning = director->zep_viewControllerDic().at("Cleaning").get();
  auto* testPrint = director->zep_viewControllerDic().at("TestPrint").get();
  director->changePanel(mainView(), "TestPrint");
  director->changePanel(mainView(), "TestPrint");
  EXPECT_EQ(director->zep_currentViewController(), testPrint);
  EXPECT_EQ(cleaning->zep_functionView()->superview(), nullptr);
  EXPECT_EQ(testPrint->zep_functionView()->superview(), mainView());
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{"Cleaning setup", "TestPrint setup", "TestPrint setup"}));
  director->changePanel(mainView(), "InkLevel");  // no view: none shown
  EXPECT_EQ(director->zep_currentViewController(), nullptr);
  EXPECT_EQ(testPrint->zep_functionView()->superview(), nullptr);
}

TEST_F(Director, TwoWindowsHearOnlyTheirOwnQueueFromTheirOwnMaintenanceObject) {
  Log first, second;
  auto a = makeDirector("kelvo611", first);
  auto b = makeDirector("kelvo352", second);
  first.entries.clear();
  second.entries.clear();
  postFromWorker(*a, status(servicekit::kZEPPMStatusCancelled));
  // The right name from another sender is not heard.
  center.post(a->zep_ncName(), b->zep_printerMaintenance().get(),
              status(servicekit::kZEPPMStatusCancelled));
  loop.runPending();
  EXPECT_EQ(first.entries, (std::vector<std::string>{"Cleaning update 32"}));
  EXPECT_TRUE(second.entries.empty());
}

TEST_F(Director, AJobsEndUpdatesTheSheetThenEndsItThenTellsTheView) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  log.entries.clear();
  clock->setAutoAdvance(true);  // the worker's stop wait runs on virtual time
  postFromWorker(*director, status(servicekit::kZEPPMStatusStarted | servicekit::kZEPPMStatusEnded,
                                   "Started"));
  clock->setAutoAdvance(false);
  loop.runPending();
  auto& sheet = director->zep_printerNotifier()->zep_sheetController();
  EXPECT_EQ(sheet.zep_messageField()->stringValue(), "Started") << "the sheet was updated";
  EXPECT_FALSE(sheet.zep_isShown()) << "and ended";
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Cleaning update 5"}));

  // The end together with a queue that is gone: the view hears the end,
  // and no remove-queue alert comes up.
  log.entries.clear();
  postFromWorker(*director,
                 status(servicekit::kZEPPMStatusEnded | servicekit::kZEPPMStatusQueueInvalid));
  loop.runPending();
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Cleaning update 36868"}));
  EXPECT_EQ(mainWindow->attachedSheet(), nullptr);

  postFromWorker(*director, status(servicekit::kZEPPMStatusQueueInvalid));
  loop.runPending();
  EXPECT_NE(mainWindow->attachedSheet(), nullptr) << "the remove-queue alert";
}

TEST_F(Director, AWaitingJobShowsTheWaitingTextAndAStartClearsTheCancelledFlag) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  director->zep_printerNotifier()->setZep_isCancelled(true);
  EXPECT_TRUE(director->isStatusRequestCancelled());
  postFromWorker(*director, status(servicekit::kZEPPMStatusStarted, "Started"));
  EXPECT_FALSE(director->isStatusRequestCancelled());
  loop.runPending();
  for (int bits : {servicekit::kZEPPMStatusJobPending, servicekit::kZEPPMStatusJobHeld}) {
    SCOPED_TRACE(bits);
    clock->advance(1s);
    postFromWorker(*director, status(bits, "Raw text"));
    loop.runPending();
    EXPECT_EQ(shownMessage(*director), kWaiting);
    clock->advance(1s);
    postFromWorker(*director, status(servicekit::kZEPPMStatusProgress, "Printing"));
    loop.runPending();
  }
}

TEST_F(Director, AnEndPostedOnTheMainLoopIsTestedByTimersAndNeverWaitsThere) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  log.entries.clear();
  auto* kit = director->zep_printerMaintenance().get();
  center.post(director->zep_ncName(), kit, status(servicekit::kZEPPMStatusStarted, "First"));
  loop.runPending();
  clock->advance(100ms);
  center.post(director->zep_ncName(), kit, status(servicekit::kZEPPMStatusProgress, "Second"));
  loop.runPending();  // "Second" waits for its display timer (at 0.5 s)

  // A wait on this thread would move the clock by itself.
  clock->setAutoAdvance(true);
  const auto before = clock->now();
  center.post(director->zep_ncName(), kit, status(servicekit::kZEPPMStatusEnded));
  EXPECT_EQ(clock->now(), before) << "the main loop did not wait";
  clock->setAutoAdvance(false);

  for (int step = 0; step < 15 && log.entries.empty(); ++step) {
    clock->advance(100ms);
    loop.runPending();
  }
  EXPECT_EQ(
      director->zep_printerNotifier()->zep_sheetController().zep_messageField()->stringValue(),
      "Second")
      << "the last message was shown before the end";
  EXPECT_FALSE(director->zep_printerNotifier()->zep_sheetController().zep_isShown());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Cleaning update 4"}));
}

TEST_F(Director, ClosingTheWindowWhileAWorkerWaitsForTheSheetEndsTheWait) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  auto notifier = director->zep_printerNotifier();
  std::thread worker = workerWaitingInTheStopLoop(*director);
  director->windowWillClose();  // returns only once the worker's delivery returned
  worker.join();
  EXPECT_TRUE(notifier->zep_isCancelled());
  director.reset();
  notifier.reset();
  loop.runPending();  // what the worker handed to the main loop finds nobody
  EXPECT_TRUE(log.entries.size() == 1u) << "only the first setup";
}

TEST_F(Director, DroppedWhileAWorkerDeliversAnEndItIsDestroyedOnTheDroppingThread) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  auto notifier = director->zep_printerNotifier();
  std::weak_ptr<VQUtilityDirector> weak = director;
  std::thread worker = workerWaitingInTheStopLoop(*director);
  // The last reference goes here, while the worker is inside the delivery:
  // a worker holding one of its own would destroy the director, with its
  // maintenance object, on the status thread.
  auto kept = std::move(director);
  kept.reset();
  EXPECT_TRUE(weak.expired()) << "destroyed by the thread that let go of it";
  notifier->stopAndCancel();  // frees a worker still waiting, had it not been
  worker.join();
  notifier.reset();
  loop.runPending();
}

TEST_F(Director, FinishedRequestsAreHandedBetweenTheCleaningAndTestPrintViews) {
  struct Case {
    const char* action;
    const char* sender;
    const char* current;
    bool withEvent;
    std::vector<std::string> expected;
  };
  // Only rows that do not depend on the printer information's follow-up
  // flags: requests reported by the other view, the no-event request, the
  // status refresh and other actions.
  const Case cases[] = {
      {"ZEPUtilityCleaning", "TestPrint", "Cleaning", true, {"Cleaning handle "}},
      {"ZEPUtilityDeepCleaning", "TestPrint", "Cleaning", true, {"Cleaning handle "}},
      {"ZEPUtilityNozzleCheck", "Cleaning", "Cleaning", true, {"TestPrint handle "}},
      {nullptr, "TestPrint", "Cleaning", false, {"Cleaning handle none"}},
      {"ZEPUtilityUpdatePrinterStatus", "TestPrint", "Cleaning", true, {"TestPrint update 4"}},
      {"ZEPUtilityUpdatePrinterStatus", "TestPrint", "TestPrint", true, {}},
      {"ZEPUtilityPowerOff", "TestPrint", "Cleaning", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action != nullptr ? c.action : "(none)") + " from " + c.sender);
    Log log;
    auto director = makeDirector("kelvo611", log);
    director->changePanel(mainView(), c.current);
    log.entries.clear();
    latestAction = c.action != nullptr ? std::optional<std::string>(c.action) : std::nullopt;
    Notification event{director->zep_ncName(), director->zep_printerMaintenance().get(),
                       status(servicekit::kZEPPMStatusEnded)};
    director->notify(c.withEvent ? &event : nullptr,
                     *director->zep_viewControllerDic().at(c.sender));
    EXPECT_EQ(log.entries, c.expected);
  }
}

// A request runs from its start, heard at once on the starting thread,
// until the view has been told of its end: an end on its way to the main
// loop leaves it running, and an end counts only for the starts heard
// before it.
TEST_F(Director, ARequestRunsFromItsStartUntilTheViewHasHeardItsEnd) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  auto* kit = director->zep_printerMaintenance().get();
  const std::string name = director->zep_ncName();
  EXPECT_FALSE(director->isRequestRunning());

  center.post(name, kit, status(servicekit::kZEPPMStatusStarted));
  EXPECT_TRUE(director->isRequestRunning()) << "before the main loop ran";
  center.post(name, kit, status(servicekit::kZEPPMStatusProgress));
  postFromWorker(*director, status(servicekit::kZEPPMStatusCancelled));
  EXPECT_TRUE(director->isRequestRunning()) << "the view has not heard the end";
  // The next request starts while the first one's end waits for the loop.
  center.post(name, kit, status(servicekit::kZEPPMStatusStarted));
  loop.runPending();
  EXPECT_TRUE(director->isRequestRunning()) << "the first end does not end the second request";
  postFromWorker(*director, status(servicekit::kZEPPMStatusCancelled));
  loop.runPending();
  EXPECT_FALSE(director->isRequestRunning());

  // Start and end in one notification, the end through the notifier's stop.
  clock->setAutoAdvance(true);
  postFromWorker(*director, status(servicekit::kZEPPMStatusStarted | servicekit::kZEPPMStatusEnded));
  clock->setAutoAdvance(false);
  EXPECT_TRUE(director->isRequestRunning());
  loop.runPending();
  EXPECT_FALSE(director->isRequestRunning());

  // Statuses without a start (a refused request's error) start nothing;
  // a closed window hears no end, so nothing counts as running after it.
  center.post(name, kit, status(servicekit::kZEPPMStatusQueueInvalid));
  EXPECT_FALSE(director->isRequestRunning());
  center.post(name, kit, status(servicekit::kZEPPMStatusStarted));
  director->windowWillClose();
  EXPECT_FALSE(director->isRequestRunning());
  loop.runPending();
}

// The wait for no running request: it times out while the printer works,
// goes on while the view starts the next request as it hears an end, and
// returns once the view has heard the last end (or the window has gone).
TEST_F(Director, WaitingForNoRunningRequestEndsWithTheViewsLastEndOrTheTimeOut) {
  Log log;
  auto director = makeDirector("kelvo611", log);
  auto* kit = director->zep_printerMaintenance().get();
  const std::string name = director->zep_ncName();
  EXPECT_EQ(caretaker::waitUntilNoRequestRuns(director, 0s, loop),
            caretaker::RequestWait::NothingRuns);

  center.post(name, kit, status(servicekit::kZEPPMStatusStarted));
  clock->setAutoAdvance(true);  // the time-out passes on virtual time
  const auto started = clock->now();
  EXPECT_EQ(caretaker::waitUntilNoRequestRuns(director, 30s, loop),
            caretaker::RequestWait::TimedOut);
  EXPECT_EQ(clock->now() - started, 30s);

  // The view starts a second request when it hears the first end.
  log.entries.clear();
  bool startNext = true;
  log.onUpdate = [&] {
    if (std::exchange(startNext, false))
      center.post(name, kit, status(servicekit::kZEPPMStatusStarted));
  };
  postFromWorker(*director, status(servicekit::kZEPPMStatusEnded));
  EXPECT_EQ(caretaker::waitUntilNoRequestRuns(director, 30s, loop),
            caretaker::RequestWait::TimedOut);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Cleaning update 4"}));

  postFromWorker(*director, status(servicekit::kZEPPMStatusEnded));
  clock->setAutoAdvance(false);
  EXPECT_EQ(caretaker::waitUntilNoRequestRuns(director, 30s, loop),
            caretaker::RequestWait::NothingRuns);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"Cleaning update 4", "Cleaning update 4"}))
      << "returned after the view heard the second end";

  // The window goes while a request runs.
  center.post(name, kit, status(servicekit::kZEPPMStatusStarted));
  std::weak_ptr<VQUtilityDirector> weak = director;
  loop.post([&director] { director.reset(); });
  EXPECT_EQ(caretaker::waitUntilNoRequestRuns(weak, 30s, loop),
            caretaker::RequestWait::WindowClosed);
}

}  // namespace
}  // namespace caretakertest
