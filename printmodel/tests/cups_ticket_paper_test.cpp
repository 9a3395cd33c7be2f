// The CUPS ticket's paper and page-format queries over a dialog host on a
// bare PPD: the document paper of the page format, the destination paper of
// the page-to-paper mapping and the PPD's page sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/paths.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "printmodel/cups_ticket.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"
#include "ticket_fixture.h"

namespace {

using printmodel::Number;
namespace fs = std::filesystem;

constexpr double kPointsPerHundredth = 72.0 / 2540.0;

class TicketPaper : public printmodeltest::TicketOnSampleModel {
 protected:
  void set(const char* key, const platform::Value& value) {
    ASSERT_EQ(platform::PMPrintSettingsSetValue(*host_->printSettings(), key, value),
              platform::kPMNoError);
  }
  // The destination paper chosen for scaling (mapping type 2).
  void mapTo(const char* name, bool suggested = false) {
    set(platform::kPMPageToPaperMappingTypeKey, platform::Value(std::int32_t{2}));
    set(platform::kPMPaperInfoIsSuggestedKey, platform::Value(suggested));
    set(platform::kPMPageToPaperMappingMediaNameKey, platform::Value(name));
  }
  void usePPDPaper(const char* name) {
    platform::PMPaper paper;
    ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(host_->ppdFile(), name, &paper),
              platform::kPMNoError);
    host_->setPageFormat(platform::PMCreatePageFormatWithPMPaper(paper));
  }
  void useCustomPaper(double width, double height) {
    platform::PMPaper paper;
    ASSERT_EQ(platform::PMPaperCreateCustom(*host_->PMPrinter(), "Mine", "Mine", width, height,
                                            PMRect{0, 0, 0, 0}, &paper),
              platform::kPMNoError);
    host_->setPageFormat(platform::PMCreatePageFormatWithPMPaper(paper));
  }
};

void expectRect(const PMRect& rect, double top, double left, double bottom, double right) {
  EXPECT_NEAR(rect.top, top, 1e-4);
  EXPECT_NEAR(rect.left, left, 1e-4);
  EXPECT_NEAR(rect.bottom, bottom, 1e-4);
  EXPECT_NEAR(rect.right, right, 1e-4);
}

TEST_F(TicketPaper, RectanglesAndSizesOfThePPDAndThePageFormat) {
  PMRect rect{};
  ASSERT_TRUE(ticket_->paperRect(&rect));
  expectRect(rect, 833.39 - 841.89, -8.5, 833.39, 595.28 - 8.5);
  ASSERT_TRUE(ticket_->pageRect(&rect));
  expectRect(rect, 0, 0, 833.39 - 14.17, 586.78 - 8.5);
  EXPECT_FALSE(ticket_->paperRect(nullptr));
  // HWMargins are left, bottom, right, top.
  ASSERT_TRUE(ticket_->hwMargins(&rect));
  expectRect(rect, 8.5, 8.5, 14.17, 8.5);
  float width = 0;
  float height = 0;
  ASSERT_TRUE(ticket_->maxPaperSize(&width, &height));
  EXPECT_FLOAT_EQ(width, 612);
  EXPECT_FLOAT_EQ(height, 1916.22f);
  ASSERT_TRUE(ticket_->minPaperSize(&width, &height));
  EXPECT_FLOAT_EQ(width, 252.28f);
  EXPECT_FLOAT_EQ(height, 360);

  // The page format: the PPD's A4 with its margins.
  ASSERT_TRUE(ticket_->pageFormatMargins(&rect));
  expectRect(rect, 841.89 - 833.39, 8.5, 14.17, 595.28 - 586.78);
  ASSERT_TRUE(ticket_->documentPaperRect(&rect));
  expectRect(rect, -8.5, -8.5, 841.89 - 8.5, 595.28 - 8.5);
  EXPECT_TRUE(ticket_->isTheSameSizeDocumentAndDestination());
  // 595 x 842 points in 0.01 mm.
  useCustomPaper(595, 842);
  EXPECT_NEAR(ticket_->pageFormatWidth(), 20990.28, 0.005);
  EXPECT_NEAR(ticket_->pageFormatHeight(), 29703.89, 0.005);
  EXPECT_TRUE(ticket_->isTheSameSizeDocumentAndDestination()) << "within a millimetre";
  usePPDPaper("na-letter");
  EXPECT_FALSE(ticket_->isTheSameSizeDocumentAndDestination());

  host_->setPageFormat(nullptr);
  EXPECT_EQ(ticket_->pageFormatWidth(), 0.0);
  EXPECT_FALSE(ticket_->documentPaperRect(&rect));
  EXPECT_FALSE(ticket_->pageFormatMargins(&rect));
  EXPECT_EQ(ticket_->pageFormatPaperName(), std::nullopt);
  EXPECT_FALSE(ticket_->destinationPaperMargins(&rect)) << "no paper-information sub-ticket";
}

