// The capability model over the accessor library's own factories, for the
// sample models' fixture PPDs and installed tables.
#include <gtest/gtest.h>

#include "platform/core/paths.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/print_capabilities.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace {

using printmodel::Number;

TEST(SampleModel, CommandTableModelAnswersFromItsTables) {
  suitetest::TempRoot root;
  suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                       std::string(PRINTMODEL_INSTALL_DIR));
  const auto path = suitetest::ppdFixtureDirectory() / "kelvo-klv-l6200.ppd";
  auto host = platform::PrintDialogHost::openPPDFile(path);
  ASSERT_TRUE(host.ok()) << host.message();
  auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
  ASSERT_NE(info, nullptr);
  auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, path.c_str());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->modelID(), Number(std::int16_t{352}));
  auto settings = std::make_shared<ZEPPrintSettings2>();
  model->setPrintSettings(settings);
  EXPECT_TRUE(model->mediaSupplyList().has_value());
  const auto media = model->capabilityValuesForKey("KLVQMediaType");
  ASSERT_TRUE(media.has_value());
  EXPECT_FALSE(media->empty());
  // The tables allow media 50, 0 and 28 with ink set 4 in colour: the PPD's
  // choices in the PPD's order, without the others.
  settings->setCartridge(4);
  settings->setGrayScale(0);
  EXPECT_EQ(model->capabilityValuesForKey("KLVQMediaType"),
            (std::vector<Number>{Number(0u), Number(50u), Number(28u)}));
}

}  // namespace

namespace {

TEST(SampleModel, FixturesShowBothKindsOfQualityControlAndChangeSetting) {
  suitetest::ScopedEnvironment install(platform::kInstallDirEnvironmentVariable,
                                       std::string(PRINTMODEL_INSTALL_DIR));
  struct Case {
    const char* fixture;
    int qualityUIType;
    bool customPrintMode;
    int changeSettingType;
    const char* secondProfile;
  };
  // Model 611 has a print-mode control with a custom mode and preview
  // samples; model 352 neither. Both carry the system duplex option and a
  // profile choice per ICC profile.
  const Case cases[] = {
      {"kelvo-klv-s1000-pro.ppd", 1, true, 1, "Matte Paper"},
      {"kelvo-klv-l6200.ppd", 0, false, 0, "Photo Paper Glossy"},
  };
  for (const Case& c : cases) {
    const auto path = suitetest::ppdFixtureDirectory() / c.fixture;
    auto host = platform::PrintDialogHost::openPPDFile(path);
    ASSERT_TRUE(host.ok()) << host.message();
    auto info = ZEPCupsPrintInfo2::initWithCallback(std::move(host).value());
    ASSERT_NE(info, nullptr) << c.fixture;
    auto model = ZEPPrintCapabilities2::initWithZEPPrintInfo(info, path.c_str());
    ASSERT_NE(model, nullptr) << c.fixture;
    EXPECT_EQ(model->pdePrintQualityUIType(), Number(c.qualityUIType)) << c.fixture;
    EXPECT_EQ(model->isPrintMode2CustomSupported(), c.customPrintMode) << c.fixture;
    EXPECT_EQ(model->changeSettingType(), Number(c.changeSettingType)) << c.fixture;
    EXPECT_EQ(model->defValueForSystemDuplex(), "None") << c.fixture;
    EXPECT_EQ(info->profileIDWithName(c.secondProfile), Number(2)) << c.fixture;
  }
}

}  // namespace
