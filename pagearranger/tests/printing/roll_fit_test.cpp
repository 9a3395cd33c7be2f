// Roll fit: the custom roll paper's size and margins and the job settings
// it writes. The PPD's hardware margins are top 16, left 10, bottom 12,
// right 14 and its custom lengths 144 to 5000 points; roll 6 is 914.4 mm
// (2592 points) wide. Expected sizes are worked out by hand: the scale is
// (2592 - 24) / document width and the length document length x scale + 28.
#include <gtest/gtest.h>

#include <cmath>

#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "platform/printing/dialog_printer.h"
#include "print_test_support.h"

namespace pagearranger {
namespace {


class RollFitTest : public printingtest::PrintFixture {
 protected:
  explicit RollFitTest(const std::string& extraPpdLines = "")
      : PrintFixture(printingtest::basePpdText("", extraPpdLines)) {}
  // The document: a custom paper without margins.
  void setDocument(double width, double length) {
    platform::PMPaper paper;
    ASSERT_EQ(platform::PMPaperCreateCustom(*platform::DialogPrinter::forPPDFile(ppd_.path()), "doc",
                                            "doc", width, length, PMRect{0, 0, 0, 0}, &paper),
              platform::kPMNoError);
    cutSize_ = documentSize_ = platform::PMCreatePageFormatWithPMPaper(paper);
  }