TEST_F(TicketPaper, TheMappedDestinationPaperIsTheJobsPaperUnlessSuggested) {
  usePPDPaper("na-letter");
  const Number letter = ticket_->documentPaperID();
  EXPECT_EQ(ticket_->paperID(), letter);
  mapTo("iso-a4");
  EXPECT_EQ(ticket_->paperName(), std::string("iso-a4"));
  EXPECT_EQ(ticket_->paperID(), Number(std::int16_t{3})) << "A4, found with the destination";
  EXPECT_EQ(ticket_->documentPaperID(), letter);
  mapTo("iso-a4", /*suggested=*/true);
  EXPECT_EQ(ticket_->paperID(), letter);
  // A destination the PPD lacks: the PPD's default paper.
  mapTo("Tabloid");
  EXPECT_EQ(ticket_->paperName(), std::string("iso-a4"));
}

// The ticket keeps its paper answers between calls: each must follow the
// job however it changed since the last answer.
TEST_F(TicketPaper, PaperAnswersFollowEveryChangeOfTheJob) {
  // Unmapped, the job's paper is the PPD's default (A4, ID 3: letter is no
  // cut-sheet size of the sample model); mapped to letter, letter.
  usePPDPaper("na-letter");
  const Number a4(std::int16_t{3});
  ASSERT_EQ(ticket_->paperID(), a4);
  const platform::PrintSettings unmapped = *host_->printSettings();
  mapTo("na-letter");
  const Number letter = ticket_->paperID();
  ASSERT_NE(letter, a4);

  struct Step {
    const char* what = "";
    std::function<void()> change = {};
    const Number* paper = nullptr;
  };
  const Step steps[] = {
      {"saved settings assigned over the mapped ones", [&] { *host_->printSettings() = unmapped; },
       &a4},
      {"mapped again in place", [&] { mapTo("na-letter"); }, &letter},
      {"another settings object handed to the host",
       [&] { host_->setPrintSettings(std::make_shared<platform::PrintSettings>(unmapped)); }, &a4},
      {"that object mapped", [&] { mapTo("na-letter"); }, &letter},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(ticket_->paperID(), *step.paper) << step.what;
    EXPECT_EQ(ticket_->paperName(), std::string(step.paper == &a4 ? "iso-a4" : "na-letter"))
        << step.what;
  }
}

// The answers are kept across changes of the job that leave its paper as
// it was; each change of the mapping's type, paper or suggestion, or of the
// page format, is followed. A ticket made afresh over the same host works
// every answer out anew: the kept ones must equal its own.
TEST_F(TicketPaper, KeptPaperAnswersEqualThoseWorkedOutAfresh) {
  usePPDPaper("iso-a4");
  mapTo("na-letter");
  PMRect rect{};
  ASSERT_TRUE(ticket_->paperRect(&rect));
  // Letter: imageable 8.5 14.17 603.5 783.5 in 612 x 792.
  expectRect(rect, 783.5 - 792, -8.5, 783.5, 603.5);
  ASSERT_TRUE(ticket_->pageRect(&rect));
  expectRect(rect, 0, 0, 783.5 - 14.17, 603.5 - 8.5);

  struct Step {
    const char* what = "";
    std::function<void()> change = {};
    const char* paperName = "";  // the destination paper by hand
  };
  const Step steps[] = {
      {"a key the panels write", [&] { set("KLVQDocumentHeight", platform::Value("1")); },
       "na-letter"},
      {"the mapped paper",
       [&] { set(platform::kPMPageToPaperMappingMediaNameKey, platform::Value("iso-a4")); },
       "iso-a4"},
      {"back to letter",
       [&] { set(platform::kPMPageToPaperMappingMediaNameKey, platform::Value("na-letter")); },
       "na-letter"},
      {"the paper a suggestion",
       [&] { set(platform::kPMPaperInfoIsSuggestedKey, platform::Value(true)); }, "na-letter"},
      {"no longer a suggestion",
       [&] { set(platform::kPMPaperInfoIsSuggestedKey, platform::Value(false)); }, "na-letter"},
      {"mapping type 1",
       [&] { set(platform::kPMPageToPaperMappingTypeKey, platform::Value(std::int32_t{1})); },
       "na-letter"},
      {"the page format's paper", [&] { usePPDPaper("na-letter"); }, "na-letter"},
      {"the mapped paper removed",
       [&] { set(platform::kPMPageToPaperMappingMediaNameKey, platform::Value()); }, "iso-a4"},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = ticket_->jobChangeNumber();
    step.change();
    // Every change of the job is counted, whether it touched the paper or not.
    EXPECT_NE(ticket_->jobChangeNumber(), before) << step.what;
    EXPECT_EQ(ticket_->paperName(), std::string(step.paperName)) << step.what;
    const auto fresh = ZEPCupsCommonTicket2::initWithCallback(host_, model_);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ticket_->paperName(), fresh->paperName()) << step.what;
    EXPECT_EQ(ticket_->pageFormatPaperName(), fresh->pageFormatPaperName()) << step.what;
    EXPECT_EQ(ticket_->paperID(), fresh->paperID()) << step.what;
    EXPECT_EQ(ticket_->documentPaperID(), fresh->documentPaperID()) << step.what;
    EXPECT_EQ(ticket_->isBorderlessPaperSize(), fresh->isBorderlessPaperSize()) << step.what;
    PMRect kept{}, afresh{};
    EXPECT_EQ(ticket_->paperRect(&kept), fresh->paperRect(&afresh)) << step.what;
    expectRect(kept, afresh.top, afresh.left, afresh.bottom, afresh.right);
    EXPECT_EQ(ticket_->pageRect(&kept), fresh->pageRect(&afresh)) << step.what;
    expectRect(kept, afresh.top, afresh.left, afresh.bottom, afresh.right);
  }
}

