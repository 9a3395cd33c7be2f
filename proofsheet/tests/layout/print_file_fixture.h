// The fixture job of the print-file tests: an A4 page on the custom roll of
// 610 mm (61000 hundredths of mm), hardware margins of 10 points on every
// side, the document's page rectangle the whole paper, no minimum and a
// maximum length of 100000 points.
#pragma once

#include "cups_option_test_access.h"
#include "layout_test_support.h"

namespace proofsheet::test {

inline void setUpA4RollJob(ZEPPVCupsOption& job, const char* fit, bool mirror,
                           bool landscapePrintingRect = false) {
  Access::cutStr(job) = "2";
  Access::rollFit(job) = fit;
  Access::rollPaperWidth(job) = "256";
  Access::customRollWidth(job) = "61000";
  Access::noMarginStr(job) = "0";
  Access::hwMarginSize(job) = PMRect{10, 10, 10, 10};
  Access::documentPaperRectLaidOut(job) = platform::geometry::makeRect(0, 0, kA4Width, kA4Height);
  Access::documentPageRect(job) = platform::geometry::makeRect(0, 0, kA4Width, kA4Height);
  Access::printingRect(job) = landscapePrintingRect
                                  ? platform::geometry::makeRect(0, 0, kA4Height, kA4Width)
                                  : platform::geometry::makeRect(0, 0, kA4Width, kA4Height);
  Access::maxCustomPaperHeight(job) = 100000;
  if (mirror) Access::mirrorMedia(job) = "2";
}

}  // namespace proofsheet::test