  struct Fit {
    bool ok = false;
    double width = 0, length = 0;
    PMRect margins{0, 0, 0, 0};
  };
  Fit fit(std::int32_t fitValue, double width = 0, double length = 0) {
    Fit result;
    result.width = width;
    result.length = length;
    result.ok =
        queries().calculateRollFitcustomPaperSize(fitValue, &result.width, &result.length, &result.margins);
    return result;
  }

};

TEST_F(RollFitTest, FitValue1KeepsTheGivenSizeAndWritesOnlyTheCorrectedSize) {
  setDocument(1000, 1500);
  const Fit kept = fit(1, 123.5, 456);
  EXPECT_TRUE(kept.ok);
  EXPECT_EQ(kept.width, 123.5);
  EXPECT_EQ(kept.length, 456);
  EXPECT_EQ(get("KLVQCorrectOutputWidthSize"), "123.5");
  EXPECT_EQ(get("KLVQCorrectOutputHeightSize"), "456");
  EXPECT_EQ(get("KLVQCustomMaxOver"), "(none)");

  // With the preview check box the sizes are not written.
  settings_ = std::make_shared<platform::PrintSettings>();
  set("KLVQPrintPreviewChkBox", "1");
  EXPECT_TRUE(fit(1, 123.5, 456).ok);
  EXPECT_EQ(get("KLVQCorrectOutputWidthSize"), "(none)");
}

TEST_F(RollFitTest, FittedSizesWholePointsAndCapping) {
  const struct {
    const char* name;
    double documentLength;
    const char* fitValue;
    double length;
    const char* customMaxOver;
  } cases[] = {
      // 1500 x 2.568 + 28.
      {"a whole length", 1500, "2", 3880, "0"},
      // 3880.2568 is raised to the next whole point.
      {"a fraction", 1500.1, "2", 3881, "0"},
      // 2000 x 2.568 + 28 = 5164 is past the custom maximum.
      {"capped", 2000, "2", 5000, "1"},
      {"capped with fit value 3", 2000, "3", 5000, "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_ = std::make_shared<platform::PrintSettings>();
    set("KLVQRollPaperWidth", "6");
    set("KLVQFitRollPaperWidth", c.fitValue);
    setDocument(1000, c.documentLength);
    const Fit fitted = fit(2);
    ASSERT_TRUE(fitted.ok);
    EXPECT_EQ(fitted.width, 2592);
    EXPECT_DOUBLE_EQ(fitted.length, c.length);
    EXPECT_EQ(fitted.margins.top, 16);
    EXPECT_EQ(fitted.margins.left, 10);
    EXPECT_EQ(fitted.margins.bottom, 12);
    EXPECT_EQ(fitted.margins.right, 14);
    EXPECT_EQ(get("KLVQCustomMaxOver"), c.customMaxOver);
    EXPECT_EQ(get("KLVQCorrectOutputWidthSize"), "2592");
    EXPECT_EQ(get("KLVQCorrectOutputHeightSize"), shortestText(c.length));
  }
}

TEST_F(RollFitTest, AFitWithinAMillimetreOfTheDocumentGrowsByTenMillimetres) {
  // 2592 wide: the scale is 2568 / 2592 and 3024 x scale + 28 = 3024, the
  // document's own length.
  set("KLVQRollPaperWidth", "6");
  set("KLVQFitRollPaperWidth", "3");
  setDocument(2592, 3024);
  Fit fitted = fit(2);
  ASSERT_TRUE(fitted.ok);
  EXPECT_EQ(fitted.width, 2592);
  // 3024 + 28.35, then the next whole point.
  EXPECT_DOUBLE_EQ(fitted.length, 3053);
  EXPECT_NEAR(fitted.margins.bottom, 12 + kTenMillimetresInPoints, 1e-9);
  EXPECT_EQ(fitted.margins.top, 16);
  EXPECT_EQ(get("KLVQCustomMaxOver"), "0");

  // Turned: the document's 2592 runs across the roll, so the 10 mm go to
  // the width and the right margin; then the paper is turned back (width
  // and length exchanged; margins top, left, bottom, right from the old
  // right, top, left, bottom).
  set("KLVQRotatePage90DegExecution", "2");
  setDocument(3024, 2592);
  fitted = fit(2);
  ASSERT_TRUE(fitted.ok);
  EXPECT_DOUBLE_EQ(fitted.width, 3024);
  EXPECT_NEAR(fitted.length, 2592 + kTenMillimetresInPoints, 1e-9);
  EXPECT_NEAR(fitted.margins.top, 14 + kTenMillimetresInPoints, 1e-9);
  EXPECT_EQ(fitted.margins.left, 16);
  EXPECT_EQ(fitted.margins.bottom, 10);
  EXPECT_EQ(fitted.margins.right, 12);
}

TEST_F(RollFitTest, CustomRollWidthIsClampedToTheSupplysLimits) {
  // Without custom-paper information both limits read 0.
  EXPECT_EQ(queries().checkOverMaxRollWidthAndUnderMinRollWidth(50000), 0);
  accessor_.customSizes = tagQKPaperSize{};
  accessor_.customSizes->customMinWidth = 25400;
  accessor_.customSizes->customMaxWidth = 91440;
  const struct {
    std::int64_t asked, clamped;
  } cases[] = {{50000, 50000}, {100000, 91440}, {10000, 25400}, {91440, 91440}};
  for (const auto& c : cases)
    EXPECT_EQ(queries().checkOverMaxRollWidthAndUnderMinRollWidth(c.asked), c.clamped) << c.asked;

  // A roll ID the table does not know takes the custom roll width.
  set("KLVQRollPaperWidth", "999");
  set("KLVQCustomRollWidth", "200000");
  setDocument(1000, 1500);
  const Fit fitted = fit(2);
  ASSERT_TRUE(fitted.ok);
  EXPECT_EQ(fitted.width, 2592);
}

// A PPD whose tolerance makes every length a regular size: lengthening
// stops once the length passes the custom maximum.
class AbsurdToleranceRollFitTest : public RollFitTest {
 protected:
  AbsurdToleranceRollFitTest()
      : RollFitTest("*KLVQRevisionDataA: \"1000000\"\n*KLVQRevisionDataB: \"0\"\n") {}
};

TEST_F(AbsurdToleranceRollFitTest, LengtheningStopsPastTheCustomMaximum) {
  set("KLVQRollPaperWidth", "6");
  set("KLVQFitRollPaperWidth", "2");
  setDocument(1000, 1500);
  const Fit fitted = fit(2);
  ASSERT_TRUE(fitted.ok);
  // From 3880 in steps of one point (the A2's length is shorter).
  EXPECT_GT(fitted.length, 5000);
  EXPECT_LT(fitted.length, 5002);
}

}  // namespace
}  // namespace pagearranger

namespace pagearranger {
namespace {

// A PPD that takes lengths within 5 points of a regular size for that
// size and lengthens them to 10 points past it.
class RegularSizeRollFitTest : public RollFitTest {
 protected:
  RegularSizeRollFitTest()
      : RollFitTest("*KLVQRevisionDataA: \"5\"\n*KLVQRevisionDataB: \"10\"\n") {}
};

TEST_F(RegularSizeRollFitTest, AFitOnARegularSizeIsLengthenedPastIt) {
  // Roll 14 is 420 mm wide, the A2's width; the fitted length comes 1 point
  // short of the A2's 594 mm.
  set("KLVQRollPaperWidth", "14");
  set("KLVQFitRollPaperWidth", "2");
  setDocument(1000, 1418.5);
  const double rollWidth = 42000.0 * 72 / 2540;
  const double fittedLength = 1418.5 * (rollWidth - 24) / 1000 + 28;
  const double a2Length = 59400.0 * 72 / 2540;
  ASSERT_LT(a2Length - fittedLength, 5);
  const Fit fitted = fit(2);
  ASSERT_TRUE(fitted.ok);
  EXPECT_DOUBLE_EQ(fitted.width, rollWidth);
  // 10 points past the A2, then the next whole point.
  EXPECT_DOUBLE_EQ(fitted.length, std::floor(a2Length + 10) + 1);
  EXPECT_NEAR(fitted.margins.bottom, 12 + (a2Length + 10 - fittedLength), 1e-9);
  EXPECT_EQ(fitted.margins.top, 16);
}

}  // namespace
}  // namespace pagearranger
