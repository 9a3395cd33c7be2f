// The item's side of the hand-over to the print preview: what it hands
// over, its bounded wait for a preview it started, and a post that reaches
// nobody or is too large.
#include "preview_handover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/core/paths.h"
#include "platform/core/system.h"
#include "suitetest/notification_spy.h"
#include "suitetest/stand_in_preview.h"
#include "suitetest/temp_root.h"

namespace {

namespace fs = std::filesystem;

TEST(PreviewItemHandOver, HandsOverTheOptionsWithThePrinterAndTheNameOnOneLine) {
  EXPECT_EQ(previewitem::handedOverOptions("PageSize=A4 copies=2", "klv_611"),
            "PageSize=A4 copies=2 DestinationPrinterID=klv_611");
  EXPECT_EQ(previewitem::handedOverOptions("", "klv_611"), "DestinationPrinterID=klv_611");
  EXPECT_EQ(previewitem::oneLineName("Q3\nreport\r\nfinal"), "Q3 report  final");
  EXPECT_EQ(previewitem::notificationObject({"/s/job-1", "Report", "copies=1", "/s/job-1/document.pdf"}),
            "/s/job-1\nReport\ncopies=1\n/s/job-1/document.pdf");
}

class PreviewItemHandOverAt11 : public ::testing::Test {
 protected:
  PreviewItemHandOverAt11() { platform::setOSVersion({11, 0, 0}); }
  ~PreviewItemHandOverAt11() override { platform::resetOSVersion(); }
  const previewitem::HandOver job_{"/s/job-1", "Report", "DestinationPrinterID=q", "/s/job-1/document.pdf"};
  suitetest::TempRoot root_;
};

// A program at Proofsheet's place that starts and never answers: the item
// gives up once its wait (virtual time here) has passed.
TEST_F(PreviewItemHandOverAt11, GivesUpWhenTheStartedPreviewNeverAnswers) {
  const fs::path program = platform::resolvePath(previewitem::kPreviewProgram);
  fs::create_directories(program.parent_path());
  std::ofstream(program) << "#!/bin/sh\nexit 0\n";
  fs::permissions(program, fs::perms::owner_all);
  auto clock = std::make_shared<platform::ManualClock>();
  clock->setAutoAdvance(true);
  const auto start = clock->now();
  auto handed = previewitem::handOver(job_, {.clock = clock});
  ASSERT_FALSE(handed.ok());
  EXPECT_NE(handed.message().find("did not answer"), std::string::npos) << handed.message();
  EXPECT_GE(clock->now() - start, std::chrono::seconds(10));
}

TEST_F(PreviewItemHandOverAt11, FailsWhenNoPreviewCanBeStarted) {
  auto handed = previewitem::handOver(job_);
  ASSERT_FALSE(handed.ok());
  EXPECT_NE(handed.message().find("cannot start"), std::string::npos) << handed.message();
}

// A preview that answers on its event socket: the item posts once; a
// record over the notification limit cannot go.
TEST_F(PreviewItemHandOverAt11, PostsOnceToTheRunningPreview) {
  auto preview = suitetest::StandInPreview::start();
  ASSERT_TRUE(preview.ok()) << preview.message();
  ASSERT_TRUE(previewitem::handOver(job_).ok());
  EXPECT_EQ((*preview)->waitForJobs(1, std::chrono::seconds(30)),
            std::vector<std::string>{previewitem::notificationObject(job_)});
  previewitem::HandOver huge = job_;
  huge.options.assign(61 * 1024, 'x');
  EXPECT_FALSE(previewitem::handOver(huge).ok());
}

// The job's title, options (account IDs and job passwords among them) and
// spool path are the user's: another user listening under every name the
// suite posts to, by every means it has, hears nothing of the hand-over,
// while the user's preview gets it.
TEST_F(PreviewItemHandOverAt11, AnotherUserListeningUnderEveryNameHearsNothingOfIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
  auto preview = suitetest::StandInPreview::start();
  ASSERT_TRUE(preview.ok()) << preview.message();
  auto spy = suitetest::NotificationSpy::start(
      65534, {previewitem::kNewJobNotification, SUITE_VENDOR_PREFIX ".relayd.started"});
  ASSERT_TRUE(spy.ok()) << spy.message();
  previewitem::HandOver secret = job_;
  secret.options = "AccountID=4711 JobPassword=1234 DestinationPrinterID=q";
  ASSERT_TRUE(previewitem::handOver(secret).ok());
  EXPECT_EQ((*preview)->waitForJobs(1, std::chrono::seconds(30)),
            std::vector<std::string>{previewitem::notificationObject(secret)});
  EXPECT_EQ((*spy)->stop(), std::vector<std::string>{});
}

}  // namespace
