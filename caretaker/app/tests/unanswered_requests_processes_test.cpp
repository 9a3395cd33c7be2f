// A printer that stops answering while the utility works, as a person sees
// it: the installed Caretaker, run alone on an X server of the test's own
// (Xvfb), against a private scheduler and the simulated model 611, which
// the test stops (SIGSTOP) and resumes. Each run waits in the window until
// its sheet shows the failure, then prints its windows (--dump) and draws
// the front one (--screenshot).
//
// - The command-job path (a queue set up in queue mode): the printer stops
//   right after it took a cleaning's StartJob; the command filter gives up
//   (its give-up time shortened to 5 seconds) and the window's sheet says
//   so with its OK button; the job ends cancelled, and the printer,
//   resumed, does not clean.
// - However the utility ends while its cleaning waits for the stopped
//   printer (an act that fails, a termination signal), it cancels the
//   cleaning's command job first; killed, it cannot, and the command filter
//   gives the request up: the printer, resumed, never cleans.
// - The direct path (the same printer behind a queue of another driver,
//   and model 405, framed text, behind one of its own): with the printer
//   stopped before the launch, or once it took a request's first command,
//   the request is said not to respond on the sheet within the plug-in's
//   bound; resumed, the printer never runs it.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <suite/vendor.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "caretaker_on_xvfb.h"
#include "servicekit_test/maintenance_chain.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/process.h"
#include "suitetest/sim_printer_queue.h"
#include "suitetest/temp_root.h"
#include "suitetest/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kCommandQueue = "queuemode611";
constexpr const char* kDirectQueue = "foreign611";
constexpr const char* kDirectQueue405 = "foreign405";
constexpr const char* kNotResponding = "The printer is not responding.";
constexpr int kGiveUpSeconds = 5;

