// Soft proof: the bitmap holds the output profile's values and the image put
// into the draw list holds them converted back to sRGB for the screen. The
// profiles are written here with Little CMS. Expected values by hand: with
// sRGB primaries and gamma 1.0, mid grey 128 becomes the linear light of
// sRGB 128, ((128/255 + 0.055) / 1.055)^2.4 x 255 = 55.0.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "cups_option_test_access.h"
#include "layout_test_support.h"
#include "platform/core/file_io.h"
#include "proofsheet/job_settings/cups_option.h"
#include "proofsheet/proof_image.h"
#include "proofsheet/proof_job_options.h"
#include "suitetest/temp_root.h"

namespace proofsheet {
namespace {

namespace fs = std::filesystem;
using platform::ui::makeRect;
using Rgb = std::array<std::uint8_t, 3>;

// sRGB's primaries and white point over linear tone curves.
void writeLinearSRGBProfile(const fs::path& path) {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
  cmsToneCurve* curves[3] = {linear, linear, linear};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  ASSERT_NE(nullptr, profile);
  ASSERT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
  cmsCloseProfile(profile);
  cmsFreeToneCurve(linear);
}

std::vector<std::uint8_t> profileBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class SoftProof : public ::testing::Test {
 protected:
  // A page of mid grey 128, rendered whole at one pixel a point with the
  // output profile; answers the bitmap's and the draw list's middle pixel.
  std::pair<Rgb, Rgb> render(const std::optional<std::string>& profile) {
    image_ = std::make_unique<ZEPPVProofImage>();
    image_->setOutputProfile(profile);
    image_->makeProofImageWithPDF(grey_.get(), 0, makeRect(0, 0, 40, 20), platform::ui::Size{40, 20});
    const Rgb bitmap = platform::Bitmap(image_->imageData()).rgbAt(20, 10);
    platform::ui::DrawListRecorder context;
    image_->drawInRect(context, makeRect(0, 0, 40, 20));
    const auto list = context.takeDrawList();
    EXPECT_EQ(1u, list.size());
    if (list.empty()) return {bitmap, {}};
    const auto& drawn = std::get<platform::ui::DrawImage>(list[0].primitive);
    return {bitmap, platform::Bitmap(drawn.pixels).rgbAt(20, 10)};
  }

  static void expectGrey(int expected, const Rgb& pixel, const char* what) {
    for (std::uint8_t channel : pixel) EXPECT_NEAR(expected, channel, 1) << what;
  }

  suitetest::TempRoot root_{"kelvo-soft-proof"};
  PdfRepresentation grey_ = test::openRep(
      suitetest::PdfBuilder().page({0, 0, 40, 20}).rgbRect({0, 0, 40, 20}, {128, 128, 128}).build());
  std::unique_ptr<ZEPPVProofImage> image_;
};

TEST_F(SoftProof, TheBitmapHoldsTheOutputProfilesValuesAndTheScreenSeesSRGB) {
  const fs::path profile = root_.path() / "linear.icc";
  writeLinearSRGBProfile(profile);
  const auto [bitmap, screen] = render(profile.string());
  ASSERT_TRUE(image_->bitmapProfile());
  expectGrey(55, bitmap, "bitmap");
  expectGrey(128, screen, "screen");
  // The bitmap keeps its values; drawn again, the screen copy is the same.
  expectGrey(55, platform::Bitmap(image_->imageData()).rgbAt(20, 10), "bitmap after drawing");
}

TEST_F(SoftProof, WithoutAProfileTheBitmapIsGenericRGBAndDrawnAsItIs) {
  const auto [bitmap, screen] = render(std::nullopt);
  EXPECT_FALSE(image_->bitmapProfile());
  expectGrey(128, bitmap, "bitmap");
  expectGrey(128, screen, "screen");
}

TEST_F(SoftProof, TheSampleModelsProfilesAreSRGBBasedAndChangeNothing) {
  int seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SAMPLE_PROFILES_DIR)) {
    if (entry.path().extension() != ".icc") continue;
    SCOPED_TRACE(entry.path().string());
    const auto [bitmap, screen] = render(entry.path().string());
    if (!image_->bitmapProfile()) continue;  // not an RGB profile
    ++seen;
    expectGrey(128, bitmap, "bitmap");
    expectGrey(128, screen, "screen");
  }
  EXPECT_LT(0, seen);
}

TEST_F(SoftProof, AnOutputProfileThatCannotBeReadAsAnRGBProfileMeansGenericRGB) {
  const fs::path text = root_.path() / "text.icc";
  std::ofstream(text) << "not a profile\n";
  const fs::path lab = root_.path() / "lab.icc";
  writeBytes(lab, profileBytes(cmsCreateLab4Profile(nullptr)));
  // A real profile padded past 16 MiB: too large to be read at all.
  const fs::path large = root_.path() / "large.icc";
  auto padded = profileBytes(cmsCreate_sRGBProfile());
  padded.resize((std::size_t{16} << 20) + 1, 0);
  writeBytes(large, padded);
  const fs::path folder = root_.path() / "folder.icc";
  fs::create_directory(folder);

  const std::pair<const char*, fs::path> cases[] = {
      {"missing", root_.path() / "missing.icc"}, {"text", text}, {"Lab profile", lab},
      {"over 16 MiB", large},                    {"folder", folder},
  };
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    std::optional<std::vector<std::uint8_t>> before;
    fs::file_time_type written{};
    if (fs::is_regular_file(path)) {
      before = platform::readFile(path, std::size_t{32} << 20).value();
      written = fs::last_write_time(path);
    }
    const auto [bitmap, screen] = render(path.string());
    EXPECT_FALSE(image_->bitmapProfile());
    expectGrey(128, bitmap, "bitmap");
    expectGrey(128, screen, "screen");
    if (before) {
      // Only read: the file is as it was.
      EXPECT_EQ(*before, platform::readFile(path, std::size_t{32} << 20).value());
      EXPECT_EQ(written, fs::last_write_time(path));
    }
  }
}

TEST_F(SoftProof, TheJobsProfilePathReachesThePageBitmapThroughItsTemplate) {
  const fs::path profile = root_.path() / "linear.icc";
  writeLinearSRGBProfile(profile);
  ZEPPVCupsOption job;
  test::Access::profilePath(job) = profile.string();
  test::Access::colorSync(job) = "AP_VendorColorMatching";
  test::Access::contrast(job) = "50";
  const auto proofTemplate = proofTemplateOfJob(job);
  EXPECT_EQ(profile.string(), proofTemplate->outputProfile());
  EXPECT_EQ("AP_VendorColorMatching", proofTemplate->matchingMode());
  EXPECT_EQ(50, proofTemplate->contrast());
  EXPECT_FALSE(proofTemplate->cyanBalance());  // the job has none

  // The adjustments then work on the output profile's values: contrast 50
  // takes mid grey's 55 to 127.5 (55/127.5)^2 = 23.7.
  auto image = ZEPPVImageData::initWithPDFRep(grey_, 0);
  image->setRequestImage(proofTemplate.get());
  image->setCupsOption(&job);
  platform::ui::DrawListRecorder recorder;
  image->drawPreviewWithView(recorder, makeRect(0, 0, 40, 20));
  ASSERT_TRUE(image->pageProofImage());
  ASSERT_TRUE(image->pageProofImage()->bitmapProfile());
  expectGrey(23, platform::Bitmap(image->pageProofImage()->imageData()).rgbAt(20, 10), "bitmap");
}

}  // namespace
}  // namespace proofsheet
