// Quitting while the privileged helper tool still runs: the launcher asks
// it to stop and replies to the quit once it has stopped, at the latest
// 0.4 s after asking. The helper is the real stand-in, started under an
// identifier of this test's own so that other helpers do not count; time
// is a manual clock, moved by the reply timer's 0.2 s.
#include <gtest/gtest.h>
#include <unistd.h>

#include "caretaker/app/VQUtilityLauncher.h"
#include "launch_fixtures.h"
#include "platform/core/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/application_run.h"
#include "servicekit/helperclient/ZEPXPCServiceHandler.h"
#include "suitetest/privileged_helper.h"
#include "suitetest/temp_root.h"

namespace caretakertest {
namespace {

using platform::ui::Application;
using platform::ui::ApplicationRun;

// The maintenance object as the quit flow sees it: whether the helper
// process runs (from the process table), and the request to stop, which
// the test carries out itself at the moment it chooses.
class HelperMaintenance : public caretaker::UtilityMaintenance {
 public:
  explicit HelperMaintenance(std::string identifier) : identifier_(std::move(identifier)) {}
  bool isRunningHelperTool() override {
    return servicekit::ZEPXPCServiceHandler::isRunningHelperTool("/proc", identifier_);
  }
  void terminateHelperTool() override { ++terminateRequests; }
  int terminateRequests = 0;

 private:
  std::string identifier_;
};

class LauncherQuit : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // A new application: clock, loop, windows and launcher.
  void start() {
    Application::shared().reset();
    ApplicationRun::shared().reset();
    clock_ = std::make_shared<platform::ManualClock>();
    loop_ = std::make_shared<platform::MainLoop>(clock_);
    Application::shared().setRunLoop(loop_);
    windows_ = std::make_unique<RecordingWindows>();
    windows_->maintenance = maintenance_;
    launcher_ = std::make_unique<caretaker::VQUtilityLauncher>(*windows_, printers_);
    ApplicationRun::shared().setDelegate(launcher_.get());
    maintenance_->terminateRequests = 0;
  }
  void TearDown() override {
    ApplicationRun::shared().reset();
    Application::shared().reset();
  }
  void startHelper() {
    const std::filesystem::path program = root_.makeDirectory("bin") / identifier_;
    std::filesystem::create_symlink(PRIVHELPER_PROGRAM, program);
    suitetest::PrivilegedHelperOptions options;
    options.program = program;
    options.environment = {{"KELVO_ROOT", root_.path().string()},
                           {"KELVO_INSTALL_DIR", (root_.path() / "install").string()}};
    auto helper = suitetest::PrivilegedHelper::start(options);
    ASSERT_TRUE(helper.ok()) << helper.message();
    helper_ = std::move(helper).value();
    ASSERT_TRUE(maintenance_->isRunningHelperTool());
  }
  // The helper ends (stopped and reaped).
  void helperEnds() {
    helper_.reset();
    ASSERT_FALSE(maintenance_->isRunningHelperTool());
  }
  // One firing of the reply timer: the first at once, then 0.2 s on.
  void nextFiring() {
    if (launcher_->terminateReplyFirings() > 0) clock_->advance(std::chrono::milliseconds(200));
    loop_->runPending();
  }
  void openWindow(const std::string& queue) {
    launcher_->handleAppEvent(openEvent({{caretaker::kPrinterKeyword, EventDescriptor::text(queue)}}));
  }

