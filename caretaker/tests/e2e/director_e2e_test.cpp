// A main window's status sheet and function view end to end: a cleaning
// the tests' view sends through the director's maintenance object runs as
// a command job under the private scheduler on the simulated printer; the
// director hands its statuses to the sheet and the view. Real time (the
// scheduler's, the filter's and the printer's), so labelled slow; the
// tests wait for what they expect, never for a pause.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "caretaker/VQUtilityDirector.h"
#include "platform/ui/testing.h"
#include "platform/ui/text_field.h"
#include "servicekit/Servicekit2.h"
#include "servicekit/commandjob/VQPrinterRequestReceiverCF2.h"
#include "servicekit/framework/VQPrinterReceiverHandler.h"
#include "servicekit/servicekit_keys.h"
#include "suitetest/process.h"
#include "utility_chain.h"

namespace caretakertest {
namespace {

using namespace std::chrono_literals;
using servicekit::kZEPPMStatusCancelled;
using servicekit::kZEPPMStatusEnded;
using servicekit::kZEPPMStatusProgress;
using servicekit::kZEPPMStatusStarted;

constexpr const char* kHidden = "(hidden)";
// The installed English text of the remove-queue sheet.
constexpr const char* kRemoveQueueText = "The print queue of this printer is no longer available.";

// Every status the window's maintenance object posts, in order, as a
// second observer beside the director hears them.
class PostedStatuses {
 public:
  PostedStatuses(platform::NotificationCenter& center, const DirectedWindow& window)
      : observer_(center, center.addObserver(window.director().zep_ncName(),
                                             window.director().zep_printerMaintenance().get(),
                                             [this](const platform::Notification& n) {
                                               std::lock_guard lock(mutex_);
                                               statuses_.push_back(n.userInfo);
                                             })) {}
  std::vector<platform::Dictionary> statuses() const {
    std::lock_guard lock(mutex_);
    return statuses_;
  }
  std::vector<int> codes() const {
    std::vector<int> codes;
    for (const auto& status : statuses())
      codes.push_back(static_cast<int>(status.get(servicekit::ZEPPMStatusCodeKey).intValue()));
    return codes;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<platform::Dictionary> statuses_;
  platform::ScopedObserver observer_;
};

// The messages of the statuses before the end, in order.
std::vector<std::string> messagesBeforeTheEnd(const std::vector<platform::Dictionary>& statuses) {
  std::vector<std::string> messages;
  for (const platform::Dictionary& status : statuses) {
    if ((status.get(servicekit::ZEPPMStatusCodeKey).intValue() & kZEPPMStatusEnded) != 0) break;
    messages.push_back(status.get(servicekit::ZEPUtilityStatusMessage).stringValue());
  }
  return messages;
}

// The messages, each once while it stays the same.
std::vector<std::string> changesOf(const std::vector<std::string>& messages) {
  std::vector<std::string> changes;
  for (const std::string& message : messages)
    if (changes.empty() || changes.back() != message) changes.push_back(message);
  return changes;
}

// The messages that came in two statuses in a row: each stayed the latest
// for a whole status period, longer than a message is held back.
std::vector<std::string> messagesThatStayed(const std::vector<std::string>& messages) {
  std::vector<std::string> stayed;
  for (std::size_t i = 1; i < messages.size(); ++i)
    if (messages[i] == messages[i - 1] &&
        std::find(stayed.begin(), stayed.end(), messages[i]) == stayed.end())
      stayed.push_back(messages[i]);
  return stayed;
}

// Whether every entry of part is found in whole, in the same order.
bool isInOrderWithin(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto at = whole.begin();
  for (const std::string& entry : part) {
    at = std::find(at, whole.end(), entry);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

int jobOf(const DirectedWindow& window) {
  return window.director().zep_printerMaintenance()->receiver().zep_receiverCF2().utilityJobID();
}

TEST_F(UtilityEndToEnd, ACleaningShowsItsStartTextAndProgressThenEndsTheSheetAndTellsTheView) {
  DirectedWindow window(record(kQueue611), loop_, center_);
  PostedStatuses posted(center_, window);
  ASSERT_TRUE(chain_->printer().mark("e2e cleaning").ok());
  ASSERT_TRUE(window.view().clean());
  ASSERT_TRUE(runUntil([&] { return window.view().timesTold(kZEPPMStatusEnded) > 0; }, {&window}))
      << chain_->diagnostics();
  // Whatever the loop still holds runs; the view hears nothing more.
  loop_.runPending();
  const auto cleaned = chain_->printer().waitFor("op=Cleaning", 5s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message() << chain_->diagnostics();
  EXPECT_TRUE(chain_->cupsd().waitForJobState(jobOf(window), {IPP_JSTATE_COMPLETED}, 60s).ok());

  // The statuses: the start with Statuskit's text, progress while the
  // printer cleaned, one end.
  const std::vector<int> codes = posted.codes();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.front(), kZEPPMStatusStarted);
  EXPECT_EQ(posted.statuses().front().get(servicekit::ZEPUtilityStatusMessage).stringValue(),
            kCleaningStartText);
  EXPECT_NE(std::find(codes.begin(), codes.end(), kZEPPMStatusProgress), codes.end());
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kZEPPMStatusEnded), 1);

  // The sheet: up from the start text to the end, showing the progress
  // messages in the order they came (each held up a while, so a message
  // soon replaced may be skipped, but not one that stayed, nor the last
  // one), then hidden; the view told of the end once, after the sheet had
  // gone.
  const std::vector<std::string>& sheet = window.sheetStates();
  ASSERT_GE(sheet.size(), 3u) << testing::PrintToString(sheet);
  EXPECT_EQ(sheet.front(), kHidden);
  EXPECT_EQ(sheet.back(), kHidden);
  EXPECT_EQ(std::count(sheet.begin(), sheet.end(), std::string(kHidden)), 2)
      << testing::PrintToString(sheet);
  const std::vector<std::string> shown(sheet.begin() + 1, sheet.end() - 1);
  const std::vector<std::string> messages = messagesBeforeTheEnd(posted.statuses());
  const std::string seen =
      testing::PrintToString(shown) + " of " + testing::PrintToString(messages);
  EXPECT_EQ(shown.front(), kCleaningStartText);
  EXPECT_TRUE(isInOrderWithin(shown, changesOf(messages))) << seen;
  EXPECT_EQ(shown.back(), messages.back()) << "the last message is shown before the end: " << seen;
  for (const std::string& stayed : messagesThatStayed(messages))
    EXPECT_NE(std::find(shown.begin(), shown.end(), stayed), shown.end()) << stayed << ": " << seen;
  ASSERT_EQ(window.view().heard().size(), 1u);
  EXPECT_EQ(window.view().heard()[0].code, kZEPPMStatusEnded);
  EXPECT_FALSE(window.view().heard()[0].sheetAttached) << "the sheet ends before the view hears";
}

TEST_F(UtilityEndToEnd, TheSheetsCancelCancelsTheCommandJob) {
  DirectedWindow window(record(kQueue611), loop_, center_);
  // The queue holds the job back, so that the sheet is up while it waits.
  ASSERT_TRUE(chain_->cupsd().queueOperation(IPP_OP_PAUSE_PRINTER, kQueue611).ok());
  struct Resume {
    ~Resume() {
      static_cast<void>(chain_->cupsd().queueOperation(IPP_OP_RESUME_PRINTER, kQueue611));
    }
  } resume;
  ASSERT_TRUE(window.view().clean());
  ASSERT_TRUE(runUntil([&] { return window.sheetState() != kHidden; }, {&window}));
  const int job = jobOf(window);
  ASSERT_GT(job, 0);

  auto& sheet = window.director().zep_printerNotifier()->zep_sheetController();
  ASSERT_TRUE(platform::ui::click(*sheet.zep_button()));
  ASSERT_TRUE(
      runUntil([&] { return window.view().timesTold(kZEPPMStatusCancelled) > 0; }, {&window}))
      << chain_->diagnostics();
  const auto state = chain_->cupsd().waitForJobState(job, {IPP_JSTATE_CANCELED}, 60s);
  EXPECT_TRUE(state.ok()) << state.message() << chain_->diagnostics();
  loop_.runPending();
  EXPECT_EQ(window.sheetState(), kHidden);
  ASSERT_EQ(window.view().heard().size(), 1u);
  EXPECT_EQ(window.view().heard()[0].code, kZEPPMStatusCancelled);
}

TEST_F(UtilityEndToEnd,
       ARequestAfterTheQueueWasRemovedShowsOneRemoveQueueSheetThatClosesTheWindow) {
  // A queue of its own, so that the other tests keep theirs.
  const std::string gone = "e2egone611";
  ASSERT_TRUE(chain_->cupsd()
                  .addQueue(gone, chain_->cupsd().storedPpdPath(kQueue611),
                            chain_->printer().deviceURI("usb"))
                  .ok());
  DirectedWindow window(record(gone), loop_, center_);
  PostedStatuses posted(center_, window);
  const auto removed = suitetest::runProcess({"lpadmin", "-x", gone});
  ASSERT_EQ(removed.exitStatus, 0) << removed.err;

  // Two requests, each refused; the second remove-queue sheet is dropped,
  // as a window holds one sheet.
  EXPECT_FALSE(window.view().clean());
  EXPECT_FALSE(window.view().clean());
  EXPECT_EQ(posted.codes(), (std::vector<int>{servicekit::kZEPPMStatusQueueInvalid,
                                              servicekit::kZEPPMStatusQueueInvalid}));
  ASSERT_TRUE(
      runUntil([&] { return window.directorWindow()->attachedSheet() != nullptr; }, {&window}));
  platform::ui::Window* alert = window.directorWindow()->attachedSheet();
  loop_.runPending();
  ASSERT_EQ(window.directorWindow()->attachedSheet(), alert) << "the first sheet stays";
  const auto* message =
      platform::ui::find<platform::ui::TextField>(*alert->contentView(), "alertMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->stringValue(), kRemoveQueueText);
  EXPECT_EQ(window.sheetStates(), (std::vector<std::string>{kHidden, "(another sheet)"}))
      << "no status sheet for a refused request";
  EXPECT_TRUE(window.view().heard().empty());

  EXPECT_FALSE(window.closed());
  auto* ok = platform::ui::find<platform::ui::Button>(*alert->contentView(), "alertButton1000");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(platform::ui::click(*ok));
  EXPECT_TRUE(window.closed());
  EXPECT_EQ(window.directorWindow()->attachedSheet(), nullptr);
}

TEST_F(UtilityEndToEnd, TwoWindowsHearOnlyTheirOwnQueue) {
  DirectedWindow window611(record(kQueue611), loop_, center_);
  DirectedWindow window352(record(kQueue352), loop_, center_);
  ASSERT_NE(window611.director().zep_ncName(), window352.director().zep_ncName());

  ASSERT_TRUE(window611.view().clean());
  ASSERT_TRUE(runUntil([&] { return window611.view().timesTold(kZEPPMStatusEnded) > 0; },
                       {&window611, &window352}))
      << chain_->diagnostics();
  loop_.runPending();
  EXPECT_EQ(window611.view().heard().size(), 1u);
  EXPECT_GE(window611.sheetStates().size(), 3u);
  EXPECT_TRUE(window352.view().heard().empty());
  EXPECT_EQ(window352.sheetStates(), (std::vector<std::string>{kHidden}));

  ASSERT_TRUE(printer352_->mark("e2e cleaning").ok());
  const auto sheet611 = window611.sheetStates();
  ASSERT_TRUE(window352.view().clean());
  ASSERT_TRUE(runUntil([&] { return window352.view().timesTold(kZEPPMStatusEnded) > 0; },
                       {&window611, &window352}))
      << chain_->diagnostics();
  loop_.runPending();
  const auto cleaned = printer352_->waitFor("op=Cleaning", 5s);
  EXPECT_TRUE(cleaned.ok()) << cleaned.message();
  EXPECT_EQ(window352.view().heard().size(), 1u);
  EXPECT_EQ(window352.sheetStates()[1], kCleaningStartText);
  EXPECT_EQ(window611.view().heard().size(), 1u);
  EXPECT_EQ(window611.sheetStates(), sheet611);
}

TEST_F(UtilityEndToEnd, ClosingTheWindowWhileACleaningRunsHidesTheSheetAndHearsNoMore) {
  auto window = std::make_unique<DirectedWindow>(record(kQueue611), loop_, center_);
  ASSERT_TRUE(window->view().clean());
  ASSERT_TRUE(runUntil([&] { return window->sheetState() != kHidden; }, {window.get()}));
  const int job = jobOf(*window);
  std::weak_ptr<caretaker::VQUtilityDirector> director = window->director().weak_from_this();
  const std::size_t heardBefore = window->view().heard().size();

  window->closeWindow();
  EXPECT_TRUE(window->closed());
  EXPECT_EQ(window->directorWindow()->attachedSheet(), nullptr);
  // The job goes on in the scheduler; its statuses reach no one.
  EXPECT_TRUE(chain_->cupsd().waitForJobState(job, {IPP_JSTATE_COMPLETED}, 60s).ok())
      << chain_->diagnostics();
  loop_.runPending();
  EXPECT_EQ(window->view().heard().size(), heardBefore);
  // The window and its director go; work handed to the loop meanwhile
  // finds neither.
  window.reset();
  EXPECT_TRUE(director.expired());
  loop_.runPending();
}

}  // namespace
}  // namespace caretakertest
