/*
 * Converts a bitmap's pixels in place between ICC profiles, or through an output profile to
 * preview what it can show. Both factories check the pixel format and the profiles' colour spaces
 * before Little CMS builds the transform, so applying it only has to compare the bitmap's format
 * with the stored one. Input and output share one pixel layout, which is what makes converting in
 * place possible. The object is the sole owner of its transform handle, and a moved-from one holds
 * null.
 */
#include <lcms2.h>

#include <climits>

#include "platform/graphics/colour.h"

namespace platform {

namespace {

// RGBX's fourth byte is an extra channel Little CMS leaves alone.
cmsUInt32Number lcmsFormat(PixelFormat format) {
  return format == PixelFormat::Gray8 ? TYPE_GRAY_8 : TYPE_RGBA_8;
}

cmsColorSpaceSignature spaceOf(PixelFormat format) {
  return format == PixelFormat::Gray8 ? cmsSigGrayData : cmsSigRgbData;
}

Status checkFormat(PixelFormat format) {
  if (format != PixelFormat::RGBX8 && format != PixelFormat::Gray8) {
    return Status::failure("colour transforms take RGBX8 or Gray8 pixels");
  }
  return Status::success();
}

}  // namespace

Result<ColourTransform> ColourTransform::create(const ColourProfile& from, const ColourProfile& to,
                                                PixelFormat format) {
  if (Status checked = checkFormat(format); !checked) {
    return checked;
  }
  // Both ends use the same pixel layout, so both profiles must have its colour space: a CMYK
  // profile is refused on either side.
  if (cmsGetColorSpace(from.handle()) != spaceOf(format) ||
      cmsGetColorSpace(to.handle()) != spaceOf(format)) {
    return Status::failure("the profiles' colour space does not match the pixels");
  }
  cmsHTRANSFORM transform = cmsCreateTransform(from.handle(), lcmsFormat(format), to.handle(),
                                               lcmsFormat(format), INTENT_PERCEPTUAL, 0);
  if (!transform) {
    return Status::failure("Little CMS makes no transform between these profiles");
  }
  return ColourTransform(transform, format);
}

Result<ColourTransform> ColourTransform::proof(const ColourProfile& source,
                                               const ColourProfile& output, PixelFormat format) {
  if (Status checked = checkFormat(format); !checked) {
    return checked;
  }
  // Only the source is compared with the pixels. The output profile may have another colour space,
  // such as CMYK, because its values are an intermediate step and never reach the bitmap.
  if (cmsGetColorSpace(source.handle()) != spaceOf(format)) {
    return Status::failure("the source profile's colour space does not match the pixels");
  }
  // Into the output profile's values and back for the screen (sRGB for
  // colour, the source's own grey for grey): what the output can show.
  const ColourProfile screen = format == PixelFormat::RGBX8 ? ColourProfile::sRGB() : source;
  // Without the soft proofing flag Little CMS would ignore the output profile and convert straight
  // from source to screen. The finished transform does not need its profiles any more, so the
  // local screen profile may be closed on return.
  cmsHTRANSFORM transform = cmsCreateProofingTransform(
      source.handle(), lcmsFormat(format), screen.handle(), lcmsFormat(format), output.handle(),
      INTENT_RELATIVE_COLORIMETRIC, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_SOFTPROOFING);
  if (!transform) {
    return Status::failure("Little CMS makes no proof through this profile");
  }
  return ColourTransform(transform, format);
}

ColourTransform::ColourTransform(ColourTransform&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), format_(other.format_) {}

ColourTransform& ColourTransform::operator=(ColourTransform&& other) noexcept {
  // Assigning to itself would otherwise delete the transform and then keep the dead handle.
  if (this != &other) {
    if (handle_) cmsDeleteTransform(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    format_ = other.format_;
  }
  return *this;
}

ColourTransform::~ColourTransform() {
  if (handle_) cmsDeleteTransform(handle_);
}

// A format mismatch fails before any pixel is touched.
Status ColourTransform::apply(Bitmap& bitmap) const {
  if (bitmap.format() != format_) {
    return Status::failure("the bitmap's pixels are not the transform's format");
  }
  if (bitmap.empty()) {
    return Status::success();
  }
  // Rows are unpadded: the whole bitmap is one run of pixels, taken in
  // pieces Little CMS can count.
  std::span<std::uint8_t> bytes = bitmap.mutablePixels().mutableBytes();
  const std::size_t pixelBytes = static_cast<std::size_t>(bytesPerPixel(format_));
  std::size_t remaining = bytes.size() / pixelBytes;
  std::uint8_t* at = bytes.data();
  // The pixel count is passed as 32 bits, and 2^30 fits. A bitmap of 2^30 + 5 pixels takes two
  // runs, the second of 5 pixels.
  constexpr std::size_t kMaxRun = std::size_t{1} << 30;
  while (remaining > 0) {
    const std::size_t run = std::min(remaining, kMaxRun);
    cmsDoTransform(handle_, at, at, static_cast<cmsUInt32Number>(run));
    at += run * pixelBytes;
    remaining -= run;
  }
  return Status::success();
}

}  // namespace platform
