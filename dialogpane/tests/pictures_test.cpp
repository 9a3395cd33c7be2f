// The extension's pictures: the committed TIFF files are what pictures-build
// makes of data/pictures/pictures.txt, and the panels load them under their
// names.
#include <gtest/gtest.h>

#include "dialogpane/borderless_print_pde.h"
#include "dialogpane/color_option_pde.h"
#include "dialogpane/fluorescence_spot.h"
#include "skeleton_fixture.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"

namespace {

using dialogpanetest::SkeletonPanel;

TEST_F(SkeletonPanel, CommittedPicturesAreThoseTheBuilderMakes) {
  const auto made = root_.path() / "pictures";
  std::filesystem::create_directories(made);
  auto run = suitetest::runProcess({PICTURES_BUILD_PROGRAM, PICTURES_RECIPES, made.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto committed = kInstalledData / "QKPrinter/PDEs/Dialogpane.bundle/Contents/Resources";
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(made)) {
    ++count;
    const auto name = entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(committed / name)) << name;
    EXPECT_EQ(suitetest::readTextFile(committed / name), suitetest::readTextFile(entry.path()))
        << name << " is not current: cmake --build <build> --target pictures-data";
  }
  EXPECT_GE(count, 45u);
}

TEST_F(SkeletonPanel, PanelsLoadTheirPicturesByName) {
  auto borderless = panelOf<BorderlessPrintPDE2>("352");
  ASSERT_NE(borderless, nullptr);
  show(*borderless);
  ASSERT_NE(borderless->outlets().ae_MaxIcon->image(), nullptr);
  EXPECT_EQ(borderless->outlets().ae_MaxIcon->image()->size(), (platform::ui::Size{24, 24}));

  auto spot = panelOf<FluorescenceSpot>("611");
  ASSERT_NE(spot, nullptr);
  show(*spot);
  const auto& swatch = spot->outlets().colours[0].icon->image();
  ASSERT_NE(swatch, nullptr);
  // The FF00FF swatch inside its grey border: red in the low byte.
  EXPECT_EQ(swatch->pixels()[17], 0xFFFF00FFu);

  auto colour = panelOf<ColorOptionBPDE2>("611");
  ASSERT_NE(colour, nullptr);
  show(*colour);
  ASSERT_EQ(colour->colorImages().size(), 5u);
  EXPECT_EQ(colour->colorImages()[2], nullptr);  // the placeholder
  const auto& o = colour->outlets();
  EXPECT_EQ(o.preview->image(), colour->colorImages()[1]);
  // A stored sample type of 2, or one outside the list, keeps the picture.
  for (int type : {3, 2, 9}) {
    colour->currentSettings()->setValue(dialogpanetest::number(type), "KLVQPreviewSampleType");
    colour->updateUI();
    EXPECT_EQ(o.preview->image(), colour->colorImages()[3]) << type;
  }
  // The pattern box shows the hexagon chart; grey scale 3 its grey twin.
  colour->currentSettings()->setValue(dialogpanetest::number(1), "KLVQColorPatternCheckBox");
  colour->currentSettings()->setValue(dialogpanetest::number(3), "KLVQGrayScale");
  colour->updateUI();
  EXPECT_EQ(o.preview->image(), colour->grayImages()[0]);
  // Contrast icons in the light appearance.
  ASSERT_NE(o.row(ColorRow::Contrast).icon2->image(), nullptr);
}

}  // namespace
