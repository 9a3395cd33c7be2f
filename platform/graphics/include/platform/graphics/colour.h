// Colour profiles and transforms over Little CMS.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/graphics/bitmap.h"

namespace platform {

class ColourProfile {
 public:
  // Fails for bytes that are no ICC profile.
  static Result<ColourProfile> fromBytes(std::span<const std::uint8_t> bytes);
  static Result<ColourProfile> fromFile(const std::filesystem::path& path);
  static ColourProfile sRGB();

  // The ICC signatures as four characters: "mntr", "prtr", "scnr", ... and
  // "RGB ", "GRAY", "CMYK", ...
  std::string profileClass() const;
  std::string colourSpace() const;
  // The profile's description in English (empty when it has none).
  std::string description() const;
  // The profile as ICC bytes.
  std::vector<std::uint8_t> bytes() const;

  // For ColourTransform.
  void* handle() const { return handle_.get(); }

 private:
  explicit ColourProfile(std::shared_ptr<void> handle) : handle_(std::move(handle)) {}
  std::shared_ptr<void> handle_;
};

class ColourTransform {
 public:
  // Pixels of `format` (RGBX8 or Gray8) from one profile into another of
  // the same kind. Fails when a profile's colour space does not match the
  // format (RGB for RGBX8, grey for Gray8) or Little CMS makes no transform.
  static Result<ColourTransform> create(const ColourProfile& from, const ColourProfile& to,
                                        PixelFormat format);
  // A proof for the screen: pixels in `source` (RGB or grey per format) are
  // taken into the output profile's values and back to the screen's, sRGB
  // for RGBX8 (the source's own grey for Gray8).
  static Result<ColourTransform> proof(const ColourProfile& source, const ColourProfile& output,
                                       PixelFormat format);

  ColourTransform(ColourTransform&&) noexcept;
  ColourTransform& operator=(ColourTransform&&) noexcept;
  ~ColourTransform();

  PixelFormat format() const { return format_; }
  // Transforms the bitmap in place (the fourth byte of RGBX is left as it
  // is). Fails when the bitmap's format is not the transform's.
  Status apply(Bitmap& bitmap) const;

 private:
  ColourTransform(void* handle, PixelFormat format) : handle_(handle), format_(format) {}
  void* handle_ = nullptr;
  PixelFormat format_ = PixelFormat::RGBX8;
};

}  // namespace platform
