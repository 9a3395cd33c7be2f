// The colour proof image: its settings and their comparison, the rendering
// request that makes the clip fill the bitmap, the treatments by colour mode
// and the output profile's bytes, with a page source that records what it
// is asked and paints what it is told.
#include "pagearranger/proof_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <variant>
#include <vector>

#include "platform/printing/print_session.h"
#include "suitetest/temp_root.h"

namespace {

using pagearranger::ProofPageRender;
using pagearranger::ZEPFLProofImage;
using platform::PixelBuffer;
using platform::PixelFormat;
using platform::ui::makeRect;

// One 600 × 800 point page; renders fill the bitmap with the bytes given.
class FakePageSource : public pagearranger::ProofPageSource {
 public:
  // With one page, index 0 is the only valid one; index 1 serves as the missing page further down.
  // The two rectangle methods below ignore their index, so the page count is what marks a page as
  // missing.
  int pageCount() const override { return 1; }
  std::optional<platform::ui::Rect> pageBounds(int) const override { return makeRect(0, 0, 600, 800); }
  std::optional<platform::ui::Rect> mediaBox(int) const override { return makeRect(0, 0, 600, 800); }
  PixelBuffer render(const ProofPageRender& request) const override {
    // Recorded before painting, so a test can check both how often a rendering was asked for and
    // with which geometry.
    requests.push_back(request);
    const int bpp = platform::bytesPerPixel(request.format);
    std::vector<std::uint8_t> bytes;
    // The paint repeats byte by byte, not pixel by pixel. {64, 128, 192, 7} is one whole RGBX
    // pixel but four grey ones. paint must not be empty, as its size is the divisor.
    for (int i = 0; i < request.width * request.height * bpp; ++i)
      bytes.push_back(paint[static_cast<std::size_t>(i) % paint.size()]);
    return PixelBuffer(request.width, request.height, request.format, std::move(bytes));
  }

