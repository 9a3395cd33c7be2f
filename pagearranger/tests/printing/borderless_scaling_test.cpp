// The borderless scaling factor and expansion ratio, and the sizes and
// margins written into the job. Expected numbers are worked out by hand
// in points (k = 2540 / 72 cancels in every ratio).
#include <gtest/gtest.h>

#include <cstdlib>

#include "pagearranger/printing/ZEPFLPrintJobQueries.h"
#include "print_test_support.h"

namespace pagearranger {
namespace {


// The A4 document (595 x 842, margins 8.5) printed from a PPD whose
// hardware margins are top 16, left 10, bottom 12, right 14.
class BorderlessScalingTest : public printingtest::PrintFixture {
 protected:
  BorderlessScalingTest() {
    cutSize_ = printingtest::ppdPageFormat(ppd_.get(), "A4");
    documentSize_ = printingtest::ppdPageFormat(ppd_.get(), "A4");
  }
};

constexpr PMRect kA4PaperRect{-8.5, -8.5, 833.5, 586.5};

TEST_F(BorderlessScalingTest, ModeAWithTheDocumentsPaperKeepsTheRatioAndRaisesMarginsToTheHardware) {
  set("KLVQExpansionType", "4");
  set("com.apple.print.PageToPaperMappingMediaName", "A4");
  // Top 20 is above the hardware's 16, the other sides below theirs: all
  // four sides become the hardware margins (top 16, not 20).
  const double factor = queries().calculateBorderlessScalingFactor(
      kA4PaperRect, PMRect{20, 8.5, 8.5, 8.5}, 1, false);
  // Printable 842 - 28 by 595 - 24 over the document's 825 by 578: the
  // height gives the smaller factor.
  EXPECT_NEAR(factor, 814.0 / 825.0, 1e-12);
  EXPECT_EQ(get("KLVQExpandRatioDesition"), "2");
  EXPECT_EQ(get("KLVQExpandRatio"), "1");
  EXPECT_EQ(get("KLVQScalingFactorDesition"), "1");
  EXPECT_EQ(get("cupsBorderlessScalingFactor"), "0.986667");
}

TEST_F(BorderlessScalingTest, ModeBTurnedWithExpansionType3) {
  set("KLVQExpansionType", "3");
  set("KLVQRotatePage90DegExecution", "2");
  set("KLVQRollPaperWidth", "6");  // 914.4 mm: not the A4's height
  // The roll's over-margin extension, hundredths: 7.2, 3.6, 14.4, 10.8 points.
  accessor_.overMarginRoll = PMRect{254, 127, 508, 381};
  // A 600 x 1000 destination with margins top 20, left 10, bottom 12,
  // right 14: the top lies 4 beyond the hardware's.
  const PMRect paper{-20, -10, 980, 590};
  const double factor =
      queries().calculateBorderlessScalingFactor(paper, PMRect{20, 10, 12, 14}, 1, false);
  // Ratio oH / fH = (1000 - 32) / 842; factor cH / oH with
  // cH = 1000 + 7.2 + 14.4 - 4 (the extension, less the top shift).
  EXPECT_NEAR(factor, 1017.6 / 968.0, 1e-12);
  EXPECT_NEAR(std::strtod(get("KLVQExpandRatio").c_str(), nullptr), 968.0 / 842.0, 1e-12);
  EXPECT_EQ(get("KLVQExpandRatioDesition"), "1");
  EXPECT_EQ(get("KLVQScalingFactorDesition"), "1");
  EXPECT_EQ(get("cupsBorderlessScalingFactor"), "1.051240");
}

TEST_F(BorderlessScalingTest, TicketTypesDecideWhatIsWritten) {
  set("KLVQExpansionType", "4");
  set("com.apple.print.PageToPaperMappingMediaName", "A4");
  set("KLVQDocumentPaperMarginType", "3");
  const PMRect margins{8.5, 10, 12, 14};

  // Type 2: the sizes and margins only.
  const double type2 = queries().calculateBorderlessScalingFactor(kA4PaperRect, margins, 2, false);
  const struct {
    const char* key;
    const char* value;
  } written[] = {
      {"KLVQDstSheetMgnTop", "299.861111"},  {"KLVQDstSheetMgnLeft", "352.777778"},
      {"KLVQDstSheetMgnBtm", "423.333333"},  {"KLVQDstSheetMgnRight", "493.888889"},
      {"KLVQDocumentHeight", "29703.888889"}, {"KLVQDocumentWidth", "20990.277778"},
      {"KLVQDocumentMgnTop", "299.861111"},  {"KLVQDocumentMgnBtm", "299.861111"},
      {"KLVQDocumentMgnLeft", "299.861111"}, {"KLVQDocumentMgnRight", "299.861111"},
      {"KLVQDocumentPaperSize", "256"},       {"KLVQDocumentPaperMarginType", "(none)"},
      {"KLVQExpandRatio", "(none)"},          {"KLVQExpandRatioDesition", "(none)"},
      {"cupsBorderlessScalingFactor", "(none)"}, {"KLVQScalingFactorDesition", "(none)"},
  };
  for (const auto& w : written) EXPECT_EQ(get(w.key), w.value) << w.key;

  // Type 0: nothing, and the factor type 1 gives.
  const platform::Dictionary before = settings_->values();
  const double type0 = queries().calculateBorderlessScalingFactor(kA4PaperRect, margins, 0, false);
  EXPECT_EQ(settings_->values(), before);
  const double type1 = queries().calculateBorderlessScalingFactor(kA4PaperRect, margins, 1, false);
  EXPECT_EQ(type0, type1);
  EXPECT_EQ(type2, type1);
  EXPECT_EQ(get("cupsBorderlessScalingFactor"), "0.986667");
}

// A zero size gives no ratio or factor: the job keeps what it held and
// the image is not scaled.
TEST_F(BorderlessScalingTest, ARatioOrFactorThatIsNotFiniteIsNotWrittenAndAnswersOne) {
  const struct {
    const char* name;
    bool withPageFormats;
    const char* expansion;
    PMRect paper, margins;
    const char* ratio;  // the expansion ratio written
  } cases[] = {
      // No page formats: the ratios divide by a zero document size.
      {"mode A without page formats", false, "4", kA4PaperRect, {8.5, 8.5, 8.5, 8.5}, "1.5"},
      {"mode B without page formats", false, "2", kA4PaperRect, {8.5, 8.5, 8.5, 8.5}, "1.5"},
      // Mode B, type 3: margins as wide as the paper leave no width, so
      // the ratio is 0 and the factor divides by 0.
      {"no width between the margins", true, "3", {-8.5, -297.5, 833.5, 297.5},
       {8.5, 297.5, 8.5, 297.5}, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cutSize_ = c.withPageFormats ? printingtest::ppdPageFormat(ppd_.get(), "A4") : nullptr;
    documentSize_ = cutSize_;
    settings_ = std::make_shared<platform::PrintSettings>();
    set("KLVQExpansionType", c.expansion);
    set("KLVQExpandRatio", "1.5");
    set("cupsBorderlessScalingFactor", "1.25");
    EXPECT_EQ(queries().calculateBorderlessScalingFactor(c.paper, c.margins, 1, false), 1.0);
    EXPECT_EQ(get("KLVQExpandRatio"), c.ratio);
    EXPECT_EQ(get("cupsBorderlessScalingFactor"), "1.25");
  }
}

TEST(NumberTexts, CLocaleForms) {
  EXPECT_EQ(fixedText(8.5 * kHundredthsPerPoint), "299.861111");
  EXPECT_EQ(fixedText(-0.5), "-0.500000");
  EXPECT_EQ(shortestText(2.0), "2");
  EXPECT_EQ(shortestText(1.0125), "1.0125");
  EXPECT_EQ(shortestText(2592.0), "2592");
}

}  // namespace
}  // namespace pagearranger
