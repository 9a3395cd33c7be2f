// The borderless scaling factor and the document margins of the
// quality/media ticket, over the sample models: the roll model (611) and the
// cut-sheet command-table model (352).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/printing/job_submission.h"
#include "platform/printing/print_settings_values.h"
#include "printmodel/ticket_categories.h"
#include "ticket_fixture.h"

namespace {

using printmodel::Number;

constexpr const char* kFactorKey = "cupsBorderlessScalingFactor";
constexpr double kHundredthsPerPoint = 2540.0 / 72.0;

class BorderlessScaling : public printmodeltest::TicketOnSampleModel {
 protected:
  void SetUp() override {}
  void open(const char* fixture) {
    openModel({}, fixture);
    quality_ = ZEPTicketCategoryA2::initWithCurrentSettings(store_, ticket_, model_, true);
  }
  platform::Value job(const char* key) const { return host_->printSettings()->values().get(key); }
  void setJob(const char* key, const platform::Value& value) {
    ASSERT_EQ(platform::PMPrintSettingsSetValue(*host_->printSettings(), key, value),
              platform::kPMNoError);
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

TEST_F(BorderlessScaling, GroupYTakesTheAxisOfTheRotation) {
  open("kelvo-klv-l6200.ppd");
  setJob("KLVQExpansionType", platform::Value("3"));
  const PMRect paper = destination();
  const PMRect margins{10, 5, 20, 15};
  const double height = paper.bottom - paper.top;
  const double width = paper.right - paper.left;
  PMRect overMargins = model_->overMarginRollExtension(0);
  const double overHeight = (overMargins.top + overMargins.bottom) / kHundredthsPerPoint;
  const double overWidth = (overMargins.left + overMargins.right) / kHundredthsPerPoint;
  struct Case {
    const char* rotation;
    double factor;  // available over printable size, on the rotation's axis
    const char* decision;
  };
  // Rotated, the top margin that is not the hardware's (8.5) moves the page
  // by the difference.
  const Case cases[] = {
      {"2", (height + overHeight - (10 - 8.5)) / (height - 30), "1"},
      {"1", (width + overWidth) / (width - 20), "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    setJob("KLVQRotatePage90DegExecution", platform::Value(c.rotation));
    EXPECT_NEAR(quality_->calculateBorderlessScalingFactor(paper, margins, 1, false), c.factor,
                1e-9);
    EXPECT_EQ(job("KLVQExpandRatioDesition"), platform::Value(c.decision));
    EXPECT_EQ(job("KLVQScalingFactorDesition"), platform::Value(c.decision));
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

}  // namespace
