// The extension's pictures: the committed TIFF files are what pictures-build
// makes of data/pictures/pictures.txt, and the panels load them under their
// names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogpane/borderless_print_pde.h"
#include "dialogpane/bundle.h"
#include "dialogpane/color_option_pde.h"
#include "dialogpane/fluorescence_spot.h"
#include "platform/core/plist.h"
#include "shell/picture_folders.h"
#include "skeleton_fixture.h"
#include "suitetest/fixture_files.h"
#include "suitetest/process.h"

namespace {

using dialogpanetest::kInstalledData;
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
  // The FF00FF swatch inside its grey border: pixel 17 is opaque magenta.
  const auto pixel = swatch->pixels().bytes().subspan(17 * 4, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(pixel.begin(), pixel.end()),
            (std::vector<std::uint8_t>{0xFF, 0x00, 0xFF, 0xFF}));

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

// Cached pictures are trusted while their folder is unchanged, yet a
// picture rewritten in place, one replaced with its whole bundle and one
// removed are seen by the next dialog.
TEST_F(SkeletonPanel, CachedPicturesFollowChangesToTheirFiles) {
  namespace fs = std::filesystem;
  const fs::path committed = kInstalledData / "QKPrinter/PDEs/Dialogpane.bundle/Contents/Resources";
  const auto bytesOf = [](const platform::ui::Image& image) {
    const auto bytes = image.pixels().bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  const auto pixelsOf = [&](const fs::path& file) {
    auto image = platform::ui::Image::fromTIFFFile(file);
    return image != nullptr ? bytesOf(*image) : std::vector<std::uint8_t>{};
  };
  // Two pictures that differ: the minimum icon and the magenta swatch.
  const fs::path first = committed / "Min.tiff", second = committed / "FF00FF.tiff";
  ASSERT_NE(pixelsOf(first), pixelsOf(second));

  const fs::path folder = root_.path() / "Pictures.bundle";
  const auto makeBundle = [&](const fs::path& picture) {
    fs::create_directories(folder / "Contents/Resources");
    ASSERT_TRUE(platform::writePropertyListFile(
        folder / "Contents/Info.plist",
        platform::Value(platform::Dictionary{{"CFBundleIdentifier", "org.kelvo.test.pictures"}})));
    fs::copy_file(picture, folder / "Contents/Resources/dot.tiff",
                  fs::copy_options::overwrite_existing);
  };
  makeBundle(first);
  auto bundle = platform::Bundle::open(folder);
  ASSERT_TRUE(bundle) << bundle.message();
  const auto shown = [&] { return dialogpane::bundleTIFF(**bundle, "dot"); };

  const auto decoded = shown();
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(bytesOf(*decoded), pixelsOf(first));
  EXPECT_EQ(shown(), decoded);  // decoded once

  {  // rewritten in place: same file, other content
    std::ofstream out(folder / "Contents/Resources/dot.tiff", std::ios::binary | std::ios::trunc);
    std::ifstream in(second, std::ios::binary);
    out << in.rdbuf();
  }
  dialogpane::pictures::noteDialogOpened();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(bytesOf(*shown()), pixelsOf(second));

  // The bundle replaced as a whole (as a reinstall does): the folder watched
  // went with the old one; the next dialog looks again.
  fs::rename(folder, root_.path() / "Old.bundle");
  makeBundle(first);
  dialogpane::pictures::noteDialogOpened();
  ASSERT_NE(shown(), nullptr);
  EXPECT_EQ(bytesOf(*shown()), pixelsOf(first));

  fs::remove(folder / "Contents/Resources/dot.tiff");
  dialogpane::pictures::noteDialogOpened();
  EXPECT_EQ(shown(), nullptr);
}

}  // namespace
