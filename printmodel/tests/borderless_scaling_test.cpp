// The borderless scaling factor and the document margins of the
// quality/media ticket, over the sample models: the roll model (611) and the
// cut-sheet command-table model (352), and a cut-sheet model over a scripted
// accessor whose guaranteed printable area the test chooses.
//
// Every expected figure is worked out beside its case from the PPD's page
// sizes (points), the sample media tables (0.01 mm) and the rules of the
// computation; k = 2540 / 72 hundredths of a millimetre per point. CUPS
// keeps page sizes as floats, so figures made from them agree to about
// 1e-7: the tolerances allow 1e-6, far below any fault of a unit or a side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "suitetest/model_accessors.h"
#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "printmodel/ticket_categories.h"
#include "ticket_fixture.h"

namespace {

using printmodel::Number;
using suitetest::PPDVariant;

constexpr const char* kFactorKey = "cupsBorderlessScalingFactor";
constexpr double k = 2540.0 / 72.0;
// Ratios and factors made from the PPD's float page sizes.
constexpr double kFloatTolerance = 1e-6;

class BorderlessScaling : public printmodeltest::TicketOnSampleModel {
 protected:
  void SetUp() override {}
  void open(const char* fixture, const PPDVariant& variant = {},
            ZEPPrintCapabilities2::AccessorMakers makers =
                ZEPPrintCapabilities2::AccessorMakers::factories(),
            bool metric = true) {
    openModel(variant, fixture, std::move(makers));
    quality_ = ZEPTicketCategoryA2::initWithCurrentSettings(store_, ticket_, model_, metric);
  }
  platform::Value job(const char* key) const { return host_->printSettings()->values().get(key); }
  // A number the ticket wrote as a value string.
  double jobNumber(const char* key) const {
    const std::string text = job(key).stringValue();
    EXPECT_FALSE(text.empty()) << key << " was not written";
    return text.empty() ? std::nan("") : std::stod(text);
  }
  void setJob(const char* key, const platform::Value& value) {
    ASSERT_EQ(platform::PMPrintSettingsSetValue(*host_->printSettings(), key, value),
              platform::kPMNoError);
  }
  // The destination paper chosen for scaling: a page size of the PPD.
  void destinationIs(const char* ppdPaperName) {
    setJob(platform::kPMPageToPaperMappingTypeKey, platform::Value(std::int32_t{2}));
    setJob(platform::kPMPaperInfoIsSuggestedKey, platform::Value(false));
    setJob(platform::kPMPageToPaperMappingMediaNameKey, platform::Value(ppdPaperName));
  }
  PMRect destination() {
    PMRect paper{0, 0, 0, 0};
    EXPECT_TRUE(quality_->paperRect(&paper));
    return paper;
  }

