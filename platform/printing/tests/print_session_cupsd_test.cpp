// The print session against a private scheduler: its current printer, the
// printer's PPD copy (fetched again only when the queue's PPD changed), its
// papers, and page formats validated against it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printing/print_session.h"
#include "suitetest/fixture_files.h"
#include "suitetest/private_cupsd_fixture.h"
#include "suitetest/process.h"

namespace {

namespace fs = std::filesystem;
using platform::PMPaper;
using platform::PrintSession;

// The fixture's page sizes with their imageable areas "9 9 586 833" etc.:
// 9 points on every side (A4 595 x 842, Letter 612 x 792).
constexpr PMRect kNinePoints{9, 9, 9, 9};

class Session : public suitetest::PrivateCupsdTest {
 protected:
  void SetUp() override {
    PrivateCupsdTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(cupsd_->addQueue("papers", PLATFORM_PAPERS_FIXTURE, "file:///dev/null").ok());
    ASSERT_EQ(session_.setCurrentPrinter("papers"), platform::kPMNoError);
  }

  // The fixture with another default paper, as a replacement PPD.
  fs::path letterDefaultPPD() {
    std::string text = suitetest::readTextFile(PLATFORM_PAPERS_FIXTURE);
    for (const char* keyword : {"*DefaultPageSize: A4", "*DefaultPageRegion: A4"}) {
      const auto at = text.find(keyword);
      text.replace(at + std::string_view(keyword).size() - 2, 2, "Letter");
    }
    const fs::path path = cupsd_->root() / "letter-default.ppd";
    suitetest::writeTextFile(path, text);
    return path;
  }

