// A preview job for the window controller's tests: the job's settings as
// the intake would leave them for a roll job, behind the JobSettings
// interface the document asks.
#pragma once

#include "cups_option_test_access.h"
#include "job_settings.h"

namespace proofsheet {

namespace ui = platform::ui;
using test::Access;

// The job settings of one test: the full settings the window reads, and
// the colour facts the document asks of the interface.
class WindowJobSettings final : public JobSettings {
 public:
  bool createPrinterWithID(const std::string&) override { return true; }
  bool previewOption() override { return true; }
  platform::Dictionary cupsOptionToPrintSettings(const std::string&) override { return {}; }
  void centerCheck(const platform::Dictionary&) override {}
  void rotateCheck(const platform::Dictionary&) override {}
  void noTBSpaceCheck(const platform::Dictionary&) override {}
  void initializeWithOptions(const platform::Dictionary&, const std::string&) override {}
  std::uint64_t getPDFPage(const std::string&) override { return 1; }
  ui::Rect documentPaperRect() const override { return {{0, 0}, {595, 842}}; }
  ui::Rect documentPageRect() const override { return {{0, 0}, {595, 842}}; }
  HardwareMargins hwMarginSize() const override { return {}; }
  double maxCustomPaperHeight() const override { return 100000; }
  double minCustomPaperHeight() const override { return 100; }
  bool isApplicationColorMatchingMode() const override { return false; }
  void setSrcProfDesc(const std::optional<std::string>&) override {}
  std::optional<std::string> srcProfDesc() const override { return std::nullopt; }
  void setAppMatchingMode(const std::string&) override {}
  bool isFluorescenceSpotColor() const override { return fluorescent; }
  ZEPPVCupsOption* layoutOptions() override { return &job; }

  ZEPPVCupsOption job;
  bool fluorescent = false;
};

// A roll job of the custom roll (61000 hundredths of a millimetre wide)
// with portrait A4 pages, not rotated; the roll choices 256 (custom) and
// 24 and 36 of the roll table.
inline void rollJob(ZEPPVCupsOption& job) {
  Access::cutStr(job) = "2";
  Access::rollFit(job) = "1";
  Access::rollPaperWidth(job) = "36";
  Access::customRollWidth(job) = "61000";
  Access::noMarginStr(job) = "0";
  Access::banaPri(job) = "1";
  Access::documentPaperRectLaidOut(job) = platform::geometry::makeRect(0, 0, 595, 842);
  Access::printingRect(job) = platform::geometry::makeRect(0, 0, 595, 842);
  Access::maxCustomPaperHeight(job) = 100000;
  Access::choiceRollPapers(job) = {"256", "24", "36"};
  Access::choiceRollPapersList(job) = {"Custom", "24 in", "36 in"};
  Access::expansionType(job) = "4";
  Access::copies(job) = "2";
  job.setStartFitRollPaperWidth("2");
  job.setRotateValue(1);
}

}  // namespace proofsheet