class UnansweredRequests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new suitetest::XvfbDisplay("1280x1024x24");
    chain_ = new suitetest::SimPrinterQueue();
    ppdRoot_ = new suitetest::TempRoot("caretaker-unanswered-ppd");
    auto options = servicekit::test::maintenanceChainOptions(CARETAKER_SIM_SCENARIO_611);
    options.schemes = {"usb"};
    options.environment["KELVO_PRINTER_GIVE_UP_SECONDS"] = std::to_string(kGiveUpSeconds);
    ASSERT_NO_FATAL_FAILURE(chain_->startPrinterAndScheduler(options));
    ASSERT_NO_FATAL_FAILURE(chain_->addDriverQueue(kCommandQueue, 611));
    const auto queueMode = chain_->setUpQueueFromPrinter(kCommandQueue);
    ASSERT_EQ(queueMode.exitStatus, 0) << queueMode.err;
    // The queue-mode PPD, which names the printer, under another PC file
    // name: a queue of another driver, served by the direct path.
    const fs::path foreign = ppdRoot_->path() / "foreign611.ppd";
    suitetest::writeTextFile(
        foreign, suitetest::applyPPDVariant(
                     suitetest::readTextFile(chain_->cupsd().storedPpdPath(kCommandQueue)),
                     {{{"PCFileName", ": \"GENKLV1.PPD\""}}}));
    ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(kDirectQueue, foreign));
    // Model 405's printer, and a queue of another driver for it made the same way.
    printer405_ = chain_->startAnotherPrinter(CARETAKER_SIM_SCENARIO_405, "127.0.0.2");
    ASSERT_NE(printer405_, nullptr);
    ASSERT_NO_FATAL_FAILURE(chain_->addDriverQueue("queuemode405", 405, "usb", printer405_));
    const auto queueMode405 = chain_->setUpQueueFromPrinter("queuemode405", "usb", printer405_);
    ASSERT_EQ(queueMode405.exitStatus, 0) << queueMode405.err;
    const fs::path foreign405 = ppdRoot_->path() / "foreign405.ppd";
    suitetest::writeTextFile(
        foreign405,
        suitetest::applyPPDVariant(
            suitetest::readTextFile(chain_->cupsd().storedPpdPath("queuemode405")),
            {{{"PCFileName", ": \"GENKLV1.PPD\""}}}));
    ASSERT_NO_FATAL_FAILURE(
        chain_->addPrinterQueue(kDirectQueue405, foreign405, "usb", printer405_));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete ppdRoot_;
    delete display_;
    chain_ = nullptr;
    ppdRoot_ = nullptr;
    display_ = nullptr;
    printer405_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(chain_, nullptr); }
  void TearDown() override {
    if (stopped_) ::kill(stopped_->pid(), SIGCONT);
  }

  // The installed Caretaker on the queue's window, run alone on the test's
  // X server to its end with the acts, then --dump and a picture of the
  // front window (its sheet when one is up).
  suitetest::ProcessResult caretaker(const std::string& queue,
                                     const std::vector<std::string>& acts) const {
    std::vector<std::string> argv{
        (chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker")
            .string(),
        "--queue", queue};
    for (const std::string& act : acts) argv.insert(argv.end(), {"--do", act});
    argv.insert(argv.end(),
                {"--dump", "--screenshot", (root_.path() / (queue + "-sheet.png")).string()});
    return suitetest::runProcess(
        argv, {.environment = caretakertest::caretakerOnXvfbEnvironment(*chain_, root_.path(),
                                                                        *display_),
               .timeLimit = 300s});
  }
  // The installed Caretaker on the queue's window with the acts, started
  // and left running; its output goes to a file of the test's folder.
  pid_t startCaretaker(const std::string& queue, const std::vector<std::string>& acts) const {
    std::vector<std::string> argv{
        (chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker")
            .string(),
        "--queue", queue};
    for (const std::string& act : acts) argv.insert(argv.end(), {"--do", act});
    const auto spawned = suitetest::spawnProcess(
        argv, {.environment = suitetest::environmentWith(caretakertest::caretakerOnXvfbEnvironment(
                   *chain_, root_.path(), *display_)),
               .outputFile = root_.path() / "caretaker-output.txt"});
    EXPECT_GT(spawned.pid, 0) << spawned.error;
    return spawned.pid;
  }
  // The exit status of a started Caretaker (128 + the signal that ended
  // it), once it has ended; -1 when it outlived the limit (then killed).
  static int exitStatusOf(pid_t pid, std::chrono::seconds limit) {
    const bool endedInTime = suitetest::ProcessEndWatch(pid).waitForEnd(suitetest::deadlineIn(limit));
    if (!endedInTime) ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !endedInTime) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void stopPrinter(suitetest::SimPrinter& printer = chain_->printer()) {
    ASSERT_EQ(::kill(printer.pid(), SIGSTOP), 0);
    stopped_ = &printer;
  }
  void resumePrinter() {
    ASSERT_NE(stopped_, nullptr);
    ASSERT_EQ(::kill(stopped_->pid(), SIGCONT), 0);
    stopped_ = nullptr;
  }

  // The utility on a queue of another driver with the acts that make a
  // request, its printer stopped once its log shows what the request does
  // first after its link opened (after the mark), until the utility's
  // sheet says the printer does not respond. The printer is resumed after.
  suitetest::ProcessResult stoppedMidRequest(suitetest::SimPrinter& printer,
                                             const std::string& queue, std::vector<std::string> acts,
                                             const std::string& stopAt) {
    acts.push_back(std::string("wait zep_messageField 100 ") + kNotResponding);
    auto run = std::async(std::launch::async, [&] { return caretaker(queue, acts); });
    auto reached = printer.waitFor(stopAt, 120s);
    if (reached.ok()) stopPrinter(printer);
    suitetest::ProcessResult shown = run.get();
    EXPECT_TRUE(reached.ok()) << reached.message() << chain_->diagnostics();
    if (stopped_) resumePrinter();
    return shown;
  }

  // The newest job of the queue (0 without one).
  static int newestJob(const char* queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i) newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
  }

  static suitetest::XvfbDisplay* display_;
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
  static suitetest::SimPrinter* printer405_;
  suitetest::TempRoot root_{"caretaker-unanswered"};
  suitetest::SimPrinter* stopped_ = nullptr;
};
suitetest::XvfbDisplay* UnansweredRequests::display_ = nullptr;
suitetest::SimPrinterQueue* UnansweredRequests::chain_ = nullptr;
suitetest::TempRoot* UnansweredRequests::ppdRoot_ = nullptr;
suitetest::SimPrinter* UnansweredRequests::printer405_ = nullptr;