  std::shared_ptr<ZEPCurrentSettings2> store_ = std::make_shared<ZEPStoreSettings2>();
  std::shared_ptr<ZEPTicketCategoryA2> quality_;
};

TEST_F(BorderlessScaling, RollOutputWithThePreviewStartedScalesByOne) {
  open("kelvo-klv-s1000-pro.ppd");
  ASSERT_TRUE(model_->isOutputTypeRollSupported());
  store_->setValue(Number(3), "KLVQExpansionType");
  setJob("KLVQStartupPV", platform::Value("2"));
  quality_->setUpCupsBorderlessScalingFactor();
  EXPECT_EQ(job(kFactorKey), platform::Value("1"));
}

TEST_F(BorderlessScaling, AFactorThatIsNotPositiveIsNeverWritten) {
  // Roll output with no expansion type ever set: the computation answers 0
  // (group Y without a ratio); the earlier factor goes instead.
  open("kelvo-klv-s1000-pro.ppd");
  setJob(kFactorKey, platform::Value("1.5"));
  quality_->setUpCupsBorderlessScalingFactor();
  EXPECT_TRUE(job(kFactorKey).isNull());
  // The computation itself keeps answering 0.0 for expansion type 1.
  setJob("KLVQExpansionType", platform::Value("1"));
  EXPECT_EQ(quality_->calculateBorderlessScalingFactor(destination(), PMRect{}, 0, false), 0.0);
}

TEST_F(BorderlessScaling, CutSheetWithoutStapleMarginOrDuplexScalesByOne) {
  open("kelvo-klv-l6200.ppd");
  ASSERT_FALSE(model_->isOutputTypeRollSupported());
  quality_->setUpCupsBorderlessScalingFactor();
  EXPECT_EQ(job(kFactorKey), platform::Value("1"));
}

TEST_F(BorderlessScaling, SameSizeInGroupXWritesRatioOneAndHeightDecision) {
  open("kelvo-klv-l6200.ppd");
  setJob("KLVQExpansionType", platform::Value("4"));
  EXPECT_EQ(quality_->calculateBorderlessScalingFactor(destination(), PMRect{}, 1, false), 1.0);
  EXPECT_EQ(job("KLVQScalingFactorDesition"), platform::Value("1"));
  // Equal axis ratios: the width's (decision 2).
  EXPECT_EQ(job("KLVQExpandRatioDesition"), platform::Value("2"));
  EXPECT_EQ(job("KLVQExpandRatio"), platform::Value("1.0000000000"));
}

// Group Y, expansion type 3: the paper less the negated roll over-margins
// (the available size) over the paper less the given margins (the printable
// size), on the axis of the rotation. Margins given: top 10, left 5, bottom
// 20, right 15 points; rotated, a top margin other than the hardware's
// (8.5 on both models) moves the page down by the difference, 1.5 points.
TEST_F(BorderlessScaling, GroupYTakesTheAxisOfTheRotationOnBothModels) {
  struct Case {
    const char* what;
    const char* fixture;
    bool rollFit;       // the destination is a 1700.5 x 2000 roll-fit paper
    double paperWidth;  // the destination paper, points
    double paperLength;
    const char* rotation;
    double ratio;   // printable over the document (A4, 595.28 x 841.89)
    double factor;  // available over printable
    const char* decision;
  };
  const Case cases[] = {
      // Model 352 has no roll over-margins: the available size is the paper.
      {"352 unrotated", "kelvo-klv-l6200.ppd", false, 595.28, 841.89, "1",
       (595.28 - 20) / 595.28, 595.28 / (595.28 - 20), "2"},
      {"352 rotated", "kelvo-klv-l6200.ppd", false, 595.28, 841.89, "2",
       (841.89 - 30) / 841.89, (841.89 - 1.5) / (841.89 - 30), "1"},
      // Model 611's roll over-margins (its media tables, 0.01 mm): left 150,
      // top 150, right 0, bottom 0, so each axis gains 150 hundredths.
      {"611 unrotated", "kelvo-klv-s1000-pro.ppd", true, 1700.5, 2000, "1",
       (1700.5 - 20) / 595.28, (1700.5 * k + 150) / ((1700.5 - 20) * k), "2"},
      {"611 rotated", "kelvo-klv-s1000-pro.ppd", true, 1700.5, 2000, "2",
       (2000 - 30) / 841.89, (2000 * k + 150 - 1.5 * k) / ((2000 - 30) * k), "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.fixture);
    if (c.rollFit) {
      ASSERT_TRUE(ticket_->createRollFitcustomPaper(1700.5, 2000, PMRect{8.5, 8.5, 8.5, 8.5}));
    }
    setJob("KLVQExpansionType", platform::Value("3"));
    setJob("KLVQRotatePage90DegExecution", platform::Value(c.rotation));
    const PMRect paper = destination();
    ASSERT_NEAR(paper.right - paper.left, c.paperWidth, 1e-3);
    ASSERT_NEAR(paper.bottom - paper.top, c.paperLength, 1e-3);
    EXPECT_NEAR(quality_->calculateBorderlessScalingFactor(paper, PMRect{10, 5, 20, 15}, 1, false),
                c.factor, kFloatTolerance);
    EXPECT_NEAR(jobNumber("KLVQExpandRatio"), c.ratio, kFloatTolerance);
    EXPECT_EQ(job("KLVQExpandRatioDesition"), platform::Value(c.decision));
    EXPECT_EQ(job("KLVQScalingFactorDesition"), platform::Value(c.decision));
  }
}

TEST_F(BorderlessScaling, TheRollFitFactorCountsTheRollOverMarginsOnce) {
  // Model 611, a letter document on a roll-fit 1700.5 x 2000 paper with
  // 8.5-point margins, expansion type 3, unrotated: (1700.5 k + 150) /
  // ((1700.5 - 17) k) = 60139.86 / 59390.14 = 1.0126236819. Counting the
  // 150 hundredths as points (35 times over) would give 1.0992.
  open("kelvo-klv-s1000-pro.ppd");
  platform::PMPaper letter;
  ASSERT_EQ(platform::PMPaperCreateWithPPDPaperName(host_->ppdFile(), "na-letter", &letter),
            platform::kPMNoError);
  host_->setPageFormat(platform::PMCreatePageFormatWithPMPaper(letter));
  ASSERT_TRUE(ticket_->createRollFitcustomPaper(1700.5, 2000, PMRect{8.5, 8.5, 8.5, 8.5}));
  store_->setValue(Number(3), "KLVQExpansionType");
  setJob("KLVQExpansionType", platform::Value("3"));
  setJob("KLVQRotatePage90DegExecution", platform::Value("1"));
  quality_->setUpCupsBorderlessScalingFactor();
  EXPECT_NEAR(jobNumber(kFactorKey), (1700.5 * k + 150) / ((1700.5 - 17) * k), kFloatTolerance);
}

// Model 611 (its cut-sheet supply takes A4, so the document keeps its own
// paper), an A4 document (595.28 x 841.89, 8.5-point margins) scaled onto a
// letter destination (612 x 792), with the margins top 10, left 5, bottom
// 20, right 15 given. Expansion types 2 and 4 use the hardware margins (8.5
// on every side) since one side (left) is larger than the given one: the
// available size is (792 - 17, 612 - 17) = (775, 595).
TEST_F(BorderlessScaling, TheDocumentsPrintableAreaScalesOntoTheDestination) {
  struct Case {
    const char* what;
    const char* expansionType;
    const char* destination;
    bool isCalculating;
    double factor;
    double ratio;
    const char* ratioDecision;
    const char* scalingDecision;
  };
  const double heightRatio = 775 / 841.89;  // group X: available over the document
  const double widthRatio = 592 / 595.28;   // group Y: printable over the document
  const Case cases[] = {
      // Group X: ratios (775 / 841.89, 595 / 595.28), the smaller is the
      // height's. Scaling: available / (ratio x (document - its margins)):
      // height 775 / (ratio x 824.89) = 841.89 / 824.89 = 1.02061, width
      // 595 / (ratio x 578.28) = 1.11773; the height's is not larger.
      {"group X", "4", "na-letter", false, 841.89 / 824.89, heightRatio, "1", "1"},
      // Group Y, type 2, unrotated: the width's ratio, printable (612 - 20)
      // over 595.28; scaling 595 / (ratio x 578.28).
      {"group Y, type 2", "2", "na-letter", false, 595 / (widthRatio * 578.28), widthRatio, "2",
       "2"},
      // The same size as the document: the ratio 1 shortcut, unless the
      // factor is being calculated for the panel, which then sees the A4's
      // available (824.89, 578.28) over its document area: 578.28 / (ratio x
      // 578.28) with ratio 575.28 / 595.28.
      {"type 2, same size", "2", "iso-a4", false, 1.0, 1.0, "2", "2"},
      {"type 2, same size, calculating", "2", "iso-a4", true, 595.28 / 575.28, 575.28 / 595.28,
       "2", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open("kelvo-klv-s1000-pro.ppd");
    destinationIs(c.destination);
    setJob("KLVQExpansionType", platform::Value(c.expansionType));
    setJob("KLVQRotatePage90DegExecution", platform::Value("1"));
    EXPECT_NEAR(quality_->calculateBorderlessScalingFactor(destination(), PMRect{10, 5, 20, 15}, 1,
                                                           c.isCalculating),
                c.factor, kFloatTolerance);
    EXPECT_NEAR(jobNumber("KLVQExpandRatio"), c.ratio, kFloatTolerance);
    EXPECT_EQ(job("KLVQExpandRatioDesition"), platform::Value(c.ratioDecision));
    EXPECT_EQ(job("KLVQScalingFactorDesition"), platform::Value(c.scalingDecision));
    // The document's own margins, as the page format gives them.
    EXPECT_NEAR(jobNumber("KLVQDocumentMgnBtm"), 8.5 * k, 1e-3);
    EXPECT_NEAR(jobNumber("KLVQDocumentMgnRight"), 8.5 * k, 1e-3);
  }
}

TEST_F(BorderlessScaling, WriteTypesChooseTheKeys) {
  open("kelvo-klv-l6200.ppd");
  setJob("KLVQExpansionType", platform::Value("3"));
  const PMRect margins{10, 5, 20, 15};
  quality_->calculateBorderlessScalingFactor(destination(), margins, 0, false);
  EXPECT_TRUE(job("KLVQDstSheetMgnTop").isNull()) << "type 0 writes nothing";
  quality_->calculateBorderlessScalingFactor(destination(), margins, 2, false);
  EXPECT_EQ(job("KLVQDstSheetMgnTop"), platform::Value("352.7777777778"));
  EXPECT_EQ(job("KLVQDstSheetMgnRight"), platform::Value("529.1666666667"));
  EXPECT_EQ(job("KLVQDocumentHeight").stringValue().substr(0, 8), "29700.00");
  EXPECT_EQ(job("KLVQDocumentPaperSize"), platform::Value("3"));
  EXPECT_EQ(job("KLVQDocumentPaperMarginType"), platform::Value("0"));
  EXPECT_FALSE(job("KLVQDocumentMgnBtm").isNull());
  EXPECT_TRUE(job("KLVQExpandRatio").isNull()) << "type 2 writes no ratio";
  EXPECT_TRUE(job("KLVQScalingFactorDesition").isNull());
}

TEST_F(BorderlessScaling, NoPageFormatGivesNoRatioRatherThanInfinity) {
  open("kelvo-klv-l6200.ppd");
  host_->setPageFormat(nullptr);
  for (const char* expansionType : {"2", "3", "4"}) {
    SCOPED_TRACE(expansionType);
    setJob("KLVQExpansionType", platform::Value(expansionType));
    const double factor =
        quality_->calculateBorderlessScalingFactor(destination(), PMRect{}, 1, false);
    EXPECT_TRUE(std::isfinite(factor));
    EXPECT_TRUE(std::isfinite(job("KLVQExpandRatio").doubleValue()));
  }
}

// --- cut sheets with margins --------------------------------------------------------------

// The printable area a scripted accessor guarantees (0.01 mm), its custom
// size limits, and the paper sizes it was asked about.
struct GuaranteedArea {
  std::int64_t printableWidth = 20000;
  std::int64_t printableLength = 26000;
  std::int64_t minWidth = 8900, maxWidth = 21590, minLength = 12700, maxLength = 67600;
  std::vector<std::pair<long, long>> asked;  // width, length
};

class GuaranteedAreaAccessor : public printmodeltest::FakeCommonAccessor {
 public:
  GuaranteedAreaAccessor(std::shared_ptr<printmodeltest::AccessorScript> script,
                         std::shared_ptr<GuaranteedArea> area)
      : FakeCommonAccessor(std::move(script)), area_(std::move(area)) {}

  int GetEnumMargin(long width, long length, std::int16_t, std::int16_t, std::int16_t,
                    std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                    std::int16_t, tagQKPaperSize** paper) override {
    area_->asked.emplace_back(width, length);
    record_ = tagQKPaperSize{};
    record_.printableWidth = area_->printableWidth;
    record_.printableHeight = area_->printableLength;
    *paper = &record_;
    return 0;
  }
  int GetDriverSupportUserDefSize(tagQKPaperSize* record) override {
    record->customMinWidth = area_->minWidth;
    record->customMaxWidth = area_->maxWidth;
    record->customMinHeight = area_->minLength;
    record->customMaxHeight = area_->maxLength;
    return 0;
  }

 private:
  std::shared_ptr<GuaranteedArea> area_;
  tagQKPaperSize record_{};
};

class CutSheetScaling : public BorderlessScaling {
 protected:
  // Model 352's PPD (A4 by default: printable 578.28 x 819.22 points) over
  // the scripted accessor.
  void openCutSheet(const PPDVariant& variant = {}, bool metric = true) {
    open("kelvo-klv-l6200.ppd", variant,
         printmodeltest::makersFor<GuaranteedAreaAccessor>(script_, area_), metric);
  }
  std::shared_ptr<printmodeltest::AccessorScript> script_ =
      std::make_shared<printmodeltest::AccessorScript>();
  std::shared_ptr<GuaranteedArea> area_ = std::make_shared<GuaranteedArea>();
};

// The guaranteed width 20000 and length 26000 against A4's printable area,
// PW = 578.28 k = 20400.43 and PH = 819.22 k = 28900.26 (0.01 mm).
TEST_F(CutSheetScaling, TheFactorFollowsTheStapleMarginAndDuplexPrinting) {
  const double printableWidth = (586.78 - 8.5) * k;
  const double printableLength = (833.39 - 14.17) * k;
  // A PPD with a duplex control: the store's print area counts.
  PPDVariant duplexControl;
  duplexControl.append = suitetest::pickOneOption("KLVQDuplexPrinting", {0, 1, 2}, 0);
  // A model that takes no staple margin (501, KLV-P4900 in the model table).
  PPDVariant noStapleMargin;
  noStapleMargin.lines["Product"] = ": \"(Kelvo KLV-P4900)\"";
  struct Case {
    const char* what;
    PPDVariant variant;
    bool metric;
    std::optional<double> stapleMargin;  // the store's, mm or inches
    int stapleSide;
    int duplexPrinting;
    std::optional<int> printArea;
    double factor;
  };
  const Case cases[] = {
      // (20000 - 1000) / 20400.43 = 0.93135.
      {"side 1, 10 mm", {}, true, 10.0, 1, 0, {}, (20000 - 1000) / printableWidth},
      {"side 2, 10 mm", {}, true, 10.0, 2, 0, {}, (20000 - 1000) / printableWidth},
      // Half an inch is 1270 hundredths: (20000 - 1270) / 20400.43.
      {"side 1, half an inch", {}, false, 0.5, 1, 0, {}, (20000 - 1270) / printableWidth},
      // Top or bottom staples take the margin off the length: 25000 / 28900.26.
      {"side 3, 10 mm", {}, true, 10.0, 3, 0, {}, (26000 - 1000) / printableLength},
      // Automatic duplex over the whole area (a model without a duplex
      // control always has it): 28900.26 x 0.93135 = 26916 would overflow the
      // guaranteed 26000, so the length decides: 26000 / 28900.26.
      {"side 1, automatic duplex", {}, true, 10.0, 1, 2, {}, 26000 / printableLength},
      {"no staple margin, automatic duplex", {}, true, {}, 1, 2, {}, 26000 / printableLength},
      {"no staple margin, one-sided", {}, true, {}, 1, 0, {}, 1.0},
      // With a duplex control the store's print area decides.
      {"duplex control, area 0", duplexControl, true, 10.0, 1, 2, 0,
       (20000 - 1000) / printableWidth},
      {"duplex control, area 1", duplexControl, true, 10.0, 1, 2, 1, 26000 / printableLength},
      {"a model without staple margins", noStapleMargin, true, 10.0, 1, 0, {}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_ = std::make_shared<ZEPStoreSettings2>();
    openCutSheet(c.variant, c.metric);
    ASSERT_FALSE(model_->isOutputTypeRollSupported());
    if (c.stapleMargin) store_->setValue(Number(*c.stapleMargin), "KLVQStapleMargin");
    store_->setValue(Number(c.stapleSide), "KLVQStapleSide");
    store_->setValue(Number(c.duplexPrinting), "KLVQDuplexPrinting");
    if (c.printArea) store_->setValue(Number(*c.printArea), "KLVQDuplexPrintArea");
    quality_->setUpCupsBorderlessScalingFactor();
    EXPECT_NEAR(jobNumber(kFactorKey), c.factor, kFloatTolerance);
  }
}

TEST_F(CutSheetScaling, TheGuaranteedAreaIsAskedForThePaperWithinTheCustomLimits) {
  // A4 is 595.28 x 841.89 points = 21000.16 x 29700.01 hundredths, truncated
  // to 21000 x 29700; limits narrower than that bring the size inside them.
  struct Case {
    const char* what;
    std::int64_t maxWidth, minLength;
    std::pair<long, long> asked;
  };
  const Case cases[] = {
      {"within the limits", 21590, 12700, {21000, 29700}},
      {"wider than the widest, shorter than the shortest", 20000, 30000, {20000, 30000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    area_ = std::make_shared<GuaranteedArea>();
    area_->maxWidth = c.maxWidth;
    area_->minLength = c.minLength;
    openCutSheet();
    store_->setValue(Number(10.0), "KLVQStapleMargin");
    store_->setValue(Number(1), "KLVQStapleSide");
    quality_->setUpCupsBorderlessScalingFactor();
    ASSERT_FALSE(area_->asked.empty());
    EXPECT_EQ(area_->asked.back(), c.asked);
  }
}

}  // namespace
