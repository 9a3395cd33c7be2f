// The proof image's settings: copy, comparison and the output profile's
// bytes.
#include <system_error>

#include "pagearranger/proof_image.h"
#include "platform/core/file_io.h"
#include "platform/printing/print_session.h"

namespace pagearranger {

namespace {

// Far above any real ICC profile; a larger file is not read.
constexpr std::size_t kMaxProfileBytes = std::size_t{256} << 20;

bool sameProfile(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a == b;  // two missing strings are equal, one missing is not
}

// The same four modes skip the curves in bitmapColorAdjust when matching through the profile. The
// two lists must agree, or an image could get both treatments or neither.
bool matchesThroughProfile(std::int64_t colorMode) {
  return colorMode == 1 || colorMode == 4 || colorMode == 8 || colorMode == 11;
}

// The settings each colour mode compares.
enum Compared : unsigned {
  // Every setting has a bit of its own, so a mode's set is built with | and a single setting is
  // tested with &.
  kProfile = 1u << 0,
  kCyan = 1u << 1,
  kMagenta = 1u << 2,
  kYellow = 1u << 3,
  kSaturation = 1u << 4,
  kContrast = 1u << 5,
  kBrightness = 1u << 6,
  kGrayAdjust = 1u << 7,
  kGrayAdjustX = 1u << 8,
  kGrayAdjustY = 1u << 9,
  kHighlight = 1u << 10,
  kShadow = 1u << 11,
  kGamma = 1u << 12,
  kTone = 1u << 13,
};
// The set for adjusted colour leaves out the profile, the grey axes, highlight, shadow and tone;
// modes that need one of these add it themselves.
constexpr unsigned kColourAdjustment = kCyan | kMagenta | kYellow | kBrightness | kContrast |
                                       kSaturation | kGrayAdjust | kGamma;

}  // namespace

// Carries over the settings but not the rendered bitmap, the profile bytes or the failure text, so
// the copy has to be rendered before it can draw. A new setting must be added here as well, or
// copies fall back to its default.
std::unique_ptr<ZEPFLProofImage> ZEPFLProofImage::copy() const {
  auto other = std::make_unique<ZEPFLProofImage>();
  other->outputProfile = outputProfile;
  other->colorMode = colorMode;
  other->matchingMode = matchingMode;
  other->cyanBalance = cyanBalance;
  other->magentaBalance = magentaBalance;
  other->yellowBalance = yellowBalance;
  other->saturation = saturation;
  other->contrast = contrast;
  other->brightness = brightness;
  other->grayAdjust = grayAdjust;
  other->grayAdjustXAxis = grayAdjustXAxis;
  other->grayAdjustYAxis = grayAdjustYAxis;
  other->highlight = highlight;
  other->shadow = shadow;
  other->gamma = gamma;
  other->tone = tone;
  return other;
}

// True only if every passed value equals this object's own. The colour mode and matching mode are
// not looked at, so callers must compare those themselves. Most parameters share one integer type,
// so swapped arguments would compile unnoticed.
bool ZEPFLProofImage::isSameColorAdjustSetting(
    const std::optional<std::string>& profile, std::int64_t cyan, std::int64_t magenta,
    std::int64_t yellow, std::int64_t saturationValue, std::int64_t contrastValue,
    std::int64_t brightnessValue, std::int64_t grayAdjustValue, std::int64_t grayAdjustX,
    std::int64_t grayAdjustY, std::int64_t highlightValue, std::int64_t shadowValue,
    std::int64_t gammaValue, std::int64_t toneValue) const {
  return sameProfile(outputProfile, profile) && cyanBalance == cyan && magentaBalance == magenta &&
         yellowBalance == yellow && saturation == saturationValue && contrast == contrastValue &&
         brightness == brightnessValue && grayAdjust == grayAdjustValue &&
         grayAdjustXAxis == grayAdjustX && grayAdjustYAxis == grayAdjustY &&
         highlight == highlightValue && shadow == shadowValue && gamma == gammaValue &&
         tone == toneValue;
}

// Compares only the settings that matter in the shared colour mode. Settings outside the mode's
// set are passed as this object's own values, which makes them equal by construction. In mode 3,
// for example, two images with different cyan balances but the same brightness, contrast and gamma
// count as the same.
bool ZEPFLProofImage::isSameProofSetting(const ZEPFLProofImage& other) const {
  if (colorMode != other.colorMode) return false;
  unsigned compared = 0;
  switch (colorMode) {
    case 2:
      compared = kBrightness | kContrast | kGrayAdjustX | kGrayAdjustY | kHighlight | kShadow | kTone;
      break;
    case 3:
    case 7:
      compared = kBrightness | kContrast | kGamma;
      break;
    case 5:
    case 9:
      compared = kColourAdjustment;
      break;
    // Mode 6 reduces the page to black and white without reading any setting, so equal modes are
    // enough.
    case 6:
      return true;
    default: {
      // The matching-mode rule.
      const bool mine = matchingMode == kMatchThroughProfile;
      const bool theirs = other.matchingMode == kMatchThroughProfile;
      // One side uses the profile and the other the adjustments, so no comparison of single values
      // could make them equal.
      if (mine != theirs) return false;
      // Through the profile only the profile string counts; otherwise the adjustments and tone do,
      // and the profile is ignored.
      compared = mine ? kProfile : (kColourAdjustment | kTone);
      break;
    }
  }
  // The other's value where the mode compares it, this one's own elsewhere.
  const auto pick = [&](unsigned field, std::int64_t own, std::int64_t theirs) {
    return (compared & field) != 0 ? theirs : own;
  };
  // The arguments follow the parameter order of isSameColorAdjustSetting and must change together
  // with it.
  return isSameColorAdjustSetting(
      (compared & kProfile) != 0 ? other.outputProfile : outputProfile,
      pick(kCyan, cyanBalance, other.cyanBalance),
      pick(kMagenta, magentaBalance, other.magentaBalance),
      pick(kYellow, yellowBalance, other.yellowBalance),
      pick(kSaturation, saturation, other.saturation), pick(kContrast, contrast, other.contrast),
      pick(kBrightness, brightness, other.brightness),
      pick(kGrayAdjust, grayAdjust, other.grayAdjust),
      pick(kGrayAdjustX, grayAdjustXAxis, other.grayAdjustXAxis),
      pick(kGrayAdjustY, grayAdjustYAxis, other.grayAdjustYAxis),
      pick(kHighlight, highlight, other.highlight), pick(kShadow, shadow, other.shadow),
      pick(kGamma, gamma, other.gamma), pick(kTone, tone, other.tone));
}

// Turns a file URL into the path of an existing file. A string that gives no path, a missing file
// and a directory all yield nothing.
std::optional<std::filesystem::path> ZEPFLProofImage::getColorProfilePathWithName(
    const std::string& url) {
  const auto path = platform::pathOfFileURL(url);
  if (!path) return std::nullopt;
  std::error_code error;
  // The overloads with an error code don't throw on a failed lookup; exists then returns false and
  // the file counts as missing.
  if (!std::filesystem::exists(*path, error) || std::filesystem::is_directory(*path, error))
    return std::nullopt;
  return std::filesystem::path(*path);
}

// Fills profileData_ only when a profile is set, the mode is one of the four profile modes and
// matching goes through the profile.
void ZEPFLProofImage::readProfileData() {
  // Dropping the old bytes first keeps an earlier profile from being attached after the settings
  // change or a read fails.
  profileData_.reset();
  if (!outputProfile || !matchesThroughProfile(colorMode) || matchingMode != kMatchThroughProfile)
    return;
  const auto path = getColorProfilePathWithName(*outputProfile);
  if (!path) return;
  auto bytes = platform::readFile(*path, kMaxProfileBytes);
  // A failed read isn't reported: profileData_ stays empty and the image is made without a
  // profile.
  if (bytes) profileData_ = std::move(bytes).value();
}

}  // namespace pagearranger