TEST_F(UnansweredRequests, ACleaningTheFilterGaveUpOnShowsTheFailureSheetAndEndsAsThePrintersCancel) {
  ASSERT_TRUE(chain_->printer().mark("given up").ok());
  const std::string message = "The printer did not answer for " + std::to_string(kGiveUpSeconds) +
                              " seconds; the request was given up.";
  // The window's sheet shows the filter's word, with the OK of an error
  // sheet (a status sheet's button is Cancel).
  auto run = std::async(std::launch::async, [&] {
    return caretaker(kCommandQueue, {"click ZEPUtilityCleaning", "click zep_okButton",
                                     "wait zep_button 120 OK"});
  });
  auto started = chain_->printer().waitFor("ev=xml op=StartJob", 60s);
  if (started.ok()) stopPrinter();
  const suitetest::ProcessResult shown = run.get();
  ASSERT_TRUE(started.ok()) << started.message() << chain_->diagnostics();
  const int job = newestJob(kCommandQueue);
  ASSERT_NO_FATAL_FAILURE(resumePrinter());

  EXPECT_EQ(shown.exitStatus, 0) << shown.err << chain_->diagnostics();
  EXPECT_NE(shown.out.find(message), std::string::npos) << shown.out;
  EXPECT_TRUE(fs::exists(root_.path() / (std::string(kCommandQueue) + "-sheet.png")));
  // The request failed, so its job ends cancelled, never completed, with
  // the filter's word and the printer's cancel of that job standing on the
  // queue (which told the utility the request failed). The printer, resumed,
  // never runs the cleaning.
  ASSERT_GT(job, 0);
  auto ended = chain_->cupsd().waitForJobState(
      job, {IPP_JSTATE_COMPLETED, IPP_JSTATE_CANCELED, IPP_JSTATE_ABORTED}, 300s);
  ASSERT_TRUE(ended.ok()) << ended.message() << chain_->diagnostics();
  EXPECT_EQ(*ended, IPP_JSTATE_CANCELED) << chain_->diagnostics();
  auto attributes = chain_->cupsd().jobAttributes(job);
  ASSERT_TRUE(attributes.ok()) << attributes.message();
  EXPECT_EQ((*attributes)["job-printer-state-message"], std::vector<std::string>{message});
  auto reasons = chain_->cupsd().printerStateReasons(kCommandQueue);
  ASSERT_TRUE(reasons.ok()) << reasons.message();
  const std::string cancelled =
      std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.cancel.job" + std::to_string(job);
  EXPECT_NE(std::find(reasons->begin(), reasons->end(), cancelled), reasons->end())
      << testing::PrintToString(*reasons);
  // The cleaning the filter had written waited in the link for the stopped
  // printer; it never runs to its end. Cancelled, the backend resets the
  // printer or drops its link, and the printer cancels its job (state 2),
  // having started the cleaning or not (whether the printer read it first
  // is up to the link).
  auto printerJobEnd = chain_->printer().waitFor(" new=2 why=", 60s);
  ASSERT_TRUE(printerJobEnd.ok()) << printerJobEnd.message() << chain_->diagnostics();
  for (const std::string& event : chain_->printer().events())
    EXPECT_EQ(event.find("ev=op-end op=Cleaning result=OK"), std::string::npos) << event;
}

// The utility ends while its cleaning's command job waits for the printer,
// which stopped right after it took the job's StartJob. An act that fails
// (the request still runs when its time is up) and a termination signal
// end the utility in order: it cancels the job, which ends cancelled, not
// given up. Killed, it cancels nothing; the command filter gives the
// request up. Either way the printer, resumed, cancels its job and never
// runs the cleaning, and no job is left processing.
TEST_F(UnansweredRequests, HoweverTheUtilityEndsItsCleaningNeverRunsLater) {
  struct Case {
    const char* way;
    const char* lastAct;  // after the cleaning was confirmed
    int signal;           // sent once the printer stopped; 0: none
    int exitStatus;
    bool cancelledByTheUtility;
  };
  const Case cases[] = {
      {"an act that fails", "idle 15", 0, 1, true},
      {"a termination signal", "wait zep_button 200 OK", SIGTERM, 128 + SIGTERM, true},
      {"a kill", "wait zep_button 200 OK", SIGKILL, 128 + SIGKILL, false},
  };
  const std::string givenUp = "The printer did not answer for " +
                              std::to_string(kGiveUpSeconds) +
                              " seconds; the request was given up.";
  int previousJob = newestJob(kCommandQueue);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(chain_->printer().mark(c.way).ok());
    const pid_t utility =
        startCaretaker(kCommandQueue, {"click ZEPUtilityCleaning", "click zep_okButton", c.lastAct});
    ASSERT_GT(utility, 0);
    auto started = chain_->printer().waitFor("ev=xml op=StartJob", 60s);
    if (started.ok()) {
      ASSERT_NO_FATAL_FAILURE(stopPrinter());
    }
    if (started.ok() && c.signal != 0) ::kill(utility, c.signal);
    const int exitStatus = exitStatusOf(utility, 300s);
    ASSERT_TRUE(started.ok()) << started.message() << chain_->diagnostics();
    EXPECT_EQ(exitStatus, c.exitStatus)
        << suitetest::readTextFile(root_.path() / "caretaker-output.txt");
    const int job = newestJob(kCommandQueue);
    ASSERT_GT(job, previousJob) << "the cleaning's job";
    previousJob = job;

    if (c.cancelledByTheUtility) {
      // Cancelled while the printer is still stopped, without the filter's
      // give-up.
      auto ended = chain_->cupsd().waitForJobState(job, {IPP_JSTATE_CANCELED}, 60s);
      ASSERT_TRUE(ended.ok()) << ended.message() << chain_->diagnostics();
      auto attributes = chain_->cupsd().jobAttributes(job);
      ASSERT_TRUE(attributes.ok()) << attributes.message();
      EXPECT_NE((*attributes)["job-printer-state-message"], std::vector<std::string>{givenUp});
    } else {
      // The filter gives the request up while the printer is still
      // stopped: it marks the job failed on the queue.
      const std::string cancelled =
          std::string(SUITE_VENDOR_PREFIX) + ".vqprinter.cancel.job" + std::to_string(job);
      auto markedFailed = chain_->cupsd().waitForPrinterAttributes(
          kCommandQueue,
          [&](const auto& attributes) {
            const auto found = attributes.find("printer-state-reasons");
            return found != attributes.end() &&
                   std::find(found->second.begin(), found->second.end(), cancelled) !=
                       found->second.end();
          },
          180s);
      ASSERT_TRUE(markedFailed.ok()) << markedFailed.message() << chain_->diagnostics();
    }
    ASSERT_NO_FATAL_FAILURE(resumePrinter());
    // Resumed, the printer cancels its job (its link dropped or reset); the
    // cleaning it may have begun never ends done, and the job ends.
    auto printerJobEnd = chain_->printer().waitFor(" new=2 why=", 180s);
    ASSERT_TRUE(printerJobEnd.ok()) << printerJobEnd.message() << chain_->diagnostics();
    auto ended = chain_->cupsd().waitForJobState(
        job, {IPP_JSTATE_COMPLETED, IPP_JSTATE_CANCELED, IPP_JSTATE_ABORTED}, 180s);
    ASSERT_TRUE(ended.ok()) << ended.message() << chain_->diagnostics();
    bool afterMark = false;
    for (const std::string& event : chain_->printer().events()) {
      if (event.find("ev=mark") != std::string::npos && event.find(c.way) != std::string::npos) {
        afterMark = true;
      } else if (afterMark) {
        EXPECT_EQ(event.find("ev=op-end op=Cleaning result=OK"), std::string::npos) << event;
      }
    }
  }
}

