// Paper, roll and margin queries of the capability model over the accessor
// library's own back ends: the command tables of model 352 and the media
// database carried in model 611's fixture PPD.
#include <gtest/gtest.h>

#include "suitetest/model_accessors.h"
#include "platform/core/paths.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/scoped_environment.h"

namespace {

using printmodel::Number;

class SampleModelPaper : public ::testing::Test {
 protected:
  std::shared_ptr<ZEPPrintCapabilities2> model(const std::string& fixture) {
    const auto path = suitetest::ppdFixtureDirectory() / fixture;
    return printmodeltest::modelForPPD(path, ZEPPrintCapabilities2::AccessorMakers::factories(),
                                       settings_);
  }

  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTMODEL_INSTALL_DIR)};
  std::shared_ptr<ZEPPrintSettings2> settings_ = std::make_shared<ZEPPrintSettings2>();
};

TEST_F(SampleModelPaper, CommandTableModelAnswersPaperAndMarginQueriesFromItsTables) {
  auto made = model("kelvo-klv-l6200.ppd");
  ASSERT_NE(made, nullptr);
  const platform::Value manual = made->paperSizeInfoForMediaSupply(Number(std::int16_t{28}));
  EXPECT_EQ(manual["PaperSizeList"],
            platform::Value(platform::Array(printmodeltest::shorts({3, 13, 148}))));
  EXPECT_EQ(manual["CustomPaperInfo"]["MinCustomWidth"].intValue(), 8900);
  EXPECT_EQ(manual["CustomPaperInfo"]["MaxCustomLength"].intValue(), 67600);
  EXPECT_EQ(made->paperSizesAvailableForAutoDuplex(), printmodeltest::shorts({3, 13}));
  const auto tray = made->discTrayInfo();
  ASSERT_TRUE(tray.has_value());
  EXPECT_EQ(tray->front().intValue(), 12000);
  // The sheet feeder's A4 (the PPD's default supply 27).
  settings_->setVQPaperSize(Number(std::int16_t{3}));
  const auto margins = made->guaranteedOnPaper(21000, 29700);
  ASSERT_TRUE(margins.has_value());
  EXPECT_EQ((*margins)[1].intValue(), 300);
  EXPECT_EQ((*margins)[2].intValue(), 21000 - 600);
  EXPECT_EQ((*margins)[3].intValue(), 29700 - 800);
  // Borderless A4 extends 3 mm, 2.5 mm, 3.5 mm and 2.5 mm: the width needs
  // the larger factor.
  EXPECT_DOUBLE_EQ(made->borderlessFactor("DMSIZE_MINUS_A4", 3).doubleValue(), 21500.0 / 21000.0);
  // No roll output on this model.
  EXPECT_TRUE(made->rollWidthInfoForMediaSupply().empty());
  EXPECT_TRUE(made->getPaperSizeForOverSize().empty());
}

TEST_F(SampleModelPaper, MediaDatabaseModelAnswersRollQueriesFromItsTables) {
  auto made = model("kelvo-klv-s1000-pro.ppd");
  ASSERT_NE(made, nullptr);
  settings_->setMediaSupply(Number(std::int16_t{72}));
  EXPECT_EQ(made->rollWidthInfoForMediaSupply(), printmodeltest::shorts({3, 6, 256}));
  // Table 1063, margin type 1: the rolls 3, 6 and 19 (297 mm, as wide as A3).
  EXPECT_EQ(made->rollWidthAvailableForBorderless(), printmodeltest::shorts({3, 6, 19}));
  EXPECT_EQ(made->defRollWidthAvailableForBorderless(), Number(std::int16_t{3}));
  // The driver's custom sizes start at 100 mm where the printer's start at
  // 203.2 mm.
  EXPECT_EQ(made->customPaperInfo()["MinCustomWidth"].intValue(), 10000);
  settings_->setRollWidth(Number(std::int16_t{3}));
  const PMRect roll = made->overMarginRollExtension(3);
  EXPECT_EQ(roll.left, 150);
  EXPECT_EQ(roll.top, 150);
}

}  // namespace