  std::vector<std::uint8_t> paint = {255};
  // Mutable because render is const in the interface but has to keep a record.
  mutable std::vector<ProofPageRender> requests;
};

// The fifteen integers are colorMode, matchingMode and the thirteen adjustments in the loop. The
// rendering and isNewImgcore are set as well, so that the test can show they are left behind.
TEST(ColourProofImage, CopyTakesTheProfileAndTheFifteenIntegersOnly) {
  ZEPFLProofImage image;
  image.outputProfile = "file:///profiles/a.icc";
  image.colorMode = 5;
  image.matchingMode = 2;
  std::int64_t next = 1;
  // Each field gets its own number, 1 to 13 in list order, so two fields exchanged in the copy
  // would show. grayAdjustXAxis is eighth and tone last, hence the 8 and 13 expected below.
  for (std::int64_t* value :
       {&image.cyanBalance, &image.magentaBalance, &image.yellowBalance, &image.saturation,
        &image.contrast, &image.brightness, &image.grayAdjust, &image.grayAdjustXAxis,
        &image.grayAdjustYAxis, &image.highlight, &image.shadow, &image.gamma, &image.tone})
    *value = next++;
  image.isNewImgcore = true;
  FakePageSource source;
  image.makeProofImageWithPDF(&source, 0, makeRect(0, 0, 600, 800), {6, 8});
  // Without this check the copy's empty image would prove nothing, since the original might have
  // been empty too.
  ASSERT_FALSE(image.imageData().empty());

  const auto copy = image.copy();
  EXPECT_EQ(copy->outputProfile, "file:///profiles/a.icc");
  EXPECT_EQ(copy->colorMode, 5);
  EXPECT_EQ(copy->matchingMode, 2);
  EXPECT_EQ(copy->cyanBalance, 1);
  EXPECT_EQ(copy->grayAdjustXAxis, 8);
  EXPECT_EQ(copy->tone, 13);
  EXPECT_FALSE(copy->isNewImgcore);
  EXPECT_TRUE(copy->imageData().empty());
  // The comparison holds although the copy has no rendering and a different isNewImgcore: neither
  // takes part in it for this colour mode.
  EXPECT_TRUE(copy->isSameProofSetting(image));

  const ZEPFLProofImage fresh;
  EXPECT_FALSE(fresh.outputProfile);
  EXPECT_EQ(fresh.colorMode, 0);
  EXPECT_EQ(fresh.gamma, 0);
}

// Which fields count depends on the colour mode and, for modes 1 and 10, on the matching mode.
// Each case changes a few fields from the defaults, so the result can be put down to them.
TEST(ColourProofImage, SettingsAreComparedAsTheColourModeSays) {
  struct Case {
    const char* what;
    std::function<void(ZEPFLProofImage&)> mine, theirs;
    bool same;
  };
  // The cases come in pairs where possible: one field that makes the settings differ, and others
  // that may differ without effect. A field moved from one group to the other in the comparison
  // needs its case changed here.
  const std::vector<Case> cases = {
      {"other colour modes", [](auto& a) { a.colorMode = 1; }, [](auto& b) { b.colorMode = 4; },
       false},
      {"mode 6 whatever the settings", [](auto& a) { a.colorMode = 6; a.contrast = 5; },
       [](auto& b) { b.colorMode = 6; b.gamma = 3; b.outputProfile = "file:///x"; }, true},
      {"mode 1, matching 2 beside 3", [](auto& a) { a.colorMode = 1; a.matchingMode = 2; },
       [](auto& b) { b.colorMode = 1; b.matchingMode = 3; }, false},
      {"mode 1, matching 2, other profiles",
       [](auto& a) { a.colorMode = 1; a.matchingMode = 2; a.outputProfile = "file:///a.icc"; },
       [](auto& b) { b.colorMode = 1; b.matchingMode = 2; b.outputProfile = "file:///b.icc"; }, false},
      {"mode 1, matching 2, one profile missing",
       [](auto& a) { a.colorMode = 1; a.matchingMode = 2; },
       [](auto& b) { b.colorMode = 1; b.matchingMode = 2; b.outputProfile = "file:///b.icc"; }, false},
      {"mode 1, matching 2: only the profile counts",
       [](auto& a) { a.colorMode = 1; a.matchingMode = 2; a.outputProfile = "file:///a.icc"; },
       [](auto& b) {
         // The contrast differs on purpose: with matching 2 and equal profiles, the adjustments
         // have no say.
         b.colorMode = 1; b.matchingMode = 2; b.outputProfile = "file:///a.icc"; b.contrast = 9;
       }, true},
      {"mode 1, matching 3: contrast counts",
       [](auto& a) { a.colorMode = 1; a.matchingMode = 3; },
       [](auto& b) { b.colorMode = 1; b.matchingMode = 3; b.contrast = 9; }, false},
      {"mode 1, matching 3: tone counts", [](auto& a) { a.colorMode = 1; a.matchingMode = 3; },
       [](auto& b) { b.colorMode = 1; b.matchingMode = 3; b.tone = 1; }, false},
      {"mode 1, matching 3: profile and highlight do not",
       [](auto& a) { a.colorMode = 1; a.matchingMode = 3; a.outputProfile = "file:///a.icc"; },
       [](auto& b) { b.colorMode = 1; b.matchingMode = 3; b.highlight = 4; }, true},
      {"mode 10 follows the matching rule", [](auto& a) { a.colorMode = 10; },
       [](auto& b) { b.colorMode = 10; b.gamma = 2; }, false},
      {"mode 2: highlight counts", [](auto& a) { a.colorMode = 2; },
       [](auto& b) { b.colorMode = 2; b.highlight = 4; }, false},
      {"mode 2: balances do not", [](auto& a) { a.colorMode = 2; },
       [](auto& b) { b.colorMode = 2; b.cyanBalance = 4; b.saturation = 2; }, true},
      {"mode 3: gamma counts", [](auto& a) { a.colorMode = 3; },
       [](auto& b) { b.colorMode = 3; b.gamma = 1; }, false},
      {"mode 7: tone does not", [](auto& a) { a.colorMode = 7; },
       [](auto& b) { b.colorMode = 7; b.tone = 1; b.cyanBalance = 3; }, true},
      {"mode 5: saturation counts", [](auto& a) { a.colorMode = 5; },
       [](auto& b) { b.colorMode = 5; b.saturation = 1; }, false},
      {"mode 9: tone and profile do not", [](auto& a) { a.colorMode = 9; },
       [](auto& b) { b.colorMode = 9; b.tone = 1; b.outputProfile = "file:///b.icc"; }, true},
  };
  for (const Case& c : cases) {
    // Both objects start from the same defaults, so a field that neither lambda sets is equal on
    // both sides.
    ZEPFLProofImage a, b;
    c.mine(a);
    c.theirs(b);
    EXPECT_EQ(a.isSameProofSetting(b), c.same) << c.what;
    // Run in both directions because a rule that looked at one side's mode or profile alone could
    // pass the first check, for instance when only one of the two has a profile.
    EXPECT_EQ(b.isSameProofSetting(a), c.same) << c.what << " (the other way)";
  }
}

TEST(ColourProofImage, TheClipFillsTheBitmapInTheFormatOfTheColourMode) {
  struct Case {
    std::int64_t colorMode;
    PixelFormat format;
  };
  // Both formats are covered, including mode 0, the default, which renders grey. Mode 10 is grey
  // too, though its settings are compared by the matching rule as in mode 1, which is in colour.
  const Case cases[] = {{1, PixelFormat::RGBX8}, {2, PixelFormat::RGBX8}, {5, PixelFormat::RGBX8},
                        {11, PixelFormat::RGBX8}, {3, PixelFormat::Gray8}, {6, PixelFormat::Gray8},
                        {10, PixelFormat::Gray8}, {0, PixelFormat::Gray8}};
  for (const Case& c : cases) {
    FakePageSource source;
    ZEPFLProofImage image;
    image.colorMode = c.colorMode;
    // The top-left quarter of the page at twice its size: 599.6 -> 600 and
    // 800.4 -> 800 pixels.
    image.makeProofImageWithPDF(&source, 0, makeRect(0, 400, 300, 400), {599.6, 800.4});
    // Exactly one rendering is expected. The check is an ASSERT because the next line would
    // otherwise index an empty vector.
    ASSERT_EQ(source.requests.size(), 1u) << c.colorMode;
    const ProofPageRender& r = source.requests[0];
    EXPECT_EQ(r.format, c.format) << c.colorMode;
    EXPECT_EQ(r.width, 600);
    EXPECT_EQ(r.height, 800);
    // Page point (0, 400) at the bitmap's bottom-left corner, (300, 800)
    // at its top-right: scale 2, origin (0, -800).
    EXPECT_DOUBLE_EQ(r.scaleX, 2);
    EXPECT_DOUBLE_EQ(r.scaleY, 2);
    EXPECT_DOUBLE_EQ(r.originX, 0);
    // Page y runs upwards, so the upper half starts at 400. Scaled by 2 and moved by -800, y = 400
    // lands on 0 and y = 800 on 800, the bitmap's full height. In x, 0 to 300 becomes 0 to 600
    // without a shift.
    EXPECT_DOUBLE_EQ(r.originY, -800);
    EXPECT_EQ(image.imageData().format(), c.format);
    EXPECT_EQ(image.imageData().width(), 600);
  }
}

TEST(ColourProofImage, NoPixelsNoRenderingAndAMissingPageStaysWhite) {
  FakePageSource source;
  ZEPFLProofImage image;
  image.colorMode = 1;
  // A width of 0.4 rounds to 0 pixels. One empty side is enough to skip the rendering, even though
  // the height is 100.
  image.makeProofImageWithPDF(&source, 0, makeRect(0, 0, 600, 800), {0.4, 100});
  EXPECT_TRUE(image.imageData().empty());
  EXPECT_TRUE(source.requests.empty());
  platform::ui::DrawListRecorder context;
  image.drawInRect(context, makeRect(0, 0, 10, 10));
  // Drawing without an image is allowed and adds nothing to the draw list.
  EXPECT_TRUE(context.drawList().empty());

  // Negative sizes count as empty too, rather than reaching the bitmap as dimensions.
  image.makeProofImageWithPDF(&source, 0, makeRect(0, 0, 600, 800), {-3, -3});
  EXPECT_TRUE(image.imageData().empty());

  // Page 1 of a one-page document: a white bitmap, nothing asked.
  source.paint = {0};
  // The source now paints black, so a white pixel can only come from the image's own fill and not
  // from a rendering. The source is the one used above; its record still being empty covers all
  // the calls so far.
  image.makeProofImageWithPDF(&source, 1, makeRect(0, 0, 600, 800), {2, 1});
  EXPECT_TRUE(source.requests.empty());
  // An ASSERT, since the next line reads the first byte and needs a bitmap that has one.
  ASSERT_EQ(image.imageData().width(), 2);
  EXPECT_EQ(image.imageData().pixels().bytes()[0], 255);
  // A null source is handled like a missing page: the bitmap is still made, in white.
  image.makeProofImageWithPDF(nullptr, 0, makeRect(0, 0, 600, 800), {2, 1});
  EXPECT_EQ(image.imageData().pixels().bytes()[0], 255);
}

// Each case paints one row, lets the colour mode treat it and compares the bytes. Results are cut
// to whole numbers, not rounded: 223.9 gives 223 and 90.7 gives 90.
TEST(ColourProofImage, TreatmentsByColourMode) {
  struct Case {
    const char* what;
    std::function<void(ZEPFLProofImage&)> set;
    // In the colour cases the fourth byte, 7, is the unused X of RGBX. It must come through
    // unchanged, which shows that the curves touch three channels only.
    std::vector<std::uint8_t> paint, expected;  // one row of pixels
  };
  const std::vector<Case> cases = {
      // Grey text: only white stays white.
      {"black conversion", [](auto& i) { i.colorMode = 6; }, {0, 128, 254, 255},
       {0, 0, 0, 255}},
      // Contrast 50 (e = 2): 64 -> 32.1, 192 -> 223.9 (worked out in
      // colourcurves' tests).
      {"mode 5 contrast", [](auto& i) { i.colorMode = 5; i.contrast = 50; },
       {64, 128, 192, 7}, {32, 128, 223, 7}},
      // Cyan 50 (e = 1.5) on red: 255 (128 / 255)^1.5 = 90.7.
      {"mode 9 cyan", [](auto& i) { i.colorMode = 9; i.cyanBalance = 50; },
       {128, 128, 128, 7}, {90, 128, 128, 7}},
      {"mode 1 without profile matching",
       [](auto& i) { i.colorMode = 1; i.matchingMode = 3; i.contrast = 50; },
       {64, 128, 192, 7}, {32, 128, 223, 7}},
      {"mode 1 matching through the profile",
       [](auto& i) { i.colorMode = 1; i.matchingMode = 2; i.contrast = 50; },
       {64, 128, 192, 7}, {64, 128, 192, 7}},
      {"mode 2: the photo grey adjustment leaves the picture",
       [](auto& i) { i.colorMode = 2; i.contrast = 50; }, {64, 128, 192, 7}, {64, 128, 192, 7}},
      {"mode 3 contrast on grey", [](auto& i) { i.colorMode = 3; i.contrast = 50; },
       {64, 192}, {32, 223}},
      {"mode 7 ignores balances", [](auto& i) { i.colorMode = 7; i.cyanBalance = 50; },
       {64, 192}, {64, 192}},
      {"mode 10 is left as rendered", [](auto& i) { i.colorMode = 10; i.contrast = 50; },
       {64, 192}, {64, 192}},
  };
  for (const Case& c : cases) {
    FakePageSource source;
    source.paint = c.paint;
    ZEPFLProofImage image;
    c.set(image);
    // One RGBX pixel in the colour modes, one grey pixel a byte in the grey ones.
    const std::size_t bytesPerPixel = c.paint.size() == 4 && image.colorMode != 6 ? 4 : 1;
    // The width is chosen so that the paint fills the row exactly once: four bytes in colour are
    // one pixel, two grey bytes are two. Mode 6 is singled out above because its four bytes are
    // four grey pixels, the one grey case as long as a colour pixel.
    const auto width = static_cast<double>(c.paint.size() / bytesPerPixel);
    image.makeProofImageWithPDF(&source, 0, makeRect(0, 0, 600, 800), {width, 1});
    const auto bytes = image.imageData().pixels().bytes();
    // The whole buffer is compared, so a wrong pixel format or extra bytes in a row fail as well
    // as a wrong value.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.expected) << c.what;
  }
}

TEST(ColourProofImage, DrawInRectDrawsTheRenderingScaledIntoTheRectangle) {
  FakePageSource source;
  source.paint = {40};
  ZEPFLProofImage image;
  image.colorMode = 3;
  image.makeProofImageWithPDF(&source, 0, makeRect(0, 0, 600, 800), {3, 2});
  platform::ui::DrawListRecorder context;
  image.drawInRect(context, makeRect(5, 6, 300, 200));
  // The rendering must arrive as a single primitive; the next line indexes it, and std::get throws
  // if it is not an image.
  ASSERT_EQ(context.drawList().size(), 1u);
  const auto& drawn = std::get<platform::ui::DrawImage>(context.drawList()[0].primitive);
  // The source rectangle is the whole bitmap in its own pixels. The pixels are not resampled
  // beforehand: the enlargement from 3 × 2 to 300 × 200 is left to whoever plays back the draw
  // list.
  EXPECT_EQ(drawn.source, makeRect(0, 0, 3, 2));
  EXPECT_EQ(drawn.destination, makeRect(5, 6, 300, 200));
  // Colour mode 3 renders grey: the draw list holds the grey pixels as they are.
  EXPECT_EQ(drawn.pixels.format(), platform::PixelFormat::Gray8);
  // 3 × 2 pixels at one byte each, with no padding at the row ends.
  EXPECT_EQ(drawn.pixels.bytes().size(), 6u);
  EXPECT_EQ(drawn.pixels.bytes()[0], 40);
}

class ColourProofImageProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = root_.makeDirectory("profiles");
    // The space is deliberate: a URL has to escape it, so the file is found only if the path is
    // restored correctly from the URL.
    profile_ = folder_ / "output profile.icc";
    // The ten bytes are far too short for a real ICC profile, so the test also shows that the
    // contents are handed on without being parsed. The temporary stream closes here, before a test
    // reads the file.
    std::ofstream(profile_, std::ios::binary) << "acsp-bytes";
  }

  // Declared before the paths and initialised in place, so the folder exists by the time SetUp
  // creates the subfolder.
  suitetest::TempRoot root_{"proof-profile"};
  std::filesystem::path folder_, profile_;
};

