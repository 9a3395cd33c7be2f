/*
 * Runs the utility's director against a private scheduler and simulated printers that one suite
 * shares. The suite set-up starts the chain and creates the queues; each test's set-up then
 * registers the cleaning view, so a DirectedWindow has to be built after that, because its
 * constructor asks the director for the "Cleaning" panel. A cleaning goes out through the view's
 * maintenance object, and statuses come back through update(), which logs them. The sheet is
 * sampled separately, by runUntil() while the loop runs, so a window left out of its list gets no
 * samples from it.
 */
#include "utility_chain.h"

#include <chrono>

#include "../test_bundle.h"
#include "caretaker/VQUtilityViewCreator.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/servicekit_keys.h"
#include "servicekit_test/maintenance_chain.h"

namespace caretakertest {

using namespace std::chrono_literals;

// ---- The tests' cleaning view.

CleaningTestView::CleaningTestView(std::shared_ptr<caretaker::VQPrinterInformation> printer,
                                   platform::ui::View* mainView)
    : ViewController(nullptr, std::move(printer), nullptr, mainView) {
  // Without a main view the function view gets an empty rectangle, so the view can be made on its
  // own.
  setZep_functionView(
      platform::ui::View::make(mainView != nullptr ? mainView->bounds() : platform::ui::Rect{}));
}

// False when no maintenance object was handed over, in which case nothing is sent; otherwise the
// result of sending.
bool CleaningTestView::clean() {
  if (!zep_printerMaintenance()) return false;
  zep_printerMaintenance()->setJobTitle("Cleaning");
  return zep_printerMaintenance()->cleaning("ZEPUtilityCleaning_All");
}

void CleaningTestView::update(const platform::Notification& notification) {
  // The base class handles the status first, so the sheet flag below describes the window after
  // that. Any attached sheet counts, not just the status sheet.
  ViewController::update(notification);
  const platform::ui::Window* window = zep_window();
  heard_.push_back(
      {static_cast<int>(notification.userInfo.get(servicekit::ZEPPMStatusCodeKey).intValue()),
       window != nullptr && window->attachedSheet() != nullptr});
}

// A status counts only if it carries all of the given bits: for bits 6, the codes 2, 6 and 7 count
// as two. Passing 0 counts every status heard.
int CleaningTestView::timesTold(int bits) const {
  int times = 0;
  for (const Heard& heard : heard_)
    if ((heard.code & bits) == bits) ++times;
  return times;
}

// ---- A main window and its director.

DirectedWindow::DirectedWindow(const caretaker::VQUtilityPrinterModel& model,
                               platform::MainLoop& loop, platform::NotificationCenter& center)
    : window_(std::make_shared<platform::ui::Window>(platform::ui::Size{640, 480})) {
  window_->setTitle(model.zep_queName.value_or(""));
  window_->setDelegate(this);
  director_ = caretaker::VQUtilityDirector::make(model, this, 0, {}, loop, center);
  // The views are prepared before the panel changes, and view() relies on "Cleaning" being the
  // current panel from here on.
  director_->prepareViews(window_->contentView(), {"Cleaning"});
  director_->prepareNotifier();
  director_->changePanel(window_->contentView(), "Cleaning");
}

DirectedWindow::~DirectedWindow() {
  // The delegate is cleared first because the window is shared and may outlive this object. The
  // director then goes while window_ still exists and directorWindow() can still answer.
  window_->setDelegate(nullptr);
  director_.reset();
}

CleaningTestView& DirectedWindow::view() const {
  // The cast is unchecked: it holds while the current panel is the one made by the creator that
  // SetUp() registers.
  return static_cast<CleaningTestView&>(*director_->zep_currentViewController());
}

void DirectedWindow::windowWillClose(platform::ui::Window&) {
  closed_ = true;
  director_->windowWillClose();
}

void DirectedWindow::closeWindow() { window_->close(); }

// Tells three cases apart: no sheet or no notifier, a sheet that is not the notifier's own shown
// one, and the status sheet, whose message is returned.
std::string DirectedWindow::sheetState() const {
  const auto notifier = director_->zep_printerNotifier();
  if (window_->attachedSheet() == nullptr || notifier == nullptr) return "(hidden)";
  auto& sheet = notifier->zep_sheetController();
  if (!sheet.zep_isShown() || window_->attachedSheet() != sheet.window()) return "(another sheet)";
  return sheet.zep_messageField()->stringValue();
}

void DirectedWindow::lookAtTheSheet() {
  std::string state = sheetState();
  // Only changes are kept: looks giving A, A, (hidden), A leave three entries.
  if (sheetStates_.empty() || sheetStates_.back() != state)
    sheetStates_.push_back(std::move(state));
}

// ---- The chain.

suitetest::SimPrinterQueue* UtilityEndToEnd::chain_ = nullptr;
suitetest::SimPrinter* UtilityEndToEnd::printer352_ = nullptr;
suitetest::TempRoot* UtilityEndToEnd::ppdRoot_ = nullptr;

// A failed ASSERT leaves only this function. If the chain does not start, printer352_ stays null
// and the checks in SetUp() fail each test that still runs.
void UtilityEndToEnd::SetUpTestSuite() {
  chain_ = new suitetest::SimPrinterQueue();
  ppdRoot_ = new suitetest::TempRoot("caretaker-e2e-ppd");
  auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
  options.schemes = {"usb"};
  ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
  // The second printer on its own loopback address, so that its ports are
  // its own.
  printer352_ = chain_->startAnotherPrinter(CARETAKER_SIM_SCENARIO_352, "127.0.0.2");
  ASSERT_NE(printer352_, nullptr);
  const struct {
    const char* queue;
    const char* modelName;
    const suitetest::SimPrinter* printer;
  } queues[] = {{kQueue611, "KLV-S1000 Pro", nullptr}, {kQueue352, "KLV-L6200", printer352_}};
  for (const auto& q : queues) {
    ASSERT_NO_FATAL_FAILURE(chain_->addGeneratedQueue(q.queue, q.modelName, q.printer));
    const auto queueMode = chain_->setUpQueueFromPrinter(q.queue, "usb", q.printer);
    ASSERT_EQ(queueMode.exitStatus, 0) << q.queue << ": " << queueMode.err;
  }
}

// The chain goes before the folder in which tests write PPDs for its queues. printer352_ came from
// the chain and is only cleared, not deleted.
void UtilityEndToEnd::TearDownTestSuite() {
  delete chain_;
  delete ppdRoot_;
  chain_ = nullptr;
  printer352_ = nullptr;
  ppdRoot_ = nullptr;
}

void UtilityEndToEnd::SetUp() {
  ASSERT_NE(chain_, nullptr);
  ASSERT_NE(printer352_, nullptr);
  useInstalledBundle();
  caretaker::VQUtilityViewCreator::registerViewController(
      "Cleaning", [](std::shared_ptr<caretaker::VQUtilityInformation>,
                     std::shared_ptr<caretaker::VQPrinterInformation> printer,
                     std::shared_ptr<servicekit::Servicekit2>,
                     std::shared_ptr<caretaker::VQUtilityLocalize>, platform::ui::View* mainView) {
        return std::make_shared<CleaningTestView>(std::move(printer), mainView);
      });
}

void UtilityEndToEnd::TearDown() {
  // The registration is not tied to a test object, so an empty creator replaces the tests' view
  // here.
  caretaker::VQUtilityViewCreator::registerViewController("Cleaning", {});
}

caretaker::VQUtilityPrinterModel UtilityEndToEnd::record(const std::string& queue) {
  const auto lookup = caretaker::printerModelWithQueName(queue);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
  // after a failure the caller gets a default record.
  EXPECT_TRUE(lookup.model.has_value()) << queue << ": " << lookup.reason << "\n"
                                        << chain_->diagnostics();
  return lookup.model.value_or(caretaker::VQUtilityPrinterModel{});
}

bool UtilityEndToEnd::runUntil(const std::function<bool()>& done,
                               const std::vector<DirectedWindow*>& windows) {
  static_cast<void>(loop_.runUntil(
      [&] {
        // The look comes before the question, so the sheet state at the moment done first holds is
        // recorded too.
        for (DirectedWindow* window : windows) window->lookAtTheSheet();
        return done();
      },
      120s));
  for (DirectedWindow* window : windows) window->lookAtTheSheet();
  // The answer comes from asking done again, not from the loop's result, so done must bear being
  // called after it has held.
  return done();
}

}  // namespace caretakertest