TEST_F(UnansweredRequests, OnTheDirectPathAStoppedPrinterIsSaidNotToRespondOnTheSheet) {
  ASSERT_NO_FATAL_FAILURE(stopPrinter());
  const suitetest::ProcessResult shown =
      caretaker(kDirectQueue, {"choose zep_popUpButton Ink Levels",
                               "wait zep_messageField 100 The printer is not responding."});
  ASSERT_NO_FATAL_FAILURE(resumePrinter());
  EXPECT_EQ(shown.exitStatus, 0) << shown.err << chain_->diagnostics();
  EXPECT_NE(shown.out.find("The printer is not responding."), std::string::npos) << shown.out;
  EXPECT_TRUE(fs::exists(root_.path() / (std::string(kDirectQueue) + "-sheet.png")));
}

// Model 611's ink levels, its printer stopped once the read's link opened:
// the not-responding sheet within the bound (none came in four minutes).
TEST_F(UnansweredRequests, OnTheDirectPathAnInkReadWhosePrinterGoesSilentIsSaidNotToRespond) {
  suitetest::SimPrinter& printer = chain_->printer();
  ASSERT_TRUE(printer.mark("silent read").ok());
  const suitetest::ProcessResult shown = stoppedMidRequest(
      printer, kDirectQueue, {"choose zep_popUpButton Ink Levels"}, "ev=link-open kind=usb");
  EXPECT_EQ(shown.exitStatus, 0) << shown.err << chain_->diagnostics();
  EXPECT_NE(shown.out.find(kNotResponding), std::string::npos) << shown.out;
}

// Model 405's cleaning, its printer stopped once it took the StartJob: the
// cleaning's sheet gives way to the not-responding one within the bound
// ("Cleaning the print head." stayed up with its Cancel). The printer,
// resumed, finds the request's link gone and cancels its job: it never
// cleans.
TEST_F(UnansweredRequests, OnTheDirectPathACleaningWhosePrinterGoesSilentIsSaidNotToRespond) {
  suitetest::SimPrinter& printer = *printer405_;
  ASSERT_TRUE(printer.mark("silent cleaning").ok());
  const suitetest::ProcessResult shown =
      stoppedMidRequest(printer, kDirectQueue405, {"click ZEPUtilityCleaning", "click zep_okButton"},
                        "ev=xml op=StartJob");
  EXPECT_EQ(shown.exitStatus, 0) << shown.err << chain_->diagnostics();
  EXPECT_NE(shown.out.find(kNotResponding), std::string::npos) << shown.out;
  auto cancelled = printer.waitFor(" new=2 why=link-", 60s);
  ASSERT_TRUE(cancelled.ok()) << cancelled.message() << chain_->diagnostics();
  for (const std::string& event : printer.events())
    EXPECT_EQ(event.find("ev=op-end op=Cleaning result=OK"), std::string::npos) << event;
}

}  // namespace