TEST_F(ColourProofImageProfile, ReadOnlyForTheColourModesThatMatchThroughIt) {
  const std::string url = platform::fileURLWithPath(profile_.string());
  struct Case {
    const char* what;
    std::int64_t colorMode, matchingMode;
    std::optional<std::string> profile;
    bool read;
  };
  // The first four cases are the modes that read the profile with matching 2. The rest each break
  // one condition: the mode, the matching mode, or a profile that is absent or cannot be read as a
  // file.
  const std::vector<Case> cases = {
      {"mode 1, matching 2", 1, 2, url, true},
      {"mode 4", 4, 2, url, true},
      {"mode 8", 8, 2, url, true},
      {"mode 11", 11, 2, url, true},
      {"mode 5", 5, 2, url, false},
      {"mode 3", 3, 2, url, false},
      {"matching 3", 1, 3, url, false},
      {"no profile", 1, 2, std::nullopt, false},
      {"a folder", 1, 2, platform::fileURLWithPath(folder_.string()), false},
      {"a missing file", 1, 2, platform::fileURLWithPath((folder_ / "none.icc").string()), false},
      {"not a file URL", 1, 2, "http://example.invalid/p.icc", false},
  };
  for (const Case& c : cases) {
    FakePageSource source;
    ZEPFLProofImage image;
    image.colorMode = c.colorMode;
    image.matchingMode = c.matchingMode;
    image.outputProfile = c.profile;
    // A real 2 × 2 rendering is made in each case, since the second check looks for the profile on
    // the image as well as on the object.
    image.makeProofImageWithPDF(&source, 0, makeRect(0, 0, 600, 800), {2, 2});
    const platform::Data expected = {'a', 'c', 's', 'p', '-', 'b', 'y', 't', 'e', 's'};
    if (c.read) {
      // ASSERT, because the following line dereferences the result.
      ASSERT_TRUE(image.profileData()) << c.what;
      EXPECT_EQ(*image.profileData(), expected) << c.what;
      ASSERT_TRUE(image.imageData().iccProfile()) << c.what;
      EXPECT_EQ(*image.imageData().iccProfile(), expected) << c.what;
    } else {
      // An unusable profile ends the same way as none at all: no bytes are kept and none are
      // attached, so the two cannot be told apart afterwards.
      EXPECT_FALSE(image.profileData()) << c.what;
      EXPECT_FALSE(image.imageData().iccProfile()) << c.what;
    }
  }
  // Without a rendering nothing is attached, though the bytes were read.
  ZEPFLProofImage image;
  image.colorMode = 1;
  image.matchingMode = 2;
  image.outputProfile = url;
  // No source and no pixels: reading the profile depends on the settings alone, while attaching it
  // needs a bitmap.
  image.makeProofImageWithPDF(nullptr, 0, makeRect(0, 0, 600, 800), {0, 0});
  EXPECT_TRUE(image.profileData());
  EXPECT_FALSE(image.imageData().iccProfile());
}

}  // namespace
