// Every launch form end to end: the installed Caretaker (from the staged
// install of the build) under a private scheduler whose queues are the
// simulated printer's, drawn by Qt's offscreen platform. A first process
// shows what its launch asks; a later one hands its launch over and exits
// 0; two started at once end as one owner with both launches. The tests
// wait for what the processes write and for their ends, never for a pause.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "caretaker/app/launch_events.h"
#include "sim_queues.h"
#include "suitetest/event_wait.h"
#include "suitetest/fixture_files.h"
#include "suitetest/ppd_variants.h"
#include "suitetest/process.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using caretakertest::kDriver611;
using caretakertest::kRaw352;
constexpr const char* kQueue611 = caretakertest::kQueueMode611;
constexpr auto kLimit = std::chrono::seconds(60);

std::string readFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first of the events from index `from` on that holds `pattern`.
Lines::const_iterator firstEventWith(const Lines& events, std::size_t from,
                                     const std::string& pattern) {
  return std::find_if(events.begin() + static_cast<long>(std::min(from, events.size())),
                      events.end(), [&pattern](const std::string& event) {
                        return event.find(pattern) != std::string::npos;
                      });
}

Lines linesOf(const std::string& text) {
  Lines lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// One Caretaker process left running, its output in files of its own.
class RunningCaretaker {
 public:
  RunningCaretaker(const fs::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const fs::path& folder)
      : folder_(folder) {
    fs::create_directories(folder_);
    const int out = ::open((folder_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open((folder_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    suitetest::SpawnOptions options;
    options.environment = environment;
    options.stdoutFd = out;
    options.stderrFd = err;
    const auto spawned = suitetest::spawnProcess(argv, options);
    ::close(out);
    ::close(err);
    pid_ = spawned.pid;
    EXPECT_GT(pid_, 0) << spawned.error;
    if (pid_ > 0) endWatch_ = std::make_unique<suitetest::ProcessEndWatch>(pid_);
  }
  ~RunningCaretaker() { end(); }

  Lines out() const { return linesOf(readFile(folder_ / "out")); }
  std::string err() const { return readFile(folder_ / "err"); }
  bool ended() const { return endWatch_ == nullptr || endWatch_->ended(); }
  int endWatchFd() const { return endWatch_ ? endWatch_->fd() : -1; }

  // Waits until its output holds line (or it ended, or the deadline).
  bool waitForLine(const std::string& line) {
    return waitForOutput([&line](const Lines& lines) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    });
  }
  // Waits until its output has count lines or more.
  bool waitForLineCount(std::size_t count) {
    return waitForOutput([count](const Lines& lines) { return lines.size() >= count; });
  }
  bool waitForOutput(const std::function<bool(const Lines&)>& holds) {
    suitetest::FolderWatch watch(folder_);
    const auto deadline = suitetest::deadlineIn(kLimit);
    for (;;) {
      if (holds(out())) return true;
      if (ended() || !suitetest::waitForReadable({watch.fd(), endWatchFd()}, deadline)) break;
      watch.drain();
    }
    return holds(out());
  }
  // Waits for its end; the exit status (-1 on time-out).
  int waitForExit() {
    if (pid_ <= 0) return -1;
    if (!endWatch_->waitForEnd(suitetest::deadlineIn(kLimit))) return -1;
    return reap();
  }
  // Ends it by its process ID.
  void end() {
    if (pid_ <= 0) return;
    if (!ended()) ::kill(pid_, SIGTERM);
    endWatch_->waitForEnd(suitetest::deadlineIn(kLimit));
    reap();
  }

 private:
  int reap() {
    int status = 0;
    const pid_t pid = std::exchange(pid_, -1);
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  fs::path folder_;
  pid_t pid_ = -1;
  std::unique_ptr<suitetest::ProcessEndWatch> endWatch_;
};

class CaretakerLaunches : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new suitetest::SimPrinterQueue();
    ppdRoot_ = new suitetest::TempRoot("caretaker-launch-ppd");
    ASSERT_NO_FATAL_FAILURE(caretakertest::startSchedulerWithQueues(
        *chain_, CARETAKER_SIM_SCENARIO_611, ppdRoot_->path()));
    // Each command job's filter stores the printer's CD-R answer (none) in
    // the queue's PPD, whenever a launch's status job ends: stored from the
    // start, every launch reads the same, however the jobs interleave.
    const auto ppd = ppdRoot_->path() / "queuemode611.ppd";
    suitetest::writeTextFile(
        ppd, suitetest::applyPPDVariant(
                 suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueue611)),
                 {{{"KLVQDEVCDRInfo", std::nullopt}}, "*KLVQDEVCDRInfo: 0\n"}));
    ASSERT_NO_FATAL_FAILURE(chain_->addPrinterQueue(kQueue611, ppd));
  }
  static void TearDownTestSuite() {
    delete chain_;
    delete ppdRoot_;
  }

  // The installed program, in its application bundle.
  fs::path program() const {
    return chain_->install().folder() / "QKPrinter/Utilities/Caretaker.app/Contents/Linux/Caretaker";
  }
  // The variables of a Caretaker of this test: the scheduler's, the
  // install's, a runtime folder of this test's own, Qt's offscreen platform.
  std::vector<std::string> environment() const {
    std::map<std::string, std::optional<std::string>> changes;
    for (const auto& [name, value] : chain_->childEnvironment()) changes[name] = value;
    changes["KELVO_ROOT"] = root_.path().string();
    changes["QT_QPA_PLATFORM"] = "offscreen";
    changes["XDG_RUNTIME_DIR"] = std::nullopt;
    changes["DISPLAY"] = std::nullopt;
    return suitetest::environmentWith(changes);
  }
  std::unique_ptr<RunningCaretaker> start(const std::vector<std::string>& arguments,
                                          const std::string& name) const {
    return std::make_unique<RunningCaretaker>(program(), arguments, environment(), root_.path() / name);
  }
  // A Caretaker run to its end.
  suitetest::ProcessResult run(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{program().string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::map<std::string, std::optional<std::string>> changes;
    for (const std::string& entry : environment()) {
      const auto equals = entry.find('=');
      changes[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    changes["XDG_RUNTIME_DIR"] = std::nullopt;
    changes["DISPLAY"] = std::nullopt;
    return suitetest::runProcess(argv, {.environment = changes});
  }

  // A model 611 queue over usb whose PPD is the queue-mode queue's, changed
  // as asked.
  std::string addChangedQueue(const std::string& queue, const suitetest::PPDVariant& change) const {
    const fs::path ppd = root_.path() / (queue + ".ppd");
    suitetest::writeTextFile(
        ppd, suitetest::applyPPDVariant(
                 suitetest::readTextFile(chain_->cupsd().storedPpdPath(kQueue611)), change));
    chain_->addPrinterQueue(queue, ppd);
    return queue;
  }
  // A model 611 queue with another driver's PPD (the queue-mode PPD, which
  // names the printer, with another PC file name): the direct path.
  std::string addForeignQueue() const {
    return addChangedQueue("foreign611", {{{"PCFileName", ": \"GENKLV1.PPD\""}}});
  }

  suitetest::TempRoot root_{"caretaker-launch"};
  static suitetest::SimPrinterQueue* chain_;
  static suitetest::TempRoot* ppdRoot_;
};
suitetest::SimPrinterQueue* CaretakerLaunches::chain_ = nullptr;
suitetest::TempRoot* CaretakerLaunches::ppdRoot_ = nullptr;

// Each launch form and what the utility shows for it.
struct LaunchForm {
  std::vector<std::string> arguments;
  Lines shown;
};
std::vector<LaunchForm> launchForms(const suitetest::SimPrinterQueue& chain) {
  // The raw port's URI names one queue (the usb one is the driver queue's too).
  const std::string uri352 = chain.printer().deviceURI("socket");
  return {
      {{}, {"show printer list"}},
      {{"--queue", "no-such-queue"}, {"show printer list"}},
      {{"--queue", kQueue611},
       {"make main window queuemode611 at (first) debug 0 cdr 0", "show main window queuemode611"}},
      {{"--queue", kQueue611, "--request", "APWR"},
       {"make main window queuemode611 at PowerSetting debug 0 cdr 0",
        "show main window queuemode611", "start auto power queuemode611"}},
      {{"--queue", kQueue611, "--request", "MDUP", "--prdt-record"},
       {"make main window queuemode611 at MediaSetting debug 0 cdr 0",
        "show main window queuemode611", "start media update queuemode611 (new window)"}},
      {{"--paper-allocation", kRaw352, "--cdr", "2"},
       {"make main window raw352 at PaperAllocation debug 0 cdr 2", "show main window raw352"}},
      {{"--master-setup", uri352, "UATR"},
       {"make main window raw352 at TestPrint debug 0 cdr 1", "show main window raw352",
        "start master setup raw352 function 2"}},
      {{"--master-setup", uri352, "UPLT"}, {"show master-setup printer list KLV-L6200"}},
      {{"--reopen"}, {"show printer list"}},
  };
}

std::string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& a : arguments) text += a + " ";
  return text;
}

TEST_F(CaretakerLaunches, AFirstProcessShowsWhatEachLaunchFormAsks) {
  int index = 0;
  for (const LaunchForm& c : launchForms(*chain_)) {
    const std::string shown = joined(c.arguments);
    auto caretaker = start(c.arguments, "case" + std::to_string(index++));
    ASSERT_TRUE(caretaker->waitForLine(c.shown.back())) << shown << "\n" << caretaker->err();
    EXPECT_EQ(caretaker->out(), c.shown) << shown;
    EXPECT_FALSE(caretaker->ended()) << shown << ": it runs until its window closes";
    caretaker->end();
  }
}

TEST_F(CaretakerLaunches, AFirstProcessThatShowsNothingSaysWhyAndEnds) {
  // A 611 queue whose PPD names a connection the utility does not support
  // (a Bonjour URI without a service type): no record, and the reason is
  // said once, before the launcher's own words.
  constexpr const char* kQueue = "bonjour611";
  ASSERT_NO_FATAL_FAILURE(
      addChangedQueue(kQueue, {{{"KLVQDeviceURI", ": \"dnssd://Studio%20611\""}}}));
  const auto result = run({"--queue", kQueue});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  const std::string reason =
      "the queue \"bonjour611\" is left out: the connection dnssd://Studio%20611 is not supported";
  const auto said = result.err.find(reason);
  ASSERT_NE(said, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(reason, said + 1), std::string::npos) << "said once:\n" << result.err;
  EXPECT_NE(result.err.find("nothing to show"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");

  // The printer list, built at its start and again for its queue count,
  // leaves the queue out and says why once.
  const auto list = run({"--dump"});
  EXPECT_EQ(list.exitStatus, 0) << list.err;
  const auto listed = list.err.find(reason);
  ASSERT_NE(listed, std::string::npos) << list.err;
  EXPECT_EQ(list.err.find(reason, listed + 1), std::string::npos) << "said once:\n" << list.err;
  EXPECT_EQ(list.out.find(kQueue), std::string::npos) << list.out;
}

TEST_F(CaretakerLaunches, AQueueMadeByTheDriverOpensItsWindow) {
  // "lpadmin -m kelvo-queuesetup:///611": the PPD leaves KLVQDeviceURI
  // empty, the scheduler's device URI stands in.
  auto caretaker = start({"--queue", kDriver611}, "driver");
  ASSERT_TRUE(caretaker->waitForLine("show main window driver611")) << caretaker->err();
  EXPECT_EQ(caretaker->out(), (Lines{"make main window driver611 at (first) debug 0 cdr 1",
                                     "show main window driver611"}));
  caretaker->end();
}

TEST_F(CaretakerLaunches, ALaterLaunchIsHandedToTheRunningOne) {
  auto owner = start({"--queue", kQueue611}, "owner");
  ASSERT_TRUE(owner->waitForLine("show main window queuemode611")) << owner->err();

  const auto forwarded = run({"--paper-allocation", kRaw352});
  EXPECT_EQ(forwarded.exitStatus, 0) << forwarded.err;
  EXPECT_EQ(forwarded.out, "") << "the owner shows it";
  ASSERT_TRUE(owner->waitForLine("show main window raw352")) << owner->err();

  // The open queue's window comes forward; no second window is made.
  const auto again = run({"--queue", kQueue611, "--request", "SLMD"});
  EXPECT_EQ(again.exitStatus, 0) << again.err;
  ASSERT_TRUE(owner->waitForLine("change function queuemode611 to SilentMode")) << owner->err();
  EXPECT_EQ(owner->out(), (Lines{"make main window queuemode611 at (first) debug 0 cdr 0",
                                 "show main window queuemode611",
                                 "make main window raw352 at PaperAllocation debug 0 cdr 0",
                                 "show main window raw352", "show main window queuemode611",
                                 "change function queuemode611 to SilentMode"}));
  EXPECT_FALSE(owner->ended());
}

TEST_F(CaretakerLaunches, EveryLaunchFormHandedToTheRunningUtilityShowsWhatItAsks) {
  int index = 0;
  for (const LaunchForm& c : launchForms(*chain_)) {
    const std::string shown = joined(c.arguments);
    // The running utility shows a main window of the queue the launch does
    // not name, so that the launch makes what a first process would.
    const bool names611 = std::any_of(c.shown.begin(), c.shown.end(), [](const std::string& line) {
      return line.find(kQueue611) != std::string::npos;
    });
    const std::string ownQueue = names611 ? kRaw352 : kQueue611;
    auto owner = start({"--queue", ownQueue}, "owner" + std::to_string(index++));
    ASSERT_TRUE(owner->waitForLine("show main window " + ownQueue)) << shown << "\n"
                                                                    << owner->err();
    // The window's CD-R answer is the queue's PPD's: the panels shown in
    // earlier rounds asked the printer, which stored its own answer there.
    const std::string ownMake = "make main window " + ownQueue + " at (first) debug 0 cdr ";
    ASSERT_FALSE(owner->out().empty());
    ASSERT_EQ(owner->out().front().rfind(ownMake, 0), 0u) << owner->out().front();
    const Lines ownLines{owner->out().front(), "show main window " + ownQueue};

    const auto handedOver = run(c.arguments);
    EXPECT_EQ(handedOver.exitStatus, 0) << shown << handedOver.err;
    EXPECT_EQ(handedOver.out, "") << shown << ": the running utility shows it";
    // A later launch marks where this one's lines end: the running
    // utility's own window comes forward.
    const auto marker = run({"--queue", ownQueue});
    EXPECT_EQ(marker.exitStatus, 0) << marker.err;

    Lines expected = ownLines;
    // A reopen while a window is shown brings no new window.
    if (c.arguments != std::vector<std::string>{"--reopen"})
      expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    expected.push_back("show main window " + ownQueue);
    ASSERT_TRUE(owner->waitForLineCount(expected.size())) << shown << "\n" << owner->err();
    // The 611 queue's CD-R answer is its PPD's, which the printer's status
    // answers update once panels have been shown: compared without it.
    auto withoutCdrOf611 = [](Lines lines) {
      const std::string made = std::string("make main window ") + kQueue611 + " ";
      for (std::string& line : lines)
        if (line.rfind(made, 0) == 0) line = line.substr(0, line.rfind(" cdr "));
      return lines;
    };
    EXPECT_EQ(withoutCdrOf611(owner->out()), withoutCdrOf611(expected)) << shown;
    EXPECT_FALSE(owner->ended()) << shown;
    owner->end();
  }
}

TEST_F(CaretakerLaunches, AnOversizedOrMalformedEventIsRefusedAndShowsNothing) {
  auto owner = start({"--queue", kQueue611}, "owner");
  ASSERT_TRUE(owner->waitForLine("show main window queuemode611")) << owner->err();
  // This process looks for the utility where the owner serves (its root).
  suitetest::ScopedEnvironment root("KELVO_ROOT", root_.path().string());
  suitetest::ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
  const std::string bundleID = caretaker::caretakerBundleIdentifier();
  ASSERT_TRUE(platform::ApplicationEvents::isRunning(bundleID));
  platform::AppEvent oversized{caretaker::kCoreEventClass, caretaker::kOpenApplicationEvent, {}};
  oversized.params[caretaker::kPrinterKeyword] =
      platform::EventDescriptor::text(std::string(platform::kMaxApplicationEventBytes, 'q'));
  EXPECT_FALSE(platform::ApplicationEvents::send(bundleID, oversized, std::chrono::seconds(5)).ok());
  // A list of more items than any launch has.
  platform::AppEvent manyItems{caretaker::kCoreEventClass, caretaker::kOpenApplicationEvent, {}};
  manyItems.params[platform::kDirectObjectKeyword] = platform::EventDescriptor::ofList(
      std::vector<platform::EventDescriptor>(platform::kMaxDescriptorItems + 1,
                                             platform::EventDescriptor::text(kRaw352)));
  EXPECT_FALSE(platform::ApplicationEvents::send(bundleID, manyItems, std::chrono::seconds(5)).ok());
  // The utility goes on and takes the next launch.
  const auto next = run({"--queue", kRaw352});
  EXPECT_EQ(next.exitStatus, 0) << next.err;
  ASSERT_TRUE(owner->waitForLine("show main window raw352")) << owner->err();
  // The CD-R value is left out: the queues' PPDs take the printer's answer
  // when a command job of an earlier test ends, which may come before or
  // after this test; it is not what this test is about.
  Lines shown = owner->out();
  for (std::string& line : shown) line = line.substr(0, line.find(" cdr "));
  EXPECT_EQ(shown, (Lines{"make main window queuemode611 at (first) debug 0",
                          "show main window queuemode611",
                          "make main window raw352 at (first) debug 0",
                          "show main window raw352"}));
}

TEST_F(CaretakerLaunches, AfterTheUtilityHasGoneTheNextStartIsTheUtility) {
  auto gone = start({"--queue", kQueue611}, "gone");
  ASSERT_TRUE(gone->waitForLine("show main window queuemode611")) << gone->err();
  gone->end();  // its socket stays behind
  auto next = start({"--queue", kRaw352}, "next");
  ASSERT_TRUE(next->waitForLine("show main window raw352")) << next->err();
  EXPECT_FALSE(next->ended());
  const auto handedOver = run({"--queue", kQueue611});
  EXPECT_EQ(handedOver.exitStatus, 0) << handedOver.err;
  EXPECT_TRUE(next->waitForLine("show main window queuemode611")) << next->err();
}

TEST_F(CaretakerLaunches, TwoLaunchesAtOnceEndAsOneUtilityWithBoth) {
  auto first = start({"--queue", kQueue611}, "first");
  auto second = start({"--queue", kRaw352}, "second");
  // One hands its launch to the other and ends.
  ASSERT_TRUE(suitetest::waitForReadable({first->endWatchFd(), second->endWatchFd()},
                                         suitetest::deadlineIn(kLimit)));
  ASSERT_NE(first->ended(), second->ended()) << first->err() << second->err();
  auto& handedOver = first->ended() ? first : second;
  auto& owner = first->ended() ? second : first;
  EXPECT_EQ(handedOver->waitForExit(), 0) << handedOver->err();
  EXPECT_TRUE(handedOver->out().empty());
  EXPECT_TRUE(owner->waitForLine("show main window queuemode611")) << owner->err();
  EXPECT_TRUE(owner->waitForLine("show main window raw352")) << owner->err();
}

TEST_F(CaretakerLaunches, ProgramsRunningAloneNeitherClaimNorHandOver) {
  auto owner = start({"--queue", kQueue611}, "owner");
  ASSERT_TRUE(owner->waitForLine("show main window queuemode611")) << owner->err();
  const auto alone = run({"--queue", kRaw352, "--dump"});
  EXPECT_EQ(alone.exitStatus, 0) << alone.err;
  EXPECT_NE(alone.out.find("main window: raw352"), std::string::npos) << alone.out;
  // The queue's main window with its function pop-up.
  EXPECT_NE(alone.out.find("Window \"raw352\""), std::string::npos) << alone.out;
  EXPECT_NE(alone.out.find("PopUpButton #zep_popUpButton"), std::string::npos) << alone.out;
  const fs::path picture = root_.path() / "raw352.png";
  const auto pictured = run({"--queue", kRaw352, "--screenshot", picture.string()});
  EXPECT_EQ(pictured.exitStatus, 0) << pictured.err;
  EXPECT_EQ(readFile(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
  const auto closed = run({"--queue", kRaw352, "--do", "close"});
  EXPECT_EQ(closed.exitStatus, 0) << closed.err;
  EXPECT_NE(closed.out.find("closed main window raw352\n"), std::string::npos) << closed.out;
  EXPECT_EQ(owner->out().size(), 2u) << "the running one heard nothing";
}

// Another user who made the runtime folder's path first (here in the
// shared folder that holds it) does not keep the utility from starting: the
// folder is left alone, the first process says which replacement it uses,
// and a later launch finds the same one and is handed to it.
TEST_F(CaretakerLaunches, AnotherUsersRuntimeFolderIsLeftAloneAndReplaced) {
  const fs::path folder = root_.path() / "home/run";
  fs::create_directories(folder.parent_path());
  ::chmod(folder.parent_path().c_str(), 01777);
  ASSERT_TRUE(suitetest::makeFolderAsUser(65534, folder)) << "the tests run as root";

  auto owner = start({"--queue", kQueue611}, "owner");
  ASSERT_TRUE(owner->waitForLine("show main window queuemode611")) << owner->err();
  EXPECT_NE(owner->err().find("The runtime folder " + folder.string() +
                              " belongs to another user; using " + folder.string() + "-"),
            std::string::npos)
      << owner->err();
  const auto forwarded = run({"--paper-allocation", kRaw352});
  EXPECT_EQ(forwarded.exitStatus, 0) << forwarded.err;
  ASSERT_TRUE(owner->waitForLine("show main window raw352")) << owner->err();
  struct stat info {};
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_TRUE(fs::is_empty(folder));
}

// The idle act through the program: after the cleaning sheet's OK the
// process waits until the cleaning has ended on the printer (the printer
// logged its end before the process exits); a time shorter than the
// printer's cleaning (2 s in the scenario) ends the process with a failure
// naming the running request.
TEST_F(CaretakerLaunches, TheIdleActWaitsForTheCleaningsEndOnThePrinterOrFailsAfterItsTime) {
  const std::vector<std::string> cleaning{"--queue", kQueue611, "--do", "click ZEPUtilityCleaning",
                                          "--do", "click zep_okButton"};
  auto cleaningEnds = [](const std::vector<std::string>& events, std::size_t from) {
    return std::count_if(events.begin() + static_cast<long>(from), events.end(),
                         [](const std::string& event) {
                           return event.find("ev=op-end op=Cleaning result=OK") !=
                                  std::string::npos;
                         });
  };
  struct Case {
    const char* act;
    int exitStatus;
    const char* error;
    long endsLogged;
  };
  const Case cases[] = {
      {"idle", 0, "", 1},
      {"idle 0.2", 1, "the maintenance request still runs after 0.2 seconds (\"idle 0.2\")", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.act);
    ASSERT_TRUE(chain_->printer().mark().ok());
    const std::size_t before = chain_->printer().events().size();
    std::vector<std::string> arguments = cleaning;
    arguments.insert(arguments.end(), {"--do", c.act});
    const auto result = run(arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    EXPECT_EQ(cleaningEnds(chain_->printer().events(), before), c.endsLogged)
        << chain_->diagnostics();
    // A cleaning the process left running ends with the process (it
    // cancels it as it ends): the queue is idle again for the next case.
    auto idle = chain_->cupsd().waitForPrinterAttributes(
        kQueue611,
        [](const suitetest::IppAttributes& queue) {
          const auto state = queue.find("printer-state");
          return state != queue.end() && state->second == std::vector<std::string>{"idle"};
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(idle.ok()) << idle.message() << chain_->diagnostics();
  }
  const auto malformed = run({"--queue", kQueue611, "--do", "idle soon"});
  EXPECT_EQ(malformed.exitStatus, 1);
  EXPECT_NE(malformed.err.find("malformed act \"idle soon\" (idle [SECONDS])"), std::string::npos)
      << malformed.err;
}

// Settings applied through acts have reached the printer, and the command
// filter has written them into the scheduler's PPD, when the process that
// waited with "idle" ends: the custom panel's automatic power off of 1 hour
// and the quiet mode's time range (the pickers' 22:00 to 06:00).
TEST_F(CaretakerLaunches, SettingsAppliedThroughActsHaveReachedThePrinterOnceIdleReturns) {
  auto setting = [](const std::string& name) {
    auto answer = chain_->printer().ctl("GET setting." + name);
    return answer.ok() ? *answer : answer.message();
  };
  const auto custom = run({"--queue", kQueue611, "--do", "choose zep_popUpButton Custom Settings",
                           "--do", "idle", "--do", "choose ZEPUtilitySetAutoPowerOff 1 hour", "--do",
                           "click Send", "--do", "click zep_okButton", "--do", "idle"});
  EXPECT_EQ(custom.exitStatus, 0) << custom.err;
  EXPECT_EQ(setting("B"), "OK 60");
  const std::string ppd = readFile(chain_->cupsd().storedPpdPath(kQueue611));
  EXPECT_NE(ppd.find("*KLVQUTILAutoPowerOff: 60\n"), std::string::npos) << ppd;

  const auto quiet = run({"--queue", kQueue611, "--do", "choose zep_popUpButton Quiet Mode", "--do",
                          "idle", "--do", "select ZEPUtilitySetSilentMode 2", "--do", "click Send",
                          "--do", "click zep_okButton", "--do", "idle"});
  EXPECT_EQ(quiet.exitStatus, 0) << quiet.err;
  EXPECT_EQ(setting("J"), "OK 2");
  EXPECT_EQ(setting("KS"), "OK 2200");
  EXPECT_EQ(setting("KE"), "OK 0600");
}

// The direct path: a model 611 queue with another driver's PPD (the
// queue-mode PPD, which names the printer, with another PC file name)
// reaches the printer through the utility control plug-in, not as a job: a
// cleaning through the panel's sheet has ended on the printer, with the
// sheet's default group, when "idle" returns.
TEST_F(CaretakerLaunches, OnTheDirectPathTheCleaningHasEndedOnThePrinterWhenIdleReturns) {
  std::string foreign;
  ASSERT_NO_FATAL_FAILURE(foreign = addForeignQueue());

  ASSERT_TRUE(chain_->printer().mark().ok());
  const std::size_t before = chain_->printer().events().size();
  const auto cleaning = run({"--queue", foreign, "--do", "click ZEPUtilityCleaning", "--do",
                             "click zep_okButton", "--do", "idle"});
  EXPECT_EQ(cleaning.exitStatus, 0) << cleaning.err;
  const auto events = chain_->printer().events();
  auto find = [&](const std::string& pattern) { return firstEventWith(events, before, pattern); };
  const auto cleaned = find("ev=xml op=Cleaning service=maintenance inkgroup=group2");
  ASSERT_NE(cleaned, events.end()) << chain_->diagnostics();
  EXPECT_NE(find("ev=op-end op=Cleaning result=OK"), events.end())
      << "the cleaning had ended on the printer";
  // The plug-in's own connection carried it (the I/O module's usb link),
  // not the scheduler's backend (a pipe link).
  const std::string link = "link=" + std::to_string(suitetest::SimPrinter::eventLink(*cleaned));
  EXPECT_NE(find(link + " ev=link-open kind=usb"), events.end()) << *cleaned;
}

// The direct path's status queries: the nozzle check and the feed
// adjustment ask the printer for its media first, the head alignment for
// its feeder and alignment request. On the direct path that query ends
// once the printer's status is in, as on the command-job path: "idle"
// returns (the panel's next sheet waits for the user), and nothing has
// been printed yet.
TEST_F(CaretakerLaunches, OnTheDirectPathTestPrintsStatusQueriesEnd) {
  std::string foreign;
  ASSERT_NO_FATAL_FAILURE(foreign = addForeignQueue());
  const struct {
    const char* function;
    std::vector<std::string> acts;  // up to the status sheet
  } cases[] = {
      {"nozzle check", {"--do", "click ZEPUtilityNozzleCheck"}},
      {"feed adjustment", {"--do", "click ZEPUtilityFeedAdjustment"}},
      {"head alignment", {"--do", "click ZEPUtilityHeadAlignment"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    std::vector<std::string> query{"--queue", foreign, "--do", "choose zep_popUpButton Test Print"};
    query.insert(query.end(), c.acts.begin(), c.acts.end());
    query.insert(query.end(), {"--do", "idle 120"});

    ASSERT_TRUE(chain_->printer().mark().ok());
    const std::size_t before = chain_->printer().events().size();
    const auto ended = run(query);
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
    const auto events = chain_->printer().events();
    EXPECT_NE(firstEventWith(events, before, "ev=link-open kind=usb"), events.end())
        << "the plug-in read the printer" << chain_->diagnostics();
    EXPECT_EQ(firstEventWith(events, before, "op=TestPrint"), events.end())
        << "nothing was printed";
  }
}

}  // namespace

namespace {

// The build's program pointed at a folder without the utility's bundle:
// rather than windows of empty texts and untitled buttons, a line that says
// where it looked and which variable names the suite's data, and nothing
// shown.
TEST(CaretakerProgram, WithoutItsBundleItSaysWhereItLookedAndWhichVariableSetsIt) {
  suitetest::TempRoot root("caretaker-no-bundle");
  const fs::path empty = root.path() / "no-install";
  fs::create_directories(empty);
  const auto result = suitetest::runProcess(
      {CARETAKER_PROGRAM, "--dump"},
      {.environment = {{"KELVO_INSTALL_DIR", empty.string()}, {"DISPLAY", std::nullopt}}});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  EXPECT_NE(result.err.find((empty / "QKPrinter/Utilities/Caretaker.app").string()),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("KELVO_INSTALL_DIR"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

}  // namespace