TEST_F(TicketPaper, PaperKindsComeFromTheirNames) {
  // Page sizes named the way the paper tables name borderless, cut-sheet and
  // oversize papers.
  std::string sizes;
  for (const char* name : {"DMSIZE_MINUS_A4", "A4.FullBleed", "A4.Sheet", "iso-a2_OVERSIZE"}) {
    sizes += std::string("*PageSize ") + name +
             ": \"<</PageSize[595 842]>>setpagedevice\"\n*ImageableArea " + name +
             ": \"0 0 595 842\"\n*PaperDimension " + name + ": \"595 842\"\n";
  }
  openModel({{{"DefaultPageSize", ": iso-a4\n" + sizes}}, ""});
  struct Case {
    const char* name;
    bool borderless, cutSheet, oversize;
  };
  const Case cases[] = {
      {"DMSIZE_MINUS_A4", true, false, false}, {"A4.FullBleed", true, false, false},
      {"A4.Sheet", false, true, false},        {"iso-a2_OVERSIZE", false, false, true},
      {"iso-a4", false, false, false},
  };
  for (const Case& c : cases) {
    mapTo(c.name);
    EXPECT_EQ(ticket_->isBorderlessPaperSize(), c.borderless) << c.name;
    EXPECT_EQ(ticket_->isCutSheetPaperSize(), c.cutSheet) << c.name;
    EXPECT_EQ(ticket_->isOverSizePaperSize(), c.oversize) << c.name;
  }
  // A custom size is never borderless, whatever its name.
  mapTo("Custom.600x900");
  EXPECT_EQ(ticket_->paperID(), Number(std::int16_t{256}));
  EXPECT_FALSE(ticket_->isBorderlessPaperSize());
}

TEST_F(TicketPaper, RollFitCustomPaperBecomesTheMappedDestination) {
  const PMRect margins{10, 5, 20, 15};
  ASSERT_TRUE(ticket_->createRollFitcustomPaper(1700.5, 2000, margins));
  const auto& values = host_->printSettings()->values();
  EXPECT_EQ(values.get(platform::kPMPageToPaperMappingMediaNameKey),
            platform::Value("Custom.1700.50x2000.00"));
  EXPECT_EQ(values.get(platform::kPMPageToPaperMappingTypeKey), platform::Value(2));
  EXPECT_EQ(values.get(platform::kPMPaperInfoIsSuggestedKey), platform::Value(false));
  EXPECT_EQ(values.get("com.apple.print.PageToPaperMappingAllowScalingUp"), platform::Value(true));
  EXPECT_EQ(values.get(platform::kPMPaperInfoTicketKey)[platform::kPMPaperNameKey],
            platform::Value("Custom_1700.50x2000.00"));
  // The sub-ticket's rectangles give back the margins; the PPD reads the
  // mapped name as a custom size.
  PMRect rect{};
  ASSERT_TRUE(ticket_->destinationPaperMargins(&rect));
  expectRect(rect, 10, 5, 20, 15);
  EXPECT_EQ(ticket_->paperName(), std::string("Custom.1700.50x2000.00"));
  ASSERT_TRUE(ticket_->paperRect(&rect));
  EXPECT_NEAR(rect.right - rect.left, 1700.5, 0.01);
  EXPECT_EQ(ticket_->paperID(), Number(std::int16_t{256}));

  EXPECT_FALSE(ticket_->createRollFitcustomPaper(-1, 2000, margins)) << "no such paper";
  host_->setPrintSettings(nullptr);
  EXPECT_FALSE(ticket_->destinationPaperMargins(&rect));
}