  PrintSession session_;
};

TEST_F(Session, CurrentPrinterIsAQueueTheSchedulerKnows) {
  PrintSession session;
  EXPECT_EQ(session.currentPrinter(), nullptr);
  EXPECT_FALSE(session.currentPrinterPPD().ok()) << "no current printer yet";
  // Names that cannot name a queue, then one the scheduler does not know.
  for (const char* name : {"", "a/b", "with space", ".hidden"}) {
    EXPECT_EQ(session.setCurrentPrinter(name), platform::kPMInvalidParameter) << name;
  }
  EXPECT_EQ(session.setCurrentPrinter("no_such_queue"), platform::kPMInvalidPrinter);
  EXPECT_EQ(session.currentPrinter(), nullptr) << "a refused name changes nothing";
  ASSERT_EQ(session.setCurrentPrinter("papers"), platform::kPMNoError);
  EXPECT_EQ(session.setCurrentPrinter("no_such_queue"), platform::kPMInvalidPrinter);
  ASSERT_NE(session.currentPrinter(), nullptr);
  EXPECT_EQ(session.currentPrinter()->printerID(), "papers");
}

TEST_F(Session, DefaultPageFormatAndPapersComeFromTheQueuesPPD) {
  std::shared_ptr<platform::PageFormat> pageFormat;
  ASSERT_EQ(platform::PMSessionDefaultPageFormat(session_, &pageFormat), platform::kPMNoError);
  ASSERT_TRUE(pageFormat->paper);
  EXPECT_EQ(pageFormat->paper->ppdPaperName, "A4");
  EXPECT_EQ(pageFormat->paper->width, 595);
  EXPECT_EQ(pageFormat->paper->height, 842);

  std::vector<PMPaper> papers;
  ASSERT_EQ(session_.createPaperList(&papers), platform::kPMNoError);
  std::vector<std::string> names;
  for (const auto& paper : papers) names.push_back(paper.ppdPaperName);
  EXPECT_EQ(names, (std::vector<std::string>{"A4", "A3", "Letter", "EnvYou6"}));
}

TEST_F(Session, ValidationRefreshesPrinterPapersKeepsPrintableCustomOnesAndFallsBackToTheDefault) {
  PMPaper a4FromElsewhere{"A4", "A4", "A4", 595, 842, PMRect{1, 2, 3, 4}};
  PMPaper letter{"Letter", "US Letter", "Letter", 612, 792, kNinePoints};
  PMPaper custom{"User 1", "User 1", "", 300, 400, PMRect{5, 5, 5, 5}};
  PMPaper unprintable{"User 2", "User 2", "", 300, 400, PMRect{200, 0, 200, 0}};
  PMPaper foreign{"B9", "B9", "B9", 125, 176, kNinePoints};
  const PMPaper defaultA4{"A4", "A4", "A4", 595, 842, kNinePoints};
  struct Case {
    const char* what;
    std::optional<PMPaper> paper;
    bool changed;
    PMPaper after;
  };
  const Case cases[] = {
      {"a paper of the printer with other margins is refreshed", a4FromElsewhere, true, defaultA4},
      {"a paper of the printer as its PPD has it stays", letter, false, letter},
      {"a custom paper with a printable area passes", custom, false, custom},
      {"an unprintable custom paper becomes the default", unprintable, true, defaultA4},
      {"a paper the printer lacks becomes the default", foreign, true, defaultA4},
      {"no paper at all becomes the default", std::nullopt, true, defaultA4},
  };
  for (const auto& c : cases) {
    platform::PageFormat pageFormat;
    pageFormat.paper = c.paper;
    bool changed = !c.changed;
    ASSERT_EQ(platform::PMSessionValidatePageFormat(session_, pageFormat, &changed),
              platform::kPMNoError)
        << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
    ASSERT_TRUE(pageFormat.paper) << c.what;
    EXPECT_TRUE(platform::PMPaperEqual(*pageFormat.paper, c.after)) << c.what;
  }

  PrintSession noPrinter;
  platform::PageFormat pageFormat;
  bool changed = false;
  EXPECT_EQ(platform::PMSessionValidatePageFormat(noPrinter, pageFormat, &changed),
            platform::kPMInvalidPrintSession);
}

TEST_F(Session, PPDCopyIsFetchedAgainOnlyWhenTheQueuesPPDChanged) {
  auto first = session_.currentPrinterPPD();
  ASSERT_TRUE(first.ok()) << first.message();
  // The queue was added within the second of the first fetch, which the
  // scheduler's time stamps cannot tell apart: such a copy is fetched whole
  // each time (a new generation) until a second has passed. What must hold
  // whatever the clock says: a replacement in that same second is seen.
  ASSERT_TRUE(cupsd_->addQueue("papers", letterDefaultPPD(), "file:///dev/null").ok());
  auto second = session_.currentPrinterPPD();
  ASSERT_TRUE(second.ok()) << second.message();
  EXPECT_GT(second->generation, first->generation);
  EXPECT_NE(suitetest::readTextFile(second->path).find("*DefaultPageSize: Letter"),
            std::string::npos);
  std::shared_ptr<platform::PageFormat> pageFormat;
  ASSERT_EQ(platform::PMSessionDefaultPageFormat(session_, &pageFormat), platform::kPMNoError);
  EXPECT_EQ(pageFormat->paper->ppdPaperName, "Letter");

  // A deleted queue has no PPD any more.
  auto deleted = suitetest::runProcess({"lpadmin", "-x", "papers"});
  ASSERT_EQ(deleted.exitStatus, 0) << deleted.err;
  EXPECT_FALSE(session_.currentPrinterPPD().ok());
  EXPECT_EQ(session_.openCurrentPrinterPPD(), nullptr);
}

TEST(PrinterPPDCopy, KeepsItsGenerationWhileTheSchedulerReportsNoChange) {
  // A PPD modified well before the copy's fetch: the scheduler's "not
  // modified" is trusted and the copy stays as it is. The scheduler's stored
  // file gets an old time stamp so that no second has to pass in the test.
  auto started = suitetest::PrivateCupsd::start();
  ASSERT_TRUE(started.ok()) << started.message();
  auto& cupsd = *started;
  ASSERT_TRUE(cupsd->addQueue("papers", PLATFORM_PAPERS_FIXTURE, "file:///dev/null").ok());
  const fs::path stored = cupsd->storedPpdPath("papers");
  fs::last_write_time(stored, fs::last_write_time(stored) - std::chrono::hours(1));
  platform::PrinterPPDCopy copy;
  auto first = copy.refresh("papers");
  ASSERT_TRUE(first.ok()) << first.message();
  for (int i = 0; i < 2; ++i) {
    auto again = copy.refresh("papers");
    ASSERT_TRUE(again.ok()) << again.message();
    EXPECT_EQ(again->generation, first->generation);
    EXPECT_EQ(again->path, first->path);
  }
  EXPECT_FALSE(copy.refresh("no_such_queue").ok());
  auto other = copy.refresh("papers");
  ASSERT_TRUE(other.ok());
  EXPECT_GT(other->generation, first->generation) << "a failed refresh forgets the copy";
}

}  // namespace