  suitetest::TempRoot root_{"caretaker-quit"};
  const std::string identifier_ = "kt" + std::to_string(::getpid()) + ".vq.print.utility.helper";
  std::unique_ptr<suitetest::PrivilegedHelper> helper_;
  std::shared_ptr<HelperMaintenance> maintenance_ = std::make_shared<HelperMaintenance>(identifier_);
  std::shared_ptr<platform::ManualClock> clock_;
  std::shared_ptr<platform::MainLoop> loop_;
  FakeLaunchPrinters printers_{{{"q611", "usb://a", true, "KLV-S1000 Pro", 1},
                                {"q352", "usb://b", true, "KLV-L6200", 1}}};
  std::unique_ptr<RecordingWindows> windows_;
  std::unique_ptr<caretaker::VQUtilityLauncher> launcher_;
};

TEST_F(LauncherQuit, TheReplyWaitsForTheHelperAtMostUntilTheThirdFiring) {
  // After which firing the helper has ended (0: never), and the firing
  // that replies YES: at once when it has, the third (0.4 s) at the latest.
  const struct {
    int helperEndsAfterFiring;
    int repliesAtFiring;
  } cases[] = {{0, 3}, {1, 2}, {2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("the helper ends after firing " + std::to_string(c.helperEndsAfterFiring));
    start();
    ASSERT_NO_FATAL_FAILURE(startHelper());
    ApplicationRun::shared().finishLaunching();
    openWindow("q611");
    ApplicationRun::shared().terminate();
    EXPECT_TRUE(ApplicationRun::shared().isAwaitingTerminateReply()) << "the quit waits";
    EXPECT_EQ(maintenance_->terminateRequests, 1);
    while (!ApplicationRun::shared().hasTerminated() && launcher_->terminateReplyFirings() < 5) {
      nextFiring();
      if (launcher_->terminateReplyFirings() == c.helperEndsAfterFiring) {
        ASSERT_NO_FATAL_FAILURE(helperEnds());
      }
    }
    EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
    EXPECT_EQ(launcher_->terminateReplyFirings(), c.repliesAtFiring);
    helper_.reset();
    std::filesystem::remove_all(root_.path() / "bin");
  }
}

TEST_F(LauncherQuit, WithTheHelperStoppedTheApplicationQuitsAtOnce) {
  ApplicationRun::shared().finishLaunching();
  openWindow("q611");
  ApplicationRun::shared().terminate();
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
  EXPECT_EQ(maintenance_->terminateRequests, 0);
  EXPECT_EQ(launcher_->terminateReplyFirings(), 0);
}

TEST_F(LauncherQuit, ClosingTheLastWindowStopsTheHelperAndQuitsWhenItHasStopped) {
  ASSERT_NO_FATAL_FAILURE(startHelper());
  ApplicationRun::shared().finishLaunching();
  openWindow("q611");
  openWindow("q352");
  // Not the last window: the application goes on, the helper is left alone.
  launcher_->removeMainWindowWithQueueName("q611", "KLV-S1000 Pro");
  EXPECT_EQ(maintenance_->terminateRequests, 0);
  // The last one: the helper is asked to stop; the quit that follows waits.
  launcher_->removeMainWindowWithQueueName("q352", "KLV-L6200");
  EXPECT_EQ(maintenance_->terminateRequests, 1);
  ApplicationRun::shared().terminate();
  EXPECT_TRUE(ApplicationRun::shared().isAwaitingTerminateReply());
  EXPECT_EQ(maintenance_->terminateRequests, 1) << "asked once";
  nextFiring();
  ASSERT_NO_FATAL_FAILURE(helperEnds());
  nextFiring();
  EXPECT_TRUE(ApplicationRun::shared().hasTerminated());
  EXPECT_EQ(launcher_->terminateReplyFirings(), 2);
}

TEST_F(LauncherQuit, ANewWindowWhileTheHelperStopsKeepsTheApplication) {
  ASSERT_NO_FATAL_FAILURE(startHelper());
  ApplicationRun::shared().finishLaunching();
  openWindow("q611");
  launcher_->removeMainWindowWithQueueName("q611", "KLV-S1000 Pro");
  EXPECT_EQ(maintenance_->terminateRequests, 1);
  // A launch opens a window: the pending stop no longer holds the quit.
  openWindow("q352");
  EXPECT_TRUE(launcher_->canTerminateWithMaintenance(nullptr, clock_->now()));
  EXPECT_EQ(launcher_->windowEntries().size(), 1u);
}

}  // namespace
}  // namespace caretakertest