TEST_F(TicketPaper, CustomSizeAgainstTheRollWidthWithinTheTolerance) {
  // Roll 21 is 254 mm, 720 points. The tolerance (2.8346, one millimetre
  // in points, compared with hundredths of a millimetre) is below 0.03 mm.
  struct Case {
    double pageWidthPoints;
    bool equal;
  };
  const Case cases[] = {
      {720, true}, {720 + 2 * kPointsPerHundredth, true}, {720 + 3 * kPointsPerHundredth, false}};
  for (const Case& c : cases) {
    useCustomPaper(c.pageWidthPoints, 1000);
    EXPECT_EQ(ticket_->paperWidthEqualToRollWidth(Number(256), Number(21), Number(1)), c.equal)
        << c.pageWidthPoints;
  }
  // Rotated, the page's height is held against the roll.
  useCustomPaper(500, 720);
  EXPECT_TRUE(ticket_->paperWidthEqualToRollWidth(Number(256), Number(21), Number(2)));
  // A standard size: its table width must be the roll's exactly (A4 is
  // 210 mm, roll 11 594 mm is A1's).
  EXPECT_FALSE(ticket_->paperWidthEqualToRollWidth(Number(3), Number(21), Number(1)));
}

TEST_F(TicketPaper, SystemPaperOfTheCandidates) {
  // The destination is the PPD's A4 (595.28 x 841.89 points).
  auto info = ticket_->paperSizeSysInfo({Number(3), Number(13)});
  EXPECT_EQ(info["CurrentSysqkPaperSize"], Number(3));
  EXPECT_EQ(info["CurrentSysPaperWidth"], Number(21000));
  EXPECT_EQ(info["CurrentSysPaperHeight"], Number(29700));
  // Not a candidate: a size of its own, from the rectangle.
  info = ticket_->paperSizeSysInfo({Number(13)});
  EXPECT_EQ(info["CurrentSysqkPaperSize"], Number(256));
  EXPECT_EQ(info["CurrentSysPaperWidth"], Number(21000));
}

// The regular-size match: tolerance and base addition from KLVQRevisionDataA
// and B (points); 3 mm when absent.
TEST_F(TicketPaper, ToleranceAndAdditionFromTheRevisionData) {
  const double a4Width = 21000 * kPointsPerHundredth;
  const double a4Height = 29700 * kPointsPerHundredth;
  const double twoMillimetres = 200 * kPointsPerHundredth;
  struct Case {
    const char* name;
    std::optional<std::string> revisionA;  // nullopt: no attribute
    std::optional<std::string> revisionB;
    double extraHeight;  // points beyond A4's height
    bool matches;
    double addition;  // points
  };
  const Case cases[] = {
      {"PPD's 4 and 2 points", ": 4", ": 2.0", 0, true, 2.0},
      {"2 mm is beyond 4 points", ": 4", ": 2.0", twoMillimetres, false, 0},
      {"3 mm without the attributes", std::nullopt, std::nullopt, twoMillimetres, true,
       (300 - 200) * kPointsPerHundredth},
      {"addition raised to a point", ": 4", ": 0.1", 0, true, 1.0},
      // Broken tolerances count as absent (3 mm), never "every size".
      {"not a number", ": nan", ": 2.0", twoMillimetres, true, 2.0 - twoMillimetres},
      {"negative", ": -4", ": 2.0", twoMillimetres, true, 2.0 - twoMillimetres},
      {"absurdly large", ": 1e300", ": 2.0", twoMillimetres, true, 2.0 - twoMillimetres},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openModel({{{"KLVQRevisionDataA", c.revisionA}, {"KLVQRevisionDataB", c.revisionB}}, ""});
    double addition = 0;
    EXPECT_EQ(ticket_->isTheSameSizeWithSupportedRegularSize(a4Width, a4Height + c.extraHeight,
                                                             &addition),
              c.matches);
    if (c.matches) {
      EXPECT_NEAR(addition, std::max(c.addition, 1.0), 1e-6);
    }
  }
  openModel({{{"KLVQRevisionDataA", ": 1e300"}}, ""});
  double addition = 0;
  EXPECT_FALSE(ticket_->isTheSameSizeWithSupportedRegularSize(a4Width * 2, a4Height, &addition))
      << "a broken tolerance must not match every size";
}

}  // namespace
